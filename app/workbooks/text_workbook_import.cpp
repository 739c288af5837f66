/*
 * Lays the texts of one sheet row over a record's map, which run() uses both to build a new record
 * and to change a stored one.
 */
#include "app/workbooks/text_workbook_import.h"

namespace dovalek {

Row TextWorkbookImport::withTexts(Row values, const WorkbookFile::CellRow& cells, const WorkbookFile::Header& header,
                                  const Layout& layout, bool onlyPresent)
{
    for (const auto& [title, column] : layout.columns) {
        if (onlyPresent && !WorkbookFile::has(header, title))
            continue;
        QString text = WorkbookFile::cell(cells, header, title);
        // An empty cell still overwrites the old text, with the column's default if it has one and
        // otherwise with "".
        if (text.isEmpty()) {
            const auto fallback = layout.defaultsWhenEmpty.find(column);
            if (fallback != layout.defaultsWhenEmpty.end())
                text = fallback->second;
        }
        values.set(column, text);
    }
    return values;
}

} // namespace dovalek
