// Feeds arbitrary bytes to the XLS decoder: it must decode them or fail with
// XlsFormatException, never crash, hang or allocate without bound.
//
// An input whose first byte is odd is taken as a workbook stream and wrapped
// in a plain compound file first, so that the fuzzer reaches the record
// reader without having to discover the container; an even first byte
// passes the rest of the input on as the file itself.
#include "app/formats/xls/xls_biff_decoder.h"
#include "app/formats/xls/xls_format_exception.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void put32(QByteArray& bytes, qsizetype offset, std::uint32_t value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

// Stream sectors, then one directory sector, then the FAT; 512-byte sectors,
// and a mini stream cutoff of 0 so that the stream lives in regular sectors.
QByteArray wrapInContainer(const char* data, qsizetype size)
{
    const std::uint32_t streamSectors = std::uint32_t((size + 511) / 512);
    std::uint32_t fatSectors = 1;
    while ((streamSectors + 1 + fatSectors + 127) / 128 > fatSectors)
        ++fatSectors;
    if (fatSectors > 109)
        return {};
    const std::uint32_t total = streamSectors + 1 + fatSectors;
    QByteArray file(512 + qsizetype(total) * 512, '\0');
    file.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    qToLittleEndian<quint16>(9, file.data() + 30);
    qToLittleEndian<quint16>(6, file.data() + 32);
    put32(file, 44, fatSectors);
    put32(file, 48, streamSectors);
    put32(file, 56, 0);
    put32(file, 60, 0xFFFFFFFE);
    put32(file, 68, 0xFFFFFFFE);
    for (std::uint32_t i = 0; i < 109; ++i)
        put32(file, 76 + 4 * i, i < fatSectors ? streamSectors + 1 + i : 0xFFFFFFFF);
    std::memcpy(file.data() + 512, data, std::size_t(size));

    const qsizetype dir = 512 + qsizetype(streamSectors) * 512;
    const char16_t root[] = u"Root Entry";
    const char16_t book[] = u"Workbook";
    for (int i = 0; i < 10; ++i)
        qToLittleEndian<quint16>(root[i], file.data() + dir + 2 * i);
    qToLittleEndian<quint16>(22, file.data() + dir + 64);
    file[dir + 66] = 5;
    put32(file, dir + 116, 0xFFFFFFFE);
    for (int i = 0; i < 8; ++i)
        qToLittleEndian<quint16>(book[i], file.data() + dir + 128 + 2 * i);
    qToLittleEndian<quint16>(18, file.data() + dir + 128 + 64);
    file[dir + 128 + 66] = 2;
    put32(file, dir + 128 + 116, streamSectors ? 0 : 0xFFFFFFFE);
    put32(file, dir + 128 + 120, std::uint32_t(size));

    const qsizetype fat = dir + 512;
    for (std::uint32_t s = 0; s < fatSectors * 128; ++s) {
        std::uint32_t entry = 0xFFFFFFFF;
        if (s + 1 < streamSectors)
            entry = s + 1;
        else if (s + 1 == streamSectors || s == streamSectors)
            entry = 0xFFFFFFFE;
        else if (s < total)
            entry = 0xFFFFFFFD;
        put32(file, fat + 4 * qsizetype(s), entry);
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* rest = reinterpret_cast<const char*>(data) + 1;
    const qsizetype restSize = qsizetype(size) - 1;
    const QByteArray bytes = (data[0] & 1) ? wrapInContainer(rest, restSize) : QByteArray::fromRawData(rest, restSize);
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
