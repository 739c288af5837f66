/*
 * Turns an instrument's spreadsheet export into measurement groups with their readings and stores
 * them under an inspection. An import takes the lock, decodes the file, converts each row to
 * neutral cells so that one parser serves both formats, and collects the groups of all sheets in
 * memory. Only then does it open the transaction and insert each group followed by its readings.
 * One budget object runs through all sheets, so its limits hold for the file as a whole. The
 * parser can also be run on rows already converted, with a budget of its own for each call.
 */
#include "app/workbooks/measurement_import_service.h"

#include "app/db/database_service.h"
#include "app/formats/xls/xls_biff_decoder.h"
#include "app/models/measurement_group.h"
#include "app/models/measurement_reading.h"
#include "app/platform/file_reading.h"
#include "app/platform/xlsx_reader.h"
#include "app/utils/app_exception.h"
#include "app/utils/cell_number_format.h"
#include "app/utils/text_characters.h"
#include "app/workbooks/import_lock.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace dovalek {

namespace {

using Cell = MeasurementImportService::Cell;
using CellRow = std::vector<Cell>;

Cell numberCell(double value)
{
    Cell cell;
    cell.kind = Cell::Kind::Number;
    cell.number = value;
    return cell;
}

Cell textCell(QString text)
{
    Cell cell;
    cell.kind = Cell::Kind::Text;
    cell.text = std::move(text);
    return cell;
}

// What a cell is to the import: booleans stay booleans, integers and other
// numbers become numbers, anything else (dates, times, texts) its text form.
Cell fromXlsx(const XlsxCell& source)
{
    switch (source.kind()) {
    case XlsxCell::Kind::Empty: return {};
    case XlsxCell::Kind::Boolean: {
        Cell cell;
        cell.kind = Cell::Kind::Boolean;
        cell.boolean = source.booleanValue();
        return cell;
    }
    case XlsxCell::Kind::Integer: return numberCell(static_cast<double>(source.integerValue()));
    case XlsxCell::Kind::Number: return numberCell(source.numberValue());
    default: return textCell(source.toText());
    }
}

Cell fromXls(const XlsCell& cell)
{
    if (cell.isNumber())
        return numberCell(cell.number());
    if (cell.isText())
        return textCell(cell.text());
    return {};
}

// One row of either decoder as the import reads it, ending at its last value:
// the padding of a wide sheet costs nothing.
template <class Source, class Convert>
CellRow importRow(const std::vector<Source>& source, Convert convert)
{
    // Only the tail is cut. A row of 1, empty, "V", empty, empty becomes three cells: the gap in
    // the middle stays, because the parser finds its fields by column index.
    std::size_t end = source.size();
    while (end > 0 && source[end - 1].isEmpty())
        --end;
    CellRow row;
    row.reserve(end);
    for (std::size_t i = 0; i < end; ++i)
        row.push_back(convert(source[i]));
    return row;
}

// Keeps what one import takes over within bounds: no text longer than a
// spreadsheet cell holds, no more text in all than a large export holds, and
// no more groups and readings than such an export has.
class TextBudget {
public:
    // Hands back the very text it was given, so that a call can be wrapped around a value being
    // stored. A temporary passed in must therefore be copied within the same expression, as the
    // callers do. The row is zero-based and is used only for the message, which counts from one.
    const QString& take(const QString& text, std::size_t row)
    {
        using S = MeasurementImportService;
        const qsizetype length = characterCount(text);
        if (length > S::maxTextLength)
            throw AppException(
                QStringLiteral("Rij %1 van werkblad \"%2\" bevat een tekst van meer dan %3 tekens; zo'n bestand wordt "
                               "niet ingelezen")
                    .arg(QString::number(row + 1), sheet_, QString::number(S::maxTextLength)));
        // A text costs more than its characters: an empty value still takes a string.
        total_ += length + S::textOverhead;
        // With 8 counted for each text, two million empty texts reach the limit exactly and the
        // next one is refused.
        if (total_ > S::maxImportText)
            throw AppException(
                QStringLiteral("Het bestand bevat meer tekst dan één import overneemt (meer dan %1 tekens)")
                    .arg(S::maxImportText));
        return text;
    }

    // Counts one group or reading about to be made.
    void record()
    {
        // Counting comes before the comparison: record 200,000 still passes and the next one
        // throws.
        if (++records_ > MeasurementImportService::maxImportRecords)
            throw AppException(
                QStringLiteral("Het bestand bevat meer dan %1 groepen en metingen; zo'n bestand wordt niet "
                               "ingelezen")
                    .arg(MeasurementImportService::maxImportRecords));
    }

