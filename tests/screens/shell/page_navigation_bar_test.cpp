/*
 * Checks the bar that leads from one inspection page to another: which buttons each variant holds,
 * where they lead, and when they give up their labels. Each test row gets a new ShellFixture with
 * a HomePage at the bottom of the stack, so a depth of 1 means that only a home page is left.
 * Except in the first test, the bar sits on a SectionPage pushed above that home page. The tests
 * click its buttons or resize the window, then read the navigator and the bar. Three of them take
 * their cases from the _data slot of the same name.
 */
#include "app/screens/page_navigation_bar.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/unavailable_page.h"
#include "app/ui/page.h"
#include "app/ui/theme.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QToolButton>

namespace page_navigation_bar_test_unit {

using namespace dovalek;

namespace {

// A section page of another area that shows the bar, as those pages will.
class SectionPage : public Page {
public:
    SectionPage(PageNavigationBar::Variant variant, std::int64_t id)
    {
        bar = new PageNavigationBar(variant, id, this);
        setBelowAppBar(bar);
    }
    // Created as a child of the page, so a test may use it only as long as the page itself exists.
    PageNavigationBar* bar;
};

} // namespace

class PageNavigationBarTest : public QObject {
    Q_OBJECT
private:
    // Window, database and temporary folders of one test row. It is made anew in init, so no row
    // sees the inspections or entry points of another.
    std::unique_ptr<test::ShellFixture> f_;

private Q_SLOTS:
    void init()
    {
        // The fixture's constructor resets the database and the entry points, so it must run
        // before the home page is built and before a test sets entries of its own.
        f_ = std::make_unique<test::ShellFixture>();
        f_->root->setHomePage(new HomePage);
    }
    // Runs after every row, also when a check ended it early. The fixture's destructor takes the
    // window down first, waits for pool work and only then resets the singletons that work may
    // use.
    void cleanup() { f_.reset(); }

    void variantsHaveTheirButtons_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("compact");
        // QCOMPARE on string lists also compares the order, so these are the buttons in the order
        // labels() gives them. The standard and the emergency lighting bar share the list and
        // differ only in being compact.
        const QStringList standard{"Inspecties",  "Inspectie",       "Verdelers",
                                   "Zonnestroom", "Noodverlichting", "Gebreken"};
        QTest::newRow("standard") << int(PageNavigationBar::Variant::Standard) << standard << false;
        QTest::newRow("emergency lighting") << int(PageNavigationBar::Variant::EmergencyLighting) << standard << true;
        // The menu's own bar has no "Inspectie" button and adds Accu, Herstel and Tekeningen: 6 -
        // 1 + 3 = 8 buttons.
        QTest::newRow("menu") << int(PageNavigationBar::Variant::Menu)
                              << QStringList{"Inspecties", "Verdelers", "Zonnestroom", "Noodverlichting",
                                             "Accu",       "Gebreken",  "Herstel",     "Tekeningen"}
                              << true;
    }
    void variantsHaveTheirButtons()
    {
        QFETCH(int, variant);
        QFETCH(QStringList, labels);
        QFETCH(bool, compact);
        // The column carries the variant as an int, hence the cast back. The bar stands alone
        // here, outside the window, and the fresh database holds no inspection 7: labels and size
        // must not depend on either.
        PageNavigationBar bar(PageNavigationBar::Variant(variant), 7);
        QCOMPARE(bar.labels(), labels);
        QCOMPARE(bar.isCompact(), compact);
        // Every variant has the same height, compact or not.
        QCOMPARE(bar.height(), 56);
        // The labels stay Dutch in English.
        f_->root->setLocale(QStringLiteral("en"));
        QCOMPARE(bar.labels(), labels);
    }

