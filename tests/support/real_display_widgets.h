#pragma once

// The widget half of the real display (tests/support/real_display.h), header
// only: for the tests that link the UI library.

#include "tests/support/real_display.h"

#include <QCoreApplication>
#include <QPoint>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

namespace dovalek::test {

// Shows `window` on the display and waits until the window manager gave it
// the keyboard: keys sent before that go nowhere.
inline bool showOnDisplay(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, 10000);
}

// Scrolls every area around `widget` so that it is in view, as a user would
// before clicking it.
inline void scrollIntoView(QWidget* widget)
{
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(widget);
    }
    QCoreApplication::processEvents();
}

// A click (or a double click) through the X server at a point of `widget`,
// its centre unless given.
inline void clickOn(QWidget* widget, int count = 1, QPoint at = QPoint(-1, -1))
{
    scrollIntoView(widget);
    xinput::click(widget->mapToGlobal(at.x() < 0 ? widget->rect().center() : at), count);
}

} // namespace dovalek::test
