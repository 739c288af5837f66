#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QSocketNotifier;

namespace dovalek {

class Veltrano;

// What a commit request asks of the session manager: whether the user may be
// asked, a cancel of the logout, and the end of the interaction. The desktop's
// QSessionManager in the program; a test hands in one of its own.
class SessionManagerCalls {
public:
    virtual ~SessionManagerCalls() = default;
    virtual bool allowsInteraction() = 0;
    virtual void cancel() = 0;
    virtual void release() = 0;
};

// The end of a session, which must not lose what the user typed last, nor
// hang. SIGTERM (logout, shutdown, a plain kill) ends the program within ten
// seconds whatever happens: nothing is asked, the pending saves get what is
// left of that time (every wait for a lock ends by one deadline), then the
// window closes; a watchdog ends the process should that not finish in time.
// The session manager's request to commit data stores what is pending; when
// something could not be stored it asks, where the desktop lets it, and
// otherwise cancels the logout. A quit of the application (the desktop's
// "die" after such a request, or any other) ends it as SIGTERM does: nobody
// may be there to answer a question. Only one watcher per process.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    // How long after SIGTERM the saves may wait, the window closes at the
    // latest, and the process is ended regardless.
    static constexpr std::chrono::milliseconds saveFor{6000};
    static constexpr std::chrono::milliseconds closeWithin{8000};
    static constexpr std::chrono::milliseconds endWithin{9500};

    // `root` is the window's content when it is the root application (else
    // SIGTERM only closes the window).
    SessionEnd(QWidget* window, Veltrano* root, QObject* parent = nullptr);
    ~SessionEnd() override;

    // The session manager's request to commit data: stores what is pending,
    // asks where the manager lets it, and cancels the logout when something
    // stays unstored.
    void commitRequested(SessionManagerCalls& manager);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void terminationRequested();
    // The bounded end that SIGTERM and a quit share.
    void endNow();
    void armWatchdog(std::chrono::steady_clock::time_point endBy);

    QPointer<QWidget> window_;
    QPointer<Veltrano> root_;
    QSocketNotifier* notifier_ = nullptr;

    std::mutex watchdogMutex_;
    std::condition_variable watchdogWake_;
    bool watchdogDisarmed_ = false;
    std::thread watchdog_;
};

} // namespace dovalek
