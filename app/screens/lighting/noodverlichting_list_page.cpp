/*
 * Runs the register of an inspection's emergency-lighting fittings: reading, ordering, adding,
 * copying, deleting, and exchanging them with a workbook or a remote server. fittings_ mirrors the
 * rows on screen. reload() reads it from the database and show() puts it in the list, while a
 * reorder or a save in the editor adjusts it in place without reading. Copies and deletes go
 * through write(), which reloads whether the job succeeds or fails. The workbook jobs run through
 * runAsync() and each has a flag that keeps a second one from starting.
 */
#include "app/screens/lighting/noodverlichting_list_page.h"

#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/screens/lighting/noodverlichting_import_log_page.h"
#include "app/screens/lighting/noodverlichting_items.h"
#include "app/screens/page_navigation_bar.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/utils/error_text.h"
#include "app/workbooks/noodverlichting_export_service.h"

#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace dovalek {

NoodverlichtingListPage::NoodverlichtingListPage(std::int64_t inspectionId, QWidget* parent)
    : RegisterPage(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("NoodverlichtingListPage"));
    setBelowAppBar(new PageNavigationBar(PageNavigationBar::Variant::EmergencyLighting, inspectionId, this));

    list()->setLongPressEnabled(false);
    list()->setReorderable(true);
    list()->setOrderSaver([](const std::vector<std::int64_t>& ids) {
        DatabaseService::instance().updateNoodverlichtingInstallationOrder(ids);
    });
    // Brings fittings_ into the new order without reading the database: with fittings 3, 5, 8 and
    // ids 8, 3, 5 it becomes 8, 3, 5. An id that is not found is skipped, and a fitting whose id
    // is not in the list drops out.
    connect(list(), &RegisterView::reordered, this, [this](const std::vector<std::int64_t>& ids) {
        std::vector<NoodverlichtingInstallation> ordered;
        ordered.reserve(fittings_.size());
        for (const std::int64_t id : ids) {
            const auto it = std::find_if(fittings_.begin(), fittings_.end(),
                                         [id](const NoodverlichtingInstallation& f) { return f.id == id; });
            if (it != fittings_.end())
                ordered.push_back(*it);
        }
        fittings_ = std::move(ordered);
    });
    // The order on screen is not what is stored: read it again.
    connect(list(), &RegisterView::orderSaveFailed, this, [this] { reload(); });
    connect(list(), &RecordListView::buttonClicked, this, &NoodverlichtingListPage::rowButton);

    remoteButton_ = appBar()->addAction(IconKind::CloudDownload, QString(), [this] { openImportLog(); });
    remoteButton_->setObjectName(QStringLiteral("LightingImportRemoteButton"));
    importButton_ = appBar()->addAction(IconKind::Upload, QString(), [this] { importExcel(); });
    importButton_->setObjectName(QStringLiteral("LightingImportExcelButton"));
    exportButton_ = appBar()->addAction(IconKind::Share, QString(), [this] { exportExcel(); });
    exportButton_->setObjectName(QStringLiteral("LightingExportExcelButton"));
    deleteAllButton_ = appBar()->addAction(IconKind::Sweep, QString(), [this] { deleteAllInstallations(); });
    deleteAllButton_->setObjectName(QStringLiteral("LightingDeleteAllButton"));

    // Making a fitting goes through whenPaneMayChange(), as the new record is opened once it is
    // inserted.
    setFloatingButton(IconKind::Add, QString(), [this] { whenPaneMayChange([this] { createInstallation(); }); });
    retranslate();
    // fittings_ is still empty here, so export and delete-all start disabled and are enabled by
    // show() when the first load brings rows.
    updateActions();
    reload();
}

void NoodverlichtingListPage::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    appBar()->setTitle(t.lightingTitle());
    remoteButton_->setToolTip(t.lightingImportRemote());
    importButton_->setToolTip(t.lightingImportExcel());
    exportButton_->setToolTip(t.lightingExportExcel());
    deleteAllButton_->setToolTip(t.lightingDeleteAll());
    floatingButton()->setLabel(t.lightingNew());
    list()->setEmptyText(t.lightingEmpty());
    layoutView()->setHintText(t.lightingPaneHint());
}

// The read captures the inspection's id by value and not the page; only the second function, which
// receives the result, touches members.
void NoodverlichtingListPage::reload()
{
    load([id = inspectionId_] { return DatabaseService::instance().getNoodverlichtingInstallations(id); },
         [this](std::vector<NoodverlichtingInstallation> fittings) { show(std::move(fittings)); });
}

