#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QApplication;

namespace dovalek {

struct HostOptions {
    // Installs the platform facilities; the real ones by default.
    std::function<void()> registerPlatform;
    // Makes the window's content from the arguments; the app's entry point by default.
    std::function<std::unique_ptr<QWidget>(const QStringList&)> makeContent;
    // Tells the user why the program cannot start. By default standard error,
    // and a message box where a display exists.
    std::function<void(const QString&)> reportFatal;
    // Tells the user that the program is already running when that program
    // could not be asked for its window. By default standard error, and an
    // information box where a display exists.
    std::function<void(const QString&)> reportAlreadyRunning;
};

// Sets the application's identity (organisation, name, version).
void configureApplication(QApplication& app);

// Creates the main window, runs the event loop until it is closed and returns
// the exit code: 0 after a normal close and when another running program holds
// the user's data (it brings its window to the front), 1 when the window or
// its content cannot be made. After SIGTERM the process ends within ten
// seconds; a watchdog ends it with 1 when the window's end took longer.
int runHost(QApplication& app, const QStringList& arguments, HostOptions options = {});

} // namespace dovalek
