#pragma once

#include "app/forms/photo_fields.h"
#include "app/forms/record_editor.h"
#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/models/solar_vereffening.h"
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

class ChoiceField;
class FormColumn;
class LocationFields;
class PhotoSlot;
class RecordPage;
class SectionHeader;
class SolarVereffeningTable;
class TextField;

// The editor of one solar installation, in the register's pane or in
// its own page (makePage): its bound fields, four photos, its inverters as
// cards (each opens the inverter editor as a page) and its bonding table.
// `is_gemarkeerd` is never bound, so no write here changes it.
class SolarInstallationDetailView : public RecordEditor {
    Q_OBJECT
public:
    SolarInstallationDetailView(std::int64_t installationId, std::int64_t inspectionId, QWidget* parent = nullptr);
    // "Zonnestroominstallatie" as a page of its own.
    // The record as the pages that edit it name it.
    static RecordRef recordOf(std::int64_t installationId)
    {
        return {QStringLiteral("solar_installations"), installationId};
    }
    static RecordPage* makePage(std::int64_t installationId, std::int64_t inspectionId);

    std::int64_t installationId() const { return installationId_; }
    const FormBinder<SolarInstallation>& binder() const { return binder_; }
    const std::vector<SolarInverter>& inverters() const { return inverters_; }

    void storePhoto(int slot, const QString& path);
    void removePhoto(int slot);
    void addInverter();
    void copyInverter(std::int64_t id);
    void deleteInverter(std::int64_t id);
    void openInverter(std::int64_t id);

Q_SIGNALS:
    // The inverter cards were read again.
    void invertersShown();

protected:
    void reload() override;
    void retranslate() override;

private:
    struct Data {
        std::optional<SolarInstallation> installation;
        std::vector<SolarInverter> inverters;
        std::vector<SolarVereffening> vereffening;
        std::array<QStringList, 3> locations;
    };
    void build();
    void apply(Data data);
    void readInverters();
    void showInverters();
    // With `firstField` (an inverter just made) its first field takes the keyboard.
    void pushInverterPage(std::int64_t id, std::optional<FocusIntent> firstField = std::nullopt);

    std::int64_t installationId_;
    std::int64_t inspectionId_;
    FormBinder<SolarInstallation> binder_;
    PhotoFields<SolarInstallation> photoFields_;
    FormColumn* form_ = nullptr;
    LocationFields* locations_ = nullptr;
    TextField* sublocation_ = nullptr;
    TextField* panelCount_ = nullptr;
    TextField* inverterCount_ = nullptr;
    TextField* wattPeak_ = nullptr;
    TextField* constructionType_ = nullptr;
    SectionHeader* photosHeader_ = nullptr;
    std::array<PhotoSlot*, 4> photos_{};
    QWidget* invertersHost_ = nullptr;
    QVBoxLayout* invertersLayout_ = nullptr;
    SolarVereffeningTable* vereffening_ = nullptr;
    QPushButton* saveButton_ = nullptr;

    std::vector<SolarInverter> inverters_;
};

} // namespace dovalek
