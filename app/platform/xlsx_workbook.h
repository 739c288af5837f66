#pragma once

#include "app/platform/xlsx_cell.h"

#include <QString>

#include <vector>

namespace dovalek {

// A decoded workbook: its sheets in workbook order. Every sheet is a dense
// grid: row i is the sheet's row i + 1, each row holds one cell per column up
// to the widest row, and missing cells are empty.
struct XlsxWorkbook {
    struct Sheet {
        QString name;
        std::vector<std::vector<XlsxCell>> rows;

        int rowCount() const { return static_cast<int>(rows.size()); }
        int columnCount() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
        // The cell at (row, column) counted from 0; an empty cell outside the grid.
        const XlsxCell& cell(int row, int column) const;
    };

    std::vector<Sheet> sheets;

    // The first sheet of exactly this name, or nullptr.
    const Sheet* sheet(const QString& name) const;
};

} // namespace dovalek
