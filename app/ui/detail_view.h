#pragma once

#include <QWidget>

namespace dovalek {

// An editor that a register shows beside its list or inside a page of its
// own. Whoever removes it (another record chosen, the pane cleared, the window
// narrowed, the page left) calls finish() first: the editor queues its last
// save there, exactly once, and never waits for it.
class DetailView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailView)
public:
    explicit DetailView(QWidget* parent = nullptr);

    void finish();
    bool isFinished() const { return finished_; }
    // Its page is on top again after a page above it left: what that page
    // (or anything else) stored meanwhile is read again.
    virtual void resumed() {}
    // The record was just made by "+ Nieuw …": once it shows, the keyboard is
    // in its first field, so that what the inspector types next lands there.
    void focusFirstFieldWhenShown();

Q_SIGNALS:
    // After the last save was queued.
    void finished();

protected:
    // The last save; runs once, from finish().
    virtual void finishing() {}
    // The subclass shows its record now.
    void contentShown();

private:
    void focusFirstField();

    bool finished_ = false;
    bool focusFirst_ = false;
    bool contentShown_ = false;
};

} // namespace dovalek
