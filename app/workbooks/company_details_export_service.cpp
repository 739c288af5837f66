/*
 * Writes the company's details, inspectors, measurement instruments and title page layout to a
 * workbook, one sheet each, and reads such a workbook back into the database. Both directions work
 * from the same tables of labels and fields, so a label changed there also changes what an import
 * recognises. The import merges: rows are matched by lower-cased label, name or serial number, and
 * what the workbook leaves out stays stored. Inspectors must be imported before instruments,
 * because the instruments find their owner through the name-to-id map which that step fills.
 */
#include "app/workbooks/company_details_export_service.h"

#include "app/db/database_service.h"
#include "app/models/layout_block.h"
#include "app/platform/file_reading.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/utils/host_text.h"
#include "app/workbooks/import_lock.h"
#include "app/workbooks/workbook_file.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>

namespace dovalek {

namespace {

using Text = QString CompanyDetails::*;
using Path = std::optional<QString> CompanyDetails::*;

// One row of the company sheet, bound to a member of CompanyDetails. Exactly one of the two
// pointers is set: generateExcel takes the path member whenever there is no text member, so a row
// with neither would go through a null member pointer.
struct CompanyRow {
    QString label;
    Text text = nullptr;
    Path path = nullptr;
};

// The order here is the order of the exported rows; the import looks rows up by label, so there
// the order does not matter. A new text field needs only a line here to be both written and read.
const std::vector<CompanyRow>& companyRows()
{
    using C = CompanyDetails;
    static const std::vector<CompanyRow> list = {
        {QStringLiteral("Naam bedrijf"), &C::companyName},
        {QStringLiteral("Adres"), &C::address},
        {QStringLiteral("Postcode/plaats"), &C::postalCity},
        {QStringLiteral("Telefoon"), &C::phone},
        {QStringLiteral("E-mail"), &C::email},
        {QStringLiteral("Contactpersoon"), &C::contactPerson},
        {QStringLiteral("Eindverantwoordelijke"), &C::finalResponsible},
        {QStringLiteral("Logo pad"), nullptr, &C::logoPath},
        {QStringLiteral("Logo titelpagina pad"), nullptr, &C::logoTitelpaginaPath},
        {QStringLiteral("Logo SCIOS pad"), nullptr, &C::logoSciosPath},
        {QStringLiteral("Firebase project-ID"), &C::herstelFirebaseProjectId},
        {QStringLiteral("Firebase storage bucket"), &C::herstelFirebaseStorageBucket},
        {QStringLiteral("Hosting-domein webformulier"), &C::herstelWebDomain},
    };
    return list;
}

using InstrumentText = QString MeasurementInstrument::*;

// The columns that copy straight to and from a text member. The owner's column is not among them,
// since the record holds an id and the sheet a name; both directions handle it apart.
const std::vector<std::pair<QString, InstrumentText>>& instrumentColumns()
{
    using M = MeasurementInstrument;
    static const std::vector<std::pair<QString, InstrumentText>> list = {
        {QStringLiteral("Fabrikant"), &M::fabrikant},
        {QStringLiteral("Model"), &M::model},
        {QStringLiteral("Serienummer"), &M::serienummer},
        {QStringLiteral("Kalibratiedatum"), &M::kalibratieDatum},
        {QStringLiteral("Herkalibratiedatum"), &M::herkalibratieDatum},
        {QStringLiteral("Certificaatnummer"), &M::certificaatnummer},
        {QStringLiteral("Kalibratiefrequentie"), &M::kalibratieFrequentie},
        {QStringLiteral("Registratienummer"), &M::registratienummer},
        {QStringLiteral("Status"), &M::status},
    };
    return list;
}

// Element name and the column prefix of its block.
const std::vector<std::pair<QString, QString>>& layoutElements()
{
    // Prefix and suffix together must give a column name as TitlePage::toMap uses it:
    // "address_name" with "_w" makes "address_name_w". Another spelling would make the export
    // write 0 for that value.
    static const std::vector<std::pair<QString, QString>> list = {
        {QStringLiteral("Titel"), QStringLiteral("title")},
        {QStringLiteral("Subtitel"), QStringLiteral("subtitle")},
        {QStringLiteral("Foto"), QStringLiteral("photo")},
        {QStringLiteral("Inspectiedatum"), QStringLiteral("date")},
        {QStringLiteral("Identificatiecode"), QStringLiteral("code")},
        {QStringLiteral("Projectnummer"), QStringLiteral("project")},
        {QStringLiteral("Inspectieadres"), QStringLiteral("address_name")},
        {QStringLiteral("Logo (SCIOS)"), QStringLiteral("logo")},
    };
    return list;
}

// The two arrays run in parallel: entry i of both means the same value. The order counts as well,
// since importLayoutDefaults treats entries 2 and 3 as sizes and the export writes its cells in
// this order under its own headings.
const char* const kLayoutSuffixes[] = {"_x", "_y", "_w", "_h"};
const char* const kLayoutHeaders[] = {"x", "y", "breedte", "hoogte"};

// A number can be held as a real or as a whole number, so a stored 1 must come out as 1.0 and not
// as the fallback. Anything else, such as a text or no value, gives the fallback.
double numberOf(const SqlValue& value, double fallback)
{
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*whole);
    return fallback;
}

// A sheet without rows counts as a missing one, so that callers can take rows.front() as the
// heading row without a check of their own.
const XlsxWorkbook::Sheet* nonEmptySheet(const XlsxWorkbook& workbook, const QString& name)
{
    const XlsxWorkbook::Sheet* sheet = workbook.sheet(name);
    return sheet && !sheet->rows.empty() ? sheet : nullptr;
}

// True means that the sheet had at least one row with a label, even if none of the labels is known
// here. This sheet has no heading row: the first cell of each row is the label, the second its
// value.
bool importCompanyInfo(DatabaseService& database, const XlsxWorkbook& workbook)
{
    const XlsxWorkbook::Sheet* sheet = nonEmptySheet(workbook, QStringLiteral("Bedrijfsgegevens"));
    if (!sheet)
        return false;
    QHash<QString, QString> collected;
    for (const auto& row : sheet->rows) {
        if (row.empty())
            continue;
        const QString key = row[0].toText().trimmed();
        if (key.isEmpty())
            continue;
        // A repeated label replaces the earlier one, so the last row counts. A row with a label
        // but no second cell is kept with an empty text, which clears a plain text field further
        // down.
        collected.insert(key.toLower(), row.size() > 1 ? row[1].toText().trimmed() : QString());
    }
    if (collected.isEmpty())
        return false;

    // Starting from the stored record keeps the fields whose label the sheet does not have.
    const std::optional<CompanyDetails> stored = database.getCompanyDetails();
    CompanyDetails company = stored.value_or(CompanyDetails{});
    for (const CompanyRow& r : companyRows()) {
        const auto it = collected.constFind(r.label.toLower());
        if (it == collected.constEnd())
            continue;
        // This field is a text member too, so it has to be tested before the general text case,
        // which would store the cell unchecked.
        if (r.text == &CompanyDetails::herstelWebDomain) {
            // Read as the typed domain is, so that a report never fails on it
            // later; a text that names no host leaves the stored one.
            if (const std::optional<QString> host = readHostName(*it))
                company.*r.text = *host;
        } else if (r.text) {
            // An empty cell clears the field; only a missing row leaves it alone.
            company.*r.text = *it;
        } else if (!it->isEmpty() && QFileInfo(*it).isFile()) {
            // Never clears a logo, never points one at a file that is not here.
            company.*r.path = *it;
        }
    }
    // The stored record goes along as the state before the change; without one there is nothing to
    // compare with and the record is saved whole.
    if (stored)
        database.saveChanges(*stored, company);
    else
        database.saveCompanyDetails(company);
    return true;
}

// Returns the numbers added and updated, counted per row: a new name that appears twice gives {1,
// 1}. It also fills idByName, keyed by lower-cased name, for importInstruments.
std::pair<int, int> importInspectors(DatabaseService& database, const XlsxWorkbook& workbook,
                                     QHash<QString, std::int64_t>& idByName)
{
    // The stored inspectors enter the map before the sheet is looked for, so that a workbook with
    // only instruments can still name their owners.
    std::vector<CompanyInspector> existing = database.getCompanyInspectors();
    for (const CompanyInspector& inspector : existing)
        idByName.insert(inspector.name.toLower(), *inspector.id);
    const XlsxWorkbook::Sheet* sheet = nonEmptySheet(workbook, QStringLiteral("Inspecteurs"));
    if (!sheet)
        return {0, 0};
    const WorkbookFile::Header header = WorkbookFile::headerIndex(sheet->rows.front(), true);
    // Tells a sheet without this column from one whose cell is empty: the first keeps the stored
    // text, the second clears it.
    const bool hasFunctie = WorkbookFile::has(header, QStringLiteral("functie"));
    int added = 0;
    int updated = 0;
    for (std::size_t r = 1; r < sheet->rows.size(); ++r) {
        const auto& cells = sheet->rows[r];
        const QString name = WorkbookFile::cell(cells, header, QStringLiteral("naam"));
        if (name.isEmpty())
            continue;
        const QString functie = WorkbookFile::cell(cells, header, QStringLiteral("functie"));
        // Upper and lower case do not make another person: "JAN" in the sheet updates a stored
        // "Jan", whose spelling stays as it is.
        const auto match = std::find_if(existing.begin(), existing.end(),
                                        [&](const CompanyInspector& i) { return i.name.toLower() == name.toLower(); });
        std::int64_t id = 0;
        if (match != existing.end()) {
            id = *match->id;
            if (hasFunctie) {
                CompanyInspector changed = *match;
                changed.functie = functie;
                database.saveChanges(*match, changed);
                *match = changed; // a later row of the same name compares with what is stored now
            }
            // A recognised row counts as updated even when the sheet has no such column and
            // nothing was saved.
            ++updated;
        } else {
            CompanyInspector fresh{std::nullopt, name, functie, {}};
            id = database.insertCompanyInspector(fresh);
            // The id has to be set before the record joins the list, because a later row of the
            // same name reads it from there.
            fresh.id = id;
            // A later row of the same name updates this one instead of adding it twice.
            existing.push_back(fresh);
            ++added;
        }
        idByName.insert(name.toLower(), id);
    }
    return {added, updated};
}

// Matches rows to stored instruments by serial number and returns the numbers added and updated.
// It only reads idByName, which importInspectors must have filled before.
std::pair<int, int> importInstruments(DatabaseService& database, const XlsxWorkbook& workbook,
                                      const QHash<QString, std::int64_t>& idByName)
{
    const XlsxWorkbook::Sheet* sheet = nonEmptySheet(workbook, QStringLiteral("Meetinstrumenten"));
    if (!sheet)
        return {0, 0};
    const WorkbookFile::Header header = WorkbookFile::headerIndex(sheet->rows.front(), true);
    std::vector<MeasurementInstrument> existing = database.getAllMeasurementInstruments();

    int added = 0;
    int updated = 0;
    for (std::size_t r = 1; r < sheet->rows.size(); ++r) {
        const auto& cells = sheet->rows[r];
        // Titles are lower-cased for the lookup, so the spelling used for the export serves here
        // too.
        auto read = [&](const QString& title) { return WorkbookFile::cell(cells, header, title.toLower()); };
        const QString serial = read(QStringLiteral("Serienummer"));
        // A row needs a make, a model or a serial number to count as an instrument; one with only
        // a status, say, is skipped.
        if (read(QStringLiteral("Fabrikant")).isEmpty() && read(QStringLiteral("Model")).isEmpty() && serial.isEmpty())
            continue;
        // Stays empty for a blank cell as well as for a name nobody has. A new instrument then
        // gets no owner, and a stored one keeps the owner it has.
        std::optional<std::int64_t> inspectorId;
        if (const QString inspector = read(QStringLiteral("Inspecteur")); !inspector.isEmpty()) {
            const auto it = idByName.constFind(inspector.toLower());
            if (it != idByName.constEnd())
                inspectorId = *it;
        }
        // Without a serial number there is nothing to recognise an instrument by. Two such rows
        // must not be taken for the same one, so each is added as new.
        const auto match = serial.isEmpty()
                               ? existing.end()
                               : std::find_if(existing.begin(), existing.end(), [&](const MeasurementInstrument& m) {
                                     return m.serienummer.toLower() == serial.toLower();
                                 });
        if (match != existing.end()) {
            // Only the columns the sheet carries replace stored texts.
            MeasurementInstrument instrument = *match;
            for (const auto& [title, field] : instrumentColumns())
                if (WorkbookFile::has(header, title.toLower()))
                    instrument.*field = read(title);
            if (inspectorId)
                instrument.inspectorId = inspectorId;
            // Has to come before the list entry is overwritten, since the entry still holds the
            // state before the change.
            database.saveChanges(*match, instrument);
            *match = instrument;
            ++updated;
        } else {
            MeasurementInstrument instrument;
            instrument.inspectorId = inspectorId;
            for (const auto& [title, field] : instrumentColumns())
                instrument.*field = read(title);
            // The new id is kept in the record, so that a later row with this serial number saves
            // its changes to the same instrument.
            instrument.id = database.insertMeasurementInstrument(instrument);
            // A later row of the same serial updates this one.
            existing.push_back(instrument);
            ++added;
        }
    }
    return {added, updated};
}

// Returns false, with nothing saved, when the sheet is missing or has no complete row for a known
// element. Otherwise the values it read are laid over the present defaults and the whole layout is
// saved.
bool importLayoutDefaults(DatabaseService& database, const XlsxWorkbook& workbook)
{
    const XlsxWorkbook::Sheet* sheet = nonEmptySheet(workbook, QStringLiteral("Titelpagina layout"));
    if (!sheet)
        return false;
    const WorkbookFile::Header header = WorkbookFile::headerIndex(sheet->rows.front(), true);
    QHash<QString, QString> prefixByElement;
    for (const auto& [element, prefix] : layoutElements())
        prefixByElement.insert(element.toLower(), prefix);

    std::map<QString, double> collected; // column to value
    for (std::size_t r = 1; r < sheet->rows.size(); ++r) {
        const auto& cells = sheet->rows[r];
        const auto prefix = prefixByElement.constFind(
            WorkbookFile::cell(cells, header, QStringLiteral("element")).toLower());
        if (prefix == prefixByElement.constEnd())
            continue;
        // A block is taken over with all four values or not at all: a row with x, y and width but
        // no height is skipped, so a block never mixes sheet values with stored ones.
        std::optional<double> values[4];
        bool complete = true;
        for (int i = 0; i < 4; ++i) {
            values[i] = WorkbookFile::number(cells, header, QString::fromLatin1(kLayoutHeaders[i]));
            complete = complete && values[i].has_value();
        }
        if (!complete)
            continue;
        // Kept to what a typed position may be: a width of 80 (meant in
        // percent) would push every new title page's block off the page.
        for (int i = 0; i < 4; ++i) {
            // Positions run from 0 to 1, as parts of the page, and sizes have limits of their own:
            // an x of 1.4 becomes 1.0, while a width of 80 becomes maxTypedSize. When an element
            // appears twice, its last complete row counts.
            const bool size = i >= 2;
            collected[*prefix + QLatin1String(kLayoutSuffixes[i])] = size ? std::clamp(*values[i],
                                                                                       LayoutBlock::minTypedSize,
                                                                                       LayoutBlock::maxTypedSize)
                                                                          : std::clamp(*values[i], 0.0, 1.0);
        }
    }
    // Leaving here keeps the built-in layout from being saved as if it had been chosen.
    if (collected.empty())
        return false;

    // The elements the sheet leaves out keep their stored (else built-in) place.
    const TitlePageLayout stored = database.getTitlePageLayoutDefaults().value_or(
        DatabaseService::builtInTitlePageLayout());
    // Three layers, each over the one before: an empty page for the full set of columns, the
    // stored places, then the sheet. With only "Titel" in the sheet, title_x comes from the sheet
    // and photo_x from the stored layout. The order must stay, or the stored places would win over
    // the imported ones.
    Row values = TitlePage{}.toMap();
    for (const auto& [column, value] : stored)
        values.set(column, value);
    for (const auto& [column, value] : collected)
        values.set(column, value);
    database.saveTitlePageLayoutDefaults(TitlePage::fromMap(values));
    return true;
}

} // namespace

