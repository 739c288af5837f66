#pragma once

#include "app/ui/db_queue.h"
#include "app/ui/dialog_frame.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QPushButton;

namespace dovalek {

// A dialog that stores what was typed in it: its submit button starts the
// write on the window's database queue and stays off while the write runs;
// the dialog closes (accept) only once the write succeeded. A refusal keeps
// the dialog open with every field as typed, and says why above the buttons,
// so the user can retry or cancel.
class WritingDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit WritingDialog(QWidget* parent, bool closeButton = false);

    QLabel* failureMessage() const { return failure_; }
    QPushButton* submitButton() const { return submit_; }
    bool isWriting() const { return writing_; }

    // A write is never cut off by Esc or the close button: the result would
    // be lost with the dialog.
    void reject() override;

    // The seam of a static entry point given an answer in advance: stores it at
    // once with `write` (on the calling thread; it may fill in the new id) and
    // gives it, or nothing when the write failed.
    template <typename Value, typename Write>
    static std::optional<Value> storeAnswer(Value answer, Write&& write)
    {
        try {
            write(answer);
        } catch (...) {
            return std::nullopt;
        }
        return answer;
    }

Q_SIGNALS:
    // A write ended: stored (the dialog is about to close) or refused.
    void writeEnded(bool ok);

protected:
    // The buttons the write turns off while it runs; `submit` is also off
    // while canSubmit() says no.
    void setButtons(QPushButton* cancel, QPushButton* submit);
    // Whether the form as it stands may be stored (a subclass's own rule).
    virtual bool canSubmit() const { return true; }
    // The start of the failure text: "Opslaan mislukt: " unless a dialog says otherwise.
    virtual QString failurePrefix() const;
    // Brings the buttons in line with canSubmit() and a write under way.
    void updateButtons();

    // Runs `job` on the queue. On success `stored` gets its result (if any)
    // and the dialog accepts; on failure the failure shows and nothing closes.
    template <typename Job, typename Stored>
    void startWrite(Job job, Stored stored)
    {
        if (writing_)
            return;
        beginWrite();
        DbQueue::of(this).run(
            this, std::move(job),
            [this, stored = std::move(stored)](auto&&... result) mutable {
                stored(std::forward<decltype(result)>(result)...);
                endWrite({});
            },
            [this](const QString& error) { endWrite(error); });
    }
    template <typename Job>
    void startWrite(Job job)
    {
        startWrite(std::move(job), [](auto&&...) {});
    }

    // Stores `value` with a write handed in by the dialog's opener (run on the
    // queue); without one the dialog only asks, and accepts at once.
    template <typename Value>
    void storeWith(const std::function<void(const Value&)>& write, Value value)
    {
        if (!write) {
            accept();
            return;
        }
        startWrite([write, value = std::move(value)] { write(value); });
    }

private:
    void beginWrite();
    // No error: stored.
    void endWrite(const std::optional<QString>& error);

    QLabel* failure_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* submit_ = nullptr;
    bool writing_ = false;
};

} // namespace dovalek
