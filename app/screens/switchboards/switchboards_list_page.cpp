/*
 * Shows the switchboards of one inspection as a reorderable list and keeps a copy of the stored
 * records next to the list's model. Inserts and deletes go through the database queue; their
 * callbacks open the new record or read the list again. The pane editor reaches its row by two
 * routes: typing changes the row alone, a save changes the copy too. The copy is what the rows are
 * rebuilt from when the language changes, so it has to follow each reorder, save and load.
 */
#include "app/screens/switchboards/switchboards_list_page.h"

#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboard_items.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"

#include <QPointer>

#include <algorithm>

namespace dovalek {

SwitchboardsListPage::SwitchboardsListPage(std::int64_t inspectionId, QWidget* parent)
    : RegisterPage(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("SwitchboardsListPage"));
    setBelowAppBar(new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId, this));

    // This register has no selection mode: a long press does nothing.
    disconnect(list(), &RegisterView::longPressed, this, nullptr);
    list()->setReorderable(true);
    list()->setOrderSaver(
        [](const std::vector<std::int64_t>& ids) { DatabaseService::instance().updateSwitchboardOrder(ids); });
    // The copy is put in the new order as well, otherwise the next rebuild of the rows would bring
    // the old order back. Records 1, 2, 3 with ids 3, 1, 2 become 3, 1, 2. An id without a record
    // is skipped, and a record whose id is not in the list drops out of the copy.
    connect(list(), &RegisterView::reordered, this, [this](const std::vector<std::int64_t>& ids) {
        std::vector<Switchboard> ordered;
        ordered.reserve(boards_.size());
        for (const std::int64_t id : ids) {
            const auto it = std::find_if(boards_.begin(), boards_.end(),
                                         [id](const Switchboard& b) { return b.id == id; });
            if (it != boards_.end())
                ordered.push_back(*it);
        }
        boards_ = std::move(ordered);
    });
    // The order on screen is not what is stored: read it again.
    connect(list(), &RegisterView::orderSaveFailed, this, [this] { reload(); });
    connect(list(), &RecordListView::buttonClicked, this, &SwitchboardsListPage::rowButton);

    // The new record may take the place of the one in the pane, so creating goes through
    // whenPaneMayChange. The label is empty until retranslate sets it.
    setFloatingButton(IconKind::Add, QString(), [this] { whenPaneMayChange([this] { createSwitchboard(); }); });
    retranslate();
    reload();
}

void SwitchboardsListPage::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    appBar()->setTitle(t.switchboardsMenu());
    floatingButton()->setLabel(t.newSwitchboard());
    list()->setEmptyText(t.noSwitchboards());
    layoutView()->setHintText(t.swPaneHint());
    // With no records held the model is left alone; that is also the case when the constructor
    // calls this, before the first load has returned.
    if (!boards_.empty())
        list()->model()->setItems(SwitchboardItems::items(boards_, t));
}

void SwitchboardsListPage::reload()
{
    // The reading function gets the inspection id by value and does not use the page; only the
    // second function does.
    load([id = inspectionId_] { return DatabaseService::instance().getSwitchboards(id); },
         [this](std::vector<Switchboard> boards) { show(std::move(boards)); });
}

void SwitchboardsListPage::show(std::vector<Switchboard> boards)
{
    boards_ = std::move(boards);
    list()->model()->setItems(SwitchboardItems::items(boards_, AppLocalizations::of(this)));
    // A shown record that is gone from the fresh list is closed. One that is still there is opened
    // again only in the wide layout, where the editor stands beside the list.
    if (const auto shown = shownId()) {
        const bool present = std::any_of(boards_.begin(), boards_.end(),
                                         [&](const Switchboard& b) { return b.id == shown; });
        if (!present)
            clearShown();
        else if (layoutView()->isWide())
            list()->open(*shown);
    }
}

