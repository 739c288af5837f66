#pragma once

#include "app/formats/xls/xls_cell.h"

#include <QString>

#include <vector>

namespace dovalek {

// One decoded sheet: entry i of rows is the sheet's row i, from row 0 up to the
// highest row holding a read cell; every row has the same length, the highest
// column holding a read cell anywhere in the sheet plus one.
struct XlsSheet {
    QString name;
    std::vector<std::vector<XlsCell>> rows;
};

} // namespace dovalek
