#pragma once

#include "app/formats/xls/xls_sheet.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace dovalek {

// Decodes a legacy XLS workbook (BIFF8 records in a compound file) into its
// sheets with their number and text cells, for the instrument-file import.
// Formulas, booleans, errors, blanks and formats are passed over.
class XlsBiffDecoder {
public:
    // The sheets in the order of the workbook's sheet list. Throws
    // XlsFormatException when the bytes are no compound file, hold no
    // workbook stream, are damaged, or would decode to more than a fixed
    // number of bytes of rows, cells and texts (64 MB, far above any
    // instrument export).
    static std::vector<XlsSheet> decodeBytes(const QByteArray& bytes);
    // As decodeBytes, reading the file as it goes rather than whole, so that
    // only the sheets stay in memory. Throws AppException, as
    // readWholeFile does, when the file cannot be read or is too
    // large to import.
    static std::vector<XlsSheet> decodeFile(const QString& path);
};

} // namespace dovalek
