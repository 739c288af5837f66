#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedLayout;

namespace dovalek {

class Page;

// The stack of pages of one main window, the root page at the bottom. Pushing
// never blocks; a back arrow shows whenever a page lies below, and Esc or
// Alt+Left go back. Every removal calls the page's leave hook (its last save,
// which queues and never waits), then the "ended" callback given with its
// push, then resumed() of the page now on top, then destroys the page.
class Navigator : public QWidget {
    Q_OBJECT
public:
    using Ended = std::function<void()>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    // The navigator that shows `widget` (or one of its parents); nullptr when none.
    static Navigator* of(const QWidget* widget);

    void push(Page* page, Ended ended = {});
    // Removes the top page; the root stays.
    void pop();
    void popToRoot();
    // Removes every page, the root too, and makes `page` the new root.
    void replaceAll(Page* page);
    // `page` takes the top page's place (the root's too) and its ended
    // callback; the old top leaves as in a pop, but the page below is not
    // resumed, since it never came back on top. Like back, it first asks
    // when the old top has unsaved changes; false (and `page` deleted) when
    // the user stays.
    bool replaceTop(Page* page);
    // Back as the user asks for it: the top page may handle it (search mode),
    // else it is popped, after the question when it has unsaved changes.
    void back();
    // Asks whether the page may go when it has unsaved changes (a failed
    // save, or edits an explicit save did not store). True when it may go
    // now; after "Opnieuw proberen" or "Opslaan" the page goes by itself once
    // its saves succeeded.
    bool mayLeave(Page* page);
    // The window is closing: every page's saves run now, while a failure can
    // still be shown, and a page whose save failed or that has unsaved edits
    // makes the window ask first. False when the user keeps the window open.
    bool mayClose();

    int depth() const { return int(entries_.size()); }
    Page* top() const;
    Page* pageAt(int index) const;

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        Page* page;
        Ended ended;
        // Until then the page takes no clicks: they finish the double click
        // that opened it (ms of the navigator's clock).
        qint64 deafUntil = 0;
    };
    void removeTop();
    void showTop();

    QStackedLayout* stack_ = nullptr;
    std::vector<Entry> entries_;
    // Pages passed over on the way down are not resumed.
    bool removingAll_ = false;
    // The user let the window close without its unsaved changes.
    bool closing_ = false;
    QElapsedTimer clock_;
    qint64 lastPress_ = -1;
};

} // namespace dovalek
