#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QSessionManager;
class QSocketNotifier;

namespace dovalek {

// The end of a session, which must not lose what the user typed last.
// SIGTERM (logout, shutdown, a plain kill) closes the window through its
// normal path: the pages' leave hooks make their last saves and the window
// waits for its database queue; a document still being made is not waited
// for. The session manager's request to commit data writes every pending save
// and waits for it, and the program runs on. Only one watcher per process.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    SessionEnd(QWidget* window, std::function<void()> flushPendingSaves, QObject* parent = nullptr);
    ~SessionEnd() override;

private:
    void terminationRequested();

    QPointer<QWidget> window_;
    std::function<void()> flush_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace dovalek
