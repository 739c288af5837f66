/*
 * Drives a TitlePagePreview with simulated mouse events and reads back what it reports. A press on
 * a block starts a move, a press just inside its bottom right corner a resize; while the mouse
 * moves only the preview's working blocks change, and the release emits one layoutChanged with the
 * whole TitlePage. Page, lock and logo path come in through setters, from the test as the owner.
 * Before each test init() makes a new preview, unlocked and shown, since the tests aim at
 * rectangles that depend on its size.
 */
#include "app/widgets/title_page_preview.h"

#include "tests/runner/test_main.h"
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace title_page_preview_test_unit {

using namespace dovalek;

// The preview driven by the mouse as an inspector drags blocks on it.
class TitlePagePreviewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TitlePagePreview> preview_;
    // The record as the owner has it. The tests leave it as init() made it, so it is the reference
    // for what a drag changed.
    TitlePage page_;

    QWidget* canvas() const { return preview_->canvas(); }
    // Mouse events take whole pixels. Two points that lie a whole number of pixels apart round the
    // same way, so the distance between them stays exact.
    QPoint at(QPointF p) const { return p.toPoint(); }
    void press(QPointF p) { QTest::mousePress(canvas(), Qt::LeftButton, {}, at(p)); }
    void moveTo(QPointF p) { QTest::mouseMove(canvas(), at(p)); }
    void release(QPointF p) { QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(p)); }

