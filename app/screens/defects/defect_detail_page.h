#pragma once

#include "app/ui/page.h"

#include <cstdint>

namespace dovalek {

class DefectDetailView;

// One defect as a page of its own: "Gebrek" over the navigation bar and the
// defect editor. A follow-up defect ("Nieuw gebrek") takes this page's place.
class DefectDetailPage : public Page {
    Q_OBJECT
public:
    DefectDetailPage(std::int64_t defectId, std::int64_t inspectionId, QWidget* parent = nullptr);

    DefectDetailView* view() const { return view_; }
    void leave() override;
    void retranslate() override;

private:
    std::int64_t inspectionId_;
    DefectDetailView* view_ = nullptr;
};

} // namespace dovalek
