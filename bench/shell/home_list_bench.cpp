// Time from opening the home screen to its filled list, and of a reload, with
// many inspections that each have a title page and general data; and the time
// of writing a ZIP package of a large report.
// bench_home_list [inspections] [package megabytes]
#include "app/db/database_service.h"
#include "app/platform/app_paths.h"
#include "app/screens/home_page.h"
#include "app/services/inspection_package.h"
#include "app/ui/theme.h"
#include "app/veltrano.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>

using namespace dovalek;

// Fills a temporary database with inspections and prints a time in milliseconds for each of four
// steps: reading the records directly, the first filled list, a reload, and writing a package. The
// roots are moved to the temporary folder before the database instance is made anew, and the page
// is created once the rows are in place. List times run until the page's loaded signal has come
// and pending events have been handled. The package step uses only files it writes itself, not the
// database.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Theme::apply(app);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    const int megabytes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 60;
    QTemporaryDir dir;
    AppPaths::overrideRoots(dir.filePath(QStringLiteral("docs")), dir.filePath(QStringLiteral("data")));
    DatabaseService::resetInstance();
    DatabaseService& db = DatabaseService::instance();
    for (int i = 0; i < count; ++i) {
        const std::int64_t id = db.createInspection();
        TitlePage page;
        page.inspectionId = id;
        page.title = QStringLiteral("Inspectie %1").arg(i);
        page.projectNumber = QStringLiteral("P-%1").arg(i);
        db.insertTitlePage(page);
        GeneralData general;
        general.inspectionId = id;
        general.inspectionAddressName = QStringLiteral("Adres %1").arg(i);
        db.insertGeneralData(general);
    }

    {
        QElapsedTimer reads;
        reads.start();
        // One query for the list and two for each inspection: 500 inspections make 1,001 calls.
        for (const Inspection& inspection : db.getInspections()) {
            db.getTitlePage(*inspection.id);
            db.getGeneralData(*inspection.id);
        }
        std::printf("record-reads-ms %lld\n", static_cast<long long>(reads.elapsed()));
    }

    Veltrano root;
    root.resize(1100, 800);
    root.show();
    QElapsedTimer timer;
    timer.start();
    auto* home = new HomePage;
    QSignalSpy loaded(home, &HomePage::loaded);
    root.setHomePage(home);
    // wait() runs the event loop until the signal comes or 60 seconds pass, so a figure near 60000
    // means that the list did not arrive in time.
    loaded.wait(60000);
    QApplication::processEvents();
    std::printf("home-first-list-ms %lld (%d inspections)\n", static_cast<long long>(timer.elapsed()), count);
    timer.restart();
    home->loadInspections();
    loaded.wait(60000);
    QApplication::processEvents();
    std::printf("home-reload-ms %lld\n", static_cast<long long>(timer.elapsed()));

    // A report with many photos is mostly incompressible image data.
    const QString pdf = dir.filePath(QStringLiteral("rapport_1_1.pdf"));
    const QString xml = dir.filePath(QStringLiteral("1_1.xml"));
    {
        // The scope closes both files, so their data is flushed before the package is written from
        // them.
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (int m = 0; m < megabytes; ++m) {
            // fillRange counts 32-bit words, so the 1 MiB block takes 262,144 of them. It is
            // refilled for each megabyte, as a repeated block could be compressed.
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            f.write(block);
        }
        QFile x(xml);
        x.open(QIODevice::WriteOnly);
        x.write(QByteArray(200 * 1024, 'x'));
    }
    timer.restart();
    InspectionPackage::write(pdf, xml, dir.filePath(QStringLiteral("exports")), QStringLiteral("pakket.zip"));
    std::printf("zip-package-ms %lld (%d MB report)\n", static_cast<long long>(timer.elapsed()), megabytes);
    // Pool tasks may still be running; they must end before the locals of main, such as the
    // temporary folder, are destroyed.
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
