/*
 * Writes an inspection's emergency-lighting fittings to a workbook and appends rows from such a
 * workbook as new fittings. Two shared column tables tie a header text to a field, so that export
 * and import agree on both. The export uses the tables' order, with the component number, the
 * reinspection date and the status placed around them by hand. The import looks cells up by header
 * text, holds the import lock from before the file is read, and adds its rows within one
 * transaction.
 */
#include "app/workbooks/noodverlichting_export_service.h"

#include "app/db/database_service.h"
#include "app/models/noodverlichting_installation.h"
#include "app/platform/file_reading.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/workbooks/import_lock.h"
#include "app/workbooks/workbook_file.h"

#include <cmath>

namespace dovalek {

namespace {

using InstallationText = QString NoodverlichtingInstallation::*;

// The text columns B to U and X, Y: header and field. A and V, W are handled apart.
struct TextColumn {
    QString header;
    // A pointer to a member, so that one loop over the table can read the field on export and fill
    // it on import.
    InstallationText field;
    // Used by the import alone. The export leaves an empty field as an empty cell, so a fitting
    // stored without such a value gets the default when its row is imported.
    QString defaultWhenEmpty;
};

const std::vector<TextColumn>& textColumnsBeforeStatus()
{
    using N = NoodverlichtingInstallation;
    // The order here is the order of the columns in the exported sheet. A changed header text also
    // changes what the import looks for, so workbooks exported earlier would no longer match on
    // that column.
    static const std::vector<TextColumn> list = {
        {QStringLiteral("Naam"), &N::name, {}},
        {QStringLiteral("Naam code"), &N::nameCode, {}},
        {QStringLiteral("Locatie"), &N::location, {}},
        {QStringLiteral("Locatie A"), &N::locationA, {}},
        {QStringLiteral("Locatie B"), &N::locationB, {}},
        {QStringLiteral("Merk"), &N::merk, {}},
        {QStringLiteral("Lichtbron"), &N::lichtbron, {}},
        {QStringLiteral("Accu type"), &N::accuType, {}},
        {QStringLiteral("Type noodverlichting"), &N::typeNoodverlichting, {}},
        {QStringLiteral("Type steker"), &N::typeSteker, {}},
        {QStringLiteral("Hoogte"), &N::hoogte, {}},
        {QStringLiteral("Functie"), &N::functie, {}},
        {QStringLiteral("Montage"), &N::montage, {}},
        {QStringLiteral("Chemie van de accu"), &N::chemieVanDeAccu, {}},
        {QStringLiteral("Type installatie"), &N::typeInstallatie, QStringLiteral("Noodverlichtingsinstallatie")},
        {QStringLiteral("Installatie onderdeel"), &N::installatieOnderdeel, QStringLiteral("Noodverlichting")},
        {QStringLiteral("Componentfunctie"), &N::componentFunctie, QStringLiteral("Noodverlichting")},
        {QStringLiteral("Jaar van aanleg"), &N::jaarVanAanleg, {}},
        {QStringLiteral("Inspectie interval (jaar)"), &N::inspectieInterval, {}},
        {QStringLiteral("Inspectiedatum"), &N::inspectieDatum, {}},
    };
    return list;
}

const std::vector<TextColumn>& textColumnsAfterStatus()
{
    using N = NoodverlichtingInstallation;
    static const std::vector<TextColumn> list = {
        {QStringLiteral("Opmerking optie"), &N::opmerkingOptie, {}},
        {QStringLiteral("Opmerking"), &N::opmerking, {}},
    };
    return list;
}

XlsxCell textOrEmpty(const QString& text)
{
    return text.isEmpty() ? XlsxCell() : XlsxCell::text(text);
}

QString statusWord(const QString& code)
{
    // A code other than R or O is written as "Groen", which matches statusCode, where unknown text
    // becomes "G". The three words read back as the codes they came from.
    if (code == QStringLiteral("R"))
        return QStringLiteral("Rood");
    if (code == QStringLiteral("O"))
        return QStringLiteral("Oranje");
    return QStringLiteral("Groen");
}

// A whole number, else a decimal rounded half away from zero; nothing for
// text that is no number or a number that is not finite.
std::optional<std::int64_t> componentNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Tried first because a double cannot hold every large whole number exactly. Text that fails
    // here, such as "2.5", goes on as a decimal and gives 3; "-2.5" gives -3.
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double value = text.toDouble(&ok);
    // The bound lies just below the largest 64-bit integer, about 9.22e18, so the cast below
    // cannot overflow. "1e19" therefore gives no number.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 9.0e18)
        return std::nullopt;
    return static_cast<std::int64_t>(std::round(value));
}

} // namespace

