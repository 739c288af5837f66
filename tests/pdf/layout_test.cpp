/*
 * Checks how blocks of content are laid out on pages: where pages break, which parts repeat or get
 * clipped, how text wraps, and where drawn items end up. Most tests build a document from blocks
 * of known height, run it through lay(), and ask the recording backend which page a label landed
 * on or at which coordinates an item was drawn. Expected positions are worked out from the page
 * height and margin, so the labels within one document have to be unique for a lookup to be clear.
 * The text wrapping test calls a paragraph directly, and the painted block test reads the display
 * list itself because it also turns that list into PDF bytes.
 */
#include "app/pdf/box_block.h"
#include "app/pdf/canvas.h"
#include "app/pdf/image_block.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/page_break_block.h"
#include "app/pdf/painted_block.h"
#include "app/pdf/paragraph_block.h"
#include "app/pdf/pdf_document.h"
#include "app/pdf/pdf_painter.h"
#include "app/pdf/qr_block.h"
#include "app/pdf/recording_backend.h"
#include "app/pdf/slots_block.h"
#include "app/pdf/spacer_block.h"
#include "app/pdf/stack_block.h"
#include "app/pdf/table_block.h"
#include "app/pdf/text_measurer.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <memory>

namespace layout_test_unit {

using namespace dovalek;

namespace {

// Upper edge of the text area. The left margin has the same size, so some tests use this value as
// an x coordinate too.
constexpr double kTop = PdfDocument::kMargin;
constexpr double kBottom = kPageHeight - PdfDocument::kMargin;

// Layout and recording in one step: the document yields a display list, and the backend keeps it
// for queries by page, text or item type. No PDF is written.
RecordingBackend lay(const PdfDocument& doc)
{
    TextMeasurer measurer;
    RecordingBackend rec;
    rec.render(doc.layout(measurer));
    return rec;
}

TextStyle size(double pt)
{
    TextStyle s;
    s.size = pt;
    return s;
}

// A fixed-height unit of content named by its label.
BlockPtr unit(const QString& label, double height)
{
    auto box = std::make_shared<BoxBlock>(std::make_shared<ParagraphBlock>(label, size(10)), BoxBlock::Style{});
    // The height is forced, whatever the label needs, so page sums in the tests can be done with
    // round numbers; the width stays open.
    box->setSize(std::nullopt, height);
    return box;
}

// Where text shows on a page: the item's baseline, or nothing when a clip
// hides it.
bool visible(const DisplayItem& item)
{
    // Only the height is judged: the point tested takes its x from the middle of the clip, so text
    // that sticks out sideways still counts as visible. Items that are not text give false.
    const auto* t = std::get_if<TextItem>(&item.primitive);
    return t && (!item.clip || item.clip->contains(QPointF(item.clip->center().x(), t->baseline.y())));
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void flowFillsThreePagesWithHeaderOnEach()
    {
        // 761.89 pt of text height minus a 20 pt header holds seven units of 100 pt.
        std::vector<BlockPtr> blocks;
        // 741.89 pt are left below the header, so seven units take 700 and an eighth does not fit.
        // Units 0 to 6 go on page 0, 7 to 13 on page 1 and 14 to 19 on page 2, which is i / 7.
        for (int i = 0; i < 20; ++i)
            blocks.push_back(unit(QStringLiteral("unit %1").arg(i), 100));
        PdfDocument doc;
        doc.addSection(blocks, unit(QStringLiteral("HEADER"), 20));
        const RecordingBackend rec = lay(doc);

        QCOMPARE(rec.pageCount(), 3);
        for (int p = 0; p < 3; ++p) {
            const QStringList texts = rec.texts(p);
            QCOMPARE(texts.first(), QStringLiteral("HEADER"));
            QCOMPARE(texts.count(QStringLiteral("HEADER")), 1);
        }
        for (int i = 0; i < 20; ++i)
            QCOMPARE(rec.pageOf(QStringLiteral("unit %1").arg(i)), i / 7);
        // Content starts right below the header on a continued page.
        const auto* first = rec.findText(QStringLiteral("unit 7"));
        // The label is 10 pt text at the top of its unit, so its baseline lies less than 20 pt
        // below the header's lower edge.
        QVERIFY(first->baseline.y() > kTop + 20 && first->baseline.y() < kTop + 40);
    }

    void tableSplitsOnlyBetweenRows()
    {
        auto table = std::make_shared<TableBlock>(std::vector<double>{1.0, 2.0}, TableBlock::Style{});
        table->addRow({std::make_shared<ParagraphBlock>(QStringLiteral("Kop A"), size(10)),
                       std::make_shared<ParagraphBlock>(QStringLiteral("Kop B"), size(10))});
        for (int r = 0; r < 70; ++r) {
            // Every third row wraps over several lines in its second cell;
            // each of its words names the row.
            const QString words = QStringLiteral("r%1x ").arg(r).repeated(r % 3 == 0 ? 60 : 2);
            table->addRow({std::make_shared<ParagraphBlock>(QStringLiteral("rij %1").arg(r), size(9)),
                           std::make_shared<ParagraphBlock>(words, size(9))});
        }
        PdfDocument doc;
        // The intro makes the table start partway down the first page, so its first piece has less
        // room than the later ones.
        doc.addSection({unit(QStringLiteral("intro"), 300), table});
        const RecordingBackend rec = lay(doc);

        QVERIFY(rec.pageCount() >= 3);
        for (int r = 0; r < 70; ++r) {
            const QString label = QStringLiteral("rij %1").arg(r);
            const QString word = QStringLiteral("r%1x").arg(r);
            // The page of the row's first cell is the reference; each line of the second cell is
            // held against it below.
            const int page = rec.pageOf(label);
            QVERIFY(page >= 0);
            int lines = 0;
            for (int p = 0; p < rec.pageCount(); ++p)
                for (const TextItem* t : rec.items<TextItem>(p))
                    if (t->text.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(word)) {
                        // A row cut in two would have some of its lines on another page than its
                        // label and fail here.
                        QCOMPARE(p, page);
                        ++lines;
                    }
            // Without this, a row whose second cell was never drawn would pass, as the loop above
            // would compare nothing.
            QVERIFY(lines >= 1);
        }
        for (int p = 0; p < rec.pageCount(); ++p) {
            for (const TextItem* t : rec.items<TextItem>(p))
                QVERIFY2(t->baseline.y() <= kBottom && t->baseline.y() >= kTop, qPrintable(t->text));
            for (const LineItem* l : rec.items<LineItem>(p))
                QVERIFY(l->to.y() <= kBottom + 0.01);
        }
    }

    void conditionalBreak_data()
    {
        QTest::addColumn<double>("filled");
        QTest::addColumn<double>("needed");
        QTest::addColumn<int>("pageOfNext");
        // 761.89 pt of space on a page without header.
        QTest::newRow("enough left") << 500.0 << 200.0 << 0;
        // 761.89 - 600 leaves 161.89 pt, less than the 200 asked for, so the break is taken. In
        // the row before, 261.89 pt are left and it is not.
        QTest::newRow("too little left") << 600.0 << 200.0 << 1;
        // 561.89 + 200 is just the full 761.89 pt, so an exact fit must count as enough room.
        QTest::newRow("exactly enough") << 561.89 << 200.0 << 0;
        // No page can offer 5000 pt. On a page that is still empty a break would gain nothing and
        // leave a blank page behind, so it must be skipped.
        QTest::newRow("at the top of a page") << 0.0 << 5000.0 << 0;
    }
    void conditionalBreak()
    {
        QFETCH(double, filled);
        QFETCH(double, needed);
        QFETCH(int, pageOfNext);
        PdfDocument doc;
        std::vector<BlockPtr> blocks;
        // A zero stands for no filler at all, so that the break is the first block on its page.
        if (filled > 0)
            blocks.push_back(unit(QStringLiteral("filler"), filled));
        blocks.push_back(std::make_shared<PageBreakBlock>(needed));
        blocks.push_back(unit(QStringLiteral("next"), 20));
        doc.addSection(blocks);
        const RecordingBackend rec = lay(doc);
        QCOMPARE(rec.pageOf(QStringLiteral("next")), pageOfNext);
        // Also rules out an extra page before or after the content, which the page of the label
        // alone would not show.
        QCOMPARE(rec.pageCount(), pageOfNext + 1);
    }

    void forcedBreaksNeverLeaveBlankPages()
    {
        PdfDocument doc;
        // The leading break finds an empty page and does nothing, the two in the middle count as
        // one, and the last one does not add to the new page the second section starts anyway.
        doc.addSection({std::make_shared<PageBreakBlock>(), unit(QStringLiteral("a"), 20),
                        std::make_shared<PageBreakBlock>(), std::make_shared<PageBreakBlock>(),
                        unit(QStringLiteral("b"), 20), std::make_shared<PageBreakBlock>()});
        doc.addSection({unit(QStringLiteral("c"), 20)});
        const RecordingBackend rec = lay(doc);
        QCOMPARE(rec.pageCount(), 3);
        QCOMPARE(rec.pageOf(QStringLiteral("a")), 0);
        QCOMPARE(rec.pageOf(QStringLiteral("b")), 1);
        QCOMPARE(rec.pageOf(QStringLiteral("c")), 2); // every run starts a page
    }

    void pageKindsHaveTheirMarginsAndBackground()
    {
        std::vector<BlockPtr> blocks;
        for (int i = 0; i < 10; ++i)
            blocks.push_back(unit(QStringLiteral("deel %1").arg(i), 100));
        PdfDocument doc;
        doc.addFullBleedPage(unit(QStringLiteral("omslag"), kPageHeight));
        // Ten units of 100 pt need two pages, seven and three, so with the cover there are three.
        // The background has to appear on the continued page as well as on the first.
        doc.addSection(blocks, nullptr, QColor(0xFA, 0xFA, 0xFA));
        const RecordingBackend rec = lay(doc);
        QCOMPARE(rec.pageCount(), 3);
        // A full-bleed page has no margin, so the text starts at the very edge of the paper, and
        // the section's background must not reach it.
        QVERIFY(rec.findText(QStringLiteral("omslag"))->baseline.x() == 0.0);
        QVERIFY(!rec.list().pages[0].background.isValid());
        for (int p = 1; p < 3; ++p)
            QCOMPARE(rec.list().pages[size_t(p)].background, QColor(0xFA, 0xFA, 0xFA));
        QCOMPARE(rec.findText(QStringLiteral("deel 0"))->baseline.x(), PdfDocument::kMargin);
    }

    void singlePageFitsAndOverflowContinues()
    {
        PdfDocument doc;
        // 380 + 380 = 760 pt just fits in 761.89, while the second call asks for 1000 pt and has
        // to spill over.
        doc.addSinglePage({unit(QStringLiteral("one"), 380), unit(QStringLiteral("two"), 380)});
        doc.addSinglePage({unit(QStringLiteral("three"), 500), unit(QStringLiteral("four"), 500)});
        const RecordingBackend rec = lay(doc);
        QCOMPARE(rec.pageOf(QStringLiteral("two")), 0);
        // Too much for one page: nothing is lost, the rest goes to a further page.
        QCOMPARE(rec.pageOf(QStringLiteral("three")), 1);
        QCOMPARE(rec.pageOf(QStringLiteral("four")), 2);
        QCOMPARE(rec.pageCount(), 3);
    }

    void paragraphTallerThanPageSplitsBetweenLines()
    {
        QStringList lines;
        for (int i = 0; i < 150; ++i)
            lines << QStringLiteral("regel %1").arg(i);
        PdfDocument doc;
        doc.addSection({unit(QStringLiteral("before"), 100),
                        std::make_shared<ParagraphBlock>(lines.join(QLatin1Char('\n')), size(10)),
                        unit(QStringLiteral("after"), 20)});
        const RecordingBackend rec = lay(doc);
        QVERIFY(rec.pageCount() >= 3);
        // Every line shows exactly once, inside the text area.
        for (const QString& line : lines) {
            // Counts what can be seen, so a copy of a line that its clip hides does not add to the
            // sum. Zero means a line was lost at a page break, two that it was repeated.
            int shown = 0;
            for (const DisplayPage& page : rec.list().pages)
                for (const DisplayItem& item : page.items)
                    if (visible(item) && std::get<TextItem>(item.primitive).text == line) {
                        ++shown;
                        QVERIFY(std::get<TextItem>(item.primitive).baseline.y() <= kBottom);
                    }
            QVERIFY2(shown == 1, qPrintable(line));
        }
        QCOMPARE(rec.pageOf(QStringLiteral("before")), 0);
        QCOMPARE(rec.pageOf(QStringLiteral("regel 0")), 0); // starts right away on the first page
        // The block behind the long text goes on the page where the text ends, not on a page of
        // its own.
        QCOMPARE(rec.pageOf(QStringLiteral("after")), rec.pageCount() - 1);
    }

    void fixedBlockTallerThanPageIsSlicedAndTheRestContinues()
    {
        PdfDocument doc;
        // The huge unit fills two pages of 761.89 pt and 476.22 pt of the third, which leaves
        // ample room there for the 20 pt unit after it.
        doc.addSection({unit(QStringLiteral("huge"), 2000), unit(QStringLiteral("after"), 20)});
        const RecordingBackend rec = lay(doc);
        QCOMPARE(rec.pageCount(), 3); // 2000 pt over pages of 761.89 pt
        QCOMPARE(rec.pageOf(QStringLiteral("after")), 2);
        for (const DisplayPage& page : rec.list().pages)
            for (const DisplayItem& item : page.items)
                if (item.clip)
                    QVERIFY(item.clip->bottom() <= kBottom + 0.01 && item.clip->top() >= kTop - 0.01);
    }

    void textWraps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("fits") << QStringLiteral("kort") << 200.0 << QStringList{QStringLiteral("kort")};
        QTest::newRow("wraps at words") << QStringLiteral("aaa bbb ccc ddd") << 50.0
                                        << QStringList{QStringLiteral("aaa bbb"), QStringLiteral("ccc ddd")};
        // Two line feeds in a row give an empty line of their own, so the result has four lines,
        // not three.
        QTest::newRow("line feeds kept") << QStringLiteral("een\ntwee\n\ndrie") << 200.0
                                         << QStringList{QStringLiteral("een"), QStringLiteral("twee"), QString(),
                                                        QStringLiteral("drie")};
        // The long word does not start beside the x: it moves to a new line first and is broken
        // only because it is wider than a whole line.
        QTest::newRow("over-long word broken")
            << QStringLiteral("x ") + QStringLiteral("W").repeated(30) << 100.0
            << QStringList{QStringLiteral("x"), QStringLiteral("W").repeated(10), QStringLiteral("W").repeated(10),
                           QStringLiteral("W").repeated(10)};
    }
    void textWraps()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, expected);
        TextMeasurer m;
        ParagraphBlock p(text, size(10));
        QStringList got;
        for (const auto& line : p.lines(m, width)) {
            QString joined;
            for (const auto& c : line.chunks)
                joined += c.text;
            // Blanks at the ends of a line are left out of the comparison, so it does not matter
            // which line keeps the blank at a break.
            got << joined.trimmed();
            QVERIFY(line.width <= width + 0.01);
        }
        if (QTest::currentDataTag() == QByteArray("over-long word broken")) {
            // The exact split depends on the glyphs; every piece must fill its line.
            QCOMPARE(got.first(), expected.first());
            // Joining the pieces shows that no letter is lost or doubled, wherever the breaks
            // fall.
            QCOMPARE(got.mid(1).join(QString()), QStringLiteral("W").repeated(30));
            return;
        }
        QCOMPARE(got, expected);
    }

    void runsKeepTheirStyleAndCentringUsesTheLineWidth()
    {
        TextStyle red = size(10);
        red.color = QColor(0xF4, 0x43, 0x36);
        red.bold = true;
        auto p = std::make_shared<ParagraphBlock>(std::vector<TextRun>{{QStringLiteral("Let "), size(10)},
                                                                       {QStringLiteral("op"), red},
                                                                       {QStringLiteral(", nu"), size(10)}},
                                                  TextAlign::Center);
        PdfDocument doc;
        doc.addSection({p});
        const RecordingBackend rec = lay(doc);
        const QStringList texts = rec.texts(0);
        // The blank after "Let" belongs to the first run but is drawn at the head of the next
        // piece, so the second text is " op" with its blank.
        QCOMPARE(texts, (QStringList{QStringLiteral("Let"), QStringLiteral(" op"), QStringLiteral(", nu")}));
        const auto items = rec.items<TextItem>(0);
        QCOMPARE(items[1]->style.color, red.color);
        QVERIFY(items[1]->style.bold);
        TextMeasurer m;
        // Each piece is measured in its own style, as bold text has other widths. The blank is
        // measured in the red style because it is drawn with that piece.
        const double width = m.advance(QStringLiteral("Let"), size(10)) + m.advance(QStringLiteral(" op"), red)
                             + m.advance(QStringLiteral(", nu"), size(10));
        QVERIFY(qAbs(items[0]->baseline.x() - (PdfDocument::kMargin + (PdfDocument::textWidth() - width) / 2)) < 0.01);
    }

    void equalSlotsShareTheRestOfThePage()
    {
        auto a = unit(QStringLiteral("slot a"), 10);
        auto b = unit(QStringLiteral("slot b"), 10);
        PdfDocument doc;
        doc.addSinglePage(
            {unit(QStringLiteral("title"), 100), std::make_shared<SlotsBlock>(std::vector<BlockPtr>{a, b}, 20.0)});
        const RecordingBackend rec = lay(doc);
        // The title and the 20 pt gap come off first: (761.89 - 100 - 20) / 2 = 320.945 pt for
        // each slot. The blocks are only 10 pt high, so the slot size cannot come from their
        // content.
        const double slot = (kBottom - kTop - 100 - 20) / 2;
        const auto* second = rec.findText(QStringLiteral("slot b"));
        QVERIFY(second->baseline.y() > kTop + 100 + slot + 20 && second->baseline.y() < kTop + 100 + slot + 40);
    }

    void paintedBlockIsCutAtItsBoxAndPainted()
    {
        auto painted = std::make_shared<PaintedBlock>(
            [](Canvas& canvas, const QRectF& box) {
                // The circle is 20 pt wide and starts 10 pt before the right edge, so half of it
                // lies outside the box and the clip has something to cut.
                canvas.add(
                    EllipseItem{QRectF(box.right() - 10, box.top(), 20, 20), QColor(0xE5, 0x39, 0x35), QColor(), 0});
                QPainterPath arrow(box.center());
                arrow.lineTo(box.bottomRight());
                canvas.add(PathItem{std::make_shared<QPainterPath>(arrow), QColor(), QColor(0x1E, 0x88, 0xE5), 2.0});
            },
            200.0, std::nullopt, 0.5);
        PdfDocument doc;
        doc.addSection({painted});
        TextMeasurer m;
        const DisplayList list = doc.layout(m);
        // The box is 200 pt wide and 200 * 0.5 = 100 pt high, and it sits in the upper left corner
        // of the text area.
        const QRectF box(kTop, kTop, 200, 100);
        QCOMPARE(list.pages.at(0).items.size(), size_t(2));
        for (const DisplayItem& item : list.pages.at(0).items)
            QCOMPARE(item.clip, std::optional<QRectF>(box));
        // Runs the same list through the real PDF painter. The size shows only that a document was
        // written, not what it looks like.
        QVERIFY(PdfPainter::toBytes(list).size() > 500);
    }

    void qrCodeIsDrawnAtItsSize()
    {
        auto qr = std::make_shared<QrBlock>(QStringLiteral("https://example.invalid/herstel?token=abc"), 80.0);
        // 21 modules a side is the smallest QR code the standard has.
        QVERIFY(qr->moduleCount() >= 21);
        PdfDocument doc;
        doc.addSection({qr});
        const RecordingBackend rec = lay(doc);
        const auto items = rec.items<QrItem>(0);
        QCOMPARE(items.size(), size_t(1));
        // The rectangle is in points and stays 80 by 80 however many modules the text needs; the
        // item's size field below counts modules.
        QCOMPARE(items[0]->rect, QRectF(kTop, kTop, 80, 80));
        QCOMPARE(items[0]->size, qr->moduleCount());
        QVERIFY(items[0]->modules[0]); // the finder pattern's corner
    }
};

DOVALEK_TEST_MAIN(LayoutTest)

} // namespace layout_test_unit
#include "layout_test.moc"
