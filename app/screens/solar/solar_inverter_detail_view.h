#pragma once

#include "app/forms/form_binder.h"
#include "app/models/solar_inverter.h"
#include "app/models/solar_string_measurement.h"
#include "app/models/standard.h"
#include "app/ui/detail_view.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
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
class LoadStateView;
class LocationRow;
class PhotoSlot;
class SectionHeader;
class StateLoader;
class TextField;
class ToggleSwitch;

// The editor of one inverter, in the register's pane or in
// SolarInverterDetailPage. It binds the eighteen texts it shows; the serial
// number has no field and is never written. The string measurements are rows
// of their own, each written as the user edits it.
class SolarInverterDetailView : public DetailView {
    Q_OBJECT
public:
    static const QStringList stringColumns;

    SolarInverterDetailView(std::int64_t inverterId, std::int64_t inspectionId, QWidget* parent = nullptr);

    // Set by the owner. Without onClose or onNotFound the view closes the page it lies in.
    std::function<void()> onClose;
    std::function<void(const SolarInverter& saved)> onSaved;
    std::function<void()> onNotFound;

    std::int64_t inverterId() const { return inverterId_; }
    const FormBinder<SolarInverter>& binder() const { return binder_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<SolarStringMeasurement>& strings() const { return strings_; }
    AutocompleteField* inverterType() const { return inverterType_; }
    AutocompleteField* panelType() const { return panelType_; }
    EditableTableView* stringsTable() const { return stringsTable_; }

    void saveAndClose();
    void createDefect();
    void setShowInverterFields(bool on);
    void setShowPanelFields(bool on);
    void storePhoto(int slot, const QString& path);
    void removePhoto(int slot);
    void addString();
    void duplicateString(std::int64_t id);
    void deleteString(std::int64_t id);
    void editString(std::int64_t id, int column, const QString& text);

Q_SIGNALS:
    // The first load ended (content, missing inverter or failure).
    void loaded();

protected:
    void finishing() override;

private:
    struct Data {
        std::optional<SolarInverter> inverter;
        std::vector<SolarStringMeasurement> strings;
        std::array<QStringList, 3> locations;
        std::vector<Standard> inverterEntries;
        std::vector<Standard> panelEntries;
    };
    void build();
    void load();
    void apply(Data data);
    void pickLocation(int level);
    void updateSuggestions();
    void updateBlocks();
    void buildStringsTable();
    void showStrings();
    void updateStringsEmpty();
    void closeOwnPage();
    // Runs a write on the window's queue; a failure shows "Fout: " and reloads.
    template <typename Job, typename Done>
    void write(Job job, Done done);

    std::int64_t inverterId_;
    std::int64_t inspectionId_;
    FormBinder<SolarInverter> binder_;
    LoadStateView* states_ = nullptr;
    StateLoader* loader_ = nullptr;
    FormColumn* form_ = nullptr;
    std::array<LocationRow*, 3> locationRows_{};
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

    std::array<QStringList, 3> locations_;
    std::vector<Standard> inverterEntries_;
    std::vector<Standard> panelEntries_;
    std::vector<SolarStringMeasurement> strings_;
    bool loaded_ = false;
};

} // namespace dovalek
