#include "app/db/database_service.h"
#include "app/screens/content/steekproef_dialog.h"
#include "app/ui/theme.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QLineEdit>
#include <QPushButton>

namespace dialog_return_test_unit {

using namespace dovalek;

namespace {

// How the inspector fills in "Steekproef toevoegen" before Return.
enum class Route {
    LastField, // description, Tab, batch size, Return
    FirstField, // batch size first, then back into the description, Return
    CancelByTab, // both, then Tab onto "Annuleren", Return
    NoBatch, // a description only: there is nothing to add yet
};

} // namespace

// Return in a dialog performs its primary action from any field, and only
// that: a field never moves the focus onto another button that Return then
// presses. A button the keyboard moved to takes Return itself. Keys go
// through the X server, so the dialog's default button, the field and the
// window see them in the desktop's order.
class DialogReturnTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

private Q_SLOTS:
    // The program's looks and its application-wide filters, as runApp sets them.
    void initTestCase()
    {
        EntryPoints::instance();
        Theme::apply(*qApp);
    }
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
        f_->open(new Page);
        QVERIFY(test::showOnDisplay(f_->root.get()));
    }
    void cleanup() { f_.reset(); }

    void returnInSteekproefAdds_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<bool>("added");
        QTest::newRow("Return in the last field") << int(Route::LastField) << true;
        QTest::newRow("Return in the first field") << int(Route::FirstField) << true;
        QTest::newRow("Return on Annuleren, reached by Tab") << int(Route::CancelByTab) << false;
        QTest::newRow("Return without a batch size") << int(Route::NoBatch) << false;
    }
    void returnInSteekproefAdds()
    {
        QFETCH(int, route);
        QFETCH(bool, added);
        SteekproefDialog dialog(f_->root.get(), insp_);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_VERIFY(dialog.descriptionField()->lineEdit()->hasFocus());

        switch (Route(route)) {
        case Route::LastField:
        case Route::CancelByTab:
            test::xinput::type(QStringLiteral("Kabels"));
            test::xinput::key(QStringLiteral("Tab"));
            QTRY_VERIFY(dialog.batchField()->lineEdit()->hasFocus());
            test::xinput::type(QStringLiteral("50"));
            if (Route(route) == Route::CancelByTab) {
                test::xinput::key(QStringLiteral("Tab"));
                QTRY_VERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
                QVERIFY(QApplication::focusWidget() != dialog.addButton());
            }
            break;
        case Route::FirstField:
            test::clickOn(dialog.batchField()->lineEdit());
            test::xinput::type(QStringLiteral("50"));
            test::clickOn(dialog.descriptionField()->lineEdit());
            QTRY_VERIFY(dialog.descriptionField()->lineEdit()->hasFocus());
            test::xinput::type(QStringLiteral("Kabels"));
            break;
        case Route::NoBatch: test::xinput::type(QStringLiteral("Kabels")); break;
        }
        QTRY_VERIFY(dialog.addButton()->isEnabled() == (Route(route) != Route::NoBatch));
        test::xinput::key(QStringLiteral("Return"));

        if (Route(route) == Route::NoBatch) {
            // Nothing to add: the dialog stays with what was typed.
            QTest::qWait(300);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.descriptionField()->text(), QStringLiteral("Kabels"));
        } else {
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).toInt(), int(added ? QDialog::Accepted : QDialog::Rejected));
        }
        f_->root->queue()->waitForIdle();
        const std::vector<SteekproefItem> items = db().getSteekproefItems(insp_);
        QCOMPARE(items.size(), std::size_t(added ? 1 : 0));
        if (added) {
            QCOMPARE(items.front().beschrijving, QStringLiteral("Kabels"));
            QCOMPARE(dialog.added()->id, items.front().id);
        }
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(DialogReturnTest)

} // namespace dialog_return_test_unit
#include "dialog_return_test.moc"
