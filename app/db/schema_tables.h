#pragma once

#include <QString>

#include <vector>

namespace dovalek {

struct ColumnDef {
    const char* name;
    const char* declaration; // type, NOT NULL and DEFAULT as the creating statement writes them
};

// One table as its creating statement builds it: the columns that statement
// holds, in order, and its table constraints. Columns that only a version
// step, the open-time repair or a schema guard adds are not part of it.
struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;
    std::vector<const char*> constraints;
};

class SchemaTables {
public:
    // The definition of a table of the file; throws for an unknown name.
    static const TableDef& table(const QString& name);
    // Every table of the file, in the order of their definitions.
    static const std::vector<TableDef>& all();

    // CREATE TABLE [IF NOT EXISTS] with the definition's columns, minus those
    // named in `omit`, plus `extra` after them, then the constraints.
    static QString createStatement(const TableDef& table, bool ifNotExists, const std::vector<ColumnDef>& extra = {},
                                   const std::vector<QString>& omit = {});
    static QString createStatement(const QString& table, bool ifNotExists)
    {
        return createStatement(SchemaTables::table(table), ifNotExists);
    }

    // Columns that a version step adds and the open-time repair adds again
    // to a file that lacks them: one list for both.
    // The title block's address name (title_pages, title_page_defaults).
    static const std::vector<ColumnDef>& addressNameColumns();
    // The report texts that version 8 added to inspection_details.
    static const std::vector<ColumnDef>& reportTextColumns();
};

} // namespace dovalek
