// Opens every page of the program on fixture data, in Dutch and in English, at
// the window's size, at its least size (800 × 600) and at a narrow width, and checks that each shows itself
// without a load failure. With DOVALEK_SCREENSHOTS=<folder> it also writes a
// PNG of each (<page>_<language>_<width>.png), so that anyone can look at all
// pages at once. A page that is not built yet shows its placeholder.
#include "app/db/database_service.h"
#include "app/screens/entry_points.h"
#include "app/screens/shell/handleiding_page.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/privacy_screen.h"
#include "app/screens/shell/settings_page.h"
#include "app/screens/unavailable_page.h"
#include "app/ui/data_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/document_ready_dialog.h"
#include "app/ui/navigator.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/theme.h"
#include "app/veltrano.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/shell_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QTest>

#include "tests/runner/test_main.h"
#include <functional>

namespace screenshot_gallery_test_unit {

using namespace dovalek;

namespace {

struct Shot {
    QString name;
    std::function<Page*(std::int64_t inspectionId)> make;
};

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
    return id;
}

// The inspections every page is shown with; the last one is the one opened.
std::int64_t fixture()
{
    sample(QStringLiteral("Periodieke inspectie NEN 3140"), QStringLiteral("P-2026-031"),
           QStringLiteral("Gemeentehuis Zuidwijk"), QStringLiteral("12-03-2026"), QStringLiteral("exported"));
    sample(QStringLiteral("Keuring bedrijfshal"), QStringLiteral("P-2026-044"), QStringLiteral("Bedrijfshal De Vaart"),
           QStringLiteral("02-04-2026"), QStringLiteral("completed"));
    sample(QString(), QString(), QString(), QString(), QStringLiteral("draft"));
    const std::int64_t id = sample(
        QStringLiteral("Scope 10 zonnestroom en noodverlichting, hoofdgebouw en bijgebouwen"), QString(),
        QStringLiteral("Basisschool De Linde"), QStringLiteral("20-05-2026"), QStringLiteral("draft"));
    Defect red;
    red.inspectionId = id;
    red.classification = QStringLiteral("Rd");
    red.description = QStringLiteral("Ontbrekende aardverbinding");
    DatabaseService::instance().insertDefect(red);
    return id;
}

std::vector<Shot> shots()
{
    std::vector<Shot> list;
    bool placeholder = false;
    for (PageEntry entry : EntryPoints::allPages()) {
        if (entry == PageEntry::Home)
            continue; // the root of every shot
        // Entries without their page all show the same placeholder: one shot of it.
        if (!EntryPoints::instance().hasPage(entry)) {
            if (placeholder)
                continue;
            placeholder = true;
            list.push_back({QStringLiteral("Unavailable"),
                            [entry](std::int64_t id) { return EntryPoints::instance().makePage(entry, id); }});
            continue;
        }
        list.push_back({EntryPoints::pageName(entry),
                        [entry](std::int64_t id) { return EntryPoints::instance().makePage(entry, id); }});
    }
    list.push_back({QStringLiteral("SettingsPage"), [](std::int64_t) { return new SettingsPage; }});
    list.push_back({QStringLiteral("PrivacyScreen"), [](std::int64_t) { return new PrivacyScreen; }});
    list.push_back({QStringLiteral("HandleidingPage"), [](std::int64_t) { return new HandleidingPage; }});
    return list;
}

} // namespace

class ScreenshotGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> shell_;
    std::int64_t inspection_ = 0;

    void save(QWidget* widget, const QString& name) { QVERIFY(test::saveShot(widget, name)); }

    // Waits until a data page has shown what it read, and checks it did not fail.
    void waitUntilLoaded(Page* page)
    {
        QString error;
        QVERIFY2(test::waitUntilLoaded(page, &error), qPrintable(error));
    }

