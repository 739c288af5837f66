#include "app/ui/detail_view.h"

namespace dovalek {

DetailView::DetailView(QWidget* parent)
    : QWidget(parent)
{
}

void DetailView::finish()
{
    if (finished_)
        return;
    finished_ = true;
    finishing();
    Q_EMIT finished();
}

} // namespace dovalek
