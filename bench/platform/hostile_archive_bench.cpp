// Times hostile archives until they are refused: an XLSX workbook whose sheet
// inflates to 1 GB while its headers claim 4 kB, or claim the most the cap
// allows (the worst case: everything up to the cap is inflated), one with an
// honest 400 MB sheet, and an inspection package whose XML inflates to 1 GB
// claiming 4 kB or the cap.
// Each case runs in a child process of its own, so that its peak memory is its
// own; prints wall and processor time and the peak above the start-up footprint.
#include "app/exchange/xml_import_service.h"
#include "app/platform/xlsx_reader.h"
#include "app/platform/xlsx_writer.h"
#include "app/platform/zip_archive.h"
#include "app/utils/app_exception.h"
#include "tests/support/raw_zip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <vector>

using namespace dovalek;
using test::RawEntry;
using test::rawZip;

namespace {

// Raw Deflate data of `megabytes` MB of spaces: one compressed megabyte
// repeated, each piece ending in a full flush so that pieces stand alone.
QByteArray spaceBomb(int megabytes)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray spaces(1 << 20, ' ');
    QByteArray piece(64 * 1024, '\0');
    z.next_in = reinterpret_cast<Bytef*>(spaces.data());
    z.avail_in = uInt(spaces.size());
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = uInt(piece.size());
    deflate(&z, Z_FULL_FLUSH);
    piece.resize(piece.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    QByteArray out;
    for (int i = 0; i < megabytes; ++i)
        out.append(piece);
    out.append("\x03\x00", 2);
    return out;
}

// A workbook of our writer, its parts stored, the sheet replaced by `sheet`.
QByteArray workbookWithSheet(const RawEntry& sheet)
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Blad1"));
    writer.appendRow({XlsxCell::text(QStringLiteral("L"))});
    const ZipArchive source = ZipArchive::fromBytes(writer.encode());
    std::vector<RawEntry> entries;
    for (const ZipArchive::Entry& entry : source.entries()) {
        if (entry.name.startsWith(QStringLiteral("xl/worksheets/"))) {
            RawEntry replaced = sheet;
            replaced.name = entry.name.toUtf8();
            entries.push_back(replaced);
            continue;
        }
        const QByteArray data = source.read(entry);
        entries.push_back(
            {.name = entry.name.toUtf8(),
             .data = data,
             .crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))),
             .size = quint32(data.size())});
    }
    return rawZip(entries);
}

QByteArray caseBytes(const QByteArray& name)
{
    if (name == "xlsx-sheet-inflating-1gb-claims-4kb")
        return workbookWithSheet({.name = {}, .data = spaceBomb(1024), .method = 8, .size = 4096});
    if (name == "xlsx-sheet-inflating-1gb-claims-the-cap")
        return workbookWithSheet(
            {.name = {}, .data = spaceBomb(1024), .method = 8, .size = quint32(XlsxReaderLimits().maxPartSize)});
    if (name == "xlsx-sheet-honest-400mb")
        return workbookWithSheet({.name = {}, .data = spaceBomb(400), .method = 8, .size = 400u << 20});
    if (name == "package-xml-inflating-1gb-claims-4kb")
        return rawZip({{.name = "inspectie.xml", .data = spaceBomb(1024), .method = 8, .size = 4096}});
    if (name == "package-xml-inflating-1gb-claims-the-cap")
        return rawZip({{.name = "inspectie.xml",
                        .data = spaceBomb(1024),
                        .method = 8,
                        .size = quint32(XmlImportService::maxXmlSize)}});
    return {};
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: reads the file as the import would and reports how it ended.
int runCase(const QByteArray& name, const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const long before = peakKb();
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    QString outcome = QStringLiteral("accepted");
    try {
        if (name.startsWith("xlsx")) {
            XlsxReader::read(bytes);
        } else {
            const ZipArchive archive = ZipArchive::fromBytes(bytes);
            archive.read(archive.entries().front(), XmlImportService::maxXmlSize);
        }
    } catch (const AppException& e) {
        outcome = e.message();
    }
    std::printf("%-40s file %6lld kB  refused in %5lld ms (cpu %5lld ms)  peak +%4ld MB  %s\n", name.constData(),
                static_cast<long long>(bytes.size() / 1024), static_cast<long long>(timer.elapsed()),
                static_cast<long long>((std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC), (peakKb() - before) / 1024,
                qPrintable(outcome.left(90)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3)
        return runCase(argv[1], QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    for (const QByteArray& name :
         {QByteArray("xlsx-sheet-inflating-1gb-claims-4kb"), QByteArray("xlsx-sheet-inflating-1gb-claims-the-cap"),
          QByteArray("xlsx-sheet-honest-400mb"), QByteArray("package-xml-inflating-1gb-claims-4kb"),
          QByteArray("package-xml-inflating-1gb-claims-the-cap")}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(caseBytes(name));
        file.close();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(name), path});
        child.waitForFinished(-1);
    }
    return 0;
}
