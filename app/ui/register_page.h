#pragma once

#include "app/ui/data_page.h"
#include "app/ui/pane_gate.h"

#include <cstdint>
#include <functional>
#include <optional>

class QToolButton;

namespace dovalek {

class DetailView;
class MasterDetailLayout;
class RecordListView;

// The page of a register of one inspection's records: app bar, an optional
// row under it (the navigation bar), the load-state view around a
// MasterDetailLayout with a RecordListView, a floating "new" button whose
// room stays free under the last row, and selection mode.
//
// A subclass maps its records to items, makes the editor of a key
// (makeEditor, for the pane) and the page of a record (makeRecordPage, for
// narrow windows); activating a row shows it in the pane when wide, else
// pushes the record's page and reloads when that page ends.
//
// One record has one editor at a time: every route that opens a record's
// page (a row tapped while narrow, a row's edit button, a link from another
// page) goes through openRecordPage, which lets the pane's editor of that
// record pass the pane's gate and go first; and the pane shows a record only
// once every other editor of it in the window (its own page below, the pane
// of a register below) passed its gate (whenRecordFree).
class RegisterPage : public DataPage, public RecordHolder {
    Q_OBJECT
public:
    explicit RegisterPage(QWidget* parent = nullptr);

    RecordListView* list() const { return list_; }
    MasterDetailLayout* layoutView() const { return layout_; }

    // Opens a record as a click on its row does; also one not listed yet (just made).
    void openRecord(std::int64_t id);
    // Opens a record that "+ Nieuw …" just made, in the pane or on its own
    // page as the window's width was when the button was pressed, with the
    // keyboard in its first field unless the user moved the focus since they
    // asked (by default when the floating button was held); the list is read again.
    void openCreated(std::int64_t id, bool wide, std::optional<FocusIntent> asked = std::nullopt);
    // Opens the record of `key` as a page of its own, as a row tapped while
    // narrow does, also when wide (a row's edit button): the pane's editor
    // of it, or one kept while narrow, passes the gate and goes first, so
    // the page shows what was typed there. The list is read again when the
    // page ends.
    void openRecordPage(std::int64_t key);
    // The record shown in the pane (also while narrow: it comes back when wide).
    std::optional<std::int64_t> shownId() const;
    void clearShown();

    bool holdsEditorOf(const RecordRef& record) const override;
    void releaseEditorOf(const RecordRef& record, std::function<void()> then) override;

    void enterSelectionMode(std::optional<std::int64_t> ticked = std::nullopt);
    void exitSelectionMode();
    bool inSelectionMode() const { return selecting_; }

    void leave() override;
    // Reloads the list and the editor in the pane.
    void resumed() override;

protected:
    virtual DetailView* makeEditor(std::int64_t id) = 0;
    virtual Page* makeRecordPage(std::int64_t id) = 0;
    // The record of a key, as other pages name it.
    virtual RecordRef recordOf(std::int64_t key) const = 0;
    // Selection mode began or ended: the page shows or hides its own actions.
    virtual void selectionModeChanged(bool /*on*/) {}
    // The editor in the pane reads its record again.
    void resumeEditor();
    // Shows a failure of an action as "Fout: " and its text.
    void showFailure(const QString& error) const;
    // Runs `then` once the editor in the pane may go (PaneGate): every way of
    // putting something else in the pane passes here.
    void whenPaneMayChange(std::function<void()> then);
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void activated(std::int64_t id);
    // Once the pane's gate let its editor go, the record's page (or, when
    // `paneWhenWide` and the window is wide by then, the pane) shows `key`.
    void pageAfterGate(std::int64_t key, bool paneWhenWide);
    // Pushes the record's page through the shared route (openRecordPage).
    void pushRecordPage(std::int64_t key);
    // Shows the record in the pane. An editor whose last save failed is asked
    // about first; its retried save, once stored, lets the record come. So is
    // every other editor of the record in the window (whenRecordFree).
    void showInPane(std::int64_t id);
    // Beside an editor the "new" button stands in the list's corner, so it
    // never covers the editor's fields (a checklist's last column); the page
    // places it in its own corner first.
    void keepFloatingButtonOffEditor();

    // Keeps the row of the record still in the pane marked while it waits or asks.
    void markShown();
    void startSelection(std::optional<std::int64_t> ticked);

    MasterDetailLayout* layout_ = nullptr;
    RecordListView* list_ = nullptr;
    bool selecting_ = false;
    PaneGate* gate_ = nullptr;
    // The newest record asked for in the pane: an older one still passing
    // the gates does not come after it.
    int paneRequest_ = 0;
    // The record made by "+ Nieuw …" whose editor is still to come.
    std::optional<std::int64_t> created_;
    // The record the pane showed when selection mode began; it comes back after.
    std::optional<std::int64_t> shownBeforeSelection_;
    FocusIntent createdAsked_;
};

} // namespace dovalek
