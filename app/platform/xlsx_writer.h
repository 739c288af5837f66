#pragma once

#include "app/platform/xlsx_cell.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace dovalek {

// Writes an XLSX workbook through libxlsxwriter: named sheets in the order
// they were added, text cells (line breaks kept, characters XML cannot carry
// escaped), integer and number cells. There is no default sheet. Each row
// goes to the library as it is appended, so no second copy of the workbook
// is kept. Failures throw AppException with a Dutch message.
class XlsxWriter {
public:
    static constexpr int maxTextLength = 32767; // what one cell can hold

    XlsxWriter();
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // How a sheet writes its text cells. `Text`: each one, an empty text too,
    // is a cell in the spreadsheet's text format ("@"), so that what a user
    // types into it later stays text instead of turning into a number or date.
    enum class TextCells { Plain, Text };

    // Adds a sheet at the end; later rows go to it. Names follow the
    // spreadsheet rules: 1 to 31 characters, none of []:*?/\, unique.
    void addSheet(const QString& name, TextCells textCells = TextCells::Plain);

    // Appends a row to the last added sheet. Text, integer and number cells
    // are written as such; an empty cell (and, on a plain sheet, an empty
    // text) writes nothing; a boolean or a date
    // is written as its text form. A number that is not finite stays empty.
    void appendRow(const std::vector<XlsxCell>& cells);

    int sheetCount() const;

    // Writes the workbook to path, replacing a file there only once the new
    // one is complete. The workbook is finished by the first save or encode:
    // sheets and rows cannot be added after it.
    void save(const QString& path);
    // The workbook's bytes.
    QByteArray encode();

private:
    struct State;
    // Finishes the workbook once and answers the path of the complete file.
    QString finish();

    std::unique_ptr<State> state_;
};

} // namespace dovalek
