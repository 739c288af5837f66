#include "host/session_end.h"

#include "app/ui/document_jobs.h"
#include "app/veltrano.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace dovalek {

namespace {

#ifdef Q_OS_UNIX
// The handler may only write to a pipe; the event loop reads the other end.
int sessionEndPipe[2] = {-1, -1};
struct sigaction sessionEndPrevious {};

void sessionEndOnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(sessionEndPipe[1], &byte, 1);
}
#endif

// The desktop's session manager behind the calls a commit request makes.
class DesktopSessionManager final : public SessionManagerCalls {
public:
    explicit DesktopSessionManager(QSessionManager& manager)
        : manager_(manager)
    {
    }
    bool allowsInteraction() override { return manager_.allowsInteraction(); }
    void cancel() override { manager_.cancel(); }
    void release() override { manager_.release(); }

private:
    QSessionManager& manager_;
};

} // namespace

SessionEnd::SessionEnd(QWidget* window, Veltrano* root, QObject* parent)
    : QObject(parent)
    , window_(window)
    , root_(root)
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        DesktopSessionManager calls(manager);
        commitRequested(calls);
    });
    qApp->installEventFilter(this);
#ifdef Q_OS_UNIX
    if (sessionEndPipe[0] < 0 && ::pipe(sessionEndPipe) == 0) {
        for (const int fd : sessionEndPipe) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
    }
    if (sessionEndPipe[0] < 0)
        return;
    notifier_ = new QSocketNotifier(sessionEndPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::terminationRequested);
    struct sigaction action {};
    action.sa_handler = sessionEndOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &sessionEndPrevious);
#endif
}

SessionEnd::~SessionEnd()
{
#ifdef Q_OS_UNIX
    if (notifier_)
        ::sigaction(SIGTERM, &sessionEndPrevious, nullptr);
#endif
    if (watchdog_.joinable()) {
        {
            const std::lock_guard lock(watchdogMutex_);
            watchdogDisarmed_ = true;
        }
        watchdogWake_.notify_all();
        watchdog_.join();
    }
}

void SessionEnd::commitRequested(SessionManagerCalls& manager)
{
    if (!root_)
        return;
    bool interacting = false;
    const bool mayEnd = root_->commitData([&] {
        interacting = manager.allowsInteraction();
        return interacting;
    });
    // Where the desktop does not take a cancel, the saves ran at least.
    if (!mayEnd)
        manager.cancel();
    if (interacting)
        manager.release();
}

void SessionEnd::terminationRequested()
{
#ifdef Q_OS_UNIX
    char bytes[16];
    while (::read(sessionEndPipe[0], bytes, sizeof bytes) > 0) {
    }
#endif
    endNow();
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event)
{
    // Qt's quit closes every window, and a close with something not stored
    // would ask with nobody to answer. The window goes by the bounded end
    // instead; its close then quits the application for real.
    if (event->type() == QEvent::Quit && watched == qApp && root_ && window_ && window_->isVisible()) {
        endNow();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SessionEnd::endNow()
{
    if (watchdog_.joinable())
        return; // already ending
    const auto now = std::chrono::steady_clock::now();
    armWatchdog(now + endWithin);
    // Nobody is there to answer whether to wait for a document.
    DocumentJobs::instance().abandon();
    if (root_)
        root_->endSession(now + saveFor, now + closeWithin);
    else if (window_)
        window_->close();
}

void SessionEnd::armWatchdog(std::chrono::steady_clock::time_point endBy)
{
    // A thread of its own: the UI thread may be the one that is stuck.
    watchdog_ = std::thread([this, endBy] {
        std::unique_lock lock(watchdogMutex_);
        if (watchdogWake_.wait_until(lock, endBy, [this] { return watchdogDisarmed_; }))
            return;
        std::fprintf(stderr, "veltrano: the end of the session did not finish in time; ending now\n");
        std::fflush(nullptr);
        std::_Exit(1);
    });
}

} // namespace dovalek
