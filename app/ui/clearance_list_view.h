#pragma once

#include <QListView>

namespace dovalek {

// A list that keeps a strip free under its rows, so that a floating button
// over the page never covers the last card. (Stretching the scroll range
// instead makes the scroll bar come and go in a loop when the rows just fit.)
class ClearanceListView : public QListView {
public:
    using QListView::QListView;
    void setBottomClearance(int pixels) { setViewportMargins(0, 0, 0, pixels); }
};

} // namespace dovalek