    void buttonsOpenTheirPagesWithTheInspectionId_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("page");
        QTest::newRow("switchboards") << "Verdelers"
                                      << "SwitchboardsListPage";
        QTest::newRow("solar") << "Zonnestroom"
                               << "SolarInstallationsListPage";
        QTest::newRow("emergency lighting") << "Noodverlichting"
                                            << "NoodverlichtingListPage";
        QTest::newRow("defects") << "Gebreken"
                                 << "DefectsListPage";
    }
    void buttonsOpenTheirPagesWithTheInspectionId()
    {
        QFETCH(QString, label);
        QFETCH(QString, page);
        // Starts at a value that differs from 42, so a callback that never runs fails the last
        // check.
        std::int64_t openedWith = -1;
        // The callback writes to a local by reference. That holds because the click comes before
        // this function returns, and the fixture clears the entries in cleanup, so no later row
        // can call it.
        EntryPoints::instance().setPage(PageEntry::DefectsList, [&openedWith](std::int64_t id) {
            openedWith = id;
            return new UnavailablePage(QStringLiteral("DefectsListPage"));
        });
        EntryPoints::instance().setPage(PageEntry::NoodverlichtingList, [](std::int64_t) {
            return new UnavailablePage(QStringLiteral("NoodverlichtingListPage"));
        });
        auto* section = new SectionPage(PageNavigationBar::Variant::Standard, 42);
        f_->nav()->push(section);
        section->bar->button(label)->click();
        // Home page 1, section page 2, opened page 3: the button pushes its page and does not
        // replace the section.
        QCOMPARE(f_->nav()->depth(), 3);
        // The area's own page once it has one, else the placeholder naming it.
        Page* top = f_->nav()->top();
        auto* placeholder = qobject_cast<UnavailablePage*>(top);
        // An area with a page of its own must give it the object name that stands in the row, as
        // there is no placeholder to ask.
        QCOMPARE(placeholder ? placeholder->pageName() : top->objectName(), page);
        // Only the callback for the defects list records its id, so the other rows check the page
        // alone.
        if (page == QLatin1String("DefectsListPage"))
            QCOMPARE(openedWith, std::int64_t(42));
    }

    void inspectiesLeavesOnlyAFreshHomeScreen()
    {
        // A stored inspection gives the new home page exactly one entry to list, which shows below
        // that it has read the database.
        const std::int64_t id = DatabaseService::instance().createInspection();
        // Kept only to compare addresses. The page may be gone after the click, so it must not be
        // dereferenced.
        Page* oldHome = f_->nav()->pageAt(0);
        f_->nav()->push(new InspectionMenuPage(id));
        f_->nav()->push(new SectionPage(PageNavigationBar::Variant::Standard, id));
        auto* deep = new SectionPage(PageNavigationBar::Variant::EmergencyLighting, id);
        f_->nav()->push(deep);
        // Home page, inspection menu and two section pages. The button has to clear all four, not
        // just the page it sits on.
        QCOMPARE(f_->nav()->depth(), 4);
        deep->bar->button(QStringLiteral("Inspecties"))->click();
        QCOMPARE(f_->nav()->depth(), 1);
        auto* home = qobject_cast<HomePage*>(f_->nav()->top());
        QVERIFY(home);
        QVERIFY(home != oldHome);
        // The new home page may still be reading when the click returns, so its list is polled for
        // up to 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(home->inspections().size(), std::size_t(1), 10000);
        // Nothing is left to go back to.
        f_->nav()->back();
        QCOMPARE(f_->nav()->depth(), 1);
    }

    void inspectieOpensANewMenuAboveThePage()
    {
        const std::int64_t id = DatabaseService::instance().createInspection();
        auto* section = new SectionPage(PageNavigationBar::Variant::Standard, id);
        f_->nav()->push(section);
        section->bar->button(QStringLiteral("Inspectie"))->click();
        auto* menu = qobject_cast<InspectionMenuPage*>(f_->nav()->top());
        QVERIFY(menu);
        QCOMPARE(menu->inspectionId(), id);
        // Popping the menu must uncover the very same section page, which proves that the menu was
        // pushed above it.
        f_->nav()->pop();
        QCOMPARE(f_->nav()->top(), section);
    }

    // A narrow window keeps its width: the buttons give up their labels, which
    // stay as tooltips, and take them back when there is room again.
    void narrowWindowShowsIconsOnly()
    {
        // The menu variant has the most buttons, eight, so it is the first to run short of room.
        auto* page = new SectionPage(PageNavigationBar::Variant::Menu, 7);
        f_->nav()->push(page);
        f_->root->resize(600, 720);
        // The new size arrives through the event loop. This also times out if the bar's minimum
        // width keeps the window wider than 600.
        QTRY_COMPARE(f_->root->width(), 600);
        QVERIFY(page->bar->iconsOnly());
        QToolButton* herstel = page->bar->button(QStringLiteral("Herstel"));
        QCOMPARE(herstel->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(herstel->toolTip(), QStringLiteral("Herstel"));
        // The icons must fit as well: the button's right edge has to lie inside the bar, not be
        // cut off.
        QVERIFY(herstel->geometry().right() < page->bar->width());
        f_->root->resize(1280, 720);
        // The same button object is checked again afterwards, so the bar has to restyle its
        // buttons when it widens.
        QTRY_VERIFY(!page->bar->iconsOnly());
        QCOMPARE(herstel->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    // At one width every page's bar shows its labels, or every one its icons
    // only, whichever buttons it holds: the inspection menu's fuller bar and
    // the lighting pages' compact one decide as the others do.
    void everyBarFollowsOneRuleAtAWidth_data()
    {
        QTest::addColumn<int>("width");
        for (const int width : {600, 640, 700, 760, 800, 900, 1000, 1280})
            QTest::addRow("%d", width) << width;
    }

    void everyBarFollowsOneRuleAtAWidth()
    {
        QFETCH(int, width);
        // Applied before the pages are built, so that all three bars are measured under the same
        // look.
        Theme::apply(*qApp);
        f_->root->resize(width, 720);
        QTRY_COMPARE(f_->root->width(), width);
        QList<bool> iconsOnly;
        using V = PageNavigationBar::Variant;
        for (const V variant : {V::Standard, V::EmergencyLighting, V::Menu}) {
            auto* page = new SectionPage(variant, 7);
            f_->nav()->push(page);
            // A pushed page gets its final width from the layout. Reading iconsOnly earlier could
            // catch a decision made for a passing width.
            QTRY_COMPARE(page->bar->width(), f_->nav()->width());
            iconsOnly << page->bar->iconsOnly();
            // What the bar decided is what it shows.
            QCOMPARE(page->bar->button(page->bar->labels().front())->toolButtonStyle(),
                     iconsOnly.back() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
            f_->nav()->pop();
        }
        // Compares each answer with the first, so three times true or three times false passes and
        // a mix such as true, false, true fails. The width at which the labels go is left open.
        QCOMPARE(iconsOnly, QList<bool>({iconsOnly.front(), iconsOnly.front(), iconsOnly.front()}));
    }

    void accuOnlyAnnounces()
    {
        auto* section = new SectionPage(PageNavigationBar::Variant::Menu, 1);
        f_->nav()->push(section);
        section->bar->button(QStringLiteral("Accu"))->click();
        // The page on top stays the same: this button shows a message and pushes nothing.
        QCOMPARE(f_->nav()->top(), section);
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Accu-installaties: binnenkort beschikbaar"));
    }
};

DOVALEK_TEST_MAIN(PageNavigationBarTest)

} // namespace page_navigation_bar_test_unit
#include "page_navigation_bar_test.moc"
