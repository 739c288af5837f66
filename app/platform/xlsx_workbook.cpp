/*
 * Lookups in a decoded workbook that answer a miss with an empty cell or a null pointer instead of
 * an error.
 */
#include "app/platform/xlsx_workbook.h"

#include <algorithm>

namespace dovalek {

int XlsxWorkbook::Sheet::columnCount() const
{
    std::size_t widest = 0;
    for (const auto& cells : rows)
        widest = std::max(widest, cells.size());
    return static_cast<int>(widest);
}

const XlsxCell& XlsxWorkbook::Sheet::cell(int row, int column) const
{
    // Shared by every miss, so the returned reference outlives the call.
    static const XlsxCell empty;
    if (row < 0 || column < 0 || row >= rowCount())
        return empty;
    const auto& cells = rows[static_cast<std::size_t>(row)];
    // Rows differ in length, so the column is checked against this row alone.
    if (column >= static_cast<int>(cells.size()))
        return empty;
    return cells[static_cast<std::size_t>(column)];
}

const XlsxWorkbook::Sheet* XlsxWorkbook::sheet(const QString& name) const
{
    for (const Sheet& s : sheets) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

} // namespace dovalek
