// Feeds arbitrary bytes to the ZIP reader: listing and reading every entry
// must either succeed or throw AppException, never crash or run away.
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const dovalek::ZipArchive archive = dovalek::ZipArchive::fromBytes(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        for (const auto& entry : archive.entries()) {
            try {
                archive.read(entry, 4 * 1024 * 1024);
            } catch (const dovalek::AppException&) {
            }
        }
    } catch (const dovalek::AppException&) {
    }
    return 0;
}
