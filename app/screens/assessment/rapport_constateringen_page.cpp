/*
 * Shows a library of findings as one list and lets the user search, add, edit, delete, export and
 * import them. What is on screen derives from entries_, which reload() replaces with the
 * database's rows; rebuild() then filters them and turns them into header and entry rows for the
 * model. Changes are written to the database first and the list is read again afterwards, so
 * entries_ is not patched in place. The rows are painted rather than made of widgets, so clicks
 * arrive through an event filter on the list's viewport, which pairs a press with its release.
 * Export and import run in the background, each behind its own flag that refuses a second start.
 */
#include "app/screens/assessment/rapport_constateringen_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/screens/assessment/constatering_dialog.h"
#include "app/screens/assessment/library_row_delegate.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/clearance_list_view.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/icons.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/register_model.h"
#include "app/ui/text_value_dialog.h"
#include "app/utils/error_text.h"
#include "app/widgets/file_drop_overlay.h"
#include "app/workbooks/import_lock.h"
#include "app/workbooks/rapport_constateringen_workbook_service.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <map>

namespace dovalek {

// Gives back copies in the order of `all`, so the result stays valid when entries_ is replaced,
// and libraryItems() can keep that order inside a group.
std::vector<RapportConstatering> RapportConstateringenPage::filtered(const std::vector<RapportConstatering>& all,
                                                                     const QString& search)
{
    // A string contains the empty string, so the loop would find the same entries; this only skips
    // the comparisons.
    if (search.isEmpty())
        return all;
    std::vector<RapportConstatering> found;
    for (const RapportConstatering& e : all) {
        if (e.groep.contains(search, Qt::CaseInsensitive) || e.beschrijving.contains(search, Qt::CaseInsensitive)
            || e.tekst.contains(search, Qt::CaseInsensitive))
            found.push_back(e);
    }
    return found;
}

// Works in two passes: the entries are first collected per group, then written out as flat rows,
// each header before its members. Inside a group the entries keep the order they came in. Entries
// of the groups "B", "A" and "B" give five rows: header -1 "A" with the count 1, its entry, header
// -2 "B" with the count 2, and its two entries.
std::vector<RegisterItem> RapportConstateringenPage::libraryItems(const std::vector<RapportConstatering>& entries,
                                                                  const AppLocalizations& t)
{
    // Keys in code-unit order (QString::compare), never the locale's.
    struct Less {
        bool operator()(const QString& a, const QString& b) const { return QString::compare(a, b) < 0; }
    };
    // The pointers refer to elements of `entries`, which does not change in this function, so
    // nothing is copied for the grouping.
    std::map<QString, std::vector<const RapportConstatering*>, Less> groups;
    // Entries without a group are filed under this label itself, so they sort by its text.
    // clickedAt() turns the label back into an empty group.
    const QString none = t.libraryNoGroup();
    for (const RapportConstatering& e : entries)
        groups[e.groep.isEmpty() ? none : e.groep].push_back(&e);
    std::vector<RegisterItem> items;
    // Exactly one row per entry and one per group, so the vector does not have to grow in the
    // loop.
    items.reserve(entries.size() + groups.size());
    std::int64_t header = 0;
    const ColorTable& colours = ClassificationColors::kwalificatie();
    for (const auto& [key, members] : groups) {
        RegisterItem head;
        // Headers count down from -1, which keeps them apart from entries in
        // LibraryRowDelegate::isHeader(). The number is the group's position among the groups
        // shown, so the same group can have another id after a search.
        head.id = --header;
        head.title = key;
        head.aside = QString::number(members.size());
        items.push_back(std::move(head));
        for (const RapportConstatering* e : members) {
            RegisterItem row;
            // An entry without an id gets 0, which still counts as an entry, since only ids below
            // zero are headers.
            row.id = e->id.value_or(0);
            row.title = e->beschrijving;
            row.subtitle = e->tekst;
            row.badge = e->kwalificatie;
            row.badgeColour = colours.colorFor(e->kwalificatie);
            row.chip = Kwalificatie::label(e->kwalificatie);
            items.push_back(std::move(row));
        }
    }
    return items;
}

// Builds the actions, the list and the empty text first and fills them last, because
// retranslate(), updateActions() and reload() use the widgets made here.
RapportConstateringenPage::RapportConstateringenPage(QWidget* parent)
    : DataPage(parent)
{
    setObjectName(QStringLiteral("RapportConstateringenPage"));
    // The actions start without text; retranslate() gives them their tooltips, so a language
    // change and the first display share one place.
    searchAction_ = appBar()->addAction(
        IconKind::Search, QString(), [this] { appBar()->enterSearch(AppLocalizations::of(this).librarySearchHint()); });
    searchAction_->setObjectName(QStringLiteral("LibrarySearchAction"));
    groupAction_ = appBar()->addAction(IconKind::Folder, QString(), [this] { newGroup(); });
    groupAction_->setObjectName(QStringLiteral("LibraryNewGroupAction"));
    importAction_ = appBar()->addAction(IconKind::Upload, QString(), [this] { pickAndImport(); });
    importAction_->setObjectName(QStringLiteral("LibraryImportAction"));
    exportAction_ = appBar()->addAction(IconKind::Download, QString(), [this] { exportToExcel(); });
    exportAction_->setObjectName(QStringLiteral("LibraryExportAction"));
    deleteAll_ = appBar()->overflowMenu()->addAction(QString(), this, [this] { deleteAll(); });
    deleteAll_->setObjectName(QStringLiteral("LibraryDeleteAllAction"));
    connect(appBar(), &AppBar::searchChanged, this, &RapportConstateringenPage::setSearch);
    // Closing the search counts as searching for nothing, which brings the whole library back.
    connect(appBar(), &AppBar::searchClosed, this, [this] { setSearch(QString()); });

    body_ = new QStackedWidget;
    body_->setObjectName(QStringLiteral("LibraryBody"));
    model_ = new RegisterModel(this);
    auto* list = new ClearanceListView;
    list->setBottomClearance(floatingButtonClearance);
    list_ = list;
    list_->setObjectName(QStringLiteral("LibraryList"));
    list_->setModel(model_);
    delegate_ = new LibraryRowDelegate(list_);
    list_->setItemDelegate(delegate_);
    // Lets each row have its own height. With uniform sizes the view would use one row's size for
    // headers and entries alike.
    list_->setUniformItemSizes(false);
    // Lays the rows out again when the list is resized, so a height that depends on the width is
    // asked for anew.
    list_->setResizeMode(QListView::Adjust);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->verticalScrollBar()->setSingleStep(24);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // Together with the hover attribute below, this keeps the view informed of the row under the
    // pointer while no button is held.
    list_->setMouseTracking(true);
    list_->viewport()->setAttribute(Qt::WA_Hover);
    // An item view receives its mouse events on the viewport, not on itself, so the filter has to
    // sit there.
    list_->viewport()->installEventFilter(this);
    emptyLabel_ = new QLabel;
    emptyLabel_->setObjectName(QStringLiteral("RegisterEmptyText"));
    emptyLabel_->setProperty("registerEmptyText", true);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setWordWrap(true);
    body_->addWidget(list_);
    body_->addWidget(emptyLabel_);
    // Belongs to the stack and not to the list, so it is not tied to the page of the stack that
    // shows the rows.
    overlay_ = new FileDropOverlay(body_);
    connect(overlay_, &FileDropOverlay::dropped, this, &RapportConstateringenPage::importDropped);
    setContent(body_);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).libraryLoadFailed() + error; });
    setFloatingButton(IconKind::Add, QString(), [this] { openEditDialog(std::nullopt); });
    // At this point entries_ is empty and the stack still shows the list, so this call does not
    // rebuild. The text for an empty library therefore waits until show() has real data.
    retranslate();
    updateActions();
    reload();
}

