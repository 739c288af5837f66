/*
 * Exports report templates to a workbook and merges such a workbook back into the report_templates
 * table. One list of title and column pairs drives both directions: the export builds its header
 * and rows from it, and the import uses it to find each database column's text in the sheet. An
 * import reads the whole file before it opens the transaction, then adds or updates one template
 * per row, matched on type_rapport.
 */
#include "app/services/report_templates_workbook_service.h"

#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/services/import_lock.h"
#include "app/services/workbook_file.h"
#include "app/services/workbook_store.h"

namespace dovalek {

namespace {

const QString kTable = QStringLiteral("report_templates");
// Has to stay equal to the title that columns() pairs with type_rapport: the import looks a record
// up by the cell under this title, but stores the cell under the other one.
const QString kTypeHeader = QStringLiteral("TypeRapport");

// Header text and template column, in sheet order. "getoets" is how the
// exchanged workbooks spell it; changing it would orphan their column.
const WorkbookFile::TextColumns& columns()
{
    static const std::vector<std::pair<QString, QString>> list = {
        {QStringLiteral("TypeRapport"), QStringLiteral("type_rapport")},
        {QStringLiteral("Rapporttitel"), QStringLiteral("rapporttitel")},
        {QStringLiteral("Subtitel"), QStringLiteral("subtitel")},
        {QStringLiteral("Inleiding"), QStringLiteral("inleiding")},
        {QStringLiteral("Eindbeoordeling"), QStringLiteral("tekst_rapport_verklaring")},
        {QStringLiteral("Herstelverklaring"), QStringLiteral("herstel_verklaring")},
        {QStringLiteral("Eindbeoordeling_OKE"), QStringLiteral("eindbeoordeling_oke")},
        {QStringLiteral("Volgende inspectie"), QStringLiteral("volgend_inspectie")},
        {QStringLiteral("Visuele inspectie Titel"), QStringLiteral("visuele_inspectie_titel")},
        {QStringLiteral("Visuele inspectie"), QStringLiteral("visuele_inspectie")},
        {QStringLiteral("Visuele inspectie Toelichting"), QStringLiteral("visuele_inspectie_toelichting")},
        {QStringLiteral("Metingen en beproevingen Titel"), QStringLiteral("metingen_titel")},
        {QStringLiteral("Metingen en beproevingen"), QStringLiteral("metingen")},
        {QStringLiteral("Metingen en beproevingen Toelichting"), QStringLiteral("metingen_toelichting")},
        {QStringLiteral("Aanvullend onderzoek Titel"), QStringLiteral("aanvullend_onderzoek_titel")},
        {QStringLiteral("Aanvullend onderzoek"), QStringLiteral("aanvullend_onderzoek")},
        {QStringLiteral("Toelichting Aanvullend Onderzoek"), QStringLiteral("aanvullend_onderzoek_toelichting")},
        {QStringLiteral("Lijst_4_Titel"), QStringLiteral("lijst4_titel")},
        {QStringLiteral("Lijst_4"), QStringLiteral("lijst4")},
        {QStringLiteral("Lijst_4_Toelichting"), QStringLiteral("lijst4_toelichting")},
        {QStringLiteral("Vinklijst afkeuringscriteria"), QStringLiteral("vinklijst_afkeuringscriteria")},
        {QStringLiteral("De inspectie is uitgevoerd volgens"), QStringLiteral("inspectie_uitgevoerd_volgens")},
        {QStringLiteral("Het elektrisch materieel is getoets aan"), QStringLiteral("elektrisch_materieel_getoetst")},
        {QStringLiteral("Toelichting"), QStringLiteral("inleiding_toelichting")},
        {QStringLiteral("Melding gevaarlijke situatie"), QStringLiteral("melding_gevaarlijke_situatie")},
    };
    return list;
}

} // namespace

ReportTemplatesWorkbookService::ReportTemplatesWorkbookService(DatabaseService& database)
    : database_(database)
{
}

QString ReportTemplatesWorkbookService::generateExcel(const std::vector<ReportTemplate>& templates)
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Rapport teksten"));
    writer.appendRow(WorkbookFile::headerRow(columns()));
    // Rows come from the same list as the header, and the second names in that list have to match
    // the keys of toMap().
    for (const ReportTemplate& t : templates)
        writer.appendRow(WorkbookFile::textRow(columns(), t.toMap()));
    const QString path = WorkbookFile::exportPath(QStringLiteral("rapport_teksten"));
    writer.save(path);
    return path;
}

ReportTemplatesImportResult ReportTemplatesWorkbookService::importExcel(const QString& path)
{
    WorkbookFile::requireXlsxName(path);
    // Held until the function returns, so it spans both the reading of the file and the
    // transaction.
    ImportLock lock;
    const XlsxWorkbook workbook = XlsxReader::read(WorkbookFile::readAll(path));
    // Only the first sheet is imported; further sheets are ignored.
    const auto& rows = workbook.sheets.front().rows;
    ReportTemplatesImportResult result;
    // Without even a header row there is nothing to match, so no transaction is opened.
    if (rows.empty())
        return result;
    const WorkbookFile::Header header = WorkbookFile::headerIndex(rows.front(), false);

    WorkbookStore::transaction(database_, [&](SqlDatabase& db) {
        // Row 0 is the header, so the data start at index 1.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const auto& cells = rows[r];
            const QString type = WorkbookFile::cell(cells, header, kTypeHeader);
            // A row without a type has no key to look up; it is passed over and counted neither as
            // added nor as updated.
            if (type.isEmpty())
                continue;
            // `full` gets every column and serves a new record; `present` gets only the columns
            // whose title is in the header and serves an existing one. A workbook without a
            // "Subtitel" column therefore leaves a stored subtitle alone, while an empty cell
            // under that title overwrites it.
            Row full;
            Row present;
            for (const auto& [title, column] : columns()) {
                const QString text = WorkbookFile::cell(cells, header, title);
                full.set(column, text);
                if (WorkbookFile::has(header, title))
                    present.set(column, text);
            }
            // When several records share the type, the one with the lowest id is updated and the
            // others stay as they are. The lookup runs again for each row, so a new type that
            // occurs twice in the sheet is inserted by its first row and updated by its second:
            // added 1, updated 1.
            const auto existing = db.query(kTable, {.where = QStringLiteral("type_rapport = ?"),
                                                    .whereArgs = {type},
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
