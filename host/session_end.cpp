#include "host/session_end.h"

#include "app/ui/document_jobs.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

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

} // namespace

SessionEnd::SessionEnd(QWidget* window, std::function<void()> flushPendingSaves, QObject* parent)
    : QObject(parent)
    , window_(window)
    , flush_(std::move(flushPendingSaves))
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        if (flush_)
            flush_();
    });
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
}

void SessionEnd::terminationRequested()
{
#ifdef Q_OS_UNIX
    char bytes[16];
    while (::read(sessionEndPipe[0], bytes, sizeof bytes) > 0) {
    }
#endif
    // Nobody is there to answer whether to wait for a document.
    DocumentJobs::instance().abandon();
    if (window_)
        window_->close();
}

} // namespace dovalek
