/*
 * Exports the rapport_constateringen table to a sheet and imports such a sheet back. One column
 * list serves both directions, which keeps header texts and database columns paired. The import
 * finds cells by header text, then updates the entry with the same groep and beschrijving or
 * inserts a new one. Each direction does its database work inside one WorkbookStore::transaction
 * call.
 */
#include "app/services/rapport_constateringen_workbook_service.h"

#include "app/models/rapport_constatering.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/services/import_lock.h"
#include "app/services/workbook_file.h"
#include "app/services/workbook_store.h"

namespace dovalek {

namespace {

// Header text and column, in sheet order.
const WorkbookFile::TextColumns& columns()
{
    static const std::vector<std::pair<QString, QString>> list = {
        {QStringLiteral("Groep"), QStringLiteral("groep")},
        {QStringLiteral("Beschrijving"), QStringLiteral("beschrijving")},
        {QStringLiteral("Tekst"), QStringLiteral("tekst")},
        {QStringLiteral("Kwalificatie"), QStringLiteral("kwalificatie")},
        {QStringLiteral("Norm"), QStringLiteral("norm")},
        {QStringLiteral("Toelichting"), QStringLiteral("toelichting")},
    };
    return list;
}

const QString kTable = QStringLiteral("rapport_constateringen");

} // namespace

RapportConstateringenWorkbookService::RapportConstateringenWorkbookService(DatabaseService& database)
    : database_(database)
{
}

QString RapportConstateringenWorkbookService::generateExcel()
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Constateringen"));
    writer.appendRow(WorkbookFile::headerRow(columns()));
    WorkbookStore::transaction(database_, [&](SqlDatabase& db) {
        for (const Row& row : db.query(kTable, {.orderBy = QStringLiteral("groep, beschrijving")}))
            writer.appendRow(WorkbookFile::textRow(columns(), RapportConstatering::fromMap(row).toMap()));
    });
    const QString path = WorkbookFile::exportPath(QStringLiteral("rapport_constateringen"));
    writer.save(path);
    return path;
}

RapportConstateringenImportResult RapportConstateringenWorkbookService::importExcel(const QString& path)
{
    // Comes before the lock and the reading, so a refused name costs neither.
    WorkbookFile::requireXlsxName(path);
    ImportLock lock;
    const XlsxWorkbook workbook = XlsxReader::read(WorkbookFile::readAll(path));
    // Only the first sheet is imported; further sheets are ignored.
    const auto& rows = workbook.sheets.front().rows;
    RapportConstateringenImportResult result;
    if (rows.empty())
        return result;
    const WorkbookFile::Header header = WorkbookFile::headerIndex(rows.front(), false);

    WorkbookStore::transaction(database_, [&](SqlDatabase& db) {
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const auto& cells = rows[r];
            const QString beschrijving = WorkbookFile::cell(cells, header, QStringLiteral("Beschrijving"));
            // Beschrijving is half of the key that identifies an entry. A row without it is
            // skipped and counted neither as added nor as updated.
            if (beschrijving.isEmpty())
                continue;
            const QString groep = WorkbookFile::cell(cells, header, QStringLiteral("Groep"));
            Row full;   // every field, for a new entry
            Row present; // only the columns the sheet has, for an existing one
            for (const auto& [title, column] : columns()) {
                QString text = WorkbookFile::cell(cells, header, title);
                // An empty cell under a Kwalificatie header therefore overwrites the stored value
                // with "Ge" on an update. Without that header, the default reaches new entries
                // only.
                if (column == QStringLiteral("kwalificatie") && text.isEmpty())
                    text = QStringLiteral("Ge");
                full.set(column, text);
                // A sheet with just Groep, Beschrijving and Tekst updates those three columns and
                // leaves a stored norm or toelichting alone.
                if (WorkbookFile::has(header, title))
                    present.set(column, text);
            }
            // When several entries share the pair, the one with the lowest id is updated and the
            // others stay as they are. The lookup runs for every row, so a new pair that occurs
            // twice in the sheet is inserted by its first row and updated by its second, counting
            // once in each total.
            const auto existing = db.query(kTable, {.where = QStringLiteral("groep = ? AND beschrijving = ?"),
                                                    .whereArgs = {groep, beschrijving},
                                                    .orderBy = QStringLiteral("id"),
                                                    .limit = 1,
                                                    .columns = {QStringLiteral("id")}});
            if (existing.empty()) {
                db.insert(kTable, full);
                ++result.added;
            } else {
                db.update(kTable, present, QStringLiteral("id = ?"), {existing.front().value(u"id")});
                ++result.updated;
            }
        }
    });
    return result;
}

} // namespace dovalek
