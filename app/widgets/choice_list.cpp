#include "app/widgets/choice_list.h"

#include <QComboBox>
#include <QListView>

namespace dovalek {

namespace {
// Qt sizes its list by at most this many rows and keeps it on the screen;
// no list of the program is longer than the screen shows anyway.
constexpr int kChoiceListRows = 1000;
} // namespace

void useChoiceList(QComboBox* combo)
{
    // A QListView (not the style's own list) takes the style sheet's rows.
    auto* view = new QListView(combo);
    view->setObjectName(QStringLiteral("ChoiceList"));
    view->setProperty("choiceList", true);
    view->setTextElideMode(Qt::ElideRight);
    combo->setView(view);
    combo->setMaxVisibleItems(kChoiceListRows);
}

} // namespace dovalek
