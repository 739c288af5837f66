/*
 * Checks that a message bar at the bottom of the shell window leaves a list page's floating button
 * uncovered, at three window widths. The button's distance from the page's bottom edge is measured
 * before the message and again after it is dismissed.
 */
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/floating_action_button.h"
#include "tests/screens/shell_test_support.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <memory>

namespace floating_button_snack_test_unit {

using namespace dovalek;

namespace {

QRect globalRect(const QWidget* w)
{
    // Screen coordinates, because the button and the bar have different parents.
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

class FloatingButtonSnackTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

private Q_SLOTS:
    void init() { f_ = std::make_unique<test::ShellFixture>(); }
    void cleanup() { f_.reset(); }

    // A message at the bottom of the window never covers the page's
    // floating button: the button stands above the bar while it shows, and
    // back in its corner once it went.
    void theFloatingButtonStandsAboveAMessage_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("600") << 600;
        QTest::newRow("800") << 800;
        QTest::newRow("1280") << 1280;
    }
    void theFloatingButtonStandsAboveAMessage()
    {
        QFETCH(int, width);
        f_->root->resize(width, 720);
        // A resize may take effect later, so the new width is awaited before the page is opened.
        QTRY_COMPARE(f_->root->width(), width);
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        auto* page = f_->open(new SwitchboardsListPage(inspection));
        auto* fab = page->findChild<FloatingActionButton*>();
        QVERIFY(fab);
        QTRY_VERIFY(fab->isVisible());
        // In its corner: 16 px from the page's bottom edge.
        const auto inCorner = [fab] { return fab->parentWidget()->height() - fab->geometry().bottom() - 1; };
        // `bottom()` is the last row inside the button, hence the extra 1: with a page 600 high
        // and a bottom at 583, 600 - 583 - 1 gives 16.
        QTRY_COMPARE(inCorner(), 16);

        SnackMessenger* snack = f_->messenger();
        snack->show(SnackMessage::failure(
            QStringLiteral("Opslaan mislukt: de database is in gebruik door een ander programma.")));
        QTRY_VERIFY(snack->isVisible());
        // Polled, as the button may still be moving when the bar appears.
        QTRY_VERIFY2(!globalRect(fab).intersects(globalRect(snack)),
                     qPrintable(QStringLiteral("button at y %1, bar at y %2")
                                    .arg(globalRect(fab).bottom())
                                    .arg(globalRect(snack).top())));
        // A button pushed off the page would also miss the bar, so it has to be inside the page as
        // well.
        QVERIFY(globalRect(page).contains(globalRect(fab)));

        snack->dismiss();
        QTRY_COMPARE(inCorner(), 16);
    }
};

DOVALEK_TEST_MAIN(FloatingButtonSnackTest)

} // namespace floating_button_snack_test_unit
#include "floating_button_snack_test.moc"
