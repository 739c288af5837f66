#pragma once

#include "app/platform/xlsx_workbook.h"

#include <QByteArray>
#include <QString>

namespace dovalek {

// Bounds that keep a hostile workbook from taking the machine's memory.
struct XlsxReaderLimits {
    qint64 maxFileSize = 512LL * 1024 * 1024;
    // One inflated XML part: a real 20,000-row sheet is about 23 MB.
    qint64 maxPartSize = 128LL * 1024 * 1024;
    qint64 maxCells = 8'000'000; // padded grid cells over all sheets
    qsizetype maxStringLength = 1'000'000; // characters of one text
    int maxSheets = 1000;
};

// Reads an XLSX workbook: sheets in workbook order with their names, shared
// and inline strings, booleans, errors (as their text), formulas by their
// cached value, and dates and times told apart from numbers by the cell's
// number format. Bounded on hostile input by Limits; every failure throws
// AppException with a clear message and nothing half-read is returned.
class XlsxReader {
public:
    // The message for bytes that are no XLSX workbook at all.
    static QString notAWorkbookMessage();

    using Limits = XlsxReaderLimits;

    static XlsxWorkbook read(const QByteArray& bytes, const Limits& limits = Limits());
    static XlsxWorkbook readFile(const QString& path, const Limits& limits = Limits());
};

} // namespace dovalek
