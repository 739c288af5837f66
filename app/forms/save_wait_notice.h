#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace dovalek {

// Counts the saves of one editor part that are under way and, when the first
// of them has waited a moment (the database is busy or locked by another
// program), says that it waits; the notice goes once they all settled, so
// the save's own message follows it.
class SaveWaitNotice : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveWaitNotice)
public:
    static constexpr int delayMs = 600;

    // Not a child of `owner`: it lives inside the editor part that counts.
    explicit SaveWaitNotice(QWidget* owner);

    void started();
    void settled();
    // A save is queued or running.
    bool busy() const { return count_ > 0; }

private:
    QPointer<QWidget> owner_;
    QTimer timer_;
    int count_ = 0;
};

} // namespace dovalek
