#pragma once

#include "app/workbooks/workbook_file.h"

#include <map>
#include <optional>

namespace dovalek {

// The import of a sheet whose columns are the text fields of one kind of
// record (the findings library, the report templates): a row without its
// required text is skipped; a row that matches a stored record writes only
// the columns the sheet has; any other row adds a record with every field.
class TextWorkbookImport {
public:
    struct Layout {
        const WorkbookFile::TextColumns& columns;
        QString requiredHeader;
        // Column and the text it gets where its cell is empty.
        std::map<QString, QString> defaultsWhenEmpty = {};
    };
    struct Counts {
        int added = 0;
        int updated = 0;
    };

    // `find` gives the stored record with the incoming record's key, `insert`
    // adds a record, `save(before, after)` writes what differs between them.
    // Call inside the import's transaction.
    template <class T, class Find, class Insert, class Save>
    static Counts run(const std::vector<WorkbookFile::CellRow>& rows, const Layout& layout, Find find, Insert insert,
                      Save save)
    {
        Counts counts;
        if (rows.empty())
            return counts;
        const WorkbookFile::Header header = WorkbookFile::headerIndex(rows.front(), false);
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const auto& cells = rows[r];
            if (WorkbookFile::cell(cells, header, layout.requiredHeader).isEmpty())
                continue;
            const T incoming = T::fromMap(withTexts(T{}.toMap(), cells, header, layout, false));
            const std::optional<T> stored = find(incoming);
            if (!stored) {
                insert(incoming);
                ++counts.added;
                continue;
            }
            save(*stored, T::fromMap(withTexts(stored->toMap(), cells, header, layout, true)));
            ++counts.updated;
        }
        return counts;
    }

private:
    // `values` with the row's texts put in: every column, or only those the
    // sheet has (a missing column leaves the stored text as it is).
    static Row withTexts(Row values, const WorkbookFile::CellRow& cells, const WorkbookFile::Header& header,
                         const Layout& layout, bool onlyPresent);
};

} // namespace dovalek
