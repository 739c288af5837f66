/*
 * Each test starts with a fresh shell and an inspection, inserts a fitting straight into the
 * database and opens its editor. It tabs to the control under test and sends keys, or a click, to
 * it. The result is checked twice: first in the widget, then in the row read back from the
 * database. Edits reach that row through the window's queue, so the read must come after the queue
 * has settled.
 */
#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/ui/theme.h"
#include "app/widgets/color_circle_picker.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/text_field.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/queue_settled.h"
#include "tests/support/real_display_widgets.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>

namespace fitting_status_by_keys_test_unit {

using namespace dovalek;

// The emergency-lighting fitting's inspection date and status circles, by
// keys through the X server: Space or Return on the date opens its picker,
// the circles are one Tab stop whose arrows choose, and both are stored.
class FittingStatusByKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    // Gives null when the record has not loaded before the wait times out, so callers check the
    // result before using it.
    NoodverlichtingDetailView* openEditor()
    {
        // Only the inspection is filled in; the circles test relies on the status such a record
        // shows, G.
        NoodverlichtingInstallation fitting;
        fitting.inspectionId = insp_;
        const std::int64_t id = DatabaseService::instance().insertNoodverlichtingInstallation(fitting);
        auto* page = f_->open(NoodverlichtingDetailView::makePage(id, insp_));
        auto* view = page->editorAs<NoodverlichtingDetailView>();
        return QTest::qWaitFor([view] { return view->isLoaded(); }) ? view : nullptr;
    }

    // Reads the row itself and not the view's copy, so an edit still waiting in the queue would
    // not be seen here.
    NoodverlichtingInstallation stored(const NoodverlichtingDetailView* view)
    {
        return DatabaseService::instance().getNoodverlichtingInstallation(view->fittingId()).value();
    }

    // Focus on a child counts as arrival, since a composite field may hand the keyboard to its
    // inner editor. The check comes before each Tab, so none is sent when focus is already inside,
    // and 80 presses bound the search when the target is never reached.
    static bool tabInto(QWidget* target)
    {
        const auto inside = [target] {
            QWidget* w = QApplication::focusWidget();
            return w && (w == target || target->isAncestorOf(w));
        };
        for (int i = 0; i < 80 && !inside(); ++i)
            test::xinput::key(QStringLiteral("Tab"));
        return inside();
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init() { QVERIFY(test::startShellOnDisplay(f_, insp_)); }
    void cleanup() { f_.reset(); }

    void aKeyOpensTheDatePicker_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Space") << "space";
        QTest::newRow("Return") << "Return";
    }
    void aKeyOpensTheDatePicker()
    {
        QFETCH(QString, key);
        NoodverlichtingDetailView* view = openEditor();
        QVERIFY(view);
        auto* date = view->findChild<TextField*>(QStringLiteral("inspectie_datum"));
        QVERIFY(date);
        QVERIFY(tabInto(date));

        // The calendar has the keys: Right is tomorrow, Return takes it.
        bool answered = false;
        // Set up before the key that opens the dialog, so the answer is ready when it shows. A
        // failed check inside leaves only this callback, and "answered" then stays false and fails
        // the test below.
        test::whenModalShows<DatePickerDialog>(view, [&answered](DatePickerDialog* dialog) {
            QTRY_VERIFY(dialog->calendar()->hasFocus());
            test::xinput::key({QStringLiteral("Right"), QStringLiteral("Return")});
            answered = true;
        });
        test::xinput::key(key);
        QTRY_VERIFY(answered);
        const QString expected = QDate::currentDate().addDays(1).toString(QStringLiteral("dd-MM-yyyy"));
        QTRY_COMPARE(date->text(), expected);
        QTRY_VERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(stored(view).inspectieDatum, expected);
    }

    void theCirclesAreOneStopTheArrowsChoose()
    {
        NoodverlichtingDetailView* view = openEditor();
        QVERIFY(view);
        auto* circles = view->findChild<ColorCirclePicker*>(QStringLiteral("status"));
        QVERIFY(circles);
        QVERIFY(tabInto(circles));
        QVERIFY(circles->property("focusRing").toBool());

        // From the stored green: Left twice is red, at the end it stays;
        // Right is orange, which Space keeps.
        QCOMPARE(circles->current(), QStringLiteral("G"));
        // The circles run R, O, G: the two Lefts go from G over O to R, and Up, one more step
        // back, finds nothing before R.
        test::xinput::key({QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Up")});
        QTRY_COMPARE(circles->current(), QStringLiteral("R"));
        test::xinput::key({QStringLiteral("Right"), QStringLiteral("space")});
        QTRY_COMPARE(circles->current(), QStringLiteral("O"));
        QTRY_VERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(stored(view).status, QStringLiteral("O"));

        // One stop for all three: the next Tab leaves them.
        test::xinput::key(QStringLiteral("Tab"));
        QVERIFY(QApplication::focusWidget() != circles);

        // A click chooses too, and shows no ring.
        test::clickOn(circles, 1, circles->centreOf(QStringLiteral("G")));
        // The status was O before the click, so G can only come from it.
        QTRY_COMPARE(circles->current(), QStringLiteral("G"));
        QTRY_VERIFY(circles->hasFocus());
        QVERIFY(!circles->property("focusRing").toBool());
        QTRY_VERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(stored(view).status, QStringLiteral("G"));
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(FittingStatusByKeysTest)

} // namespace fitting_status_by_keys_test_unit
#include "fitting_status_by_keys_test.moc"
