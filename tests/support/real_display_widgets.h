#pragma once

// The widget half of the real display (tests/support/real_display.h), header
// only: for the tests that link the UI library.

#include "tests/support/real_display.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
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
    // A form laid out just now gets its scroll range from posted events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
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

// Runs `answer` once a modal dialog of type T is shown and has the keyboard,
// from inside the event loop that dialog runs: a dialog opened with exec()
// by a click keeps that click's call waiting until the dialog has closed.
// Gives up after `timeoutMs`; `context` going ends the wait too.
template <typename T, typename Answer>
void whenModalShows(QObject* context, Answer answer, int timeoutMs = 10000)
{
    auto* poll = new QTimer(context);
    poll->setInterval(20);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, waited, timeoutMs]() mutable {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow()) {
            if (waited.elapsed() > timeoutMs)
                poll->deleteLater();
            return;
        }
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

} // namespace dovalek::test
