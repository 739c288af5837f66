// Feeds arbitrary bytes to the XLS decoder: it must decode them or fail with
// XlsFormatException, never crash, hang or allocate without bound.
#include "app/services/xls_biff_decoder.h"
#include "app/services/xls_format_exception.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto sheets = dovalek::XlsBiffDecoder::decodeBytes(bytes);
        std::size_t cells = 0;
        for (const auto& sheet : sheets) {
            for (const auto& row : sheet.rows)
                cells += row.size();
        }
        (void)cells;
    } catch (const dovalek::XlsFormatException&) {
    }
    return 0;
}
