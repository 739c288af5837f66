#include "app/widgets/chip.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/section_card.h"
#include "app/widgets/segmented_selector.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace dovalek;

class CommonControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chipsToggleAndAskToBeDeleted()
    {
        QWidget box;
        auto* flow = new FlowLayout(&box);
        auto* filter = new Chip(Chip::Kind::Filter, QStringLiteral("J. de Vries"));
        auto* input = new Chip(Chip::Kind::Input, QStringLiteral("Woonfunctie"));
        auto* yes = new Chip(Chip::Kind::Choice, QStringLiteral("Ja"));
        auto* no = new Chip(Chip::Kind::Choice, QStringLiteral("Nee"));
        for (Chip* chip : {filter, input, yes, no})
            flow->addWidget(chip);
        box.resize(600, 100);
        box.show();
        QTest::mouseClick(filter, Qt::LeftButton);
        QVERIFY(filter->isChecked());
        QTest::mouseClick(yes, Qt::LeftButton);
        QTest::mouseClick(no, Qt::LeftButton);
        QVERIFY(!yes->isChecked() && no->isChecked());
        QSignalSpy deleted(input, &Chip::deleteRequested);
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(input->width() - 18, input->height() / 2));
        QCOMPARE(deleted.count(), 1);
        // A narrow box wraps the chips onto more lines.
        QVERIFY(flow->heightForWidth(120) > flow->heightForWidth(600));
    }

    void cardFoldsAndSelectorKeepsOneChoice()
    {
        SectionCard card(QStringLiteral("Gebouwgegevens"));
        auto* inner = new QLabel(QStringLiteral("x"));
        card.contentLayout()->addWidget(inner);
        card.show();
        QSignalSpy folded(&card, &SectionCard::expandedChanged);
        card.setExpanded(false);
        QVERIFY(!inner->isVisible());
        QCOMPARE(folded.count(), 1);

        SegmentedSelector selector;
        selector.addSegment(QStringLiteral("Rechthoek"));
        selector.addSegment(QStringLiteral("Pijl"));
        QSignalSpy changed(&selector, &SegmentedSelector::currentChanged);
        selector.show();
        QCOMPARE(selector.currentIndex(), 0);
        selector.segment(1)->click();
        QCOMPARE(selector.currentIndex(), 1);
        selector.segment(1)->click();
        QCOMPARE(selector.currentIndex(), 1);
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_MAIN(CommonControlsTest)
#include "common_controls_test.moc"