private Q_SLOTS:
    void init()
    {
        preview_ = std::make_unique<TitlePagePreview>();
        page_ = TitlePage{};
        page_.id = 1;
        page_.title = QStringLiteral("Rapport");
        preview_->setPage(page_);
        preview_->setLocked(false);
        preview_->resize(500, 900);
        preview_->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview_.get()));
        // Shows that the preview has its size before a test reads a block's rectangle: at 500 wide
        // the page has reached its maximum width.
        QCOMPARE(preview_->pageRect().width(), double(TitlePagePreview::maxPageWidth));
    }
    void cleanup() { preview_.reset(); }

    void aDragGivesOneSignalWithOnlyThatBlockChanged()
    {
        QSignalSpy changed(preview_.get(), &TitlePagePreview::layoutChanged);
        const QRectF page = preview_->pageRect();
        const QPointF start = preview_->blockRect(TitleBlock::Photo).center();
        press(start);
        // The steps of 5.5 are rounded on the way, but the release lies a whole 44 and 22 pixels
        // from the start, and that distance is what counts.
        for (int step = 1; step <= 4; ++step)
            moveTo(start + QPointF(11 * step, 5.5 * step));
        QCOMPARE(changed.count(), 0); // nothing while the drag runs
        release(start + QPointF(44, 22));
        QCOMPARE(changed.count(), 1);

        const auto sent = changed.takeFirst().at(0).value<TitlePage>();
        TitlePage expected = page_;
        // Positions are fractions of the page, so the 44 pixels are divided by its width and the
        // 22 by its height.
        expected.photoX = page_.photoX + 44 / page.width();
        expected.photoY = page_.photoY + 22 / page.height();
        QVERIFY(std::abs(sent.photoX - expected.photoX) < 1e-9);
        QVERIFY(std::abs(sent.photoY - expected.photoY) < 1e-9);
        // The moved values were compared with a tolerance above. Taking them over lets the exact
        // comparison below show that the rest of the record is untouched.
        expected.photoX = sent.photoX;
        expected.photoY = sent.photoY;
        QCOMPARE(sent, expected);
    }

    void aRedrawWithTheSameRecordMidDragKeepsTheBlock()
    {
        QSignalSpy changed(preview_.get(), &TitlePagePreview::layoutChanged);
        const QPointF start = preview_->blockRect(TitleBlock::Photo).center();
        press(start);
        moveTo(start + QPointF(20, 0));
        const LayoutBlock dragged = preview_->workingBlock(TitleBlock::Photo);
        QVERIFY(dragged.x > page_.photoX);
        // The owner saved something else meanwhile and passes its record again.
        TitlePage other = page_;
        other.subtitle = QStringLiteral("Meanwhile");
        other.titleX = 0.45;
        // `other` has the id and the photo position of the first record, so the running drag goes
        // on, while the new title position is taken over at once.
        preview_->setPage(other);
        QCOMPARE(preview_->workingBlock(TitleBlock::Photo), dragged);
        QCOMPARE(preview_->workingBlock(TitleBlock::Title).x, 0.45);
        moveTo(start + QPointF(30, 0));
        release(start + QPointF(30, 0));
        QCOMPARE(changed.count(), 1);
        const auto sent = changed.takeFirst().at(0).value<TitlePage>();
        // Measured from where the drag began, 30 pixels in all: the redraw must not start the
        // count again from the block's dragged place.
        QVERIFY(std::abs(sent.photoX - (page_.photoX + 30 / preview_->pageRect().width())) < 1e-9);
        // The rest is the last record the owner passed in.
        QCOMPARE(sent.subtitle, other.subtitle);
        QCOMPARE(sent.titleX, 0.45);
    }

    void theHandleReactsOnlyInsideTheBlock()
    {
        QSignalSpy changed(preview_.get(), &TitlePagePreview::layoutChanged);
        const QRectF title = preview_->blockRect(TitleBlock::Title);
        // The outer part of the handle, below the corner, over empty page.
        const QPointF outside = title.bottomRight() + QPointF(4, 4);
        // The press decides: as it takes hold of nothing, the move and release after it must do
        // nothing either.
        press(outside);
        moveTo(outside + QPointF(30, 30));
        release(outside + QPointF(30, 30));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(preview_->workingBlock(TitleBlock::Title), LayoutBlock::of(page_, TitleBlock::Title));

        // The inner quarter resizes around the fixed centre.
        const QPointF inside = title.bottomRight() - QPointF(4, 4);
        press(inside);
        moveTo(inside - QPointF(22, 0));
        release(inside - QPointF(22, 0));
        QCOMPARE(changed.count(), 1);
        const auto sent = changed.takeFirst().at(0).value<TitlePage>();
        // The width loses the full 22 pixels while the centre stays, so each side moves by 11. The
        // mouse did not move up or down, so the height stays too.
        QVERIFY(std::abs(sent.titleW - (page_.titleW - 22 / preview_->pageRect().width())) < 1e-9);
        QCOMPARE(sent.titleX, page_.titleX);
        QCOMPARE(sent.titleH, page_.titleH);
    }

    void lockedBlocksDoNotMove()
    {
        preview_->setLocked(true);
        QSignalSpy changed(preview_.get(), &TitlePagePreview::layoutChanged);
        QSignalSpy lock(preview_.get(), &TitlePagePreview::lockToggled);
        // The centre would start a move and the corner a resize; the lock has to stop both.
        for (const QPointF start : {preview_->blockRect(TitleBlock::Photo).center(),
                                    preview_->blockRect(TitleBlock::Title).bottomRight() - QPointF(4, 4)}) {
            press(start);
            moveTo(start + QPointF(40, 40));
            release(start + QPointF(40, 40));
        }
        QCOMPARE(changed.count(), 0);
        QCOMPARE(preview_->workingBlock(TitleBlock::Photo), LayoutBlock::of(page_, TitleBlock::Photo));
        QCOMPARE(preview_->workingBlock(TitleBlock::Title), LayoutBlock::of(page_, TitleBlock::Title));
        // The lock button still asks; the owner decides.
        QTest::mouseClick(preview_->lockButton(), Qt::LeftButton);
        QCOMPARE(lock.count(), 1);
        // The click only emits lockToggled; the preview stays locked until its owner calls
        // setLocked().
        QVERIFY(preview_->isLocked());
    }

    void theLogoBlockIsOnTopOnlyWithAPath()
    {
        // A point where the logo block lies over the title's right end.
        const QRectF pg = preview_->pageRect();
        const QPointF over = pg.topLeft() + QPointF(0.8 * pg.width(), 0.12 * pg.height());
        QSignalSpy changed(preview_.get(), &TitlePagePreview::layoutChanged);
        // Without a logo path the press reaches the title, although the record has a place for the
        // logo here.
        press(over);
        moveTo(over + QPointF(-10, 0));
        release(over + QPointF(-10, 0));
        QCOMPARE(changed.count(), 1);
        auto sent = changed.takeFirst().at(0).value<TitlePage>();
        QVERIFY(sent.titleX < page_.titleX);
        QCOMPARE(sent.logoX, page_.logoX);

        // The first drag left the title moved in the preview; passing the unchanged record puts it
        // back, so both drags start from the same places.
        preview_->setPage(page_);
        // The path alone is enough: the test makes no such file, yet the logo block now takes the
        // press.
        preview_->setCertificationLogo(QStringLiteral("/nowhere/scios.png"));
        press(over);
        moveTo(over + QPointF(-10, 0));
        release(over + QPointF(-10, 0));
        // takeFirst() emptied the spy, so this counts the second drag alone.
        QCOMPARE(changed.count(), 1);
        sent = changed.takeFirst().at(0).value<TitlePage>();
        QVERIFY(sent.logoX < page_.logoX);
        QCOMPARE(sent.titleX, page_.titleX);
    }
};

DOVALEK_TEST_MAIN(TitlePagePreviewTest)

} // namespace title_page_preview_test_unit
#include "title_page_preview_test.moc"
