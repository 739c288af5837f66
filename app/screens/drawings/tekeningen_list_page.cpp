/*
 * Fills a file list with the drawings of one inspection and supplies what the shared base asks
 * for: texts, file filter, insert function and row actions. Rows come from the database through
 * reload() into tekeningen_, and the row actions look their id up there. Renaming and deleting
 * write to the database and then reload, so the vector is replaced as a whole and not edited in
 * place.
 */
#include "app/screens/drawings/tekeningen_list_page.h"

#include "app/db/database_service.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/screens/drawings/file_items.h"
#include "app/screens/drawings/tekening_detail_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"

namespace dovalek {

TekeningenListPage::TekeningenListPage(std::int64_t inspectionId, QWidget* parent)
    : FileListPage(inspectionId, IconKind::Map,
                   {&AppLocalizations::tekeningenTitle, &AppLocalizations::tekeningAdd,
                    &AppLocalizations::fileDialogDrawingTitle, &AppLocalizations::tekeningenEmpty,
                    &AppLocalizations::tekeningenEmptyHint, &AppLocalizations::tekeningenFilter},
                   parent)
{
    setObjectName(QStringLiteral("TekeningenListPage"));
    // Virtual calls made while the base class is being constructed do not reach this class's
    // overrides, so both run here.
    retranslate();
    reload();
}

void TekeningenListPage::retranslate()
{
    FileListPage::retranslate();
    // The items are built with the current language's texts, so loaded rows are built again.
    if (!tekeningen_.empty())
        showRows(tekeningItems(tekeningen_, AppLocalizations::of(this)));
}

void TekeningenListPage::reload()
{
    load([id = inspectionId()] { return DatabaseService::instance().getTekeningen(id); },
         [this](std::vector<Tekening> rows) {
             tekeningen_ = std::move(rows);
             showRows(tekeningItems(tekeningen_, AppLocalizations::of(this)));
             if (openWhenLoaded_) {
                 const std::int64_t id = *openWhenLoaded_;
                 // Cleared before the lookup, so a later reload does not open the drawing a second
                 // time, even when the id is not found.
                 openWhenLoaded_.reset();
                 if (find(id))
                     openRow(id);
             }
         });
}

const Tekening* TekeningenListPage::find(std::int64_t id) const
{
    for (const Tekening& t : tekeningen_) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

QStringList TekeningenListPage::filters() const
{
    return {FileDialogs::nameFilter(AppLocalizations::of(this).tekeningenFilter(),
                                    FileCheck::filterPatterns(FileCheck::Kind::Drawing))};
}

QString TekeningenListPage::extensionFor(const QString& picked) const
{
    return pickedFileExtension(picked);
}

FileListPage::Inserter TekeningenListPage::inserter() const
{
    // Captures the inspection id by value and not the page, so the function can run without
    // touching the widget.
    return [inspection = inspectionId()](const QString& picked, const QString& copy) {
        return DatabaseService::instance().insertTekening(tekeningForFile(inspection, picked, copy));
    };
}

void TekeningenListPage::added(std::int64_t id)
{
    // The inspector places pins at once; the reload just queued holds the row.
    openWhenLoaded_ = id;
}

void TekeningenListPage::openRow(std::int64_t id)
{
    // Points into tekeningen_ and is valid only until the next load replaces the vector.
    const Tekening* tekening = find(id);
    Navigator* nav = navigator();
    if (!tekening || !nav)
        return;
    nav->push(new TekeningDetailPage(*tekening));
}

void TekeningenListPage::renameRow(std::int64_t id)
{
    const Tekening* tekening = find(id);
    if (!tekening)
        return;
    // The lambda holds its own copy of the row; before and after differ in naam only.
    const std::optional<QString> name = askName(tekening->naam, [before = *tekening](const QString& naam) {
        Tekening after = before;
        after.naam = naam;
        DatabaseService::instance().saveChanges(before, after);
    });
    if (name)
        reload();
}

void TekeningenListPage::deleteRow(std::int64_t id)
{
    const Tekening* tekening = find(id);
    if (!tekening)
        return;
    if (!confirmDelete(&AppLocalizations::tekeningDelete, tekening->naam, &AppLocalizations::tekeningDeletePinsToo))
        return;
    // The job carries only the id. After a failure the list is loaded too, so it shows what the
    // database still holds.
    DbQueue::of(this).run(
        this, [id] { DatabaseService::instance().deleteTekening(id); }, [this] { reload(); },
        [this](const QString& error) {
            showFailure(error);
            reload();
        });
}

} // namespace dovalek
