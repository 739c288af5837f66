#pragma once

#include "app/ui/page.h"

#include <cstdint>

namespace dovalek {

class SolarInstallationDetailView;

// One solar installation as a page of its own: "Zonnestroom-installatie" over the
// navigation bar and the installation editor.
class SolarInstallationDetailPage : public Page {
    Q_OBJECT
public:
    SolarInstallationDetailPage(std::int64_t installationId, std::int64_t inspectionId, QWidget* parent = nullptr);

    SolarInstallationDetailView* view() const { return view_; }
    void leave() override;
    void retranslate() override;

private:
    SolarInstallationDetailView* view_ = nullptr;
};

} // namespace dovalek
