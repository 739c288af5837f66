#pragma once

#include "app/ui/focus_intent.h"

#include <QWidget>

#include <functional>

namespace dovalek {

class PaneGate;

// An editor that a register shows beside its list or inside a page of its
// own. Whoever removes it (another record chosen, the pane cleared, the window
// narrowed, the page left) calls finish() first: the editor queues its last
// save there, exactly once, and never waits for it.
class DetailView : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailView)
public:
    // Runs `then` once the editor may make way (PaneGate::whenMayChange).
    using Gate = std::function<void(std::function<void()> then)>;

    explicit DetailView(QWidget* parent = nullptr);

    void finish();
    bool isFinished() const { return finished_; }
    // Its page is on top again after a page above it left: what that page
    // (or anything else) stored meanwhile is read again.
    virtual void resumed() {}
    // The gate of the pane that holds the editor; without one (a page of its
    // own) the editor has a gate of its own.
    void setGate(Gate gate) { gate_ = std::move(gate); }
    // The record was just made by "+ Nieuw …": once it shows, the keyboard is
    // in its first field, so that what the inspector types next lands there,
    // unless they moved the focus since `asked`.
    void focusFirstFieldWhenShown(FocusIntent asked = FocusIntent::now());
    // Runs `then` once what the editor holds is stored or the user let it go:
    // a save still waiting is settled first, a failed one asked about.
    void whenMayMakeWay(std::function<void()> then);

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
    Gate gate_;
    PaneGate* ownGate_ = nullptr;
    bool focusFirst_ = false;
    FocusIntent focusAsked_;
    bool contentShown_ = false;
};

} // namespace dovalek