// The read captures nothing of the page, and its result reaches entries_ only through show().
void RapportConstateringenPage::reload()
{
    load([] { return DatabaseService::instance().getRapportConstateringen(); },
         [this](std::vector<RapportConstatering> entries) { show(std::move(entries)); });
}

// Leaves search_ as it is, so a reload after an edit or an import keeps the user's search applied
// to the new entries.
void RapportConstateringenPage::show(std::vector<RapportConstatering> entries)
{
    entries_ = std::move(entries);
    rebuild();
    updateActions();
}

void RapportConstateringenPage::setSearch(const QString& text)
{
    // An unchanged text would only reset the model for the same rows, for example when the search
    // is closed with its field already empty.
    if (text == search_)
        return;
    search_ = text;
    rebuild();
}

// Derives the rows anew from entries_ and search_, so it must follow any change to either of them.
void RapportConstateringenPage::rebuild()
{
    const auto t = AppLocalizations::of(this);
    const std::vector<RapportConstatering> shown = filtered(entries_, search_);
    model_->setItems(libraryItems(shown, t));
    if (shown.empty()) {
        // Two cases end without rows: a library that holds nothing, and one whose entries do not
        // match the search. With 200 entries and no match the second text is shown, with the
        // search filled in.
        emptyLabel_->setText(entries_.empty() ? t.libraryEmpty() : t.libraryNoResults().arg(search_));
        body_->setCurrentWidget(emptyLabel_);
    } else {
        body_->setCurrentWidget(list_);
    }
}

