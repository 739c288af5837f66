#pragma once

#include "app/ui/page.h"

#include <cstdint>

namespace dovalek {

class SwitchboardDetailView;

// One switchboard as a page of its own: "Verdeler" over the navigation bar and
// the switchboard editor, which pops the page after "Opslaan" or when the
// switchboard does not exist.
class SwitchboardDetailPage : public Page {
    Q_OBJECT
public:
    SwitchboardDetailPage(std::int64_t switchboardId, std::int64_t inspectionId, QWidget* parent = nullptr);

    SwitchboardDetailView* view() const { return view_; }
    void leave() override;
    void retranslate() override;

private:
    SwitchboardDetailView* view_ = nullptr;
};

} // namespace dovalek
