#pragma once

#include "app/ui/page.h"

#include <cstdint>

namespace dovalek {

class SolarInverterDetailView;

// One inverter as a page of its own: "Omvormer" over the navigation bar and
// the inverter editor.
class SolarInverterDetailPage : public Page {
    Q_OBJECT
public:
    SolarInverterDetailPage(std::int64_t inverterId, std::int64_t inspectionId, QWidget* parent = nullptr);

    SolarInverterDetailView* view() const { return view_; }
    void leave() override;
    void retranslate() override;

private:
    SolarInverterDetailView* view_ = nullptr;
};

} // namespace dovalek
