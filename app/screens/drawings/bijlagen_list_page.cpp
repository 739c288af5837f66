/*
 * Lists the PDF attachments of an inspection on top of FileListPage and fills in their page counts
 * one after another. reload() reads the rows, refreshItems() shows them with the counts known so
 * far, and countNext() works through the rest, updating a row per result. A completed rename or
 * delete ends in a new reload(), which raises generation_ so that the earlier counting run stops.
 * Counts stay in pageCounts_ across reloads.
 */
#include "app/screens/drawings/bijlagen_list_page.h"

#include "app/db/database_service.h"
#include "app/platform/pdf_renderer.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/screens/drawings/bijlage_preview_page.h"
#include "app/screens/drawings/file_items.h"
#include "app/ui/async_job.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"

namespace dovalek {

BijlagenListPage::BijlagenListPage(std::int64_t inspectionId, QWidget* parent)
    : FileListPage(inspectionId, IconKind::PaperClip,
                   {&AppLocalizations::bijlagenTitle, &AppLocalizations::bijlageAdd,
                    &AppLocalizations::fileDialogAttachmentTitle, &AppLocalizations::bijlagenEmpty,
                    &AppLocalizations::bijlagenEmptyHint, &AppLocalizations::bijlagenFilter},
                   parent)
{
    setObjectName(QStringLiteral("BijlagenListPage"));
    // Called here because the base constructor cannot reach the overrides of this class.
    retranslate();
    reload();
}

void BijlagenListPage::retranslate()
{
    FileListPage::retranslate();
    // The items hold translated text, so the rows must be built again.
    if (!bijlagen_.empty())
        refreshItems();
}

void BijlagenListPage::refreshItems()
{
    const auto t = AppLocalizations::of(this);
    std::vector<RegisterItem> items;
    items.reserve(bijlagen_.size());
    for (const Bijlage& b : bijlagen_) {
        const std::int64_t id = b.id.value_or(0);
        items.push_back(
            bijlageItem(b, pageCounts_.contains(id) ? std::optional<int>(pageCounts_.value(id)) : std::nullopt, t));
    }
    showRows(std::move(items));
}

void BijlagenListPage::reload()
{
    load([id = inspectionId()] { return DatabaseService::instance().getBijlagen(id); },
         [this](std::vector<Bijlage> rows) {
             bijlagen_ = std::move(rows);
             refreshItems();
             countNext(++generation_, 0);
         });
}

void BijlagenListPage::countNext(int generation, std::size_t from)
{
    // A newer reload() has started its own run, so this one ends without emitting
    // countingFinished().
    if (generation != generation_)
        return;
    std::size_t next = from;
    // Skips rows without an id, whose count could not be stored, and rows already counted. With
    // ids 4, 5, 6 and counts for 4 and 6, a run from 0 counts index 1, goes on at 2, reaches 3 and
    // emits.
    while (next < bijlagen_.size() && (!bijlagen_[next].id || pageCounts_.contains(*bijlagen_[next].id)))
        ++next;
    if (next >= bijlagen_.size()) {
        Q_EMIT countingFinished();
        return;
    }
    const Bijlage bijlage = bijlagen_[next];
    runAsync(
        this, [path = bijlage.bestandPad] { return PdfRenderer::instance().pageCount(path); },
        [this, generation, next, bijlage](int pages) {
            pageCounts_.insert(*bijlage.id, pages);
            list()->model()->updateItem(*bijlage.id, bijlageItem(bijlage, pages, AppLocalizations::of(this)));
            countNext(generation, next + 1);
        },
        // An unreadable file keeps "PDF" and is counted again at the next load.
        [this, generation, next](const QString&) { countNext(generation, next + 1); });
}

// The pointer goes into bijlagen_ and holds until the next load replaces the rows; null when no
// row has the id.
const Bijlage* BijlagenListPage::find(std::int64_t id) const
{
    for (const Bijlage& b : bijlagen_) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

QStringList BijlagenListPage::filters() const
{
    return {FileDialogs::nameFilter(AppLocalizations::of(this).bijlagenFilter(), QStringLiteral("*.pdf *.PDF"))};
}

FileListPage::Inserter BijlagenListPage::inserter() const
{
    // Holds the inspection id by value, because pickAndAdd() runs it later inside a queue job.
    return [inspection = inspectionId()](const QString& picked, const QString& copy) {
        return DatabaseService::instance().insertBijlage(bijlageForFile(inspection, picked, copy));
    };
}

void BijlagenListPage::openRow(std::int64_t id)
{
    const Bijlage* bijlage = find(id);
    Navigator* nav = navigator();
    if (!bijlage || !nav)
        return;
    nav->push(new BijlagePreviewPage(*bijlage));
}

void BijlagenListPage::renameRow(std::int64_t id)
{
    const Bijlage* bijlage = find(id);
    if (!bijlage)
        return;
    // Keeps a full copy of the record, so that saveChanges() gets the old and the new state even
    // if a reload has replaced bijlagen_.
    const std::optional<QString> name = askName(bijlage->naam, [before = *bijlage](const QString& naam) {
        Bijlage after = before;
        after.naam = naam;
        DatabaseService::instance().saveChanges(before, after);
    });
    if (name)
        reload();
}

void BijlagenListPage::deleteRow(std::int64_t id)
{
    const Bijlage* bijlage = find(id);
    if (!bijlage)
        return;
    if (!confirmDelete(&AppLocalizations::bijlageDelete, bijlage->naam, nullptr))
        return;
    DbQueue::of(this).run(
        this, [id] { DatabaseService::instance().deleteBijlage(id); }, [this] { reload(); },
        [this](const QString& error) {
            // The list is read again after a failure too, so that it shows what the database
            // holds.
            showFailure(error);
            reload();
        });
}

} // namespace dovalek
