#pragma once

#include "app/forms/form_binder.h"
#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/models/solar_vereffening.h"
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

class ChoiceField;
class FormColumn;
class LoadStateView;
class LocationRow;
class PhotoSlot;
class SectionHeader;
class SolarVereffeningTable;
class StateLoader;
class TextField;

// The editor of one solar installation, in the register's pane or in
// SolarInstallationDetailPage: its bound fields, four photos, its inverters as
// cards (each opens the inverter editor as a page) and its bonding table.
// `is_gemarkeerd` is never bound, so no write here changes it.
class SolarInstallationDetailView : public DetailView {
    Q_OBJECT
public:
    static const QStringList buildingTypes;
    static const QStringList roofTypes;
    static const QStringList orientations;
    static const QStringList frames;
    static const QStringList cloudCovers;
    static const QStringList temperatures;
    static const QStringList yesNo;

    SolarInstallationDetailView(std::int64_t installationId, std::int64_t inspectionId, QWidget* parent = nullptr);

    // Set by the owner. Without onClose or onNotFound the view closes the page it lies in.
    std::function<void()> onClose;
    std::function<void(const SolarInstallation& saved)> onSaved;
    std::function<void()> onNotFound;

    std::int64_t installationId() const { return installationId_; }
    const FormBinder<SolarInstallation>& binder() const { return binder_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<SolarInverter>& inverters() const { return inverters_; }
    SolarVereffeningTable* vereffeningTable() const { return vereffening_; }

    void saveAndClose();
    void storePhoto(int slot, const QString& path);
    void removePhoto(int slot);
    void addInverter();
    void copyInverter(std::int64_t id);
    void deleteInverter(std::int64_t id);
    void openInverter(std::int64_t id);

Q_SIGNALS:
    // The first load ended (content, missing installation or failure).
    void loaded();
    // The inverter cards were read again.
    void invertersShown();

protected:
    void finishing() override;
    void changeEvent(QEvent* event) override;

private:
    struct Data {
        std::optional<SolarInstallation> installation;
        std::vector<SolarInverter> inverters;
        std::vector<SolarVereffening> vereffening;
        std::array<QStringList, 3> locations;
    };
    void build();
    void retranslate();
    void load();
    void apply(Data data);
    void pickLocation(int level);
    void readInverters();
    void showInverters();
    void pushInverterPage(std::int64_t id);
    void failed(const QString& error);
    void closeOwnPage();
    template <typename Job, typename Done>
    void write(Job job, Done done);

    std::int64_t installationId_;
    std::int64_t inspectionId_;
    FormBinder<SolarInstallation> binder_;
    LoadStateView* states_ = nullptr;
    StateLoader* loader_ = nullptr;
    FormColumn* form_ = nullptr;
    std::array<LocationRow*, 3> locationRows_{};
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

    std::array<QStringList, 3> locations_;
    std::vector<SolarInverter> inverters_;
    bool loaded_ = false;
};

} // namespace dovalek
