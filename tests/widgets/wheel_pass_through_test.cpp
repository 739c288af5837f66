#include "app/screens/shell/report_type_card.h"
#include "app/widgets/choice_field.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "tests/runner/test_main.h"
#include <functional>

namespace wheel_pass_through_test_unit {

using namespace dovalek;

namespace {

// A page that scrolls, with the choice between tall fillers, scrolled so the
// choice is under the pointer.
struct ScrollingPage {
    QScrollArea area;
    QWidget* content = new QWidget;

    explicit ScrollingPage(QWidget* choice)
    {
        auto* layout = new QVBoxLayout(content);
        auto* above = new QWidget;
        above->setFixedHeight(300);
        auto* below = new QWidget;
        below->setFixedHeight(1200);
        layout->addWidget(above);
        layout->addWidget(choice);
        layout->addWidget(below);
        area.setWidgetResizable(true);
        area.setWidget(content);
        area.resize(400, 500);
        area.show();
    }
};

// One notch of the wheel, down, over the middle of `widget`, as the window
// system delivers it to the widget under the pointer.
void turnWheel(QWidget* widget, int notches = -1)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class WheelPassThroughTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aChoiceUnderTheWheelKeepsItsValueAndThePageScrolls_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("passed over") << false;
        // Even with focus: the keyboard or its list changes it, the wheel never.
        QTest::newRow("focused") << true;
    }
    void aChoiceUnderTheWheelKeepsItsValueAndThePageScrolls()
    {
        QFETCH(bool, focused);
        auto* field = new ChoiceField(QStringLiteral("Stelsel"));
        field->setItems({QStringLiteral("TN-S"), QStringLiteral("TN-C-S"), QStringLiteral("TT")});
        field->setValue(QStringLiteral("TN-S"));
        ScrollingPage page(field);
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        QSignalSpy chosen(field, &ChoiceField::chosen);
        QComboBox* combo = field->comboBox();
        QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);
        if (focused)
            combo->setFocus();
        QScrollBar* bar = page.area.verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        turnWheel(combo);
        turnWheel(combo);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(field->shownValue(), std::optional<QString>(QStringLiteral("TN-S")));
        QCOMPARE(chosen.count(), 0);
        QVERIFY2(bar->value() > 0, "the page did not scroll");
        // The keyboard still chooses.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(field->shownValue(), std::optional<QString>(QStringLiteral("TN-C-S")));
        QCOMPARE(chosen.count(), 1);
    }

    // A choice in a box that scrolls on its own (a list in a dialog, a table
    // wider than the page): the box takes the wheel while it can move that way;
    // without room, or at its end, the page around it scrolls instead.
    void theWheelGoesToTheNearestAreaThatCanMove_data()
    {
        QTest::addColumn<int>("innerContentHeight");
        QTest::addColumn<bool>("innerStartsAtItsEnd");
        QTest::addColumn<int>("notches");
        QTest::addColumn<bool>("innerScrolls");
        QTest::newRow("down, inner area with room") << 400 << false << -1 << true;
        QTest::newRow("down, inner area without room") << 60 << false << -1 << false;
        QTest::newRow("down, inner area at its end") << 400 << true << -1 << false;
        QTest::newRow("up, inner area at its start") << 400 << false << 1 << false;
        QTest::newRow("up, inner area at its end") << 400 << true << 1 << true;
    }
    void theWheelGoesToTheNearestAreaThatCanMove()
    {
        QFETCH(int, innerContentHeight);
        QFETCH(bool, innerStartsAtItsEnd);
        QFETCH(int, notches);
        QFETCH(bool, innerScrolls);
        auto* inner = new QScrollArea;
        inner->setFixedHeight(120);
        inner->setWidgetResizable(true);
        auto* innerContent = new QWidget;
        innerContent->setMinimumHeight(innerContentHeight);
        auto* field = new ChoiceField(QStringLiteral("Stelsel"));
        field->setItems({QStringLiteral("TN-S"), QStringLiteral("TT")});
        field->setValue(QStringLiteral("TN-S"));
        // At the foot of the inner area, so that it shows there at its end.
        auto* innerLayout = new QVBoxLayout(innerContent);
        innerLayout->addStretch();
        innerLayout->addWidget(field);
        inner->setWidget(innerContent);
        ScrollingPage page(inner);
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        QScrollBar* innerBar = inner->verticalScrollBar();
        if (innerStartsAtItsEnd)
            innerBar->setValue(innerBar->maximum());
        // Scrolled down a little when the wheel goes up, the inner area still in view.
        QScrollBar* outerBar = page.area.verticalScrollBar();
        outerBar->setValue(notches > 0 ? 200 : 0);
        const int innerBefore = innerBar->value();
        const int outerBefore = outerBar->value();

        turnWheel(field->comboBox(), notches);
        QCOMPARE(innerBar->value() != innerBefore, innerScrolls);
        QCOMPARE(outerBar->value() != outerBefore, !innerScrolls);
        QCOMPARE(field->shownValue(), std::optional<QString>(QStringLiteral("TN-S")));
    }

    void theReportTypeIsNotPickedByTheWheel()
    {
        auto* card = new ReportTypeCard;
        ReportTemplate periodic;
        periodic.typeRapport = QStringLiteral("periodiek");
        periodic.rapporttitel = QStringLiteral("Periodieke inspectie");
        ReportTemplate delivery;
        delivery.typeRapport = QStringLiteral("oplevering");
        delivery.rapporttitel = QStringLiteral("Opleveringsinspectie");
        card->setTemplates({periodic, delivery});
        ScrollingPage page(card);
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        QSignalSpy picked(card, &ReportTypeCard::picked);
        const int before = card->comboBox()->currentIndex();
        turnWheel(card->comboBox());
        QCOMPARE(picked.count(), 0);
        QCOMPARE(card->comboBox()->currentIndex(), before);
        QVERIFY(page.area.verticalScrollBar()->value() > 0);
    }
};

DOVALEK_TEST_MAIN(WheelPassThroughTest)

} // namespace wheel_pass_through_test_unit
#include "wheel_pass_through_test.moc"
