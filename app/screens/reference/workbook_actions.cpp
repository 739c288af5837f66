/*
 * Ends and guards the workbook jobs that the header's templates start. An import passes the checks
 * here before its flag is set; the flag and the app-bar spinner then change together. Both
 * outcomes of an export, and a failed import, clear that state first, then report to the page,
 * then emit the finished signal.
 */
#include "app/screens/reference/workbook_actions.h"

#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/ui/app_bar.h"
#include "app/ui/page.h"
#include "app/utils/error_text.h"
#include "app/workbooks/import_lock.h"

#include <QToolButton>

namespace dovalek {

// The page becomes the QObject parent and so deletes this object, which is why a plain page_
// pointer suffices.
WorkbookActions::WorkbookActions(Page* page, QToolButton* importAction, QToolButton* exportAction, const Texts& texts)
    : QObject(page)
    , page_(page)
    , import_(importAction)
    , export_(exportAction)
    , texts_(texts)
{
}

// Defined here because the header only forward-declares Page, and the conversion to QWidget needs
// the full class.
QWidget* WorkbookActions::page() const
{
    return page_;
}

std::optional<QString> WorkbookActions::pick()
{
    const auto t = AppLocalizations::of(page_);
    if (importing_) {
        page_->showError((t.*texts_.importFailed)() + ImportLock::busyText());
        return std::nullopt;
    }
    try {
        return FileDialogs::instance().openFile(page_, t.fileDialogExcelTitle(), {t.refExcelFilter()});
    } catch (const std::exception& e) {
        page_->showError((t.*texts_.importFailed)() + errorText(e));
        return std::nullopt;
    }
}

bool WorkbookActions::mayImport(const QString& path)
{
    const auto t = AppLocalizations::of(page_);
    if (importing_) {
        page_->showError((t.*texts_.importFailed)() + ImportLock::busyText());
        return false;
    }
    // Only the name is tested, lowercased first: "List.XLSX" passes, "list.xls" is refused.
    if (!path.toLower().endsWith(QStringLiteral(".xlsx"))) {
        page_->showError((t.*texts_.pickXlsx)());
        return false;
    }
    return true;
}

void WorkbookActions::setImporting(bool on)
{
    importing_ = on;
    page_->appBar()->setActionBusy(import_, on);
}

void WorkbookActions::setExporting(bool on)
{
    exporting_ = on;
    // A page may have no export action; the flag alone still blocks a second export.
    if (export_)
        page_->appBar()->setActionBusy(export_, on);
}

void WorkbookActions::exported(const QString& path)
{
    // Cleared before sharing, so a share sheet that throws cannot leave the export marked as
    // running.
    setExporting(false);
    try {
        ShareSheet::instance().share(page_, path, {});
    } catch (const std::exception& e) {
        page_->showError((AppLocalizations::of(page_).*texts_.exportFailed)() + errorText(e));
    }
    Q_EMIT exportFinished();
}

void WorkbookActions::exportFailed(const QString& error)
{
    setExporting(false);
    page_->showError((AppLocalizations::of(page_).*texts_.exportFailed)() + error);
    Q_EMIT exportFinished();
}

// Reached when either the database queue or the job itself fails.
void WorkbookActions::importFailed(const QString& error)
{
    setImporting(false);
    page_->showError((AppLocalizations::of(page_).*texts_.importFailed)() + error);
    Q_EMIT importFinished();
}

} // namespace dovalek
