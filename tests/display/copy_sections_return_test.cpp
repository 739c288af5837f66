#include "app/db/database_service.h"
#include "app/screens/shell/copy_sections_dialog.h"
#include "app/ui/theme.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QComboBox>
#include <QPushButton>

namespace copy_sections_return_test_unit {

using namespace dovalek;

// Return in "Onderdelen overnemen" presses "Overnemen" while it can run, from
// the source choice that has the focus when the dialog opens, and nothing
// while it cannot; on the step that lists duplicates it runs the copy. Keys go through the X server, so the choice, the
// dialog's default button and the window see them in the desktop's order.
class CopySectionsReturnTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

    DatabaseService& db() { return DatabaseService::instance(); }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new Page);
        QVERIFY(test::showOnDisplay(f_->root.get()));
    }
    void cleanup() { f_.reset(); }

    void returnPressesOvernemen_data()
    {
        QTest::addColumn<bool>("somethingToCopy");
        QTest::addColumn<bool>("duplicate"); // the target holds the same switchboard
        QTest::newRow("a source with a switchboard") << true << false;
        QTest::newRow("a source with nothing to copy") << false << false;
        QTest::newRow("a duplicate, skipped on step two") << true << true;
    }
    void returnPressesOvernemen()
    {
        QFETCH(bool, somethingToCopy);
        QFETCH(bool, duplicate);
        const std::int64_t source = db().createInspection();
        const std::int64_t target = db().createInspection();
        for (const std::int64_t inspection : {source, target}) {
            if (inspection == source ? !somethingToCopy : !duplicate)
                continue;
            Switchboard board;
            board.inspectionId = inspection;
            board.name = QStringLiteral("HV1");
            db().insertSwitchboard(board);
        }
        CopySectionsDialog dialog(f_->root.get(), target, {{source, {}, {}, {}}});
        QSignalSpy settled(&dialog, &CopySectionsDialog::settled);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.open();
        QVERIFY(test::waitForKeys(&dialog));
        // The first load may settle while the keyboard is awaited.
        QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 10000);
        QTRY_COMPARE(dialog.confirmButton()->isEnabled(), somethingToCopy);
        dialog.sourceChoice()->setFocus();
        QTRY_VERIFY(dialog.sourceChoice()->hasFocus());

        test::xinput::key(QStringLiteral("Return"));
        if (duplicate) {
            QTRY_COMPARE(dialog.step(), 2);
            QTRY_VERIFY(dialog.executeButton()->isVisible() && dialog.executeButton()->isEnabled());
            QCOMPARE(finished.count(), 0);
            test::xinput::key(QStringLiteral("Return"));
        }
        if (somethingToCopy) {
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        } else {
            QTest::qWait(300);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.step(), 1);
        }
        f_->root->queue()->waitForIdle();
        QCOMPARE(db().getSwitchboards(target).size(), std::size_t(somethingToCopy ? 1 : 0));
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(CopySectionsReturnTest)

} // namespace copy_sections_return_test_unit
#include "copy_sections_return_test.moc"