private Q_SLOTS:
    void initTestCase()
    {
        test::applyProgramLook();
        shell_ = std::make_unique<test::ShellFixture>();
        inspection_ = fixture();
    }

    void cleanupTestCase() { shell_.reset(); }

    // A mark where the user is not: on every page, a control that Tab stops at
    // (a button, a card, a list, a control that rings itself) looks the same
    // focused by a click as unfocused, and every drop-down focused by the
    // keyboard shows the ring.
    void marksOnlyWhereTheKeyboardIs()
    {
        const ThemeColors& c = Theme::colors();
        Veltrano* root = shell_->root.get();
        root->setLocale(QStringLiteral("nl"));
        root->resize(1280, test::shotHeight(1280));
        auto* home = new HomePage;
        root->setHomePage(home);
        waitUntilLoaded(home);
        QStringList marked;
        for (const Shot& shot : shots()) {
            Page* page = shot.make(inspection_);
            root->navigator()->push(page);
            root->resize(1280, test::shotHeight(1280));
            waitUntilLoaded(page);
            // Focus reaches a control only in the window the user works in.
            root->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(root));
            // The window's own mark of keyboard use, which Qt keeps after the
            // user's first Tab: the style's focus frames follow it, not the click.
            root->setAttribute(Qt::WA_KeyboardFocusChange);
            QCoreApplication::sendPostedEvents();
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
                    continue;
                auto* view = qobject_cast<QAbstractItemView*>(w);
                const bool ringed = qobject_cast<QAbstractButton*>(w) || view || w->property("cardRow").toBool()
                                    || w->property("keyboardRing").toBool();
                if (ringed) {
                    // A list's row the keyboard would stand on.
                    if (view && view->model() && view->model()->rowCount() > 0 && !view->currentIndex().isValid())
                        view->setCurrentIndex(view->model()->index(0, 0));
                    const QImage before = w->grab().toImage();
                    w->setFocus(Qt::MouseFocusReason);
                    QCoreApplication::sendPostedEvents();
                    if (w->hasFocus() && w->grab().toImage() != before)
                        marked << shot.name + QLatin1Char(' ') + w->metaObject()->className() + QLatin1Char(' ')
                                      + w->objectName();
                    w->clearFocus();
                } else if (auto* combo = qobject_cast<QComboBox*>(w);
                           combo && !combo->property("outlinedEditor").toBool()) {
                    combo->setFocus(Qt::TabFocusReason);
                    QCoreApplication::sendPostedEvents();
                    const QImage shown = combo->grab().toImage();
                    const int y = shown.height() / 2;
                    const bool ring = shown.pixel(0, y) == c.primary.rgb() && shown.pixel(1, y) == c.primary.rgb();
                    if (combo->hasFocus() && !ring)
                        marked << shot.name + QStringLiteral(" drop-down without its ring ") + combo->objectName()
                                      + QLatin1Char(' ') + shown.pixelColor(0, y).name() + QLatin1Char(' ')
                                      + shown.pixelColor(1, y).name();
                    combo->clearFocus();
                }
            }
            QVERIFY(test::popToRoot(root->navigator()));
            DbQueue::of(root).waitForIdle();
        }
        QVERIFY2(marked.isEmpty(), qPrintable(marked.join(u'\n')));
    }

    void everyPageShows_data() { test::addShotRows(); }

    void everyPageShows()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Veltrano* root = shell_->root.get();
        root->setLocale(language);
        root->resize(width, test::shotHeight(width));
        auto* home = new HomePage;
        root->setHomePage(home);
        waitUntilLoaded(home);
        QCOMPARE(home->list()->model()->rowCount(), 4);
        const QString suffix = test::shotSuffix(language, width);
        save(root, QStringLiteral("HomePage") + suffix);

        // The row menu of the first inspection, as it pops up.
        QMenu* menu = home->menuFor(home->list()->model()->ids().front());
        menu->popup(root->mapToGlobal(QPoint(width / 2, 120)));
        save(menu, QStringLiteral("HomePage_menu") + suffix);
        menu->hide();

        // The dialog that hands a document over, with what it left out.
        {
            DocumentReadyDialog ready(root, QDir::temp().filePath(QStringLiteral("rapport_4_1.pdf")),
                                      {QStringLiteral("Foto 2 van gebrek 3 kan niet worden gelezen"),
                                       QStringLiteral("Tekening \"Begane grond\" kan niet worden weergegeven")});
            ready.show();
            save(&ready, QStringLiteral("DocumentReadyDialog") + suffix);
        }

        for (const Shot& shot : shots()) {
            Page* page = shot.make(inspection_);
            root->navigator()->push(page);
            // A page wider at its least than the shot grows the window for itself only.
            root->resize(width, test::shotHeight(width));
            QCOMPARE(root->navigator()->top(), page);
            QVERIFY(page->isVisible());
            waitUntilLoaded(page);
            // Every drop-down opens as the program's one list.
            for (const QComboBox* combo : page->findChildren<QComboBox*>())
                QVERIFY2(combo->view()->objectName() == QLatin1String("ChoiceList"),
                         qPrintable(shot.name + QLatin1Char(' ') + combo->objectName()));
            save(root, shot.name + suffix);
            QVERIFY(test::popToRoot(root->navigator()));
            DbQueue::of(root).waitForIdle();
        }
    }
};

DOVALEK_TEST_MAIN(ScreenshotGalleryTest)

} // namespace screenshot_gallery_test_unit
#include "screenshot_gallery_test.moc"
