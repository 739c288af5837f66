#pragma once

#include <QObject>
#include <QStringList>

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
    // Forgets what is not stored: nothing of it is written any more, also
    // not by a save that is queued or already waiting for the database.
    virtual void discardUnsaved() = 0;
    // Something typed is not stored yet: it waits for its debounce, or its
    // save is queued or running. A page that is left waits for it first.
    virtual bool hasPendingSave() const { return false; }
    // The labels of the fields whose text does not read as their value, so
    // that text is not what would be stored.
    virtual QStringList unreadFields() const { return {}; }
};

} // namespace dovalek
