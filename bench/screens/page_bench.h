#pragma once

// What the pages' benches share: a process set up as the program is (its
// theme, its folders in a temporary directory, a fresh database), a shown
// window, the time from opening a page to the page loaded and painted, and
// the longest time the window was blocked.

#include "app/db/database_service.h"
#include "app/platform/app_paths.h"
#include "app/ui/navigator.h"
#include "app/ui/theme.h"
#include "app/veltrano.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace dovalek::bench {

// Runs everything due now, as a frame would: the events, then the layouts they asked for.
inline void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

// A text of `length` characters made of `line` again and again, as another
// program puts a large copy on the clipboard.
inline QString pastedText(const QString& line, qsizetype length = 10'800'000)
{
    QString text;
    text.reserve(length + line.size());
    while (text.size() < length)
        text += line;
    text.truncate(length);
    return text;
}

class PageBenchEnvironment {
public:
    explicit PageBenchEnvironment(QApplication& app)
    {
        Theme::apply(app);
        AppPaths::overrideRoots(dir_.filePath(QStringLiteral("docs")), dir_.filePath(QStringLiteral("data")));
        DatabaseService::resetInstance();
    }

    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Shows the window at the given size and lets it lay itself out.
inline void showWindow(Veltrano& root, int width, int height = 720)
{
    root.resize(width, height);
    root.show();
    if (!QTest::qWaitForWindowExposed(&root))
        std::printf("warning: the window was not exposed\n");
    settle();
}

// The longest gap between two turns of the event loop while it lives.
class StallMeter {
public:
    StallMeter()
    {
        ticker_.setInterval(1);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { longest_ = std::max(longest_, since_.restart()); });
        since_.start();
        ticker_.start();
    }
    qint64 longest()
    {
        longest_ = std::max(longest_, since_.restart());
        return longest_;
    }

private:
    QTimer ticker_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

enum class OpenAs { Pushed, Home };

// Milliseconds from opening the page to its first load painted.
template <class P>
qint64 timeUntilLoaded(Veltrano& root, P* page, OpenAs how = OpenAs::Pushed)
{
    QElapsedTimer timer;
    timer.start();
    QSignalSpy loaded(page, &P::loaded);
    if (how == OpenAs::Home)
        root.setHomePage(page);
    else
        root.navigator()->push(page);
    root.repaint();
    if (!loaded.wait(60000))
        std::printf("warning: the page did not load\n");
    settle();
    root.repaint();
    return timer.elapsed();
}

} // namespace dovalek::bench
