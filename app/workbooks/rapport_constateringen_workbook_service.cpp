/*
 * Writes the findings library to a workbook and merges such a workbook back into it. One column
 * table drives both directions, so header texts and field keys stay in step. The import reads the
 * file under the import lock and then leaves the row-by-row work to TextWorkbookImport, which
 * reaches the database through the callbacks given to it, all inside one transaction.
 */
#include "app/workbooks/rapport_constateringen_workbook_service.h"

#include "app/db/database_service.h"
#include "app/models/classification.h"
#include "app/models/rapport_constatering.h"
#include "app/platform/file_reading.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/workbooks/import_lock.h"
#include "app/workbooks/text_workbook_import.h"
#include "app/workbooks/workbook_file.h"

namespace dovalek {

namespace {

// Header text and column, in sheet order.
const WorkbookFile::TextColumns& columns()
{
    // The first text of a pair stands in the sheet, the second is the key of the entry's field.
    // Their order is the column order of the export.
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

} // namespace

RapportConstateringenWorkbookService::RapportConstateringenWorkbookService(DatabaseService& database)
    : database_(database)
{
}

QString RapportConstateringenWorkbookService::generateExcel()
{
    XlsxWriter writer;
    // Every cell a text cell, an empty field too: norms such as "7.1" stay text
    // when they are typed into the sheet.
    writer.addSheet(QStringLiteral("Constateringen"), XlsxWriter::TextCells::Text);
    writer.appendRow(WorkbookFile::headerRow(columns()));
    for (const RapportConstatering& entry : database_.getRapportConstateringen())
        writer.appendRow(WorkbookFile::textRow(columns(), entry.toMap()));
    const QString path = WorkbookFile::exportPath(QStringLiteral("rapport_constateringen"));
    writer.save(path);
    return path;
}

RapportConstateringenImportResult RapportConstateringenWorkbookService::importExcel(const QString& path)
{
    // Comes before the lock, so a wrong name is refused as such even when another import is
    // running.
    WorkbookFile::requireXlsxName(path);
    ImportLock lock;
    const XlsxWorkbook workbook = XlsxReader::read(readWholeFile(path));
    // Declared outside the transaction's lambda so that the result is still there for the return.
    TextWorkbookImport::Counts counts;
    database_.runWorkbookImport([&] {
        // An existing entry is looked up by group and description together, so the same
        // description in two groups stands for two entries. Changing either in the sheet makes the
        // row a different entry.
        counts = TextWorkbookImport::run<RapportConstatering>(
            workbook.sheets.front().rows,
            {columns(), QStringLiteral("Beschrijving"), {{QStringLiteral("kwalificatie"), Kwalificatie::standard()}}},
            [&](const RapportConstatering& e) { return database_.findRapportConstatering(e.groep, e.beschrijving); },
            [&](const RapportConstatering& e) { database_.insertRapportConstatering(e); },
            [&](const RapportConstatering& before, const RapportConstatering& after) {
                database_.saveChanges(before, after);
            });
    });
    return {counts.added, counts.updated};
}

} // namespace dovalek
