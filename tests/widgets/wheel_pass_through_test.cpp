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

#include <functional>
#include "tests/runner/test_main.h"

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
