/*
 * Fits popups into the window they belong to, working in global coordinates throughout.
 * keepMenuInWindow() finds the owner window and an anchor, then placePopupInWindow() sets the
 * geometry; the menu must already have its size and position.
 */
#include "app/ui/popup_placement.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace dovalek {

void placePopupInWindow(QWidget* popup, const QRect& anchor, const QWidget* window)
{
    if (!popup || !window)
        return;
    const QRect room = window->geometry();
    // Bounded first, so the clamp below never gets an upper limit under its lower one.
    QSize size = popup->size().boundedTo(room.size());
    const int below = room.bottom() - anchor.bottom();
    const int above = anchor.top() - room.top();
    int y = anchor.bottom() + 1;
    // With 60 pixels below and 500 above, a menu 200 high goes above whole, and one 550 high is
    // cut to 500.
    if (size.height() > below) {
        if (size.height() <= above) {
            y = anchor.top() - size.height();
        } else if (above > below) {
            size.setHeight(above);
            y = room.top();
        } else {
            size.setHeight(below);
        }
    }
    const int x = std::clamp(anchor.left(), room.left(), room.right() + 1 - size.width());
    popup->setGeometry(QRect(QPoint(x, y), size));
}

const QWidget* popupOwnerWindow(const QWidget* popup)
{
    const QWidget* w = popup ? popup->parentWidget() : nullptr;
    // Climbs from window to parent window, so a submenu or dialog leads to the outermost one.
    while (w && w->window()->parentWidget())
        w = w->window()->parentWidget();
    if (w)
        return w->window();
    return QApplication::activeWindow();
}

void keepMenuInWindow(QWidget* menu)
{
    if (!qobject_cast<QMenu*>(menu))
        return;
    const QWidget* window = popupOwnerWindow(menu);
    // The active window used as fallback can be the menu itself.
    if (!window || window == menu)
        return;
    // The point it was opened at: the menu's top left as Qt placed it.
    QRect anchor(menu->pos() - QPoint(0, 1), QSize(1, 1));
    // A tool button's menu drops from the button, not from the point Qt chose.
    if (auto* button = qobject_cast<QToolButton*>(menu->parentWidget()); button && button->menu() == menu)
        anchor = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    placePopupInWindow(menu, anchor, window);
}

} // namespace dovalek
