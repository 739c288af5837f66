#pragma once

// A real X display for the tests whose keys and clicks must take the route a
// user's take: through the X server, the window manager, the popup grab and
// Qt's shortcut map, in the order the desktop delivers them. Offscreen,
// QTest hands an event straight to a widget, and a popup or a dialog's
// default button then sees it in another order.
//
// Each test program starts a display of its own (Xvfb on a free display
// number, with openbox managing its windows) before the application object
// exists, and points Qt's xcb platform at it; input is sent with xdotool
// (XTest), so it enters the X server as a keyboard's or a mouse's would.
// The programs need Xvfb, openbox and xdotool (scripts/install-deps.sh).

#include "tests/runner/test_main.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace dovalek::test {

class RealDisplay {
public:
    // Starts Xvfb and openbox and sets DISPLAY and QT_QPA_PLATFORM=xcb for the
    // process (and so for the programs it starts). A display that cannot
    // start ends the program with a reason: a test of the real window never
    // passes without one.
    explicit RealDisplay(QSize screen = QSize(kWidth, kHeight));
    ~RealDisplay();
    RealDisplay(const RealDisplay&) = delete;
    RealDisplay& operator=(const RealDisplay&) = delete;

    // ":12".
    QString name() const { return name_; }

    // The screen, roomy enough for the test windows (up to 1280 × 800)
    // with the window manager's frame.
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

private:
    QString name_;
    QString readyDir_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
};

// Input sent through the X server. Each call returns once the program has
// received its events (a marker key sent after them has arrived), so a key
// that must do nothing can be checked at once; what the input sets off later
// (a queued save, a posted pop) a check waits for (QTRY_…, or the queue's
// completion: tests/support/queue_settled.h).
namespace xinput {

// Key names as xdotool takes them: "Escape", "Return", "Tab", "space",
// "shift+Tab", "ctrl+s"; several keys are pressed one after another.
void key(const QStringList& keys);
inline void key(const QString& key)
{
    xinput::key(QStringList{key});
}
void type(const QString& text);
// A click (or a double click) of the left button at a point of the screen.
void click(const QPoint& globalPos, int count = 1);
// The pointer moves there without a click.
void moveTo(const QPoint& globalPos);
// The window takes that size as the window manager gives it (a user dragging
// its edge); the program sees the new size at its next event loop pass.
void resizeWindow(unsigned long window, QSize size);
// No input: returns once the program has had every event the server held for
// it before (a focus change after a window closed, say).
void sync();
// The window the X server sends keys to now (its input focus), 0 for none.
// Qt may call a window active that the keys do not reach yet: a window below
// a modal dialog hands its activation on to the dialog while the server
// still sends the keys to it, which drops them.
unsigned long keyboardWindow();

} // namespace xinput

} // namespace dovalek::test

// The main() of a test on a real display: the display first, then the
// application on it, then the test object, as QTEST_MAIN would.
#define DOVALEK_REAL_DISPLAY_TEST_MAIN(TestObject)                                                                     \
    DOVALEK_TEST_MAIN_WRAPPER(TestObject, ::dovalek::test::RealDisplay realDisplay; QTEST_MAIN_SETUP())
