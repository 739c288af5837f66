/*
 * Makes writes fail at a chosen file size by lowering RLIMIT_FSIZE: either in a forked child,
 * whose answer comes back through a pipe, or in the caller's own process for as long as an object
 * lives. SIGXFSZ is ignored in both, as its default action would end the process at the first
 * write beyond the limit.
 */
#include "tests/support/full_disk_child.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace dovalek::test {

FullDiskAnswer runOnAFullDisk(std::size_t maxFileBytes, const std::function<QByteArray()>& work)
{
    FullDiskAnswer result;
#ifdef Q_OS_UNIX
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        qWarning("no pipe to the child");
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        qWarning("no child process");
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return result;
    }
    // The child leaves through _exit, so exit handlers and static destructors copied from the
    // parent do not run in it.
    if (child == 0) {
        ::close(pipeFds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(maxFileBytes), rlim_t(maxFileBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const QByteArray answer = work();
        [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], answer.constData(), size_t(answer.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[512];
    ssize_t n = 0;
    // Reads to the end before waitpid: a child whose answer exceeds the pipe's buffer blocks until
    // someone reads, so waiting first would hang both. The end comes only because the parent
    // closed its own write end.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.answer.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exited = WIFEXITED(status);
#else
    Q_UNUSED(maxFileBytes);
    Q_UNUSED(work);
#endif
    return result;
}

FullDiskInThisProcess::FullDiskInThisProcess(std::size_t maxFileBytes)
{
#ifdef Q_OS_UNIX
    rlimit previous{};
    if (::getrlimit(RLIMIT_FSIZE, &previous) != 0)
        return;
    previousSoft_ = previous.rlim_cur;
    previousHard_ = previous.rlim_max;
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit: the hard one stays, so that the old limit can come back.
    const rlimit limit{rlim_t(maxFileBytes), previous.rlim_max};
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    Q_UNUSED(maxFileBytes);
#endif
}

FullDiskInThisProcess::~FullDiskInThisProcess()
{
#ifdef Q_OS_UNIX
    // The limit goes back before the signal handler, so that no write in between meets the low
    // limit with the old handler in force.
    const rlimit previous{rlim_t(previousSoft_), rlim_t(previousHard_)};
    if (active_ && ::setrlimit(RLIMIT_FSIZE, &previous) != 0)
        qWarning("the file size limit could not be lifted");
    if (previousHandler_ != SIG_ERR)
        ::signal(SIGXFSZ, previousHandler_);
#endif
}

} // namespace dovalek::test
