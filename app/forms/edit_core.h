#pragma once

#include "app/forms/form_binder.h"
#include "app/ui/db_queue.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QWidget;

namespace dovalek {

// The editing rules every editor shares, whether it is a record editor in a
// register's pane or a page of its own with a form (FormPage): one binder for
// the record, what is typed queued before every read, one failure policy for
// every other write, and a save that reports success only once every save of
// the editor (its tables included) settled without failure.
class EditCore : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditCore)
public:
    // `owner` is the editor widget: its window's queue and messenger serve it,
    // and the SaveState objects below it (the binder, its tables) count.
    explicit EditCore(QWidget* owner);

    void setBinder(FormBinderBase* binder) { binder_ = binder; }
    FormBinderBase* binder() const { return binder_; }

    // Queues what waits to be stored (the binder and every table), never waits.
    void saveAll();
    // The one resume rule: what is typed is queued first, then `reload` reads;
    // the read is applied with the binder's refresh(), which keeps edits whose
    // save failed or is under way.
    void resume(const std::function<void()>& reload);

    // A number field whose text does not read: the editor stays, the cursor
    // goes to it and the binder's save names it. True when there is one.
    bool holdForUnread();
    // Queues every save, then runs `done(ok)` behind them: `ok` only when none
    // failed, no row was gone and no other write failed meanwhile.
    void saveAllThen(std::function<void(bool ok)> done);

    // Runs `job` on the window's queue and `done` with its result on the UI
    // thread while the owner exists; a failure shows "Fout: " and its text and
    // counts as a failed write of the editor.
    template <typename Job, typename Done>
    void write(Job job, Done done)
    {
        const QPointer<EditCore> self(this);
        DbQueue::of(owner_).run(owner_, std::move(job), std::move(done), [self](const QString& error) {
            if (self)
                self->writeFailed(error);
        });
    }
    void writeFailed(const QString& error);
    // A refused save of what the editor holds (a table's rows): counted as
    // writeFailed, told as "Opslaan mislukt: " as the binder tells its own.
    void saveFailed(const QString& error);
    int writeFailures() const { return writeFailures_; }

private:
    QWidget* owner_;
    FormBinderBase* binder_ = nullptr;
    int writeFailures_ = 0;
};

} // namespace dovalek