// Replaces the rows and then makes the detail pane agree with them. A shown fitting that is no
// longer in the result, such as one deleted meanwhile, is cleared from the pane. One that is still
// there is opened again in the list, but only in the wide layout, where list and pane stand side
// by side.
void NoodverlichtingListPage::show(std::vector<NoodverlichtingInstallation> fittings)
{
    fittings_ = std::move(fittings);
    list()->model()->setItems(NoodverlichtingItems::items(fittings_, AppLocalizations::of(this)));
    if (const auto shown = shownId()) {
        const bool present = std::any_of(fittings_.begin(), fittings_.end(),
                                         [&](const NoodverlichtingInstallation& f) { return f.id == shown; });
        if (!present)
            clearShown();
        else if (layoutView()->isWide())
            list()->open(*shown);
    }
    updateActions();
}

// Call it after each change to fittings_, exporting_ or importing_. Importing is allowed on an
// empty register; exporting and deleting need at least one row.
void NoodverlichtingListPage::updateActions()
{
    const bool any = !fittings_.empty();
    exportButton_->setEnabled(any && !exporting_);
    deleteAllButton_->setEnabled(any);
    importButton_->setEnabled(!importing_);
}

// Queues a database change and reads the register again afterwards. After a failure the reload
// matters too, because it puts back what is really stored. On success the reload is requested
// before done runs, and done may be empty.
void NoodverlichtingListPage::write(std::function<void()> job, std::function<void()> done)
{
    DbQueue::of(this).run(
        this, std::move(job),
        [this, done = std::move(done)] {
            reload();
            if (done)
                done();
        },
        [this](const QString& error) {
            showFailure(error);
            reload();
        });
}

void NoodverlichtingListPage::createInstallation()
{
    // Wide or narrow as the button was pressed, not as the insert ends.
    const bool wide = layoutView()->isWide();
    // Only the inspection is filled in; the other fields keep the defaults of the model.
    NoodverlichtingInstallation fresh;
    fresh.inspectionId = inspectionId_;
    // Does not use write(), because the id from the insert is needed to open the new fitting. A
    // failed insert is only reported, as the rows on screen have not changed.
    DbQueue::of(this).run(
        this, [fresh] { return DatabaseService::instance().insertNoodverlichtingInstallation(fresh); },
        [this, wide, hold = holdFloatingButton()](std::int64_t id) { openCreated(id, wide); },
        [this](const QString& error) { showFailure(error); });
}

void NoodverlichtingListPage::copyInstallation(std::int64_t id)
{
    // Read at the moment of the copy, so that an edit still on its way is in it.
    write([id] {
        DatabaseService& db = DatabaseService::instance();
        std::optional<NoodverlichtingInstallation> source = db.getNoodverlichtingInstallation(id);
        // The fitting can be deleted before this job gets its turn. Nothing is inserted then, and
        // the reload that follows shows the current rows.
        if (!source)
            return;
        // Without an id the insert makes a new record; the other fields, the inspection among
        // them, go along as they were read.
        source->id.reset();
        db.insertNoodverlichtingInstallation(*source);
    });
}

void NoodverlichtingListPage::deleteInstallation(std::int64_t id)
{
    const bool yes = ConfirmDialog::ask(
        this,
        [this] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.lightingDelete(), t.lightingDeleteConfirm(), t.lightingDeleteYes(),
                                        t.lightingCancel()};
        },
        true);
    if (!yes)
        return;
    // The pane is emptied before the delete is queued, so that no editor stays open on a record
    // that is about to go. A different fitting in the pane is left alone.
    if (shownId() == id)
        clearShown();
    write([id] { DatabaseService::instance().deleteNoodverlichtingInstallation(id); });
}

void NoodverlichtingListPage::deleteAllInstallations()
{
    if (fittings_.empty())
        return;
    // Counted before the question, so the text keeps the same number when it is built again. The
    // delete itself goes by inspection and not by this list.
    const int count = int(fittings_.size());
    const bool yes = ConfirmDialog::ask(
        this,
        [this, count] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.lightingDeleteAll(),
                                        t.lightingDeleteAllBefore() + QString::number(count)
                                            + t.lightingDeleteAllAfter(),
                                        t.lightingDeleteAllYes(), t.lightingCancel()};
        },
        true);
    if (!yes)
        return;
    // Whichever fitting is shown belongs to this register, so the pane is cleared without
    // comparing ids.
    clearShown();
    write([id = inspectionId_] { DatabaseService::instance().deleteAllNoodverlichtingInstallations(id); });
}

void NoodverlichtingListPage::exportExcel()
{
    if (fittings_.empty() || exporting_)
        return;
    exporting_ = true;
    appBar()->setActionBusy(exportButton_, true);
    // Shared by success and failure, so that the flag, the busy sign and the button are restored
    // on both ways out. The flag is cleared first because updateActions() reads it.
    auto finish = [this] {
        exporting_ = false;
        appBar()->setActionBusy(exportButton_, false);
        updateActions();
        Q_EMIT exportFinished();
    };
    runAsync(
        this,
        [id = inspectionId_] { return NoodverlichtingExportService(DatabaseService::instance()).generateExcel(id); },
        [this, finish](const QString& path) {
            // The export is over before sharing begins, so an error from the share sheet cannot
            // leave the button busy. That error has its own handler, as it arises here and not in
            // the job.
            finish();
            try {
                ShareSheet::instance().share(this, path, {});
            } catch (const std::exception& e) {
                showError(AppLocalizations::of(this).lightingExportFailed() + errorText(e));
            }
        },
        [this, finish](const QString& error) {
            finish();
            showError(AppLocalizations::of(this).lightingExportFailed() + error);
        });
}