NoodverlichtingExportService::NoodverlichtingExportService(DatabaseService& database)
    : database_(database)
{
}

QString NoodverlichtingExportService::statusCode(const QString& text)
{
    // Both the exported word and the bare code are accepted, whatever their case or surrounding
    // spaces: " Rood " and "r" both give "R".
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("rood") || t == QStringLiteral("r"))
        return QStringLiteral("R");
    if (t == QStringLiteral("oranje") || t == QStringLiteral("o"))
        return QStringLiteral("O");
    return QStringLiteral("G");
}

QString NoodverlichtingExportService::generateExcel(std::int64_t inspectionId)
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Noodverlichting"));
    // The header cells must be added in the same order as the cells of each fitting below, since
    // only their position links them.
    std::vector<XlsxCell> header{XlsxCell::text(QStringLiteral("Component nr"))};
    for (const TextColumn& c : textColumnsBeforeStatus())
        header.push_back(XlsxCell::text(c.header));
    header.push_back(XlsxCell::text(QStringLiteral("Herinspectiedatum")));
    header.push_back(XlsxCell::text(QStringLiteral("Status")));
    for (const TextColumn& c : textColumnsAfterStatus())
        header.push_back(XlsxCell::text(c.header));
    writer.appendRow(std::move(header));

    for (const NoodverlichtingInstallation& n : database_.getNoodverlichtingInstallations(inspectionId)) {
        std::vector<XlsxCell> cells{n.componentNr ? XlsxCell::integer(*n.componentNr) : XlsxCell()};
        for (const TextColumn& c : textColumnsBeforeStatus())
            cells.push_back(textOrEmpty(n.*c.field));
        // Derived by the fitting itself rather than stored in a text field. The import does not
        // read this column, so an edit to it in the sheet has no effect.
        cells.push_back(textOrEmpty(n.herinspectieDatum()));
        cells.push_back(XlsxCell::text(statusWord(n.status)));
        for (const TextColumn& c : textColumnsAfterStatus())
            cells.push_back(textOrEmpty(n.*c.field));
        writer.appendRow(std::move(cells));
    }
    const QString path = WorkbookFile::exportPath(QStringLiteral("noodverlichting"));
    writer.save(path);
    return path;
}

int NoodverlichtingExportService::importExcel(const QString& path, std::int64_t inspectionId)
{
    // Checked before the lock is taken, so a wrong file name is reported even while another import
    // runs.
    WorkbookFile::requireXlsxName(path);
    ImportLock lock;
    const XlsxWorkbook workbook = XlsxReader::read(readWholeFile(path));
    const auto& rows = workbook.sheets.front().rows;
    // A sheet without any row has no header to index; it counts as nothing to add, and the
    // database is left alone.
    if (rows.empty())
        return 0;
    const WorkbookFile::Header header = WorkbookFile::headerIndex(rows.front(), false);

    int added = 0;
    database_.runWorkbookImport([&] {
        // Row 0 is the header, so the fittings start at 1.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const auto& cells = rows[r];
            auto read = [&](const QString& name) { return WorkbookFile::cell(cells, header, name); };
            // A row needs at least one of the two names. Others are skipped and not counted, even
            // when further cells are filled.
            if (read(QStringLiteral("Naam")).isEmpty() && read(QStringLiteral("Naam code")).isEmpty())
                continue;
            NoodverlichtingInstallation n;
            n.inspectionId = inspectionId;
            n.componentNr = componentNumber(read(QStringLiteral("Component nr")));
            for (const auto* list : {&textColumnsBeforeStatus(), &textColumnsAfterStatus()}) {
                for (const TextColumn& c : *list) {
                    const QString text = read(c.header);
                    // An empty "Componentfunctie" becomes "Noodverlichting", while an empty
                    // "Merk", which has no default, stays empty.
                    n.*c.field = text.isEmpty() && !c.defaultWhenEmpty.isEmpty() ? c.defaultWhenEmpty : text;
                }
            }
            // Only the separator changes, not the order of the parts: "2024/05/01" becomes
            // "2024-05-01".
            n.inspectieDatum.replace(QLatin1Char('/'), QLatin1Char('-'));
            n.status = statusCode(read(QStringLiteral("Status")));
            // Lands after the inspection's fittings, and stamps the inspection.
            database_.insertNoodverlichtingInstallation(n);
            ++added;
        }
    });
    return added;
}

} // namespace dovalek
