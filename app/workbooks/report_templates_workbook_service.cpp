/*
 * Turns report templates into worksheet rows and back, with one table of header and column pairs
 * driving both directions. On export each template becomes a map whose texts are laid out in table
 * order. On import the rows go through TextWorkbookImport::run, which gets the database calls as
 * three lambdas: find, insert and save. The file is checked, locked and read before the database
 * import begins, so a file that can't be read stops the import before any row is handled.
 */
#include "app/workbooks/report_templates_workbook_service.h"

#include "app/db/database_service.h"
#include "app/platform/file_reading.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/workbooks/import_lock.h"
#include "app/workbooks/text_workbook_import.h"
#include "app/workbooks/workbook_file.h"

namespace dovalek {

namespace {

// Has to equal the first header in templateColumns() to the letter, as headers are looked up with
// their case kept. If the two differed, each row would seem to lack its type and be skipped.
const QString kTypeHeader = QStringLiteral("TypeRapport");

// Header text and template column, in sheet order. "getoets" is how the
// exchanged workbooks spell it; changing it would orphan their column.
const WorkbookFile::TextColumns& templateColumns()
{
    // Built once on first use and alive until the program ends, which matters because the import's
    // Layout keeps only a reference to it. The second text of a pair is the key used in the
    // record's map, so it must stay in step with toMap() and fromMap().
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
    writer.appendRow(WorkbookFile::headerRow(templateColumns()));
    // Texts are found by column name and not by position, so reordering the table moves the header
    // and the texts together.
    for (const ReportTemplate& t : templates)
        writer.appendRow(WorkbookFile::textRow(templateColumns(), t.toMap()));
    const QString path = WorkbookFile::exportPath(QStringLiteral("rapport_teksten"));
    writer.save(path);
    return path;
}

ReportTemplatesImportResult ReportTemplatesWorkbookService::importExcel(const QString& path)
{
    WorkbookFile::requireXlsxName(path);
    // Held as a local until the function returns or throws, so it covers both the reading and the
    // writing.
    ImportLock lock;
    const XlsxWorkbook workbook = XlsxReader::read(readWholeFile(path));
    // Declared outside the lambda because the totals are needed after the import has finished.
    TextWorkbookImport::Counts counts;
    database_.runWorkbookImport([&] {
        // No defaults are given for empty cells, so an empty cell under a present header clears
        // the stored text. With only the columns TypeRapport and Subtitel, a matching row with an
        // empty Subtitel blanks that subtitle and leaves the other texts alone.
        counts = TextWorkbookImport::run<ReportTemplate>(
            workbook.sheets.front().rows, {templateColumns(), kTypeHeader},
            [&](const ReportTemplate& t) { return database_.findReportTemplateByType(t.typeRapport); },
            [&](const ReportTemplate& t) { database_.insertReportTemplate(t); },
            [&](const ReportTemplate& before, const ReportTemplate& after) { database_.saveChanges(before, after); });
    });
    // A matched row counts as updated even when its texts equal the stored ones.
    return {counts.added, counts.updated};
}

} // namespace dovalek
