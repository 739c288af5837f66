#pragma once

#include "app/platform/xlsx_cell.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace dovalek::test {

// A sheet written compactly for tests: rows split at "\n", cells at "|";
// "#12.5" is a number cell, "?true" a boolean, an empty piece an empty
// cell, anything else a text cell.
std::vector<std::vector<XlsxCell>> sheetFromNotation(const QString& notation);

// The same rows as an .xls file with one sheet of that name, texts as shared
// strings; extraRecords (BIFF cell records) follow the rows' cells.
QByteArray xlsFromRows(const QString& sheetName, const std::vector<std::vector<XlsxCell>>& rows,
                       const QByteArray& extraRecords = {});

// Writes an .xlsx workbook of the given sheets (name, notation) to path.
void writeWorkbook(const QString& path, const std::vector<std::pair<QString, QString>>& sheets);

// The rows of a workbook's sheet in the same notation, trailing empty cells dropped.
QString notationOf(const std::vector<std::vector<XlsxCell>>& rows);

} // namespace dovalek::test