CompanyDetailsExportService::CompanyDetailsExportService(DatabaseService& database)
    : database_(database)
{
}

// Writes the sheets under the names and headings that the import functions look for, and returns
// the path of the saved workbook. The data comes from the arguments alone; the database is not
// read here.
QString CompanyDetailsExportService::generateExcel(const CompanyDetails& company,
                                                   const std::vector<CompanyInspector>& inspectors,
                                                   const std::vector<MeasurementInstrument>& instruments,
                                                   const std::optional<TitlePage>& layout)
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Bedrijfsgegevens"));
    for (const CompanyRow& r : companyRows()) {
        // A logo that is not set becomes an empty cell, which the import passes over, so reading
        // the workbook back does not clear a logo.
        const QString value = r.text ? company.*r.text : (company.*r.path).value_or(QString());
        writer.appendRow({XlsxCell::text(r.label), XlsxCell::text(value)});
    }

    writer.addSheet(QStringLiteral("Inspecteurs"));
    writer.appendRow({XlsxCell::text(QStringLiteral("Naam")), XlsxCell::text(QStringLiteral("Functie"))});
    for (const CompanyInspector& i : inspectors)
        writer.appendRow({XlsxCell::text(i.name), XlsxCell::text(i.functie)});

    writer.addSheet(QStringLiteral("Meetinstrumenten"));
    std::vector<XlsxCell> header;
    for (const auto& [title, field] : instrumentColumns())
        header.push_back(XlsxCell::text(title));
    // The owner's name comes last in the heading row, and so it must in each instrument's row
    // below, because cells and headings line up by position only.
    header.push_back(XlsxCell::text(QStringLiteral("Inspecteur")));
    writer.appendRow(std::move(header));
    for (const MeasurementInstrument& m : instruments) {
        std::vector<XlsxCell> cells;
        for (const auto& [title, field] : instrumentColumns())
            cells.push_back(XlsxCell::text(m.*field));
        QString inspector;
        const auto owner = std::find_if(inspectors.begin(), inspectors.end(), [&](const CompanyInspector& i) {
            // The first test is needed because two empty optionals compare equal: an instrument
            // without an owner would otherwise be given to an inspector that has no id yet.
            return m.inspectorId && i.id == m.inspectorId;
        });
        if (owner != inspectors.end())
            inspector = owner->name;
        cells.push_back(XlsxCell::text(inspector));
        writer.appendRow(std::move(cells));
    }

    // Without a layout the sheet is left out entirely, and an import of that workbook leaves the
    // stored layout as it is.
    if (layout) {
        writer.addSheet(QStringLiteral("Titelpagina layout"));
        writer.appendRow({XlsxCell::text(QStringLiteral("Element")), XlsxCell::text(QStringLiteral("X")),
                          XlsxCell::text(QStringLiteral("Y")), XlsxCell::text(QStringLiteral("Breedte")),
                          XlsxCell::text(QStringLiteral("Hoogte"))});
        // The values are read by column name from the page's map, so the same prefixes and
        // suffixes serve the export and the import.
        const Row values = layout->toMap();
        for (const auto& [element, prefix] : layoutElements()) {
            std::vector<XlsxCell> cells{XlsxCell::text(element)};
            for (const char* suffix : kLayoutSuffixes)
                cells.push_back(XlsxCell::number(numberOf(values.value(prefix + QLatin1String(suffix)), 0)));
            writer.appendRow(std::move(cells));
        }
    }

    const QString path = WorkbookFile::exportPath(QStringLiteral("bedrijfsgegevens"));
    writer.save(path);
    return path;
}

CompanyDetailsImportResult CompanyDetailsExportService::importExcel(const QString& path)
{
    WorkbookFile::requireXlsxName(path);
    // Held until the function returns, so it covers the reading of the file as well as the changes
    // to the database.
    ImportLock lock;
    // The workbook is read completely before the database work starts, so a file that cannot be
    // read has changed nothing.
    const XlsxWorkbook workbook = XlsxReader::read(readWholeFile(path));
    CompanyDetailsImportResult result;
    // The callback fills result and idByName by reference. All sheets are handled within this one
    // call, so that they count as a single import for the database.
    database_.runWorkbookImport([&] {
        result.companyUpdated = importCompanyInfo(database_, workbook);
        QHash<QString, std::int64_t> idByName;
        std::tie(result.inspectorsAdded, result.inspectorsUpdated) = importInspectors(database_, workbook, idByName);
        // Comes after the inspectors, so that an instrument can also name an inspector added by
        // this same workbook.
        std::tie(result.instrumentsAdded, result.instrumentsUpdated) = importInstruments(database_, workbook, idByName);
        result.layoutUpdated = importLayoutDefaults(database_, workbook);
    });
    return result;
}

} // namespace dovalek
