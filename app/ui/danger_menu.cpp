/*
 * Paints the entries marked with a "danger" property in the theme's danger colour, by changing the
 * palette in the style option just before the menu draws them.
 */
#include "app/ui/danger_menu.h"

#include "app/ui/theme.h"

#include <QAction>
#include <QStyleOptionMenuItem>

namespace dovalek {

void DangerMenu::markDanger(QAction* action)
{
    action->setProperty("danger", true);
}

bool DangerMenu::isDanger(const QAction* action)
{
    return action && action->property("danger").toBool();
}

void DangerMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    // A disabled entry keeps its usual colours, so that it still looks disabled.
    if (!isDanger(action) || !action->isEnabled())
        return;
    const QColor danger = Theme::colors().danger;
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        option->palette.setColor(role, danger);
}

} // namespace dovalek
