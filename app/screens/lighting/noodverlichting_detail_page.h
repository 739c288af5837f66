#pragma once

#include "app/ui/page.h"

#include <cstdint>

namespace dovalek {

class NoodverlichtingDetailView;

// One emergency-lighting fitting as a page of its own: "Noodverlichting" over
// the navigation bar and the fitting editor.
class NoodverlichtingDetailPage : public Page {
    Q_OBJECT
public:
    NoodverlichtingDetailPage(std::int64_t fittingId, std::int64_t inspectionId, QWidget* parent = nullptr);

    NoodverlichtingDetailView* view() const { return view_; }
    void leave() override;
    void retranslate() override;

private:
    NoodverlichtingDetailView* view_ = nullptr;
};

} // namespace dovalek
