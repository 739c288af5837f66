// Writes screenshots of the shell's pages with a few sample inspections, in
// both languages, so that their look can be checked by eye:
// shell_gallery <output folder>
#include "app/db/database_service.h"
#include "app/platform/app_paths.h"
#include "app/screens/handleiding_page.h"
#include "app/screens/home_page.h"
#include "app/screens/inspection_menu_page.h"
#include "app/screens/privacy_screen.h"
#include "app/screens/settings_page.h"
#include "app/ui/navigator.h"
#include "app/ui/theme.h"
#include "app/veltrano.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace dovalek;

namespace {

// Writes the widget's picture as <name>.png in the folder. The five rounds take at least 100 ms,
// in which pending layouts, paints and queued calls can finish before the picture is taken.
void save(QWidget* widget, const QString& folder, const QString& name)
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
    // grab renders the widget itself and not the screen, so it also serves the popup menu, which
    // is a window of its own.
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Stores one inspection with its title page, general data and status, and returns its id. The
// inspection has to be created first, as both records refer to its id. Empty strings are stored as
// they are, which gives the sample without a title.
std::int64_t sample(const QString& title, const QString& project, const QString& address, const QString& date,
                    const QString& status)
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t id = db.createInspection();
    TitlePage page;
    page.inspectionId = id;
    page.title = title;
    page.projectNumber = project;
    page.inspectionDate = date;
    db.insertTitlePage(page);
    GeneralData general;
    general.inspectionId = id;
    general.inspectionAddressName = address;
    db.insertGeneralData(general);
    db.updateInspectionStatus(id, status);
    // Puts a few milliseconds between two samples, so that they are not created at the same
    // instant.
    QTest::qWait(3);
    return id;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationVersion(QStringLiteral(VELTRANO_VERSION));
    Theme::apply(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);
    QTemporaryDir home;
    // Both roots move to the temporary folder before the database is first used, and the reset
    // drops any instance opened on other paths. Without this order the samples could end up among
    // the user's own data.
    AppPaths::overrideRoots(home.filePath(QStringLiteral("docs")), home.filePath(QStringLiteral("data")));
    DatabaseService::resetInstance();

    sample(QStringLiteral("Periodieke inspectie NEN 3140"), QStringLiteral("P-2026-031"),
           QStringLiteral("Gemeentehuis Zuidwijk"), QStringLiteral("12-03-2026"), QStringLiteral("exported"));
    sample(QStringLiteral("Keuring bedrijfshal"), QStringLiteral("P-2026-044"), QStringLiteral("Bedrijfshal De Vaart"),
           QStringLiteral("02-04-2026"), QStringLiteral("completed"));
    // An inspection with nothing filled in, to show how its tile looks without a title, address or
    // date.
    sample(QString(), QString(), QString(), QString(), QStringLiteral("draft"));
    // The id is kept, since the defect below and the menu page in the pictures belong to this
    // inspection.
    const std::int64_t last = sample(QStringLiteral("Scope 10 zonnestroom"), QString(), QStringLiteral("Basisschool De Linde"),
                                     QStringLiteral("20-05-2026"), QStringLiteral("draft"));
    Defect red;
    red.inspectionId = last;
    red.classification = QStringLiteral("Rd");
    red.description = QStringLiteral("Ontbrekende aardverbinding");
    DatabaseService::instance().insertDefect(red);

    // Each language gets a window and pages of its own, on the same samples.
    for (const QString& lang : {QStringLiteral("nl"), QStringLiteral("en")}) {
        Veltrano root;
        root.resize(1100, 820);
        auto* homePage = new HomePage;
        // Connected before the page goes into the window, so that a signal sent during loading is
        // recorded.
        QSignalSpy loaded(homePage, &HomePage::loaded);
        root.setHomePage(homePage);
        root.setLocale(lang);
        root.show();
        loaded.wait(5000);
        save(&root, out, lang + QStringLiteral("_01_home"));

        auto* menu = new InspectionMenuPage(last);
        QSignalSpy menuLoaded(menu, &InspectionMenuPage::loaded);
        root.navigator()->push(menu);
        menuLoaded.wait(5000);
        save(&root, out, lang + QStringLiteral("_02_menu"));
        // Every page is pictured directly above the home page. That page stays at the root, so its
        // tiles can still be used at the end of the round.
        root.navigator()->popToRoot();

        root.navigator()->push(new SettingsPage);
        save(&root, out, lang + QStringLiteral("_03_settings"));
        root.navigator()->popToRoot();
        root.navigator()->push(new PrivacyScreen);
        save(&root, out, lang + QStringLiteral("_04_privacy"));
        root.navigator()->popToRoot();
        root.navigator()->push(new HandleidingPage);
        save(&root, out, lang + QStringLiteral("_05_guide"));
        root.navigator()->popToRoot();

        // Without tiles there is no menu to show, and the sixth picture is left out.
        if (InspectionTile* tile = homePage->tiles().empty() ? nullptr : homePage->tiles().front()) {
            QMenu* m = tile->menu();
            // popup returns at once, where exec would block until the menu closes, so the picture
            // can be taken while it is open. The point lies 260 pixels from the tile's right edge:
            // on a tile 1000 wide, x is 740.
            m->popup(tile->mapToGlobal(QPoint(tile->width() - 260, 40)));
            save(m, out, lang + QStringLiteral("_06_tile_menu"));
            m->hide();
        }
    }
    // Background work may still use the database in the temporary folder, which is removed when
    // main returns.
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
