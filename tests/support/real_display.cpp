#include "tests/support/real_display.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace dovalek::test {

namespace {

[[noreturn]] void giveUp(const std::string& reason)
{
    std::fprintf(stderr, "real display: %s\n", reason.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Starts `args` with the process's environment. The child goes with the test
// program, also when the program crashes, so no server outlives a run.
// `keepFd` stays open in the child (the server writes its number there).
pid_t spawn(const std::vector<std::string>& args, int keepFd = -1)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        giveUp("fork failed: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // A library preloaded into the test (a leak checker) is not the server's.
        unsetenv("LD_PRELOAD");
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd)
                close(fd);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(10 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

bool exited(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// Runs xdotool on the test's display and waits for it: its events are in the
// server when it returns.
bool runXdotool(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A key sent after the input, which the program takes out before any widget
// sees it: the server hands a client its events in order, so once the program
// has it, it has had every key and click sent before. Pause has a key code in
// the server's own map and means nothing to the program.
class InputMarker : public QObject {
public:
    InputMarker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputMarker() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool seen = false;
    // A modal window came or went meanwhile: the input arrived (it opened or
    // closed it), and the marker may have gone to a window the modal blocks,
    // which drops keys, or to the one that went.
    bool modalChanged = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked)
            modalChanged = true;
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Pause)
            return false;
        if (type == QEvent::KeyRelease)
            seen = true;
        return true;
    }
};

// How long input may take to arrive on a machine whose every core is busy.
constexpr int kInputLimitMs = 30000;

// Sends the input and returns once the program has seen it; what it sets off
// is waited for by the caller.
void xdotool(const QStringList& args)
{
    InputMarker marker;
    if (!runXdotool(args))
        QTest::qFail(qPrintable(QStringLiteral("xdotool %1 failed").arg(args.join(u' '))), __FILE__, __LINE__);
    if (!runXdotool({QStringLiteral("key"), QStringLiteral("Pause")}))
        QTest::qFail("xdotool key Pause failed", __FILE__, __LINE__);
    // The keyboard is with no window of the program's when it never comes.
    if (!QTest::qWaitFor([&marker] { return marker.seen || marker.modalChanged; }, kInputLimitMs))
        qWarning("xdotool %s: the program had no keyboard to see it arrive", qPrintable(args.join(u' ')));
}

} // namespace

RealDisplay::RealDisplay(QSize screen)
{
    // Xvfb picks the first free display number itself and writes it to the
    // pipe, so programs running side by side never take the same one.
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        giveUp("pipe failed");
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    server_ = spawn(
        {"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", size, "-nolisten", "tcp", "-noreset"},
        pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    pollfd reading{pipeFds[0], POLLIN, 0};
    timespec started{};
    clock_gettime(CLOCK_MONOTONIC, &started);
    while (number.find('\n') == std::string::npos) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long leftMs = 20000 - ((now.tv_sec - started.tv_sec) * 1000 + (now.tv_nsec - started.tv_nsec) / 1000000);
        if (leftMs <= 0 || poll(&reading, 1, int(leftMs)) <= 0)
            giveUp("Xvfb gave no display number within 20 s (is the package xvfb installed?)");
        char buffer[32];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            giveUp("Xvfb ended before it gave a display number (is the package xvfb installed?)");
        number.append(buffer, std::size_t(got));
    }
    close(pipeFds[0]);
    number.erase(number.find('\n'));
    name_ = QStringLiteral(":") + QString::fromStdString(number);
    setenv("DISPLAY", name_.toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("XAUTHORITY");

    // openbox runs its start command once it manages the screen; a window
    // shown before that would not be given the focus.
    char readyTemplate[] = "/tmp/dovalek-display-XXXXXX";
    if (!mkdtemp(readyTemplate))
        giveUp("no temporary folder");
    readyDir_ = QString::fromLocal8Bit(readyTemplate);
    const std::string ready = std::string(readyTemplate) + "/ready";
    windowManager_ = spawn({"openbox", "--sm-disable", "--startup", "touch " + ready});
    for (int i = 0; !QFile::exists(QString::fromStdString(ready)); ++i) {
        if (i >= 2000 || exited(windowManager_))
            giveUp("openbox did not start on " + number + " (is the package openbox installed?)");
        usleep(10 * 1000);
    }
}

RealDisplay::~RealDisplay()
{
    stop(windowManager_);
    stop(server_);
    if (!readyDir_.isEmpty())
        QDir(readyDir_).removeRecursively();
}

namespace xinput {

void key(const QStringList& keys)
{
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys);
}

void type(const QString& text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("--"), text});
}

void moveTo(const QPoint& globalPos)
{
    // No --sync: it waits for a motion that never comes when the pointer is
    // there already. The marker after the move says the program has it.
    xdotool({QStringLiteral("mousemove"), QString::number(globalPos.x()), QString::number(globalPos.y())});
}

void click(const QPoint& globalPos, int count)
{
    moveTo(globalPos);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
             QStringLiteral("60"), QStringLiteral("1")});
}

void resizeWindow(unsigned long window, QSize size)
{
    xdotool({QStringLiteral("windowsize"), QString::number(window), QString::number(size.width()),
             QString::number(size.height())});
}

void sync()
{
    xdotool({QStringLiteral("sleep"), QStringLiteral("0")});
}

unsigned long keyboardWindow()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return 0;
    xcb_connection_t* connection = x11->connection();
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                                                   nullptr);
    if (!reply)
        return 0;
    const unsigned long window = reply->focus;
    std::free(reply);
    return window;
}

} // namespace xinput

} // namespace dovalek::test