// Looks at entries_ and not at the filtered rows, because exporting and deleting all concern the
// whole library. A search without results leaves both actions enabled.
void RapportConstateringenPage::updateActions()
{
    const bool any = !entries_.empty();
    // While an export runs, the state of its action is left to setActionBusy(). The export calls
    // this method again once the flag is down.
    if (!exporting_)
        exportAction_->setEnabled(any);
    deleteAll_->setEnabled(any);
}

void RapportConstateringenPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.libraryTitle());
    searchAction_->setToolTip(t.librarySearch());
    groupAction_->setToolTip(t.libraryNewGroup());
    importAction_->setToolTip(t.libraryImport());
    exportAction_->setToolTip(t.libraryExport());
    deleteAll_->setText(t.libraryDeleteAll());
    if (floatingButton())
        floatingButton()->setToolTip(t.libraryNewEntry());
    // The rows carry translated texts, such as the label for no group and the chip, so they are
    // made again in the new language. Before the first show() there is nothing to translate.
    if (!entries_.empty() || body_->currentWidget() == emptyLabel_)
        rebuild();
}

// A click is a left press and a left release on the same row. The events are only watched: they go
// on to the base class in either case.
bool RapportConstateringenPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = list_->indexAt(mouse->position().toPoint());
            // A press beside the rows or with another button clears the id, so pressing the right
            // button while the left is held cancels the click.
            pressId_ = index.isValid() && mouse->button() == Qt::LeftButton
                           ? std::optional(index.data(RegisterModel::IdRole).toLongLong())
                           : std::nullopt;
            pressPos_ = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && pressId_)
                clickedAt(mouse->position().toPoint());
            // Cleared after a release of whichever button, so an old press cannot pair up with a
            // later release.
            pressId_.reset();
        }
    }
    return DataPage::eventFilter(watched, event);
}

// Needs pressId_ to be set, since it is read without a check; eventFilter() calls this only when
// it is.
void RapportConstateringenPage::clickedAt(QPoint pos)
{
    const QModelIndex index = list_->indexAt(pos);
    if (!index.isValid())
        return;
    const std::int64_t id = index.data(RegisterModel::IdRole).toLongLong();
    // The pointer was moved to another row before the release, which cancels the click as it does
    // with an ordinary button.
    if (id != *pressId_)
        return;
    const LibraryRowDelegate::Button button = delegate_->buttonAt(list_->visualRect(index), id, pos);
    // On a header only the add button reacts; a click elsewhere on it does nothing.
    if (LibraryRowDelegate::isHeader(id)) {
        if (button == LibraryRowDelegate::Button::Add) {
            const QString key = index.data(RegisterModel::TitleRole).toString();
            // The header of the entries without a group carries a translated label as its title.
            // It is turned back into an empty group here, so that the label is not filled in as a
            // group name.
            openEditDialog(std::nullopt, key == AppLocalizations::of(this).libraryNoGroup() ? QString() : key);
        }
        return;
    }
    // A queued click: the dialog opens after the press and release are done.
    QTimer::singleShot(0, this, [this, id, button] {
        // The edit button and the bare row both open the editor; only the delete button does
        // something else. The id and the button were captured by value, as the model index may no
        // longer hold when this runs.
        if (button == LibraryRowDelegate::Button::Delete)
            deleteEntry(id);
        else
            openEditDialog(id);
    });
}

