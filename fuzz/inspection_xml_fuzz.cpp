// Feeds arbitrary bytes to the inspection XML reader: a document is either
// read into records or refused with AppException, never a crash, a hang or
// memory beyond the reader's own bounds.
#include "app/exchange/inspection_xml_reader.h"
#include "app/utils/app_exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        (void)dovalek::InspectionXmlReader::read(
            QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const dovalek::AppException&) {
    }
    return 0;
}
