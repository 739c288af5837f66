#include "app/ui/record_list_view.h"

#include "app/ui/card_row_delegate.h"

#include <QListView>

namespace dovalek {

RecordListView::RecordListView(QWidget* parent)
    : RegisterView(parent)
    , rowDelegate_(new CardRowDelegate(this))
{
    setObjectName(QStringLiteral("RecordListView"));
    setCardDelegate(rowDelegate_);
    setLongPressEnabled(true);
    connect(rowDelegate_, &CardRowDelegate::buttonClicked, this, &RecordListView::buttonClicked);
}

void RecordListView::setChevron(bool on)
{
    if (rowDelegate_->hasChevron() == on)
        return;
    rowDelegate_->setChevron(on);
    listView()->doItemsLayout();
    listView()->viewport()->update();
}

} // namespace dovalek
