#pragma once

#include "app/forms/photo_fields.h"
#include "app/forms/record_editor.h"
#include "app/forms/record_table.h"
#include "app/models/solar_inverter.h"
#include "app/models/solar_string_measurement.h"
#include "app/models/standard.h"
#include "app/ui/pane_gate.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovalek {

class AutocompleteField;
class EditableTableModel;
class EditableTableView;
class FormColumn;
class LocationFields;
class PhotoSlot;
class RecordPage;
class SectionHeader;
class TextField;
class ToggleSwitch;

// The editor of one inverter, in the register's pane or in
// its own page (makePage). It binds the eighteen texts it shows; the serial
// number has no field and is never written. The string measurements are rows
// of their own in a RecordTable, written once per pause in typing.
class SolarInverterDetailView : public RecordEditor {
    Q_OBJECT
public:
    static const QStringList stringColumns;

    SolarInverterDetailView(std::int64_t inverterId, std::int64_t inspectionId, QWidget* parent = nullptr);
    // "Omvormer" as a page of its own.
    // The record as the pages that edit it name it.
    static RecordRef recordOf(std::int64_t inverterId) { return {QStringLiteral("solar_inverters"), inverterId}; }
    static RecordPage* makePage(std::int64_t inverterId, std::int64_t inspectionId);

    std::int64_t inverterId() const { return inverterId_; }
    const FormBinder<SolarInverter>& binder() const { return binder_; }
    std::vector<SolarStringMeasurement> strings() const { return strings_->records(); }
    RecordTable<SolarStringMeasurement>* stringRecords() const { return strings_; }

    void createDefect();
    void setShowInverterFields(bool on);
    void setShowPanelFields(bool on);
    void storePhoto(int slot, const QString& path);
    void removePhoto(int slot);
    void addString();
    void duplicateString(std::int64_t id);
    void deleteString(std::int64_t id);

protected:
    void reload() override;
    QString savedText() const override;

private:
    struct Data {
        std::optional<SolarInverter> inverter;
        std::vector<SolarStringMeasurement> strings;
        std::array<QStringList, 3> locations;
        std::vector<Standard> inverterEntries;
        std::vector<Standard> panelEntries;
    };
    void build();
    void apply(Data data);
    void updateSuggestions();
    void updateBlocks();
    void buildStringsTable();
    void updateStringsEmpty();

    std::int64_t inverterId_;
    std::int64_t inspectionId_;
    FormBinder<SolarInverter> binder_;
    PhotoFields<SolarInverter> photoFields_;
    FormColumn* form_ = nullptr;
    LocationFields* locations_ = nullptr;
    AutocompleteField* inverterBrand_ = nullptr;
    AutocompleteField* inverterType_ = nullptr;
    AutocompleteField* panelBrand_ = nullptr;
    AutocompleteField* panelType_ = nullptr;
    std::array<PhotoSlot*, 2> photos_{};
    ToggleSwitch* inverterSwitch_ = nullptr;
    ToggleSwitch* panelSwitch_ = nullptr;
    QLabel* inverterState_ = nullptr;
    QLabel* panelState_ = nullptr;
    std::vector<QWidget*> inverterBlock_;
    std::vector<QWidget*> panelBlock_;
    EditableTableModel* stringsModel_ = nullptr;
    EditableTableView* stringsTable_ = nullptr;
    QLabel* stringsEmpty_ = nullptr;

    std::vector<Standard> inverterEntries_;
    std::vector<Standard> panelEntries_;
    RecordTable<SolarStringMeasurement>* strings_ = nullptr;
};

} // namespace dovalek
