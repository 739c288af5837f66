/*
 * Lists the defects of one inspection, lets the user reorder, sort, select, create and delete
 * them, and connects the list to the defect editor and the repair page. The page keeps the records
 * in their manual order in defects_; sorting by classification works on a copy, and rows are
 * derived from it together with the repaired flags. Loading replaces both and rebuilds the rows,
 * while a saved edit or a reorder updates them without reading the database. Deletions go through
 * write(), which reads the register again whether the job succeeds or fails.
 */
#include "app/screens/defects/defects_list_page.h"

#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/entry_points.h"
#include "app/screens/page_navigation_bar.h"
#include "app/ui/app_bar.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace dovalek {

DefectsListPage::DefectsListPage(std::int64_t inspectionId, QWidget* parent)
    : RegisterPage(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("DefectsListPage"));
    setBelowAppBar(new PageNavigationBar(PageNavigationBar::Variant::Standard, inspectionId, this));

    list()->setReorderable(true);
    // Sorted by classification the cards keep the handle's room empty.
    list()->setHandleSpaceKept(true);
    list()->setOrderSaver(
        [](const std::vector<std::int64_t>& ids) { DatabaseService::instance().updateDefectOrder(ids); });
    // Brings defects_ into the order the list already shows, so that later rebuilds keep it. Ids
    // without a known defect are skipped.
    connect(list(), &RegisterView::reordered, this, [this](const std::vector<std::int64_t>& ids) {
        std::vector<Defect> ordered;
        ordered.reserve(defects_.size());
        for (const std::int64_t id : ids) {
            const auto it = std::find_if(defects_.begin(), defects_.end(),
                                         [id](const Defect& d) { return d.id == id; });
            if (it != defects_.end())
                ordered.push_back(*it);
        }
        defects_ = std::move(ordered);
        // Moving a row shifts the positions of others, and with them the numbers of defects that
        // have no frozen one. Updating the rows in place is enough, as their order is already
        // right.
        refreshNumbers();
    });
    // The order on screen is not what is stored: read it again.
    connect(list(), &RegisterView::orderSaveFailed, this, [this] { reload(); });
    connect(list(), &RecordListView::buttonClicked, this, &DefectsListPage::rowButton);
    // A defect's description is one line in the register; the editor shows the rest.
    list()->rowDelegate()->setSubtitleLines(1);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("DefectSortMenu"));
    // An action group is exclusive by default, so checking one sort order unchecks the other.
    auto* group = new QActionGroup(menu);
    sortManual_ = menu->addAction(QString(), this, [this] { setSortMode(DefectSortMode::Manual); });
    sortClassification_ = menu->addAction(QString(), this, [this] { setSortMode(DefectSortMode::Classification); });
    for (QAction* action : {sortManual_, sortClassification_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    sortManual_->setChecked(true);
    // The button is looked up when it is clicked, not when the lambda is made, because sortButton_
    // gets its value from this very statement. The menu opens at the button's lower left corner.
    sortButton_ = appBar()->addAction(IconKind::Sliders, QString(), [this, menu] {
        menu->popup(sortButton_->mapToGlobal(QPoint(0, sortButton_->height())));
    });
    sortButton_->setObjectName(QStringLiteral("DefectSortButton"));
    selectButton_ = appBar()->addAction(IconKind::Checklist, QString(), [this] { enterSelectionMode(); });
    selectButton_->setObjectName(QStringLiteral("SelectDefectsButton"));
    deleteAllButton_ = appBar()->addAction(IconKind::Sweep, QString(), [this] { deleteAll(); });
    deleteAllButton_->setObjectName(QStringLiteral("DeleteAllDefectsButton"));
    selectAllButton_ = appBar()->addSelectionAction(IconKind::ClipboardCheck, QString(), [this] { selectAll(); });
    selectAllButton_->setObjectName(QStringLiteral("SelectAllButton"));
    deselectAllButton_ = appBar()->addSelectionAction(IconKind::Clipboard, QString(),
                                                      [this] { list()->setSelectedIds({}); });
    deselectAllButton_->setObjectName(QStringLiteral("DeselectAllButton"));
    deleteSelectedButton_ = appBar()->addSelectionAction(IconKind::Delete, QString(), [this] { deleteSelected(); });
    deleteSelectedButton_->setObjectName(QStringLiteral("DeleteSelectedButton"));
    connect(list(), &RegisterView::selectionChanged, this, [this] { updateActions(); });

    // A new defect may take over the pane, so its creation is handed to whenPaneMayChange()
    // instead of being started directly.
    setFloatingButton(IconKind::Add, QString(), [this] { whenPaneMayChange([this] { createDefect(); }); });
    // The buttons and actions above were made with empty texts, which retranslate() fills in; it
    // uses their pointers, so it cannot run before they exist.
    retranslate();
    reload();
}

void DefectsListPage::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    appBar()->setTitle(t.defectsTitle());
    sortButton_->setToolTip(t.sortDefects());
    sortManual_->setText(t.sortByManual());
    sortClassification_->setText(t.sortByClassification());
    selectButton_->setToolTip(t.selectDefects());
    deleteAllButton_->setToolTip(t.deleteAllDefects());
    selectAllButton_->setToolTip(t.selectAll());
    deselectAllButton_->setToolTip(t.deselectAll());
    deleteSelectedButton_->setToolTip(t.deleteSelected());
    floatingButton()->setLabel(t.newDefect());
    list()->setEmptyText(t.noDefects());
    layoutView()->setHintText(t.defectsPaneHint());
    // The rows contain translated titles and tooltips, so a change of language has to build them
    // again. Before the first load there are none.
    if (!defects_.empty())
        rebuildItems();
}

