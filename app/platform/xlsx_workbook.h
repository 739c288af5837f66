#pragma once

#include "app/platform/xlsx_cell.h"

#include <QString>

#include <vector>

namespace dovalek {

// A decoded workbook: its sheets in workbook order. Row i of a sheet is the
// sheet's row i + 1, up to the last row that holds a value; each row ends at
// its own last value (an empty row has no cells), and cells missing before it
// are empty. So one value far out costs one row, not a padded grid.
struct XlsxWorkbook {
    struct Sheet {
        QString name;
        std::vector<std::vector<XlsxCell>> rows;

        int rowCount() const { return static_cast<int>(rows.size()); }
        // The length of the longest row.
        int columnCount() const;
        // The cell at (row, column) counted from 0; an empty cell outside the grid.
        const XlsxCell& cell(int row, int column) const;
    };

    std::vector<Sheet> sheets;

    // The first sheet of exactly this name, or nullptr.
    const Sheet* sheet(const QString& name) const;
};

} // namespace dovalek