    // Changes only the name used in messages. The totals are not reset, so they keep adding up
    // over the sheets of a file.
    void setSheet(const QString& sheet) { sheet_ = sheet; }

private:
    QString sheet_;
    qint64 total_ = 0;
    qint64 records_ = 0;
};

bool isEmptyCell(const CellRow& row, std::size_t index)
{
    // Rows end at their last value, so a missing cell is normal and means the same as an empty
    // one.
    if (index >= row.size())
        return true;
    const Cell& cell = row[index];
    // Text of nothing but spaces counts as empty, while the number 0 and the boolean false are
    // values.
    return cell.kind == Cell::Kind::Empty || (cell.kind == Cell::Kind::Text && cell.text.trimmed().isEmpty());
}

bool isBlankRow(const CellRow& row)
{
    for (std::size_t i = 0; i < row.size(); ++i)
        if (!isEmptyCell(row, i))
            return false;
    return true;
}

// The instrument software writes the ohm sign in a legacy code page, where it
// arrives as "ê".
QString repairUnit(const QString& unit)
{
    // The whole text must match, case included, so "mê" or "ê/m" comes back unchanged.
    if (unit == QStringLiteral("ê"))
        return QStringLiteral("Ω");
    if (unit == QStringLiteral("Mê"))
        return QStringLiteral("MΩ");
    if (unit == QStringLiteral("kê"))
        return QStringLiteral("kΩ");
    return unit;
}

QString extensionOf(const QString& path)
{
    // The dot is kept and the case dropped: "Meting.v2.XLSX" gives ".xlsx". A path without a dot
    // gives an empty text, which matches neither supported format.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot).toLower();
}

} // namespace

MeasurementImportService::MeasurementImportService(DatabaseService& database)
    : database_(database)
{
}

QString MeasurementImportService::cellStr(const CellRow& row, std::size_t index)
{
    // An index past the end reads as an empty text, which lets the parser ask for columns a short
    // row does not have.
    if (index >= row.size())
        return {};
    const Cell& cell = row[index];
    switch (cell.kind) {
    case Cell::Kind::Empty: return {};
    case Cell::Kind::Number: return formatCellNumber(cell.number);
    case Cell::Kind::Boolean: return cell.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Cell::Kind::Text: break;
    }
    return cell.text.trimmed();
}

bool MeasurementImportService::cellIsNum(const CellRow& row, std::size_t index)
{
    if (index >= row.size())
        return false;
    const Cell& cell = row[index];
    if (cell.kind == Cell::Kind::Number)
        return true;
    // Empty and boolean cells are never numbers; a text cell still can be, since an export may
    // store its numbers as text.
    if (cell.kind != Cell::Kind::Text)
        return false;
    // Accepts an optional sign with "12", "5.", ".5" or "1e-3", and also the words NaN and
    // Infinity in exactly this case. The anchors demand that the whole text is the number, so "12
    // V" fails.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[+-]?(?:(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|NaN|Infinity)$)"));
    const QString text = cell.text.trimmed();
    if (text.isEmpty())
        return false;
    // A decimal comma is read as a point: "0,35" becomes "0.35" and matches. "1.234,5" becomes
    // "1.234.5", with two points, and does not.
    QString dotted = text;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    return pattern.match(dotted).hasMatch();
}

