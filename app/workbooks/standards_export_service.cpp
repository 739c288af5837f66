/*
 * Writes the option lists to a sheet and reads such a sheet back, with the fixed category table as
 * the link between the two. Export puts a readable label in the category column, and import turns
 * that label back into a key through resolveCategory(). Entries are then matched by key and value
 * together, so the same value can stand in several categories. The order of the table is part of
 * the contract, because the labels passed to the export are matched to it by position.
 */
#include "app/workbooks/standards_export_service.h"

#include "app/db/database_service.h"
#include "app/models/standard.h"
#include "app/platform/file_reading.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/utils/app_exception.h"
#include "app/workbooks/import_lock.h"
#include "app/workbooks/workbook_file.h"

#include <QHash>

#include <array>
#include <initializer_list>

namespace dovalek {

namespace {

const QString kSheet = QStringLiteral("Standaarden");
const QString kCategory = QStringLiteral("Categorie");
const QString kDisplayName = QStringLiteral("Weergavenaam");
const QString kValue = QStringLiteral("Waarde");

// The table below is UTF-8 text: key, Dutch name, English name.
std::vector<StandardsExportService::Category>
standardsCategoryRows(std::initializer_list<std::array<const char*, 3>> rows)
{
    // The literals are copied into QStrings here, so the result doesn't depend on the initializer
    // list, which ends with the call.
    std::vector<StandardsExportService::Category> out;
    out.reserve(rows.size());
    for (const auto& [key, dutch, english] : rows)
        out.push_back({QString::fromUtf8(key), QString::fromUtf8(dutch), QString::fromUtf8(english)});
    return out;
}

} // namespace

const std::vector<StandardsExportService::Category>& StandardsExportService::categories()
{
    // Adding or moving a row shifts the position of those after it, and the labels handed to
    // generateExcel() must shift in the same way.
    static const std::vector<Category> list = standardsCategoryRows({
        {"system", "Stelsel", "System"},
        {"protection", "Voorbeveiliging", "Pre-protection"},
        {"karakteristiek", "Karakteristiek", "Characteristic"},
        {"protection_class", "Beschermingsgraad omhulsel", "Protection class"},
        {"cable", "Leiding doorsnede", "Cable cross-section"},
        {"cable_length", "Leiding lengte", "Cable length"},
        {"cable_type", "Leiding type", "Cable type"},
        {"main_switch", "Hoofdsch. stroom", "Main switch current"},
        {"main_switch_poles", "Hoofdsch. polen", "Main switch poles"},
        {"location", "Locatie", "Location"},
        {"location_a", "Locatie A", "Location A"},
        {"location_b", "Locatie B", "Location B"},
        {"aarding", "Aarding", "Earthing"},
        {"inspection_reason", "Reden voor inspectie", "Reason for inspection"},
        {"inverter", "Omvormer", "Inverter"},
        {"panel", "Paneel", "Panel"},
        {"inspection_scope", "Inspectie omvang", "Inspection scope"},
        {"inspection_term_basis", "Inspectie termijn volgens", "Inspection term according to"},
        {"noodverlichting_merk", "Noodverlichting Merk", "Emergency lighting brand"},
        {"noodverlichting_lichtbron", "Noodverlichting Lichtbron", "Emergency lighting light source"},
        {"noodverlichting_accu", "Noodverlichting Accu", "Emergency lighting battery"},
        {"noodverlichting_type", "Noodverlichting Type", "Emergency lighting type"},
        {"noodverlichting_steker", "Noodverlichting Steker", "Emergency lighting plug"},
        {"noodverlichting_hoogte", "Noodverlichting Hoogte", "Emergency lighting height"},
        {"noodverlichting_functie", "Noodverlichting Functie", "Emergency lighting function"},
        {"noodverlichting_montage", "Noodverlichting Montage", "Emergency lighting mounting"},
    });
    return list;
}

StandardsExportService::StandardsExportService(DatabaseService& database)
    : database_(database)
{
}

std::optional<QString> StandardsExportService::resolveCategory(const QString& text)
{
    // Maps each lower-cased key, Dutch name and English name to the key, and is built once on
    // first use. insert() replaces an equal entry, so a name shared by two categories would lead
    // to the later one; a name equal to its own key, such as "aarding", does no harm.
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> map;
        for (const Category& c : categories()) {
            map.insert(c.key.toLower(), c.key);
            map.insert(c.dutch.toLower(), c.key);
            map.insert(c.english.toLower(), c.key);
        }
        return map;
    }();
    // The text is brought to the same form as the map's entries: " Leiding TYPE " becomes "leiding
    // type" and gives "cable_type". An empty text matches nothing.
    const auto it = byName.constFind(text.trimmed().toLower());
    if (it == byName.constEnd())
        return std::nullopt;
    return *it;
}

