#include "app/workbooks/measurement_import_service.h"

#include "app/db/database_service.h"
#include "app/formats/xls/xls_biff_decoder.h"
#include "app/models/measurement_group.h"
#include "app/models/measurement_reading.h"
#include "app/platform/file_reading.h"
#include "app/platform/xlsx_reader.h"
#include "app/utils/app_exception.h"
#include "app/utils/cell_number_format.h"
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
    case XlsxCell::Kind::Empty:
        return {};
    case XlsxCell::Kind::Boolean: {
        Cell cell;
        cell.kind = Cell::Kind::Boolean;
        cell.boolean = source.booleanValue();
        return cell;
    }
    case XlsxCell::Kind::Integer:
        return numberCell(static_cast<double>(source.integerValue()));
    case XlsxCell::Kind::Number:
        return numberCell(source.numberValue());
    default:
        return textCell(source.toText());
    }
}

bool isEmptyCell(const CellRow& row, std::size_t index)
{
    if (index >= row.size())
        return true;
    const Cell& cell = row[index];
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
    if (index >= row.size())
        return {};
    const Cell& cell = row[index];
    switch (cell.kind) {
    case Cell::Kind::Empty:
        return {};
    case Cell::Kind::Number:
        return formatCellNumber(cell.number);
    case Cell::Kind::Boolean:
        return cell.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Cell::Kind::Text:
        break;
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
    if (cell.kind != Cell::Kind::Text)
        return false;
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[+-]?(?:(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|NaN|Infinity)$)"));
    const QString text = cell.text.trimmed();
    if (text.isEmpty())
        return false;
    QString dotted = text;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    return pattern.match(dotted).hasMatch();
}

std::vector<MeasurementImportService::ParsedGroup> MeasurementImportService::parseSheet(const QString& name,
                                                                                         const Rows& rows)
{
    std::optional<std::size_t> header;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (cellStr(rows[r], 0) == QStringLiteral("L") && cellStr(rows[r], 1) == QStringLiteral("P")) {
            header = r;
            break;
        }
    }

    QString label = name;
    if (header && *header > 0) {
        const QString above = cellStr(rows[*header - 1], 0);
        if (!above.isEmpty() && above.compare(QStringLiteral("opmerking"), Qt::CaseInsensitive) != 0)
            label = above;
    }

    std::vector<ParsedGroup> groups;
    ParsedGroup* current = nullptr;
    for (std::size_t r = header ? *header + 1 : 0; r < rows.size(); ++r) {
        const CellRow& row = rows[r];
        if (isBlankRow(row))
            continue;
        const QString c = cellStr(row, 2);
        if (cellIsNum(row, 0) && cellIsNum(row, 1) && !c.isEmpty()) {
            groups.push_back({label, cellStr(row, 0), cellStr(row, 1), c, {}});
            current = &groups.back();
            continue;
        }
        if (!isEmptyCell(row, 0) || !cellIsNum(row, 1) || c.isEmpty()
            || c.toLower() == QStringLiteral("metingen"))
            continue;

        ParsedReading reading{cellStr(row, 1), c, {}};
        for (std::size_t k = 3; k < row.size(); k += 3) {
            const QString valueLabel = cellStr(row, k);
            if (valueLabel.isEmpty())
                continue;
            reading.values.push_back({valueLabel, cellStr(row, k + 1), repairUnit(cellStr(row, k + 2))});
        }
        if (!current) {
            groups.push_back({label, {}, {}, QStringLiteral("(onbekend)"), {}});
            current = &groups.back();
        }
        current->readings.push_back(std::move(reading));
    }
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
        for (const auto& sourceRow : source.rows) {
            CellRow row;
            row.reserve(sourceRow.size());
            for (const XlsxCell& cell : sourceRow)
                row.push_back(fromXlsx(cell));
            sheet.rows.push_back(std::move(row));
        }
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
        for (const auto& sourceRow : source.rows) {
            CellRow row;
            row.reserve(sourceRow.size());
            for (const XlsCell& cell : sourceRow) {
                if (cell.isNumber())
                    row.push_back(numberCell(cell.number()));
                else if (cell.isText())
                    row.push_back(textCell(cell.text()));
                else
                    row.emplace_back();
            }
            sheet.rows.push_back(std::move(row));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

int MeasurementImportService::importFile(const QString& path, std::int64_t inspectionId)
{
    ImportLock lock;
    const QString extension = extensionOf(path);
    std::vector<Sheet> sheets;
    if (extension == QStringLiteral(".xls")) {
        // Read as it goes: only the sheets are held, not the file.
        sheets = decodeXls(path);
    } else {
        const QByteArray bytes = readWholeFile(path);
        if (extension != QStringLiteral(".xlsx"))
            throw AppException(QStringLiteral("Alleen .xlsx en .xls bestanden worden ondersteund"));
        sheets = decodeXlsx(bytes);
    }

    const QString bronBestand = QFileInfo(path).fileName();
    std::vector<ParsedGroup> groups;
    for (const Sheet& sheet : sheets) {
        auto found = parseSheet(sheet.name, sheet.rows);
        std::move(found.begin(), found.end(), std::back_inserter(groups));
    }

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
            const std::int64_t groupId = database_.insertMeasurementGroup(group);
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
    return static_cast<int>(groups.size());
}

} // namespace dovalek
