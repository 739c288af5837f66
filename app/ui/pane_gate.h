#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace dovalek {

class Page;

// The one gate before the editor beside a list makes way for another record,
// or for anything else its pane is to show, as Back lets a page go: a save
// the editor still waits for (typing a moment ago) is started and settled
// first, through the window's queue and never waiting on the UI thread, a
// save that failed is asked about ("Opnieuw proberen" / "Verwerpen" /
// "Annuleren"), and so is a number whose text does not read ("Verwerpen" /
// "Annuleren"). Nothing goes when the user stays or a retried save fails
// again. While a save is waited for, a newer request takes the place of an
// older one, so the last row picked is the one that comes.
class PaneGate : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaneGate)
public:
    struct Hooks {
        // The editor now in the pane, or null: its SaveState objects count.
        std::function<QWidget*()> editor;
        // Marks the row of the record still in the pane while the gate waits or asks.
        std::function<void()> keepShown;
        // After "Verwerpen": the list shows what is stored again.
        std::function<void()> discarded;
    };

    // `owner` is the page: its window's queue serves the gate, the question is its.
    PaneGate(QWidget* owner, Hooks hooks);

    // The editor holds what is not stored: a save waits or failed, or a
    // number field's text does not read. Such an editor is never dropped
    // unasked (the window narrowing, a list read again).
    static bool holdsUnsaved(const QWidget* editor);

    // Runs `then` now when the editor may go, else once it may.
    void whenMayChange(std::function<void()> then);
    // The record in the pane was chosen again: a request still waiting goes.
    void cancel() { next_ = {}; }

private:
    // Behind the editor's saves on the queue.
    void afterSaves(QWidget* editor, bool retried);

    QWidget* owner_;
    Hooks hooks_;
    std::function<void()> next_;
    bool waiting_ = false;
};

// A record as the pages that edit it name it: its table and its id.
struct RecordRef {
    QString table;
    std::int64_t id = 0;
    bool operator==(const RecordRef&) const = default;
};

// A page that may hold an editor of a record (a register's pane, a record's
// own page), also while it lies below other pages.
class RecordHolder {
public:
    virtual bool holdsEditorOf(const RecordRef& record) const = 0;
    // Runs `then` once the editor of `record` went through the page's gate:
    // its waiting save stored, or its failed one retried or let go. A pane
    // gives the record up; a page keeps its editor, which holds nothing
    // unsaved then and reads the record again when it is back on top.
    // Nothing runs when the user stays.
    virtual void releaseEditorOf(const RecordRef& record, std::function<void()> then) = 0;

protected:
    ~RecordHolder() = default;
};

// Runs `then` once no other editor of `record` in `from`'s window holds
// what is not stored: every page that holds an editor of it (RecordHolder: a
// register's pane, the record's own page), top first, lets that editor go
// through its gate (a waiting save settled, a failed one asked about). Every
// route that shows a record in an editor passes here first, so that editor
// reads what was typed in the other one and no later retry of the other
// writes over what it stores. Nothing runs when the user stays.
void whenRecordFree(QWidget* from, const RecordRef& record, std::function<void()> then);

// Pushes the page of one record over `from`'s page once the record is free
// (whenRecordFree). `ended` runs when the page has ended. Nothing opens when
// the user stays.
void openRecordPage(QWidget* from, const RecordRef& record, std::function<Page*()> make,
                    std::function<void()> ended = {});

} // namespace dovalek