void DefectsListPage::reload()
{
    // The job captures the inspection id by value and not the page; its result reaches the members
    // only through show().
    load(
        [id = inspectionId_] {
            DatabaseService& db = DatabaseService::instance();
            Data data;
            data.defects = db.getDefects(id);
            // A defect without a repair record gets no entry here, and the row builder reads that
            // as not repaired.
            for (const auto& [defectId, herstel] : db.getHerstelForInspection(id))
                data.repaired[defectId] = herstel.isHersteld;
            return data;
        },
        [this](Data data) { show(std::move(data)); });
}

void DefectsListPage::show(Data data)
{
    defects_ = std::move(data.defects);
    repaired_ = std::move(data.repaired);
    rebuildItems();
    // The defect that is open may have been deleted since the last load, and its editor is then
    // cleared. In a wide layout it is opened again, after its row has been replaced by the
    // rebuild.
    if (const auto shown = shownId()) {
        const bool present = std::any_of(defects_.begin(), defects_.end(),
                                         [&](const Defect& d) { return d.id == shown; });
        if (!present)
            clearShown();
        else if (layoutView()->isWide())
            list()->open(*shown);
    }
    updateActions();
}

void DefectsListPage::rebuildItems()
{
    const AppLocalizations t = AppLocalizations::of(this);
    // sorted() takes its argument by value, so defects_ keeps the manual order and switching back
    // to Manual needs no database read.
    list()->model()->setItems(DefectItems::items(DefectItems::sorted(defects_, sortMode_), repaired_, t));
    // Dragging is off while sorted by classification, as the order on screen would otherwise be
    // saved as the manual one.
    list()->setReorderable(sortMode_ == DefectSortMode::Manual);
}

void DefectsListPage::refreshNumbers()
{
    const AppLocalizations t = AppLocalizations::of(this);
    // Positions are counted over the sorted copy, since a number without a frozen value follows
    // the place on screen, not the place in defects_.
    const std::vector<Defect> shown = DefectItems::sorted(defects_, sortMode_);
    int position = 0;
    for (const Defect& d : shown) {
        ++position;
        const auto it = repaired_.find(d.id.value_or(0));
        list()->model()->updateItem(d.id.value_or(0),
                                    DefectItems::item(d, position, it != repaired_.end() && it->second, t));
    }
}