void NoodverlichtingListPage::importExcel()
{
    if (importing_)
        return;
    const AppLocalizations t = AppLocalizations::of(this);
    // Stays empty when no file is chosen, which ends the import without a message. The dialog
    // comes before importing_ is set, so neither this way out nor an error from the dialog has
    // anything to undo.
    std::optional<QString> path;
    try {
        path = FileDialogs::instance().openFile(this, t.fileDialogExcelTitle(), {t.lightingExcelFilter()});
    } catch (const std::exception& e) {
        showError(t.lightingImportFailed() + errorText(e));
        return;
    }
    if (!path)
        return;
    importing_ = true;
    appBar()->setActionBusy(importButton_, true);
    // Also reloads after a failed import, so the list shows what the database holds whatever the
    // job got done. Until that read arrives, export and delete-all still follow the old rows.
    auto finish = [this] {
        importing_ = false;
        appBar()->setActionBusy(importButton_, false);
        updateActions();
        reload();
        Q_EMIT importFinished();
    };
    runAsync(
        this,
        [file = *path, id = inspectionId_] {
            // The job makes its own service from the database instance and captures only the file
            // and the inspection, so it does not touch the page from another thread.
            return NoodverlichtingExportService(DatabaseService::instance()).importExcel(file, id);
        },
        [this, finish](int count) {
            finish();
            showSnack(QString::number(count) + AppLocalizations::of(this).lightingImported());
        },
        [this, finish](const QString& error) {
            finish();
            showError(AppLocalizations::of(this).lightingImportFailed() + error);
        });
}

void NoodverlichtingListPage::openImportLog()
{
    Navigator* nav = navigator();
    if (!nav)
        return;
    // The run reloads this register once its writes are committed, also when
    // the log was closed by back meanwhile; back itself changes nothing here.
    nav->push(new NoodverlichtingImportLogPage(inspectionId_, [self = QPointer<NoodverlichtingListPage>(this)] {
        // The run can outlive this page as well as the log page, so the guarded pointer is checked
        // before the reload.
        if (self)
            self->reload();
    }));
}

// Refreshes one row after a save in the editor, which keeps the order and avoids reading the whole
// register. A fitting that is no longer in fittings_ is ignored.
void NoodverlichtingListPage::installationSaved(const NoodverlichtingInstallation& saved)
{
    const auto it = std::find_if(fittings_.begin(), fittings_.end(),
                                 [&](const NoodverlichtingInstallation& f) { return f.id == saved.id; });
    if (it == fittings_.end())
        return;
    *it = saved;
    // The list has its own copy of the row, so it has to be updated next to fittings_; otherwise
    // the old name or badge would stay on screen.
    list()->model()->updateItem(saved.id.value_or(0), NoodverlichtingItems::item(saved, AppLocalizations::of(this)));
}

// Keys other than these two do nothing.
void NoodverlichtingListPage::rowButton(std::int64_t id, const QString& key)
{
    if (key == NoodverlichtingItems::copyKey)
        copyInstallation(id);
    else if (key == NoodverlichtingItems::deleteKey)
        deleteInstallation(id);
}

// Builds the editor for the pane. A request to close and a record that turns out to be missing
// both empty the pane. After a save the row is refreshed from the binder's before() value, so it
// shows the record as the editor holds it and needs no query.
DetailView* NoodverlichtingListPage::makeEditor(std::int64_t id)
{
    auto* view = new NoodverlichtingDetailView(id);
    connect(view, &RecordEditor::closeRequested, this, &NoodverlichtingListPage::clearShown);
    connect(view, &RecordEditor::missing, this, &NoodverlichtingListPage::clearShown);
    connect(view, &RecordEditor::saved, this, [this, view] { installationSaved(view->binder().before()); });
    return view;
}

// The page also gets the inspection's id, which the editor in the pane is made without.
Page* NoodverlichtingListPage::makeRecordPage(std::int64_t id)
{
    return NoodverlichtingDetailView::makePage(id, inspectionId_);
}

// Leaves the naming to the detail view, so that pane and page refer to a fitting by the same table
// name and id.
RecordRef NoodverlichtingListPage::recordOf(std::int64_t key) const
{
    return NoodverlichtingDetailView::recordOf(key);
}

} // namespace dovalek