QString StandardsExportService::generateExcel(const QStringList& labels)
{
    XlsxWriter writer;
    writer.addSheet(kSheet);
    writer.appendRow({XlsxCell::text(kCategory), XlsxCell::text(kDisplayName), XlsxCell::text(kValue)});
    // One read, so that the workbook shows one state of the lists.
    database_.runInTransaction([&] {
        // A label list that is too short is filled up with Dutch names: with three labels, the
        // fourth category, at index 3, is written as "Beschermingsgraad omhulsel". A label that
        // resolveCategory() doesn't know can be exported, but its rows are counted as skipped when
        // the sheet is imported.
        const auto& list = categories();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const QString label = i < std::size_t(labels.size()) ? labels[qsizetype(i)] : list[i].dutch;
            // The table's stored order, as the page lists them.
            for (const Standard& entry : database_.getStandards(list[i].key))
                writer.appendRow(
                    {XlsxCell::text(label), XlsxCell::text(entry.displayName), XlsxCell::text(entry.value)});
        }
    });
    const QString path = WorkbookFile::exportPath(QStringLiteral("standaarden"));
    writer.save(path);
    return path;
}

StandardsImportResult StandardsExportService::importExcel(const QString& path)
{
    ImportLock lock;
    WorkbookFile::requireXlsxName(path);
    const XlsxWorkbook workbook = XlsxReader::read(readWholeFile(path));
    const auto& rows = workbook.sheets.front().rows;
    StandardsImportResult result;
    // A sheet without rows has no header to index, so the import ends here with all counts at zero
    // and without starting a database import.
    if (rows.empty())
        return result;
    // Header case is kept, so the titles must be spelled as in the constants above. Without a
    // "Waarde" column each row reads as having no value, and nothing is imported or counted.
    const WorkbookFile::Header header = WorkbookFile::headerIndex(rows.front(), false);
    const bool hasDisplayName = WorkbookFile::has(header, kDisplayName);

    database_.runWorkbookImport([&] {
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const auto& row = rows[r];
            const QString value = WorkbookFile::cell(row, header, kValue);
            // Tested before the category so that blank rows are passed over silently instead of
            // adding to the skipped count.
            if (value.isEmpty())
                continue;
            const auto key = resolveCategory(WorkbookFile::cell(row, header, kCategory));
            if (!key) {
                ++result.skipped;
                continue;
            }
            // An entry without a name shows its value. This also holds for a stored entry when the
            // column exists but the cell is empty: value "B16" named "Automaat" is then renamed to
            // "B16".
            QString displayName = WorkbookFile::cell(row, header, kDisplayName);
            if (displayName.isEmpty())
                displayName = value;
            const std::optional<Standard> stored = database_.findStandard(*key, value);
            if (!stored) {
                database_.insertStandard(Standard{std::nullopt, *key, value, displayName});
                ++result.added;
                continue;
            }
            // Without the column the stored name stays: nothing in the sheet says otherwise.
            if (hasDisplayName) {
                Standard renamed = *stored;
                renamed.displayName = displayName;
                database_.saveChanges(*stored, renamed);
            }
            // Counts the match, not a change: the row adds one even if the name was equal or the
            // column is absent.
            ++result.updated;
        }
    });
    return result;
}

} // namespace dovalek