// Queues a write and reads the library again whether it succeeds or fails, so that after an error
// the list shows what the database really holds. The function is moved into the job and should
// carry its own data, as the callers do by capturing an id or nothing.
void RapportConstateringenPage::runWrite(std::function<void()> write)
{
    DbQueue::of(this).run(
        this, [write = std::move(write)] { write(); }, [this] { reload(); },
        [this](const QString& error) {
            showError(AppLocalizations::of(this).formSaveFailed() + error);
            reload();
        });
}

void RapportConstateringenPage::openEditDialog(std::optional<std::int64_t> id, const QString& initialGroep)
{
    RapportConstatering entry;
    if (id) {
        const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.id == id; });
        // The call may come from a queued click, and a reload in between can have taken the entry
        // away; then no dialog opens.
        if (found == entries_.end())
            return;
        entry = *found;
    } else {
        entry.groep = initialGroep;
    }
    // The distinct groups of the whole library, not only of the rows the search leaves.
    QStringList groups;
    for (const RapportConstatering& e : entries_)
        if (!groups.contains(e.groep))
            groups << e.groep;
    // Uses the same comparison as the headers of the list, so "Z" comes before "a" in both places.
    std::sort(groups.begin(), groups.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    // The dialog stores the entry itself and closes only once that succeeded.
    const bool isNew = !id;
    // `before` keeps the entry as it was when the dialog opened, so saveChanges() gets the old and
    // the new version side by side. The callback holds its own copies and does not depend on
    // entries_.
    const std::optional<RapportConstatering> stored = ConstateringDialog::edit(
        this, entry, isNew, groups, [before = entry, isNew](const RapportConstatering& typed) {
            RapportConstatering record = typed;
            // The id comes from the entry that was opened, whatever the dialog hands back, so an
            // edit stays with its own row.
            record.id = before.id;
            if (isNew)
                DatabaseService::instance().insertRapportConstatering(record);
            else
                DatabaseService::instance().saveChanges(before, record);
        });
    // Without a result nothing was stored, so the list is still right and needs no new read.
    if (stored)
        reload();
}

// A group has no record of its own; it exists only as the group text of entries. Naming one
// therefore leads straight to a new entry in it, and cancelling that entry leaves no group behind.
void RapportConstateringenPage::newGroup()
{
    const std::optional<QString> name = TextValueDialog::ask(this, [this] {
        const auto t = AppLocalizations::of(this);
        return TextValueDialog::Texts{t.libraryNewGroup(), t.libraryGroupName(), t.libraryCreate(), {}, false,
                                      t.dutchCancel()};
    });
    // Cancelling the question and typing only spaces both end as an empty name here, and neither
    // opens the editor.
    const QString trimmed = name.value_or(QString()).trimmed();
    if (!trimmed.isEmpty())
        openEditDialog(std::nullopt, trimmed);
}

void RapportConstateringenPage::deleteEntry(std::int64_t id)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.id == id; });
    if (found == entries_.end())
        return;
    // Copied out of the entry, because the text is needed while the dialog is open, when a
    // finished reload could replace entries_ and leave `found` pointing at nothing.
    const QString description = found->beschrijving;
    const bool yes = ConfirmDialog::ask(
        this,
        [this, description] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{
                t.libraryDeleteTitle(), t.libraryDeleteAsk().arg(description), t.deleteLabel(), {}};
        },
        true);
    if (yes)
        runWrite([id] { DatabaseService::instance().deleteRapportConstatering(id); });
}

