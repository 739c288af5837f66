// Exports an inspection with 2,000 defects and 100 switchboards as XML, packs
// it and imports the package again; prints wall and processor time per step.
#include "app/db/database_service.h"
#include "app/exchange/xml_export_service.h"
#include "app/exchange/xml_import_service.h"
#include "app/platform/app_paths.h"
#include "app/platform/zip_archive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>

using namespace dovalek;

namespace {

// Wall time well above processor time points to waiting, for instance on the disk. The ticks are
// multiplied before the division to keep whole milliseconds: 1,234,567 ticks at 1,000,000 per
// second give 1234 ms.
void measure(const char* what, const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    step();
    std::printf("%-28s %6lld ms wall %6lld ms cpu\n", what, static_cast<long long>(timer.elapsed()),
                static_cast<long long>((std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // An argument that isn't a number is read as 0, which runs the steps without any defects or
    // switchboards.
    const int defects = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    const int boards = argc > 2 ? QByteArray(argv[2]).toInt() : 100;
    QTemporaryDir dir;
    // Redirects the application's folders into the temporary one, before the database and the
    // services are used.
    AppPaths::overrideRoots(dir.filePath(QStringLiteral("docs")), dir.filePath(QStringLiteral("data")));
    DatabaseService db(dir.filePath(QStringLiteral("data/inspections.db")));

    std::int64_t id = 0;
    measure("fill", [&] {
        // One transaction around the whole fill, so that the inserts don't each pay for their own
        // commit.
        db.runInTransaction([&] {
            const std::int64_t newId = id = db.createInspection();
            for (int i = 0; i < boards; ++i) {
                Switchboard s;
                s.inspectionId = newId;
                s.name = QStringLiteral("Verdeler %1").arg(i);
                // The "&" and "<" need escaping in XML, so the export and import do that work too.
                s.location = QStringLiteral("Kelder & <gang> %1").arg(i);
                s.shortCircuitCurrent = 6000 + i;
                db.insertSwitchboard(s);
            }
            for (int i = 0; i < defects; ++i) {
                Defect d;
                d.inspectionId = newId;
                // Gives 20 different locations, "Hal 0" to "Hal 19", each shared by 100 defects at
                // the default count.
                d.location = QStringLiteral("Hal %1").arg(i % 20);
                d.description =
                    QStringLiteral("Beschadigde kabel bij \"groep %1\";\nopnieuw aansluiten, 230 V \u03A9").arg(i);
                db.insertDefect(d);
            }
        });
    });

    QString xmlPath;
    measure("export", [&] { xmlPath = XmlExportService(db).exportInspection(id); });
    // The exported file is read back between two measured steps, so this reading counts towards
    // neither.
    QFile file(xmlPath);
    file.open(QIODevice::ReadOnly);
    const QByteArray xml = file.readAll();
    QByteArray zip;
    measure("package", [&] {
        zip = ZipArchive::encode(
            {{QStringLiteral("rapport.pdf"), QByteArray("%PDF-1.4")}, {QStringLiteral("a.xml"), xml}});
    });
    // Imports into the same database, which still holds the exported inspection.
    measure("import", [&] { XmlImportService(db).importFromZip(zip); });
    std::printf("xml %lld bytes, package %lld bytes, %d defects, %d switchboards\n", static_cast<long long>(xml.size()),
                static_cast<long long>(zip.size()), defects, boards);
    return 0;
}
