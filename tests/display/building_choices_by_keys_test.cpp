#include "app/db/database_service.h"
#include "app/screens/content/bouwjaar_field.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/content/multi_select_dialog.h"
#include "app/screens/content/multi_select_field.h"
#include "app/ui/theme.h"
#include "app/widgets/chip.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QApplication>
#include <QPushButton>

namespace building_choices_by_keys_test_unit {

using namespace dovalek;

// The two multi-selects of the building on the inspection details page,
// reached by Tab through the X server in screen order, ringed while the
// keyboard is used, chosen by keys and stored as a click stores them.
class BuildingChoicesByKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    InspectionDetailsPage* openPage()
    {
        auto* page = f_->open(new InspectionDetailsPage(insp_));
        if (!QTest::qWaitFor([page] { return page->gebouwfunctieField()->box()->isVisible(); }))
            return nullptr;
        return page;
    }

    // Tab from where the focus is until `target` has it; false when a
    // round of the page passes without it.
    static bool tabTo(QWidget* target)
    {
        for (int i = 0; i < 80 && QApplication::focusWidget() != target; ++i)
            test::xinput::key(QStringLiteral("Tab"));
        return QApplication::focusWidget() == target;
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void tabReachesBothInScreenOrder()
    {
        InspectionDetailsPage* page = openPage();
        QVERIFY(page);
        QWidget* stops[] = {page->bagButton(), page->gebouwfunctieField()->box(), page->bijzondereField()->box()};
        QList<QWidget*> reached;
        for (int i = 0; i < 80 && reached.size() < 3; ++i) {
            test::xinput::key(QStringLiteral("Tab"));
            QWidget* focused = QApplication::focusWidget();
            if (std::find(std::begin(stops), std::end(stops), focused) == std::end(stops))
                continue;
            QVERIFY2(focused->property("focusRing").toBool(), focused->metaObject()->className());
            reached << focused;
        }
        QCOMPARE(reached, QList<QWidget*>(std::begin(stops), std::end(stops)));
        // Next after the second: the year of construction.
        test::xinput::key(QStringLiteral("Tab"));
        QVERIFY(page->bouwjaarField()->isAncestorOf(QApplication::focusWidget()));
    }

    void keysChooseAndStore_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("openKey");
        QTest::addColumn<QString>("expected");
        QTest::newRow("functions by Space") << "gebouwfunctie"
                                            << "space"
                                            << "Bijeenkomstfunctie";
        QTest::newRow("installations by Return") << "bijzondere_installatie"
                                                 << "Return"
                                                 << "Niet van toepassing";
    }
    void keysChooseAndStore()
    {
        QFETCH(QString, field);
        QFETCH(QString, openKey);
        QFETCH(QString, expected);
        InspectionDetailsPage* page = openPage();
        QVERIFY(page);
        auto* select = page->findChild<MultiSelectField*>(field);
        QVERIFY(select);
        QVERIFY(tabTo(select->box()));

        // The dialog opens on the first option: Space ticks it, Return takes it.
        bool answered = false;
        test::whenModalShows<MultiSelectDialog>(page, [&answered](MultiSelectDialog*) {
            test::xinput::key({QStringLiteral("space"), QStringLiteral("Return")});
            answered = true;
        });
        test::xinput::key(openKey);
        QTRY_VERIFY(answered);
        QTRY_COMPARE(select->values(), QStringList{expected});
        QTRY_VERIFY(!page->binder().hasPendingSave());
        const std::optional<InspectionDetail> stored = DatabaseService::instance().getInspectionDetail(insp_);
        QVERIFY(stored);
        QCOMPARE(field == QLatin1String("gebouwfunctie") ? stored->gebouwfunctie : stored->bijzondereInstallatie,
                 expected);

        // Back on the field, the chip of the value is the next stop; Delete
        // takes the value off, as its cross does.
        QTRY_COMPARE(QApplication::focusWidget(), select->box());
        auto* chip = select->chipArea()->findChild<Chip*>();
        QVERIFY(chip);
        test::xinput::key(QStringLiteral("Tab"));
        QTRY_COMPARE(QApplication::focusWidget(), chip);
        QVERIFY(chip->property("focusRing").toBool());
        test::xinput::key(QStringLiteral("Delete"));
        QTRY_VERIFY(select->values().isEmpty());
        QTRY_VERIFY(!page->binder().hasPendingSave());
        const std::optional<InspectionDetail> cleared = DatabaseService::instance().getInspectionDetail(insp_);
        QVERIFY(cleared);
        QCOMPARE(field == QLatin1String("gebouwfunctie") ? cleared->gebouwfunctie : cleared->bijzondereInstallatie,
                 QString());
    }

    // A click opens the choice too, and leaves no ring behind.
    void aClickShowsNoRing()
    {
        InspectionDetailsPage* page = openPage();
        QVERIFY(page);
        QWidget* box = page->gebouwfunctieField()->box();
        bool answered = false;
        test::whenModalShows<MultiSelectDialog>(page, [&answered](MultiSelectDialog*) {
            test::xinput::key(QStringLiteral("Escape"));
            answered = true;
        });
        test::clickOn(box);
        QTRY_VERIFY(answered);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QVERIFY(!box->property("focusRing").toBool());
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(BuildingChoicesByKeysTest)

} // namespace building_choices_by_keys_test_unit
#include "building_choices_by_keys_test.moc"
