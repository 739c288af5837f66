/*
 * Checks the geometry of title page blocks, whose x and y are the centre and whose sizes are
 * fractions of the page. Dragging and resizing are tested as single steps, and typed edges as
 * percentages turned into the same form. Further tests check that storing a block and reading it
 * back use the right members of a TitlePage, and that applying a saved layout leaves the other
 * members alone. Gestures keep a block within the page where it fits, while typed positions may
 * let it stick out.
 */
#include "app/models/layout_block.h"

#include "tests/runner/test_main.h"
#include <QTest>

// The macro specialises a template in the global namespace, so it has to stand outside the
// namespaces below. It lets the test tables carry LayoutBlock values.
Q_DECLARE_METATYPE(dovalek::LayoutBlock)

namespace layout_block_test_unit {

using namespace dovalek;

namespace {
// Sums such as 0.5 + 0.1 are not exact in binary, so results are compared with a small tolerance
// instead of bit for bit.
constexpr double kEps = 1e-9;

bool near(const LayoutBlock& a, const LayoutBlock& b)
{
    return std::abs(a.x - b.x) < kEps && std::abs(a.y - b.y) < kEps && std::abs(a.w - b.w) < kEps
           && std::abs(a.h - b.h) < kEps;
}

// Gives x, y, w, h in that order for the failure message, since the result itself is not in the
// table.
QByteArray text(const LayoutBlock& b)
{
    return QByteArray::number(b.x) + ", " + QByteArray::number(b.y) + ", " + QByteArray::number(b.w) + ", "
           + QByteArray::number(b.h);
}
} // namespace

class LayoutBlockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every gesture of the preview as one step: kind, block before, the
    // pointer's movement as fractions of the page, block after.
    void gestures_data()
    {
        QTest::addColumn<bool>("resize");
        QTest::addColumn<LayoutBlock>("before");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<LayoutBlock>("after");

        const LayoutBlock b{0.5, 0.5, 0.4, 0.2};
        QTest::newRow("move inside") << false << b << 0.1 << -0.1 << LayoutBlock{0.6, 0.4, 0.4, 0.2};
        // The centre can come no closer to an edge than half the size: 0.5 - 0.9 is -0.4, which is
        // raised to 0.4 / 2 = 0.2. On the right the limit is 1 - 0.2 = 0.8.
        QTest::newRow("move stops at the left edge") << false << b << -0.9 << 0.0 << LayoutBlock{0.2, 0.5, 0.4, 0.2};
        QTest::newRow("move stops at the right edge") << false << b << 0.9 << 0.0 << LayoutBlock{0.8, 0.5, 0.4, 0.2};
        QTest::newRow("move stops at the top edge") << false << b << 0.0 << -0.9 << LayoutBlock{0.5, 0.1, 0.4, 0.2};
        QTest::newRow("move stops at the bottom edge") << false << b << 0.0 << 0.9 << LayoutBlock{0.5, 0.9, 0.4, 0.2};
        // A centre set off the page by a typed row comes back at the first step.
        QTest::newRow("move brings a typed centre back")
            << false << LayoutBlock{0.0, 1.0, 0.4, 0.2} << 0.0 << 0.0 << LayoutBlock{0.2, 0.9, 0.4, 0.2};
        // A stored width above the page leaves the centre no place: centred.
        QTest::newRow("move with a stored width of 1.2")
            << false << LayoutBlock{0.3, 0.5, 1.2, 0.2} << 0.1 << 0.0 << LayoutBlock{0.5, 0.5, 1.2, 0.2};
        // With a width of 1 the lowest and highest centre are both 0.5, so the block cannot move
        // sideways.
        QTest::newRow("move with a width of exactly 1")
            << false << LayoutBlock{0.3, 0.5, 1.0, 0.2} << 0.1 << 0.0 << LayoutBlock{0.5, 0.5, 1.0, 0.2};

        // The full movement is added to the size while the centre stays, so the block grows on
        // both sides: 0.4 + 0.1 gives a width of 0.5 around x = 0.5.
        QTest::newRow("resize inside") << true << b << 0.1 << 0.1 << LayoutBlock{0.5, 0.5, 0.5, 0.3};
        // Width and height have different lower limits, 0.1 and 0.04, but share the upper limit
        // 0.98.
        QTest::newRow("resize at the smallest width and height")
            << true << b << -0.9 << -0.9 << LayoutBlock{0.5, 0.5, 0.1, 0.04};
        QTest::newRow("resize at the largest width and height")
            << true << b << 0.9 << 0.9 << LayoutBlock{0.5, 0.5, 0.98, 0.98};
        // Grown past the right and bottom edges: the centre is pushed inwards.
        QTest::newRow("resize pushes the centre from the bottom right")
            << true << LayoutBlock{0.8, 0.85, 0.3, 0.2} << 0.2 << 0.2 << LayoutBlock{0.75, 0.8, 0.5, 0.4};
        QTest::newRow("resize pushes the centre from the top left")
            << true << LayoutBlock{0.1, 0.05, 0.2, 0.1} << 0.2 << 0.1 << LayoutBlock{0.2, 0.1, 0.4, 0.2};
        // Unlike a move, a resize limits the stored size even when the pointer has not moved: 1.2
        // becomes 0.98, and the centre then goes from 0.3 to half of that, 0.49.
        QTest::newRow("resize brings a stored width of 1.2 within bounds")
            << true << LayoutBlock{0.3, 0.5, 1.2, 0.2} << 0.0 << 0.0 << LayoutBlock{0.49, 0.5, 0.98, 0.2};
        QTest::newRow("resize brings a typed small size within bounds")
            << true << LayoutBlock{0.5, 0.5, 0.02, 0.02} << 0.0 << 0.0 << LayoutBlock{0.5, 0.5, 0.1, 0.04};
    }
    void gestures()
    {
        QFETCH(bool, resize);
        QFETCH(LayoutBlock, before);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(LayoutBlock, after);
        const LayoutBlock got = resize ? before.resized(dx, dy) : before.moved(dx, dy);
        QVERIFY2(near(got, after), text(got).constData());
    }