void RapportConstateringenPage::deleteAll()
{
    if (entries_.empty())
        return;
    // Counts the whole library. With a search that shows 3 of 200 entries the question still
    // speaks of 200, which is what would be deleted.
    const int count = int(entries_.size());
    const bool yes = ConfirmDialog::ask(
        this,
        [this, count] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{
                t.libraryDeleteAll(), t.libraryDeleteAllAsk().arg(count), t.libraryDeleteAll(), {}};
        },
        true);
    if (yes)
        runWrite([] { DatabaseService::instance().deleteAllRapportConstateringen(); });
}

// Exports the library in the database, whatever the search shows, and offers the finished workbook
// for sharing. An empty library or a running export makes this a no-op.
void RapportConstateringenPage::exportToExcel()
{
    if (entries_.empty() || exporting_)
        return;
    exporting_ = true;
    appBar()->setActionBusy(exportAction_, true);
    auto finish = [this] {
        exporting_ = false;
        appBar()->setActionBusy(exportAction_, false);
        // Comes after exporting_ is cleared, as updateActions() skips the export action while the
        // flag is up. It also catches a library that became empty during the export.
        updateActions();
        Q_EMIT exportFinished();
    };
    runAsync(
        this, [] { return RapportConstateringenWorkbookService(DatabaseService::instance()).generateExcel(); },
        [this, finish](const QString& path) {
            // The export itself is over here, so the action is released before sharing starts and
            // stays usable if sharing throws.
            finish();
            try {
                ShareSheet::instance().share(this, path, {});
            } catch (const std::exception& e) {
                showError(AppLocalizations::of(this).libraryExportFailed() + errorText(e));
            }
        },
        [this, finish](const QString& error) {
            finish();
            showError(AppLocalizations::of(this).libraryExportFailed() + error);
        });
}

// Asks for the file only when an import could start, so the user does not choose one in vain.
// runImport() checks again, since drops reach it directly and an import may begin while the dialog
// is open.
void RapportConstateringenPage::pickAndImport()
{
    if (importing_) {
        showError(ImportLock::busyText());
        return;
    }
    const auto t = AppLocalizations::of(this);
    std::optional<QString> path;
    try {
        path = FileDialogs::instance().openFile(this, t.fileDialogExcelTitle(), {t.libraryExcelFilter()});
    } catch (const std::exception& e) {
        showError(t.libraryImportFailed() + errorText(e));
        return;
    }
    if (path)
        runImport(*path);
}

void RapportConstateringenPage::importDropped(const QStringList& paths)
{
    if (!paths.isEmpty())
        runImport(paths.first());
}

void RapportConstateringenPage::runImport(const QString& path)
{
    const auto t = AppLocalizations::of(this);
    if (importing_) {
        showError(ImportLock::busyText());
        return;
    }
    // Only the ending of the name is looked at, in lower case, so "Lijst.XLSX" passes as well. The
    // contents are left to the import itself.
    if (!path.toLower().endsWith(QStringLiteral(".xlsx"))) {
        showError(t.libraryPickXlsx());
        return;
    }
    // Set before the job starts, so a second file is refused from this moment on. `finish` takes
    // it back on success and on failure.
    importing_ = true;
    appBar()->setActionBusy(importAction_, true);
    auto finish = [this] {
        importing_ = false;
        appBar()->setActionBusy(importAction_, false);
    };
    runAsync(
        this, [path] { return RapportConstateringenWorkbookService(DatabaseService::instance()).importExcel(path); },
        [this, finish](const RapportConstateringenImportResult& result) {
            finish();
            // An import can both add and update entries, so the whole library is read again.
            reload();
            // The result opens once this callback has returned, never inside it.
            const QPointer<RapportConstateringenPage> self(this);
            QTimer::singleShot(0, this, [self, result] {
                if (!self)
                    return;
                const auto l10n = AppLocalizations::of(self);
                ImportResultDialog::show(
                    self, l10n.libraryImportDone(),
                    l10n.libraryImportResult().arg(QString::number(result.added), QString::number(result.updated)));
                Q_EMIT self->importFinished();
            });
        },
        [this, finish](const QString& error) {
            finish();
            showError(AppLocalizations::of(this).libraryImportFailed() + error);
            // Emitted after a failure too, so the signal marks the end of an import and not its
            // success. The refusals at the top return without it.
            Q_EMIT importFinished();
        });
}

} // namespace dovalek