void SwitchboardsListPage::createSwitchboard()
{
    // Wide or narrow as the button was pressed, not as the insert ends.
    const bool wide = layoutView()->isWide();
    // The page can be gone by the time the queue answers, so the callbacks test this pointer
    // before they use it.
    QPointer<SwitchboardsListPage> self(this);
    // The hold on the floating button is kept by the success callback, so it lasts as long as that
    // callback does and not just until this method returns.
    DbQueue::of(this).run(
        this,
        [inspection = inspectionId_] {
            DatabaseService& db = DatabaseService::instance();
            std::int64_t id = 0;
            // One above the highest, read and written together: a count would
            // collide with a survivor after deletions.
            db.runInTransaction([&] {
                Switchboard fresh;
                fresh.inspectionId = inspection;
                // Each stored order lifts the new one above itself, starting from the record's
                // default. Orders 0 and 2 give at least 3, where a count of the records would give
                // 2 a second time. Without records the default stays.
                for (const Switchboard& b : db.getSwitchboards(inspection))
                    fresh.sortOrder = std::max(fresh.sortOrder, b.sortOrder + 1);
                id = db.insertSwitchboard(fresh);
            });
            return id;
        },
        [self, wide, hold = holdFloatingButton()](std::int64_t id) {
            if (self)
                self->openCreated(id, wide);
        },
        [self](const QString& error) {
            if (!self)
                return;
            self->showFailure(error);
            self->reload();
        });
}

void SwitchboardsListPage::deleteSwitchboard(std::int64_t id)
{
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteSwitchboard(), t.deleteSwitchboardConfirm(), t.deleteLabel(), {}};
        },
        true);
    if (!yes)
        return;
    // The record leaves the pane before its delete is queued. If the delete then fails, the pane
    // stays closed and the reload lists the row again.
    if (shownId() == id)
        clearShown();
    QPointer<SwitchboardsListPage> self(this);
    DbQueue::of(this).run(
        this, [id] { DatabaseService::instance().deleteSwitchboard(id); },
        [self] {
            if (self)
                self->reload();
        },
        [self](const QString& error) {
            if (!self)
                return;
            self->showFailure(error);
            self->reload();
        });
}

void SwitchboardsListPage::switchboardSaved(const Switchboard& saved)
{
    // A save can end after its record has left the list; it is then ignored and adds no row.
    const auto it = std::find_if(boards_.begin(), boards_.end(),
                                 [&](const Switchboard& b) { return b.id == saved.id; });
    if (it == boards_.end())
        return;
    *it = saved;
    list()->model()->updateItem(saved.id.value_or(0), SwitchboardItems::item(saved, AppLocalizations::of(this)));
}

void SwitchboardsListPage::rowButton(std::int64_t id, const QString& key)
{
    if (key == SwitchboardItems::deleteKey)
        deleteSwitchboard(id);
}

void SwitchboardsListPage::switchboardEdited(const Switchboard& draft)
{
    // The row shows what is typed now, before the editor's delayed save
    // stores it; the page's list keeps the stored record.
    const auto id = draft.id.value_or(0);
    if (std::none_of(boards_.begin(), boards_.end(), [id](const Switchboard& b) { return b.id == id; }))
        return;
    list()->model()->updateItem(id, SwitchboardItems::item(draft, AppLocalizations::of(this)));
}

DetailView* SwitchboardsListPage::makeEditor(std::int64_t id)
{
    // The editor is made without a parent, so the caller has to give it a place and an owner.
    auto* view = new SwitchboardDetailView(id, inspectionId_);
    connect(view, &RecordEditor::closeRequested, this, &SwitchboardsListPage::clearShown);
    connect(view, &RecordEditor::missing, this, &SwitchboardsListPage::clearShown);
    // The two handlers read different records: after a save the binder's before(), while typing
    // its draft(). The view sends the first signal and owns the sender of the second, so it exists
    // whenever either handler runs.
    connect(view, &RecordEditor::saved, this, [this, view] { switchboardSaved(view->binder().before()); });
    connect(&view->binder(), &FormBinderBase::edited, this,
            [this, view] { switchboardEdited(view->binder().draft()); });
    return view;
}

Page* SwitchboardsListPage::makeRecordPage(std::int64_t id)
{
    return SwitchboardDetailView::makePage(id, inspectionId_);
}

RecordRef SwitchboardsListPage::recordOf(std::int64_t key) const
{
    return SwitchboardDetailView::recordOf(key);
}

} // namespace dovalek
