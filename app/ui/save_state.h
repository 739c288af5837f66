#pragma once

#include <QObject>

namespace dovalek {

// The saves of one editor, as its page asks about them before the page is
// left or the window closes. The form binder is one; the toolkit knows no more
// of it than this, so every page that holds an editor asks alike.
class SaveState : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveState)
public:
    explicit SaveState(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // The last save failed and what it held is not stored yet.
    virtual bool lastSaveFailed() const = 0;
    // Queues the save of everything not stored yet; never waits.
    virtual void saveNow() = 0;
    // Forgets what is not stored: nothing of it is written any more.
    virtual void discardUnsaved() = 0;
};

} // namespace dovalek