    // The position rows: typed left, top, width and height in percent.
    void typedEdges_data()
    {
        QTest::addColumn<QList<double>>("typed");
        QTest::addColumn<LayoutBlock>("block");
        // The centre is the edge plus half the size: 10% + 50% / 2 gives 0.35, and 20% + 10% / 2
        // gives 0.25.
        QTest::newRow("plain") << QList<double>{10, 20, 50, 10} << LayoutBlock{0.35, 0.25, 0.5, 0.1};
        // The size is limited before the centre is derived from it: width 1 becomes 0.02 and gives
        // x = 0.01, height 120 becomes 1.0 and gives y = 0.5. These limits are wider than those of
        // a resize.
        QTest::newRow("width below 2 and height above 100")
            << QList<double>{0, 0, 1, 120} << LayoutBlock{0.01, 0.5, 0.02, 1.0};
        // 0.9 + 0.25 is 1.15, held at 1.0. Only the centre is kept on the page here, so half the
        // block lies outside it.
        QTest::newRow("centre held at the right edge")
            << QList<double>{90, 0, 50, 10} << LayoutBlock{1.0, 0.05, 0.5, 0.1};
        QTest::newRow("negative left edge keeps its centre")
            << QList<double>{-10, 0, 40, 10} << LayoutBlock{0.1, 0.05, 0.4, 0.1};
        QTest::newRow("centre held at the left edge")
            << QList<double>{-50, 0, 40, 10} << LayoutBlock{0.0, 0.05, 0.4, 0.1};
    }
    void typedEdges()
    {
        QFETCH(QList<double>, typed);
        QFETCH(LayoutBlock, block);
        const LayoutBlock got = LayoutBlock::fromEdges(typed[0], typed[1], typed[2], typed[3]);
        QVERIFY2(near(got, block), text(got).constData());
    }

    void blocksMapToTheirOwnMembers()
    {
        TitlePage page;
        const TitleBlock all[] = {TitleBlock::Title,   TitleBlock::Subtitle, TitleBlock::Date,        TitleBlock::Code,
                                  TitleBlock::Project, TitleBlock::Photo,    TitleBlock::AddressName, TitleBlock::Logo};
        double v = 0.01;
        // Each member of each block gets its own number, and all blocks are stored before any is
        // read, so two blocks sharing a member would show up.
        for (const TitleBlock b : all) {
            LayoutBlock{v, v + 0.001, v + 0.002, v + 0.003}.storeIn(page, b);
            v += 0.01;
        }
        // Starting again from 0.01 and repeating the same additions gives identical doubles, so
        // the equality check does not depend on rounding.
        v = 0.01;
        for (const TitleBlock b : all) {
            QCOMPARE(LayoutBlock::of(page, b), (LayoutBlock{v, v + 0.001, v + 0.002, v + 0.003}));
            v += 0.01;
        }
        QCOMPARE(page.titleX, 0.01);
        // The logo is the eighth block, so its height is 0.08 + 0.003. This fixed check catches a
        // swap that storing and reading would both make.
        QCOMPARE(page.logoH, 0.083);
        QCOMPARE(page.addressNameW, 0.072);
    }

    void aStoredLayoutChangesOnlyTheLayout()
    {
        TitlePage page;
        page.id = 7;
        page.inspectionId = 3;
        page.title = QStringLiteral("Rapport");
        page.photoPath = QStringLiteral("/p.jpg");
        page.layoutLocked = false;
        page.dateColorWhite = true;
        page.titleY = 0.4;
        // The layout is a list of column names and values. It names two known columns and one
        // unknown, which must be ignored without an error.
        std::vector<std::pair<QString, double>> layout{{QStringLiteral("title_x"), 0.3},
                                                       {QStringLiteral("address_name_h"), 0.2},
                                                       {QStringLiteral("unknown_column"), 0.9}};
        const TitlePage out = withLayout(page, layout);
        TitlePage expected = page;
        expected.titleX = 0.3;
        expected.addressNameH = 0.2;
        // The page had 0.4 here, but the layout does not mention title_y, so the built-in 0.15
        // replaces it instead of the page's own value being kept.
        expected.titleY = 0.15;
        // Values the layout does not name fall back to the built-in ones.
        QCOMPARE(out, expected);
    }
};

DOVALEK_TEST_GUILESS_MAIN(LayoutBlockTest)

} // namespace layout_block_test_unit
#include "layout_block_test.moc"
