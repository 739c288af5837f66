#pragma once

#include "app/platform/xlsx_workbook.h"

#include <QByteArray>
#include <QString>

namespace dovalek {

// Bounds that keep a hostile workbook from taking the machine's memory and time.
struct XlsxReaderLimits {
    qint64 maxFileSize = 512LL * 1024 * 1024;
    // One inflated XML part: a real 20,000-row sheet is about 23 MB.
    qint64 maxPartSize = 64LL * 1024 * 1024;
    // The parts that only list things: the workbook, its relationships, the styles.
    qint64 maxListPartSize = 4LL * 1024 * 1024;
    qint64 maxStylesPartSize = 16LL * 1024 * 1024;
    // All parts inflated together, however often a part is named.
    qint64 maxTotalInflated = 4 * 64LL * 1024 * 1024;
    // What the decoded workbook holds: every row, the cells each row keeps
    // room for up to its last value (sizeof(XlsxCell)), every text and name
    // (heldTextBytes). Past it a workbook is too large, not damaged.
    qint64 maxHeldBytes = 96LL * 1024 * 1024;
    // Characters (code points) of one text.
    qsizetype maxStringLength = 1'000'000;
    int maxSheets = 1000;
    // The format allows 31 characters; a longer name is cut there, between
    // two characters.
    qsizetype maxSheetNameLength = 31;

    static qint64 heldTextBytes(qsizetype length) { return 64 + 2 * qint64(length); }
    static qint64 heldRowBytes(qint64 width);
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
