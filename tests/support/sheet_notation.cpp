/*
 * Translates between a compact text notation, rows of cells and workbook files. sheetFromNotation
 * is the way in and writeWorkbook builds on it for .xlsx, while xlsFromRows turns ready rows into
 * BIFF records and wraps them as an .xls file. notationOf goes the other way, for comparing what
 * was read with a plain string; it marks numeric cells only, so a text cell that starts with "#"
 * looks the same as a number.
 */
#include "tests/support/sheet_notation.h"

#include "app/platform/xlsx_writer.h"
#include "tests/support/xls_fixture_writer.h"

#include <QStringList>

namespace dovalek::test {

// Empty pieces are kept by the split, so "a||b" has three cells and an empty notation gives one
// row with one empty cell.
std::vector<std::vector<XlsxCell>> sheetFromNotation(const QString& notation)
{
    std::vector<std::vector<XlsxCell>> rows;
    for (const QString& line : notation.split(QLatin1Char('\n'))) {
        std::vector<XlsxCell> row;
        for (const QString& piece : line.split(QLatin1Char('|'))) {
            if (piece.isEmpty())
                row.emplace_back();
            else if (piece.startsWith(QLatin1Char('#')))
                row.push_back(XlsxCell::number(piece.mid(1).toDouble()));
            else if (piece.startsWith(QLatin1Char('?')))
                row.push_back(XlsxCell::boolean(piece.mid(1) == QStringLiteral("true")));
            else
                row.push_back(XlsxCell::text(piece));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QByteArray xlsFromRows(const QString& sheetName, const std::vector<std::vector<XlsxCell>>& rows,
                       const QByteArray& extraRecords)
{
    BiffWorkbookWriter writer;
    QByteArray records;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const XlsxCell& cell = rows[r][c];
            const int row = static_cast<int>(r);
            const int column = static_cast<int>(c);
            // Cells that are neither numeric nor text get no record at all; other kinds can be
            // supplied through extraRecords.
            if (cell.isNumeric())
                records += biff::number(row, column, cell.numberValue());
            else if (cell.kind() == XlsxCell::Kind::Text)
                records += biff::labelSst(row, column, writer.addSharedString(cell.textValue()));
        }
    }
    writer.addSheet(sheetName, records + extraRecords);
    return xlsFile(writer.build());
}

void writeWorkbook(const QString& path, const std::vector<std::pair<QString, QString>>& sheets)
{
    XlsxWriter writer;
    for (const auto& [name, notation] : sheets) {
        writer.addSheet(name);
        // A null notation leaves the sheet without rows, while an empty but non-null one still
        // appends a row.
        if (notation.isNull())
            continue;
        for (auto& row : sheetFromNotation(notation))
            writer.appendRow(std::move(row));
    }
    writer.save(path);
}

QString notationOf(const std::vector<std::vector<XlsxCell>>& rows)
{
    QStringList lines;
    for (const auto& row : rows) {
        QStringList cells;
        for (const XlsxCell& cell : row) {
            if (cell.isNumeric())
                cells << u'#' + cell.toText();
            else
                cells << cell.toText();
        }
        // Only cells at the end are dropped, so columns keep their place; a row of empty cells
        // becomes an empty line and still counts.
        while (!cells.isEmpty() && cells.back().isEmpty())
            cells.removeLast();
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

} // namespace dovalek::test