void DefectsListPage::setSortMode(DefectSortMode mode)
{
    if (mode == sortMode_)
        return;
    // The mode is set before the rebuild, which reads it both for the order and for whether rows
    // can be dragged.
    sortMode_ = mode;
    (mode == DefectSortMode::Manual ? sortManual_ : sortClassification_)->setChecked(true);
    rebuildItems();
}

void DefectsListPage::updateActions()
{
    // Selecting and deleting make no sense in an empty register, so those two buttons are hidden
    // then. The sort button depends on the selection mode alone.
    const bool any = !defects_.empty();
    const bool selecting = inSelectionMode();
    sortButton_->setVisible(!selecting);
    selectButton_->setVisible(any && !selecting);
    deleteAllButton_->setVisible(any && !selecting);
    deleteSelectedButton_->setEnabled(!list()->selectedIds().empty());
}

void DefectsListPage::selectionModeChanged(bool /*on*/)
{
    updateActions();
}

void DefectsListPage::selectAll()
{
    // Takes the ids from the model, so the selection covers the rows that are listed.
    list()->setSelectedIds(list()->model()->ids());
}

void DefectsListPage::write(std::function<void()> job)
{
    // After a failure the rows may no longer match what is stored, so the register is read again
    // in that case too, once the error has been shown.
    DbQueue::of(this).run(
        this, std::move(job), [this] { reload(); },
        [this](const QString& error) {
            showFailure(error);
            reload();
        });
}

void DefectsListPage::createDefect()
{
    // Wide or narrow as the button was pressed, not as the insert ends.
    const bool wide = layoutView()->isWide();
    Defect fresh;
    fresh.inspectionId = inspectionId_;
    fresh.classification = Classification::standard();
    // The insert yields the new id, which the editor needs before it can open. The hold on the
    // floating button is kept by the success callback and lasts as long as that callback does.
    DbQueue::of(this).run(
        this, [fresh] { return DatabaseService::instance().insertDefect(fresh); },
        [this, wide, hold = holdFloatingButton()](std::int64_t id) { openCreated(id, wide); },
        [this](const QString& error) { showFailure(error); });
}

void DefectsListPage::defectCreated(std::int64_t id, FocusIntent asked)
{
    // A follow-up from the pane's editor asks about that editor first, as on
    // another row, and opens with the keyboard in its first field.
    if (layoutView()->isWide()) {
        openCreated(id, true, asked);
        return;
    }
    // In a narrow layout the new defect opens as a page, and the register is read again so that
    // its row is there on return.
    openRecord(id);
    reload();
}

void DefectsListPage::defectSaved(const Defect& saved)
{
    // A save can arrive for a defect that has left the register in the meantime; it is then
    // ignored.
    const auto it = std::find_if(defects_.begin(), defects_.end(), [&](const Defect& d) { return d.id == saved.id; });
    if (it == defects_.end())
        return;
    // Has to be worked out before the old record is overwritten on the next line. Only a changed
    // classification can move a row, and only when sorted by it; other edits leave the order
    // alone.
    const bool regroup = sortMode_ == DefectSortMode::Classification && it->classification != saved.classification;
    *it = saved;
    if (regroup) {
        rebuildItems();
        return;
    }
    // The single row is rebuilt with the place it holds on screen: index 2 in the sorted copy
    // gives position 3. The defect is known to be in defects_, so the search finds it in the copy
    // as well.
    const std::vector<Defect> shown = DefectItems::sorted(defects_, sortMode_);
    const auto at = std::find_if(shown.begin(), shown.end(), [&](const Defect& d) { return d.id == saved.id; });
    const auto repaired = repaired_.find(saved.id.value_or(0));
    list()->model()->updateItem(saved.id.value_or(0), DefectItems::item(saved, int(at - shown.begin()) + 1,
                                                                        repaired != repaired_.end() && repaired->second,
                                                                        AppLocalizations::of(this)));
}

