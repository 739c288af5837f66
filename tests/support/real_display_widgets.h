#pragma once

// The widget half of the real display (tests/support/real_display.h), header
// only: for the tests that link the UI library.

#include "tests/support/real_display.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace dovalek::test {

// How long the window manager may take to show a window and give it the
// keyboard on a machine whose every core is busy.
constexpr int kShowLimitMs = 30000;

// Keys sent now reach the window of `widget`: Qt made it the active window
// and the X server sends the keyboard to it (tests/support/real_display.h,
// xinput::keyboardWindow). A popup takes the keys of the window it opened
// from, so for one that window must hold the keyboard.
inline bool keysReach(QWidget* widget)
{
    QWidget* window = widget->window();
    if (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
        return false;
    if (window->windowType() == Qt::Popup) {
        const QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const unsigned long keyboard = xinput::keyboardWindow();
        return QApplication::activePopupWidget() == window
               && (keyboard == window->winId() || (opener && keyboard == opener->winId()));
    }
    return window->isActiveWindow() && QGuiApplication::focusWindow() == window->windowHandle()
           && xinput::keyboardWindow() == window->winId();
}

// Waits until keys sent reach the window of `widget` (a dialog just opened, a
// window just shown); says which window did not get them.
inline bool waitForKeys(QWidget* widget, int timeoutMs = kShowLimitMs)
{
    if (QTest::qWaitFor([widget] { return keysReach(widget); }, timeoutMs))
        return true;
    qWarning("%s did not get the keyboard within %d s", widget->window()->metaObject()->className(), timeoutMs / 1000);
    return false;
}

// The open popup (a drop-down's list, a menu) once it is on screen and takes
// the keys; nullptr when none came within the limit.
inline QWidget* waitForPopup(int timeoutMs = kShowLimitMs)
{
    QWidget* popup = nullptr;
    (void)QTest::qWaitFor(
        [&popup] {
            popup = QApplication::activePopupWidget();
            return popup && keysReach(popup);
        },
        timeoutMs);
    return popup && keysReach(popup) ? popup : nullptr;
}

// Shows `window` on the display and waits until the window manager gave it
// the keyboard: keys sent before that go nowhere.
inline bool showOnDisplay(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    return waitForKeys(window);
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
void whenModalShows(QObject* context, Answer answer, int timeoutMs = kShowLimitMs)
{
    auto* poll = new QTimer(context);
    poll->setInterval(20);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, waited, timeoutMs]() mutable {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !keysReach(dialog)) {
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