namespace {

using ParsedGroup = MeasurementImportService::ParsedGroup;
using ParsedReading = MeasurementImportService::ParsedReading;

// The groups of one sheet of `count` rows; rowAt(r) gives row r as the import
// reads it, so that a decoder's sheet is read a row at a time and never
// copied whole.
template <class RowAt>
void parseRows(const QString& name, std::size_t count, RowAt rowAt, TextBudget& budget,
               std::vector<ParsedGroup>& groups)
{
    using S = MeasurementImportService;
    budget.setSheet(name);
    // The header is the first row whose first two cells read exactly "L" and "P". Without one, the
    // whole sheet is parsed from its first row under the sheet's name.
    std::optional<std::size_t> header;
    for (std::size_t r = 0; r < count; ++r) {
        const CellRow& row = rowAt(r);
        if (S::cellStr(row, 0) == QStringLiteral("L") && S::cellStr(row, 1) == QStringLiteral("P")) {
            header = r;
            break;
        }
    }

    QString label = name;
    std::size_t labelRow = 0;
    if (header && *header > 0) {
        // The first cell of the row directly above the header names the groups, unless it is empty
        // or merely says "opmerking". With the header at index 4 and "Kast 1" at index 3, the
        // label is "Kast 1" and a message about its length says row 4.
        const QString above = S::cellStr(rowAt(*header - 1), 0);
        if (!above.isEmpty() && above.compare(QStringLiteral("opmerking"), Qt::CaseInsensitive) != 0) {
            label = above;
            labelRow = *header - 1;
        }
    }
    // The label is taken over once, for all groups of the sheet.
    bool labelTaken = false;

    // Starts empty for each sheet, so a reading never ends up in a group of the sheet before.
    // Adding to the vector may move its elements, so the pointer is good only until the next group
    // is added, which sets it again.
    ParsedGroup* current = nullptr;
    for (std::size_t r = header ? *header + 1 : 0; r < count; ++r) {
        // The reference holds for this whole pass: RowReader overwrites its single row only when
        // it is asked for a different index.
        const CellRow& row = rowAt(r);
        if (isBlankRow(row))
            continue;
        const QString c = S::cellStr(row, 2);
        auto newGroup = [&](QString groep, QString punt, QString omschrijving) {
            // The exchange returns the old flag, so the label is counted when the first group is
            // made and not again. A sheet that yields no groups spends nothing on its label.
            if (!std::exchange(labelTaken, true))
                budget.take(label, labelRow);
            budget.record();
            groups.push_back({label, budget.take(groep, r), budget.take(punt, r), budget.take(omschrijving, r), {}});
            current = &groups.back();
        };
        // Numbers in the first two columns and a text in the third open a group: "1", "2",
        // "Verlichting" gives group 1, point 2 with that description. Readings below it belong to
        // it until the next such row.
        if (S::cellIsNum(row, 0) && S::cellIsNum(row, 1) && !c.isEmpty()) {
            newGroup(S::cellStr(row, 0), S::cellStr(row, 1), c);
            continue;
        }
        // A reading has an empty first cell, a number in the second and its type in the third.
        // Rows of another shape are passed over without an error, as is the heading "metingen" in
        // any case.
        if (!isEmptyCell(row, 0) || !S::cellIsNum(row, 1) || c.isEmpty() || c.toLower() == QStringLiteral("metingen"))
            continue;

        budget.record();
        ParsedReading reading{budget.take(S::cellStr(row, 1), r), budget.take(c, r), {}};
        // From the fourth column on, values come in threes: label, value, unit. A row of eight
        // cells gives triples at 3 and 6, the second with an empty unit because index 8 is past
        // the end. A triple without a label is skipped, but those after it are still read.
        for (std::size_t k = 3; k < row.size(); k += 3) {
            const QString valueLabel = S::cellStr(row, k);
            if (valueLabel.isEmpty())
                continue;
            reading.values.push_back({budget.take(valueLabel, r), budget.take(S::cellStr(row, k + 1), r),
                                      repairUnit(budget.take(S::cellStr(row, k + 2), r))});
        }
        // A reading that comes before any group row is kept under a placeholder group without
        // numbers. That group counts towards the limits like any other, and later readings join it
        // until a real group row appears.
        if (!current)
            newGroup({}, {}, QStringLiteral("(onbekend)"));
        current->readings.push_back(std::move(reading));
    }
}

// Converts one row at a time and keeps the last one, for parseRows.
template <class Source, class Convert>
class RowReader {
public:
    RowReader(const std::vector<std::vector<Source>>& rows, Convert convert)
        : rows_(rows)
        , convert_(convert)
    {
    }
    const CellRow& operator()(std::size_t r)
    {
        // The index starts at the largest possible value, which no row has, so the first request
        // converts. Asking for the same row again costs nothing; going back to an earlier row
        // converts it anew.
        if (r != at_) {
            row_ = importRow(rows_[r], convert_);
            at_ = r;
        }
        return row_;
    }

private:
    // Refers to the decoder's rows without owning them, so the sheet must outlive the reader.
    const std::vector<std::vector<Source>>& rows_;
    Convert convert_;
    CellRow row_;
    std::size_t at_ = std::size_t(-1);
};

} // namespace

