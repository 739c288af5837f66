/*
 * Starts the application, runs it and decides how the process ends. runHost fills in missing
 * hooks, registers the platform, then lets the window build its content and enters the event loop.
 * Failures before the loop go through the report hooks and become an exit code. After the loop the
 * window is destroyed first, and only then are leftover document jobs checked.
 */
#include "host/host_main.h"

#include "app/main.h"
#include "app/ui/document_jobs.h"
#include "app/veltrano.h"
#include "host/host_window.h"
#include "host/platform_registration.h"
#include "host/session_end.h"
#include "host/window_geometry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace dovalek {

namespace {

// On these two platforms nobody could dismiss a modal box, so the program would hang on it.
bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Standard error is written and flushed first, because the message box blocks until it is closed.
void reportFatalDefault(const QString& message)
{
    std::fprintf(stderr, "veltrano: %s\n", qPrintable(message));
    std::fflush(stderr);
    if (hasDisplay())
        QMessageBox::critical(nullptr, QStringLiteral("Dovalek"),
                              QStringLiteral("Dovalek kan niet starten.\n\n%1").arg(message));
}

void reportAlreadyRunningDefault(const QString& message)
{
    std::fprintf(stderr, "veltrano: %s\n", qPrintable(message));
    std::fflush(stderr);
    if (hasDisplay())
        QMessageBox::information(nullptr, QStringLiteral("Dovalek"), message);
}

} // namespace

// Qt derives its default settings and application data locations from the organisation and
// application names, so changing either one moves them.
void configureApplication(QApplication& app)
{
    app.setOrganizationName(QStringLiteral("com.brasqet"));
    app.setApplicationName(QStringLiteral("veltrano"));
    app.setApplicationVersion(QStringLiteral(VELTRANO_VERSION));
    app.setDesktopFileName(QStringLiteral("veltrano"));
}

int runHost(QApplication& app, const QStringList& arguments, HostOptions options)
{
    // An empty std::function throws when called, so each unset hook gets its default before first
    // use.
    if (!options.registerPlatform)
        options.registerPlatform = registerPlatformObjects;
    if (!options.makeContent)
        options.makeContent = runApp;
    if (!options.reportFatal)
        options.reportFatal = reportFatalDefault;
    if (!options.reportAlreadyRunning)
        options.reportAlreadyRunning = reportAlreadyRunningDefault;

    QElapsedTimer sinceStart;
    sinceStart.start();

    try {
        options.registerPlatform();
    } catch (const std::exception& e) {
        options.reportFatal(QString::fromUtf8(e.what()));
        return 1;
    }

    // The factory captures by reference and runs inside createNativeWindow, while options and
    // arguments are still alive.
    auto window = std::make_unique<HostWindow>([&] { return options.makeContent(arguments); });
    if (!window->createNativeWindow(QString::fromLatin1(HostWindowDefaults::title), HostWindowDefaults::origin,
                                    HostWindowDefaults::size)) {
        // Another running instance is a normal outcome with code 0, and the user is told only if
        // the handover failed.
        if (window->alreadyRunning()) {
            if (!window->handedOver())
                options.reportAlreadyRunning(window->errorString());
            return 0;
        }
        options.reportFatal(window->errorString());
        return 1;
    }
    window->setExitOnClose(true);
    // The cast gives null when makeContent supplied a different kind of widget.
    SessionEnd sessionEnd(window.get(), qobject_cast<Veltrano*>(window->centralWidget()));

    // Being set is enough, even to an empty value. The time counts from the timer above, not from
    // process start, and is printed before the window closes itself.
    if (qEnvironmentVariableIsSet("DOVALEK_QUIT_AFTER_FIRST_FRAME")) {
        window->setQuitAfterFirstFrame(true);
        QObject::connect(window.get(), &HostWindow::firstFramePainted, window.get(), [&sinceStart] {
            std::printf("first-frame-ms %lld\n", static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
        });
    }

    const int code = app.exec();
    // The pages' last saves and the database queue, before anything else.
    window.reset();
    if (DocumentJobs::instance().abandoned() && DocumentJobs::instance().running() > 0) {
        // A document the user stopped must not keep an invisible process
        // alive: the global pool would wait for it at exit.
        std::fflush(nullptr);
        // _Exit skips destructors and exit handlers, hence the flush of all streams just before
        // it.
        std::_Exit(code);
    }
    return code;
}

} // namespace dovalek
