#pragma once

#include "app/models/solar_installation.h"
#include "app/models/solar_inverter.h"
#include "app/ui/register_page.h"

#include <cstdint>
#include <map>
#include <vector>

namespace dovalek {

// The solar installations of one inspection, each with its inverters under
// it. Wide, one installation or inverter shows in the pane beside the list;
// narrow, the installations are tiles that open and close their inverters,
// and the editors are pages of their own.
class SolarInstallationsListPage : public RegisterPage {
    Q_OBJECT
public:
    explicit SolarInstallationsListPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    const std::vector<SolarInstallation>& installations() const { return installations_; }
    const std::map<std::int64_t, std::vector<SolarInverter>>& inverters() const { return inverters_; }

    void reload() override;
    void retranslate() override;

    void createInstallation();
    void deleteInstallation(std::int64_t installationId);
    void deleteInverter(std::int64_t inverterId);
    void copyInverter(std::int64_t inverterId);
    void editInstallation(std::int64_t installationId);

    // The editors' callbacks in the pane.
    void installationSaved(const SolarInstallation& saved);
    void inverterSaved(const SolarInverter& saved);

protected:
    DetailView* makeEditor(std::int64_t itemId) override;
    Page* makeRecordPage(std::int64_t itemId) override;
    RecordRef recordOf(std::int64_t itemId) const override;

private:
    struct Data {
        std::vector<SolarInstallation> installations;
        std::map<std::int64_t, std::vector<SolarInverter>> inverters;
    };
    void show(Data data);
    void rebuildItems();
    void rowButton(std::int64_t itemId, const QString& key);
    // Runs a write on the queue, then reloads; a failure shows "Fout: " and reloads.
    void write(std::function<void()> job);

    std::int64_t inspectionId_;
    std::vector<SolarInstallation> installations_;
    std::map<std::int64_t, std::vector<SolarInverter>> inverters_;
};

} // namespace dovalek
