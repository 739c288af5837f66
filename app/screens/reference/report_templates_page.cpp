/*
 * Shows the report templates as cards and carries out the actions on them. templates_ holds the
 * last list read; show() is the one place that replaces it, and it refreshes the cards, the empty
 * text and the app bar along with it. Deletions go through write(), which queues the job and then
 * reads the list again, while new and edited templates are written by the editor page, whose saved
 * signal triggers the same reload. An import waits for the list to load again before its result is
 * shown, so the dialog appears over the updated cards.
 */
#include "app/screens/reference/report_templates_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/reference/card_clicks.h"
#include "app/screens/reference/report_template_detail_page.h"
#include "app/screens/reference/workbook_actions.h"
#include "app/ui/app_bar.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/clearance_list_view.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/icons.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/navigator.h"
#include "app/ui/register_model.h"
#include "app/ui/theme.h"
#include "app/widgets/file_drop_overlay.h"
#include "app/workbooks/report_templates_workbook_service.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace dovalek {

namespace {
using L = AppLocalizations;
const QString kEdit = QStringLiteral("edit");
const QString kDelete = QStringLiteral("delete");
} // namespace

// A template without a title is shown under its report type, so its card carries that text twice,
// as title and as subtitle. A record without an id gets 0.
RegisterItem ReportTemplatesPage::itemOf(const ReportTemplate& record, const AppLocalizations& t)
{
    const ThemeColors& c = Theme::colors();
    RegisterItem item;
    item.id = record.id.value_or(0);
    item.title = record.rapporttitel.isEmpty() ? record.typeRapport : record.rapporttitel;
    item.subtitle = record.typeRapport;
    item.buttons = {{kEdit, IconKind::Edit, c.onSurfaceVariant, t.refEdit(), {}},
                    {kDelete, IconKind::Delete, c.error, t.deleteLabel(), {}}};
    return item;
}

// The import and export actions come before WorkbookActions, which is given both, and the widgets
// that retranslate() and updateActions() touch exist before those run. The first read is started
// last.
ReportTemplatesPage::ReportTemplatesPage(QWidget* parent)
    : DataPage(parent)
{
    setObjectName(QStringLiteral("ReportTemplatesPage"));
    importAction_ = appBar()->addAction(IconKind::Upload, QString(), [this] { pickAndImport(); });
    importAction_->setObjectName(QStringLiteral("TemplatesImportAction"));
    exportAction_ = appBar()->addAction(IconKind::Table, QString(), [this] { exportToExcel(); });
    exportAction_->setObjectName(QStringLiteral("TemplatesExportAction"));
    deleteAllAction_ = appBar()->addAction(IconKind::Sweep, QString(), [this] { deleteAll(); });
    deleteAllAction_->setObjectName(QStringLiteral("TemplatesDeleteAllAction"));
    workbook_ = new WorkbookActions(
        this, importAction_, exportAction_,
        {&L::refTemplatesSelectXlsx, &L::refTemplatesImportFailed, &L::refTemplatesExportFailed});
    // The export button may still be visible only because an export was running over an emptied
    // list, so its visibility is worked out again when the export ends.
    connect(workbook_, &WorkbookActions::exportFinished, this, &ReportTemplatesPage::updateActions);

    body_ = new QStackedWidget;
    body_->setObjectName(QStringLiteral("TemplatesBody"));
    auto* list = new ClearanceListView;
    list->setBottomClearance(floatingButtonClearance);
    list_ = list;
    list_->setObjectName(QStringLiteral("TemplatesList"));
    model_ = new RegisterModel(this);
    list_->setModel(model_);
    auto* delegate = new CardRowDelegate(list_);
    list_->setItemDelegate(delegate);
    list_->setUniformItemSizes(false);
    list_->setResizeMode(QListView::Adjust);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->verticalScrollBar()->setSingleStep(24);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    connect(new CardClicks(list_, delegate, kEdit), &CardClicks::clicked, this, &ReportTemplatesPage::rowButton);
    empty_ = new QLabel;
    empty_->setObjectName(QStringLiteral("RegisterEmptyText"));
    empty_->setProperty("registerEmptyText", true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    body_->addWidget(list_);
    body_->addWidget(empty_);
    overlay_ = new FileDropOverlay(body_);
    connect(overlay_, &FileDropOverlay::dropped, this, [this](const QStringList& paths) {
        if (!paths.isEmpty())
            runImport(paths.first());
    });
    setContent(body_);
    setFloatingButton(IconKind::Add, QString(), [this] { openTemplate(std::nullopt); });
    retranslate();
    updateActions();
    reload();
}

void ReportTemplatesPage::reload()
{
    load([] { return DatabaseService::instance().getReportTemplates(); },
         [this](std::vector<ReportTemplate> templates) { show(std::move(templates)); });
}

// Takes the list by value, so retranslate() can pass templates_ itself: the move then empties a
// copy and not the member being assigned.
void ReportTemplatesPage::show(std::vector<ReportTemplate> templates)
{
    templates_ = std::move(templates);
    const auto t = AppLocalizations::of(this);
    std::vector<RegisterItem> items;
    items.reserve(templates_.size());
    for (const ReportTemplate& r : templates_)
        items.push_back(itemOf(r, t));
    model_->setItems(std::move(items));
    body_->setCurrentWidget(templates_.empty() ? static_cast<QWidget*>(empty_) : list_);
    updateActions();
}

// Export stays visible while an export runs, even if the last template is deleted meanwhile: with
// no templates and a running export, the export button shows and the delete-all button does not.
void ReportTemplatesPage::updateActions()
{
    const bool any = !templates_.empty();
    exportAction_->setVisible(any || workbook_->isExporting());
    deleteAllAction_->setVisible(any);
}

void ReportTemplatesPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.reportTexts());
    importAction_->setToolTip(t.refTemplatesImport());
    exportAction_->setToolTip(t.exportToExcel());
    deleteAllAction_->setToolTip(t.deleteAllReportTemplates());
    if (floatingButton())
        floatingButton()->setToolTip(t.addReportTemplate());
    empty_->setText(t.noReportTemplates());
    // The cards hold translated button texts, so they are built again. Before the first read there
    // are none, and skipping show() keeps the empty text from appearing before the list is known.
    if (!templates_.empty())
        show(templates_);
}

