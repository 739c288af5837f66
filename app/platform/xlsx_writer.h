#pragma once

#include "app/platform/xlsx_cell.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace dovalek {

// Builds an XLSX workbook in memory and writes it through libxlsxwriter:
// named sheets in the order they were added, text cells (line breaks kept,
// characters XML cannot carry escaped), integer and number cells. There is no
// default sheet. Failures throw AppException with a Dutch message.
class XlsxWriter {
public:
    static constexpr int maxTextLength = 32767; // what one cell can hold

    // Adds a sheet at the end; later rows go to it. Names follow the
    // spreadsheet rules: 1 to 31 characters, none of []:*?/\, unique.
    void addSheet(const QString& name);

    // Appends a row to the last added sheet. Text, integer and number cells
    // are written as such; an empty cell writes nothing; a boolean or a date
    // is written as its text form. A number that is not finite stays empty.
    void appendRow(std::vector<XlsxCell> cells);

    int sheetCount() const { return static_cast<int>(sheets_.size()); }

    // Writes the workbook to path, replacing a file there only once the new
    // one is complete.
    void save(const QString& path) const;
    // The workbook's bytes.
    QByteArray encode() const;

private:
    struct Sheet {
        QString name;
        std::vector<std::vector<XlsxCell>> rows;
    };
    std::vector<Sheet> sheets_;
};

} // namespace dovalek