std::vector<MeasurementImportService::ParsedGroup> MeasurementImportService::parseSheet(const QString& name,
                                                                                        const Rows& rows)
{
    std::vector<ParsedGroup> groups;
    // A fresh budget for each call: here the limits apply to this one sheet, not to a whole file.
    TextBudget budget;
    parseRows(
        name, rows.size(), [&](std::size_t r) -> const CellRow& { return rows[r]; }, budget, groups);
    return groups;
}

std::vector<MeasurementImportService::Sheet> MeasurementImportService::decodeXlsx(const QByteArray& bytes)
{
    const XlsxWorkbook workbook = XlsxReader::read(bytes);
    std::vector<Sheet> sheets;
    sheets.reserve(workbook.sheets.size());
    for (const XlsxWorkbook::Sheet& source : workbook.sheets) {
        Sheet sheet{source.name, {}};
        sheet.rows.reserve(source.rows.size());
        for (const auto& sourceRow : source.rows)
            sheet.rows.push_back(importRow(sourceRow, fromXlsx));
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

std::vector<MeasurementImportService::Sheet> MeasurementImportService::decodeXls(const QString& path)
{
    std::vector<Sheet> sheets;
    for (XlsSheet& source : XlsBiffDecoder::decodeFile(path)) {
        Sheet sheet{source.name, {}};
        sheet.rows.reserve(source.rows.size());
        for (const auto& sourceRow : source.rows)
            sheet.rows.push_back(importRow(sourceRow, fromXls));
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

int MeasurementImportService::importFile(const QString& path, std::int64_t inspectionId)
{
    // Taken before the file is opened and held until the return, so that it covers both the
    // parsing and the writing.
    ImportLock lock;
    const QString extension = extensionOf(path);
    // The decoder's sheets are read a row at a time, never copied whole.
    std::vector<ParsedGroup> groups;
    TextBudget budget;
    if (extension == QStringLiteral(".xls")) {
        // Read as it goes: only the sheets are held, not the file.
        for (const XlsSheet& sheet : XlsBiffDecoder::decodeFile(path))
            parseRows(sheet.name, sheet.rows.size(), RowReader(sheet.rows, fromXls), budget, groups);
    } else {
        XlsxWorkbook workbook;
        {
            // The block ends the life of the raw bytes once they are decoded, so file and workbook
            // are not both held during parsing. Reading comes before the check of the extension,
            // so a file that cannot be read is reported as that first.
            const QByteArray bytes = readWholeFile(path);
            if (extension != QStringLiteral(".xlsx"))
                throw AppException(QStringLiteral("Alleen .xlsx en .xls bestanden worden ondersteund"));
            workbook = XlsxReader::read(bytes);
        }
        for (const XlsxWorkbook::Sheet& sheet : workbook.sheets)
            parseRows(sheet.name, sheet.rows.size(), RowReader(sheet.rows, fromXlsx), budget, groups);
    }

    const QString bronBestand = QFileInfo(path).fileName();

    // All sheets have been parsed by now, so a bad row or an exceeded limit throws before the
    // transaction begins.
    database_.runWorkbookImport([&] {
        // After the groups already there, so that a second import of the same
        // file lists its groups after the first import's, not between them.
        std::int64_t volgorde = database_.nextMeasurementGroupVolgorde(inspectionId);
        for (const ParsedGroup& parsed : groups) {
            MeasurementGroup group;
            group.inspectionId = inspectionId;
            group.bronBestand = bronBestand;
            group.label = parsed.label;
            group.groepNummer = parsed.groepNummer;
            group.puntNummer = parsed.puntNummer;
            group.omschrijving = parsed.omschrijving;
            group.volgorde = volgorde++;
            // The group goes in first because its readings need the id it returns.
            const std::int64_t groupId = database_.insertMeasurementGroup(group);
            // Readings are numbered from 0 within each group, whereas groups continue the
            // inspection's numbering: if the next number is 7, three groups get 7, 8 and 9.
            std::int64_t position = 0;
            for (const ParsedReading& parsedReading : parsed.readings) {
                MeasurementReading reading;
                reading.groupId = groupId;
                reading.puntNummer = parsedReading.puntNummer;
                reading.metingType = parsedReading.metingType;
                reading.waarden = parsedReading.values;
                reading.volgorde = position++;
                database_.insertMeasurementReading(reading);
            }
        }
    });
    // Placeholder groups are included in the count. The record limit keeps it well within an int.
    return static_cast<int>(groups.size());
}

} // namespace dovalek
