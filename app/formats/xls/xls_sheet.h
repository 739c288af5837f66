#pragma once

#include "app/formats/xls/xls_cell.h"

#include <QString>

#include <vector>

namespace dovalek {

// One decoded sheet: entry i of rows is the sheet's row i, from row 0 up to the
// highest row holding a read cell; each row ends at its own last read cell
// (a row without one is empty), so that a far cell costs one row, not a grid.
struct XlsSheet {
    QString name;
    std::vector<std::vector<XlsCell>> rows;
};

} // namespace dovalek
