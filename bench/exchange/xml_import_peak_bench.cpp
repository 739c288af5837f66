// Peak memory of the inspection import on a package whose XML carries one
// 30 MB description (under the 32 MB cap), measured in a fresh process and
// set against the XML's size.
//
//   bench_xml_import_peak            builds the package, measures in a child
//   bench_xml_import_peak --import f imports package f once; prints its figures
//   bench_xml_import_peak --write f  writes the package to f (for a profiler run of --import)
#include "app/db/database_service.h"
#include "app/exchange/xml_import_service.h"
#include "app/platform/app_paths.h"
#include "app/platform/zip_archive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace dovalek;

namespace {

long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

int importOnce(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray zip = file.readAll();
    QTemporaryDir dir;
    AppPaths::overrideRoots(dir.filePath(QStringLiteral("docs")), dir.filePath(QStringLiteral("data")));
    DatabaseService db(dir.filePath(QStringLiteral("data/inspections.db")));
    db.getInspections(); // the database open and its schema in place: the footprint
    const long footprint = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    XmlImportService(db).importFromZip(zip);
    std::printf("%ld %ld %lld\n", footprint, statusKb("VmHWM:"), static_cast<long long>(timer.elapsed()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--import")
        return importOnce(QString::fromLocal8Bit(argv[2]));

    const bool writeOnly = argc > 2 && QByteArray(argv[1]) == "--write";
    QByteArray description;
    const QByteArray unit = "Beschadigde kabel bij groep 12, opnieuw aansluiten; 230 V \xCE\xA9\n";
    while (description.size() < 30 * 1024 * 1024 - int(unit.size()))
        description += unit;
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<inspection><defects><defect><description>"
                           + description + "</description></defect></defects></inspection>";
    QTemporaryDir dir;
    const QString path = writeOnly ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("package.zip"));
    QFile out(path);
    const QByteArray zip = ZipArchive::encode(
        {{QStringLiteral("rapport.pdf"), QByteArray("%PDF-1.4")}, {QStringLiteral("1_1.xml"), xml}});
    if (!out.open(QIODevice::WriteOnly) || out.write(zip) != zip.size())
        return 1;
    out.close();
    if (writeOnly)
        return 0;

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--import"), path});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the import process failed: %s\n", child.readAllStandardError().constData());
        return 1;
    }
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    const double footprintKb = f.value(0).toDouble();
    const double peakKb = f.value(1).toDouble();
    const double xmlKb = double(xml.size()) / 1024;
    std::printf("inspection import, %.1f MB XML with one description (package %.1f MB): %s ms, peak %.1f MB above "
                "the footprint = %.2f x the XML (aim 3 x)\n",
                xmlKb / 1024, double(zip.size()) / (1024 * 1024), f.value(2).constData(), (peakKb - footprintKb) / 1024,
                (peakKb - footprintKb) / xmlKb);
    return 0;
}
