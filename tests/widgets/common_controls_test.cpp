#include "app/widgets/chip.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/reorderable_list.h"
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
    void dragStartsOnlyFromTheHandle()
    {
        ReorderableList list;
        for (int id : {1, 2, 3}) {
            auto* row = new QLabel(QStringLiteral("Rij %1").arg(id));
            row->setFixedHeight(40);
            list.addRow(row, id);
        }
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy reordered(&list, &ReorderableList::reordered);

        // A press on the row's own content is no drag.
        QWidget* content = list.rowAt(0)->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        QTest::mousePress(content, Qt::LeftButton, {}, QPoint(150, 20));
        QTest::mouseMove(list.rowAt(2), QPoint(150, 35));
        QTest::mouseRelease(list.rowAt(2), Qt::LeftButton, {}, QPoint(150, 35));
        QCOMPARE(list.order(), QVariantList({1, 2, 3}));

        // From the handle the row follows the pointer and the new order is reported once.
        QWidget* handle = list.handle(0);
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 20));
        const QPoint below = handle->mapFrom(&list, list.rowAt(2)->geometry().center() + QPoint(0, 10));
        QMouseEvent move(QEvent::MouseMove, below, handle->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, below);
        QCOMPARE(list.order(), QVariantList({2, 3, 1}));
        QCOMPARE(reordered.count(), 1);
        QCOMPARE(reordered.first().first().toList(), QVariantList({2, 3, 1}));
    }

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