// Deferred to the next turn of the event loop, so the click is fully handled before a dialog or
// page opens. Any key but the delete one opens the editor.
void ReportTemplatesPage::rowButton(std::int64_t id, const QString& key)
{
    QTimer::singleShot(0, this, [this, id, key] {
        if (key == kDelete)
            deleteTemplate(id);
        else
            openTemplate(id);
    });
}

// An id no longer in templates_ is ignored. The navigator is checked before the editor is created,
// so no page is left without an owner when there is none.
void ReportTemplatesPage::openTemplate(std::optional<std::int64_t> id)
{
    std::optional<ReportTemplate> record;
    if (id) {
        const auto found = std::find_if(templates_.begin(), templates_.end(),
                                        [&](const auto& r) { return r.id == id; });
        if (found == templates_.end())
            return;
        record = *found;
    }
    Navigator* nav = navigator();
    if (!nav)
        return;
    auto* editor = new ReportTemplateDetailPage(record);
    if (!record)
        editor->focusFirstFieldWhenShown();
    connect(editor, &ReportTemplateDetailPage::saved, this, &ReportTemplatesPage::reload);
    nav->push(editor);
}

// Reads the list again after a failure too, so the cards show what the table really holds after a
// job that broke off.
void ReportTemplatesPage::write(std::function<void()> job)
{
    DbQueue::of(this).run(
        this, [job = std::move(job)] { job(); }, [this] { reload(); },
        [this](const QString& error) {
            showError(AppLocalizations::of(this).refDbFailed() + error);
            reload();
        });
}

void ReportTemplatesPage::deleteTemplate(std::int64_t id)
{
    const auto found = std::find_if(templates_.begin(), templates_.end(), [&](const auto& r) { return r.id == id; });
    if (found == templates_.end())
        return;
    // Copied because found points into templates_, which a reload during the question would
    // replace.
    const QString title = found->rapporttitel;
    const bool yes = ConfirmDialog::ask(
        this,
        [this, title] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.deleteReportTemplate(), t.refDeleteConfirm().arg(title), t.deleteLabel(), {}};
        },
        true);
    if (yes)
        write([id] { DatabaseService::instance().deleteReportTemplate(id); });
}

// The count comes from the cards shown and only serves the question, as the job is given neither
// the count nor a list of ids.
void ReportTemplatesPage::deleteAll()
{
    const int count = int(templates_.size());
    if (count == 0)
        return;
    const bool yes = ConfirmDialog::ask(
        this,
        [this, count] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{
                t.deleteAllReportTemplatesTitle(), t.refDeleteAllTemplatesConfirm().arg(count), t.deleteLabel(), {}};
        },
        true);
    if (yes)
        write([] { DatabaseService::instance().deleteAllReportTemplates(); });
}

// Exports a copy of the list as shown, so a reload during the export cannot change what is
// written.
void ReportTemplatesPage::exportToExcel()
{
    if (templates_.empty())
        return;
    workbook_->runExport([shown = templates_] { return ReportTemplatesWorkbookService::generateExcel(shown); });
}

void ReportTemplatesPage::pickAndImport()
{
    if (const std::optional<QString> path = workbook_->pick())
        runImport(*path);
}

void ReportTemplatesPage::runImport(const QString& path)
{
    // The import runs on until the list is read again and its result dialog
    // is open; the dialog itself is not waited for.
    workbook_->runImportUntil(
        path,
        [](const QString& file) {
            return ReportTemplatesWorkbookService(DatabaseService::instance()).importExcel(file);
        },
        [this](const ReportTemplatesImportResult& result, std::function<void()> finish) {
            // The handler has to know its own connection, which exists only once connect() has
            // returned; the shared pointer is captured first and filled by the assignment.
            auto reloaded = std::make_shared<QMetaObject::Connection>();
            *reloaded = connect(this, &DataPage::loaded, this, [this, result, finish, reloaded] {
                // One answer per import: left connected, this handler would show the same result
                // again after later reloads.
                disconnect(*reloaded);
                const QPointer<ReportTemplatesPage> self(this);
                QTimer::singleShot(0, this, [self, result, finish] {
                    if (!self)
                        return;
                    // Runs once the dialog below is open (or, answered by a test, has returned).
                    QTimer::singleShot(0, self, finish);
                    const auto t = AppLocalizations::of(self);
                    ImportResultDialog::show(self, t.refTemplatesImportDone(),
                                             t.refTemplatesImportResult().arg(QString::number(result.added),
                                                                              QString::number(result.updated)));
                });
            });
            // Started after the connection is made, so that loaded cannot be missed.
            reload();
        });
}

} // namespace dovalek