void DefectsListPage::rowButton(std::int64_t id, const QString& key)
{
    if (key == DefectItems::deleteKey)
        deleteDefect(id);
    else if (key == DefectItems::repairedKey)
        openHerstel(id);
}

void DefectsListPage::openHerstel(std::int64_t id)
{
    // The record is needed for the heading, so an id that is no longer listed opens nothing.
    const auto it = std::find_if(defects_.begin(), defects_.end(), [id](const Defect& d) { return d.id == id; });
    if (it == defects_.end())
        return;
    Page* page = EntryPoints::instance().makeHerstelPage(id, inspectionId_, DefectItems::heading(*it));
    if (Navigator* nav = navigator()) {
        // The callback may run after this page has gone, which the guarded pointer detects. The
        // reload picks up a repaired state changed on the pushed page.
        nav->push(page, [self = QPointer<DefectsListPage>(this)] {
            if (self)
                self->reload();
        });
    } else {
        // Without a navigator nobody takes over the page that was just made, so it is deleted
        // here.
        delete page;
    }
}

void DefectsListPage::deleteDefect(std::int64_t id)
{
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteDefect(), t.deleteDefectConfirm(), t.deleteLabel(), {}};
        },
        true);
    if (!yes)
        return;
    // Clears the editor before the delete is queued, so it is not left open on a record that is
    // about to go. Another defect that is open stays open.
    if (shownId() == id)
        clearShown();
    write([id] { DatabaseService::instance().deleteDefect(id); });
}

void DefectsListPage::deleteAll()
{
    if (defects_.empty())
        return;
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteAllDefects(), t.deleteAllDefectsConfirm(), t.deleteLabel(), {}};
        },
        true);
    if (!yes)
        return;
    // Whichever defect is open belongs to this inspection and goes too, so no comparison of ids is
    // needed.
    clearShown();
    write([id = inspectionId_] { DatabaseService::instance().deleteAllDefects(id); });
}

void DefectsListPage::deleteSelected()
{
    // The ids are copied before the dialog opens, so what is deleted is what was selected when the
    // button was pressed, and leaving selection mode below cannot empty the list.
    const std::vector<std::int64_t> ids = list()->selectedIds();
    if (ids.empty())
        return;
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteSelected(), t.deleteSelectedConfirm(), t.deleteLabel(), {}};
        },
        true);
    if (!yes)
        return;
    // The pane is cleared only if the open defect is among those to be deleted.
    if (const auto shown = shownId(); shown && std::find(ids.begin(), ids.end(), *shown) != ids.end())
        clearShown();
    exitSelectionMode();
    write([ids] { DatabaseService::instance().deleteDefects(ids); });
}

DetailView* DefectsListPage::makeEditor(std::int64_t id)
{
    auto* view = new DefectDetailView(id, inspectionId_);
    // followUpAsked() is read when the signal arrives, so it reflects the request that led to this
    // defect and not the state when the editor was made.
    connect(view, &RecordEditor::recordCreated, this,
            [this, view](std::int64_t created) { defectCreated(created, view->followUpAsked()); });
    connect(view, &RecordEditor::closeRequested, this, &DefectsListPage::clearShown);
    // An editor whose record turns out to be missing is closed in the same way as one that asks to
    // close.
    connect(view, &RecordEditor::missing, this, &DefectsListPage::clearShown);
    // The row is refreshed from the record the editor's binder holds, which spares a database read
    // after each save.
    connect(view, &RecordEditor::saved, this, [this, view] { defectSaved(view->binder().before()); });
    return view;
}

Page* DefectsListPage::makeRecordPage(std::int64_t id)
{
    return DefectDetailView::makePage(id, inspectionId_);
}

RecordRef DefectsListPage::recordOf(std::int64_t key) const
{
    return DefectDetailView::recordOf(key);
}

} // namespace dovalek
