#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace dovalek {

// The one gate before the editor beside a list makes way for another record,
// or for anything else its pane is to show, as Back lets a page go: a save
// the editor still waits for (typing a moment ago) is started and settled
// first, through the window's queue and never waiting on the UI thread, and a
// save that failed is asked about ("Opnieuw proberen" / "Verwerpen" /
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

} // namespace dovalek
