#include "app/db/database_service.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/screens/drawings/bijlagen_list_page.h"
#include "app/screens/drawings/tekeningen_list_page.h"
#include "app/screens/measurements/meetgegevens_page.h"
#include "app/ui/theme.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/queue_settled.h"
#include "tests/support/real_display_widgets.h"
#include "tests/support/report_fixture.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

namespace focus_ring_test_unit {

using namespace dovalek;

namespace {

// The pages whose button opens the file picker.
enum class PickerPage { Bijlagen, Tekeningen, Meetgegevens };

// The widgets of `window` that show the keyboard's focus ring.
QStringList ringed(QWidget* window)
{
    QStringList names;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->property("focusRing").toBool() && w->isVisible())
            names << QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
    }
    return names;
}

} // namespace

// A user who works with the mouse only never sees a focus ring: not on the
// button that opened the file picker, once the picker has gone. The ring is
// the keyboard's, and a Tab brings it.
class FocusRingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init()
    {
        FileDialogs::install(std::make_unique<QtFileDialogs>());
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = DatabaseService::instance().createInspection();
        f_->open(new Page);
        QVERIFY(test::showOnDisplay(f_->root.get()));
    }
    void cleanup()
    {
        f_.reset();
        FileDialogs::uninstall();
    }

    void noRingAfterThePickerClosedByMouse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("choose"); // a PDF opened, else the picker cancelled
        QTest::newRow("Bijlagen +, cancelled") << int(PickerPage::Bijlagen) << false;
        QTest::newRow("Bijlagen +, a PDF opened") << int(PickerPage::Bijlagen) << true;
        QTest::newRow("Tekeningen +, cancelled") << int(PickerPage::Tekeningen) << false;
        QTest::newRow("Tekeningen +, a PDF opened") << int(PickerPage::Tekeningen) << true;
        QTest::newRow("Meetgegevens import, cancelled") << int(PickerPage::Meetgegevens) << false;
    }
    void noRingAfterThePickerClosedByMouse()
    {
        QFETCH(int, kind);
        QFETCH(bool, choose);
        const QString pdf = f_->dirs->documents() + QStringLiteral("/plattegrond.pdf");
        test::ReportFixture::writePdf(pdf, 1, QStringLiteral("Begane grond"));
        QAbstractButton* button = nullptr;
        switch (PickerPage(kind)) {
        case PickerPage::Bijlagen:
            button = f_->open(new BijlagenListPage(insp_))->findChild<QToolButton*>(QStringLiteral("AddFileAction"));
            break;
        case PickerPage::Tekeningen:
            button = f_->open(new TekeningenListPage(insp_))->findChild<QToolButton*>(QStringLiteral("AddFileAction"));
            break;
        case PickerPage::Meetgegevens:
            button = f_->open(new MeetgegevensPage(insp_))->findChild<QToolButton*>(QStringLiteral("ImportAction"));
            break;
        }
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());

        // The picker runs its own loop: it is answered, by a click on
        // "Cancel", from inside it.
        bool picked = false;
        test::whenModalShows<QFileDialog>(this, [&picked, choose, pdf](QFileDialog* picker) {
            picked = true;
            auto* buttons = picker->findChild<QDialogButtonBox*>();
            if (!choose) {
                test::clickOn(buttons->button(QDialogButtonBox::Cancel));
                return;
            }
            // The path as the inspector types or pastes it; then "Open" is clicked.
            picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(pdf);
            if (!QTest::qWaitFor([buttons] { return buttons->button(QDialogButtonBox::Open)->isEnabled(); })) {
                picker->reject();
                return;
            }
            test::clickOn(buttons->button(QDialogButtonBox::Open));
        });
        test::clickOn(button);
        QTRY_VERIFY(picked);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(test::waitForKeys(f_->root.get()));
        if (choose) {
            QTRY_COMPARE(DatabaseService::instance().getBijlagen(insp_).size()
                             + DatabaseService::instance().getTekeningen(insp_).size(),
                         std::size_t(1));
        }
        test::settleQueue(*f_->root->queue());
        // The focus the window manager hands back once the dialog went.
        test::xinput::sync();
        QCOMPARE(ringed(f_->root.get()), QStringList());

        // The keyboard brings the ring, on the first button Tab reaches.
        int tabs = 0;
        do
            test::xinput::key(QStringLiteral("Tab"));
        while (++tabs < 20 && !qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
        QVERIFY(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
        QTRY_VERIFY(QApplication::focusWidget()->property("focusRing").toBool());
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(FocusRingTest)

} // namespace focus_ring_test_unit
#include "focus_ring_test.moc"
