// Feeds arbitrary bytes to the XLSX reader with small limits. The input is
// used both as a whole file and as the sheet part of a fixed workbook, so that
// the fuzzer reaches the XML parsing without having to invent a ZIP first.
#include "app/platform/xlsx_reader.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"

#include <cstddef>
#include <cstdint>

namespace {

dovalek::XlsxReader::Limits smallLimits()
{
    dovalek::XlsxReader::Limits limits;
    limits.maxPartSize = 1024 * 1024;
    limits.maxHeldBytes = 1024 * 1024;
    limits.maxStringLength = 100'000;
    limits.maxSheets = 50;
    return limits;
}

void readQuietly(const QByteArray& bytes)
{
    try {
        const dovalek::XlsxWorkbook workbook = dovalek::XlsxReader::read(bytes, smallLimits());
        for (const auto& sheet : workbook.sheets) {
            for (const auto& row : sheet.rows) {
                for (const auto& cell : row)
                    (void)cell.toText();
            }
        }
    } catch (const dovalek::AppException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readQuietly(input);
    // The same bytes as the sheet, the shared strings and the styles of a
    // valid package.
    static const QByteArray workbook(
        "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>");
    static const QByteArray rels(
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"ss.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"st.xml\"/></Relationships>");
    static const QByteArray sharedStrings("<sst><si><t>a</t></si><si><r><t>b</t></r></si></sst>");
    static const QByteArray styles("<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                                   "<xf numFmtId=\"21\"/><xf numFmtId=\"22\"/></cellXfs></styleSheet>");
    const int variant = size > 0 ? data[0] % 3 : 0;
    try {
        readQuietly(dovalek::ZipArchive::encode({
            {QStringLiteral("xl/workbook.xml"), workbook},
            {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
            {QStringLiteral("xl/s.xml"), variant == 0 ? input : QByteArray("<worksheet><sheetData><row><c t=\"s\"><v>1</v></c><c s=\"3\"><v>45000.5</v></c></row></sheetData></worksheet>")},
            {QStringLiteral("xl/ss.xml"), variant == 1 ? input : sharedStrings},
            {QStringLiteral("xl/st.xml"), variant == 2 ? input : styles},
        }, QDateTime(), dovalek::ZipArchive::Compression::Store));
    } catch (const dovalek::AppException&) {
    }
    return 0;
}
