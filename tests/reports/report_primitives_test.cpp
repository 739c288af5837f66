/*
 * Builds single report blocks, lays them out in a one-section document and checks what a recording
 * backend captured: texts, positions, colours, rectangles, lines and images. Most checks go
 * through lay(), which returns the recorded drawing, while those on spacing use heightOf(), which
 * only measures. Expected positions are sums of the page margin, the text width and fixed column
 * widths in pt, so a changed column or gap in the primitives shows up here as a different number.
 * The tests share no state and can run in any order.
 */
#include "app/pdf/pdf_document.h"
#include "app/pdf/recording_backend.h"
#include "app/pdf/text_measurer.h"
#include "app/reports/report_primitives.h"
#include "app/utils/app_exception.h"

#include "tests/runner/test_main.h"
#include <QBuffer>
#include <QImage>
#include <QTest>

namespace report_primitives_test_unit {

using namespace dovalek;
using P = ReportPrimitives;

namespace {

// Expected x positions are written as offsets from this left edge, so they still hold when the
// margin changes.
constexpr double kLeft = PdfDocument::kMargin;

// Puts the block alone in a document, so it starts at the top margin of the first page, which the
// tests read as index 0. The document and the measurer are gone when the caller reads the result;
// the recording has to stand on its own.
RecordingBackend lay(const BlockPtr& block)
{
    PdfDocument doc;
    doc.addSection({block});
    TextMeasurer m;
    RecordingBackend rec;
    rec.render(doc.layout(m));
    return rec;
}

// Measures at the full text width without placing the block on a page, so margins are not
// included.
double heightOf(const BlockPtr& block)
{
    TextMeasurer m;
    return block->height(m, PdfDocument::textWidth());
}

// Gives a signature in the form signatoryBlock() takes: PNG bytes as base64 text. The fill is
// needed because a new QImage has uninitialised pixels. Its 80 x 30 size has the same proportions
// as the 160 x 60 signature box.
QString pngBase64()
{
    QImage image(80, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

class ReportPrimitivesTest : public QObject {
    Q_OBJECT

private slots:
    void formattedTextBuildsParagraphsItemsAndSubItems_data()
    {
        QTest::addColumn<bool>("preserve");
        QTest::newRow("joined") << false;
        QTest::newRow("line breaks kept") << true;
    }
    void formattedTextBuildsParagraphsItemsAndSubItems()
    {
        QFETCH(bool, preserve);
        // Holds one of each case: a paragraph, an empty line, a numbered item, a continuation line
        // without a marker, a sub-item and a hyphen item.
        const QString text = QStringLiteral("Inleiding\n\n1) Eerste punt\nvervolg\n1.1 Detail\n- los punt");
        const RecordingBackend rec = lay(P::formattedTextBlock(text, preserve));
        // Only the continuation line differs: kept apart it gives eight texts, joined to its item
        // with a space it gives seven. A marker is always a text of its own, apart from its
        // content.
        const QStringList expected = preserve ? QStringList{QStringLiteral("Inleiding"),   QStringLiteral("1)"),
                                                            QStringLiteral("Eerste punt"), QStringLiteral("vervolg"),
                                                            QStringLiteral("1.1"),         QStringLiteral("Detail"),
                                                            QStringLiteral("-"),           QStringLiteral("los punt")}
                                              : QStringList{QStringLiteral("Inleiding"),
                                                            QStringLiteral("1)"),
                                                            QStringLiteral("Eerste punt vervolg"),
                                                            QStringLiteral("1.1"),
                                                            QStringLiteral("Detail"),
                                                            QStringLiteral("-"),
                                                            QStringLiteral("los punt")};
        // QCOMPARE leaves the slot on failure, so the lookups below are reached only when these
        // texts were drawn.
        QCOMPARE(rec.texts(0), expected);
        // Markers in a 26 pt column; a sub-item indented 20 pt with a 32 pt column.
        QCOMPARE(rec.findText(QStringLiteral("1)"))->baseline.x(), kLeft);
        QCOMPARE(rec.findText(QStringLiteral("Eerste"))->baseline.x(), kLeft + 26);
        QCOMPARE(rec.findText(QStringLiteral("1.1"))->baseline.x(), kLeft + 20);
        QCOMPARE(rec.findText(QStringLiteral("Detail"))->baseline.x(), kLeft + 20 + 32);
        QCOMPARE(rec.findText(QStringLiteral("los punt"))->baseline.x(), kLeft + 26);
        // The empty line gives a 6 pt gap between paragraph and item (lines are 3 pt apart otherwise).
        const double paragraphToItem = rec.findText(QStringLiteral("1)"))->baseline.y()
                                       - rec.findText(QStringLiteral("Inleiding"))->baseline.y();
        // Measured between two items that take one line in both data rows. Starting from "1)"
        // would add the height of "vervolg" when line breaks are kept.
        const double itemToItem = rec.findText(QStringLiteral("-"))->baseline.y()
                                  - rec.findText(QStringLiteral("1.1"))->baseline.y();
        QVERIFY(qAbs(paragraphToItem - itemToItem - 6) < 0.01);
    }

    void emptyLinesGiveOneGapAndNoneAtTheEdges()
    {
        const double two = heightOf(P::formattedTextBlock(QStringLiteral("een\n\ntwee")));
        // Three empty lines in a row must count as one, and those before the first or after the
        // last text as none.
        QCOMPARE(heightOf(P::formattedTextBlock(QStringLiteral("een\n\n\n\ntwee"))), two);
        QCOMPARE(heightOf(P::formattedTextBlock(QStringLiteral("\n\neen\n\ntwee\n\n\n"))), two);
        // Two separate blocks come out 4 pt higher than the same two lines in one block without a
        // gap. With the 6 pt gap, the combined block is thus 2 pt higher than the sum: two blocks
        // of 20 pt would give 36 without and 42 with the gap.
        const double joined = heightOf(P::formattedTextBlock(QStringLiteral("een")))
                              + heightOf(P::formattedTextBlock(QStringLiteral("twee"))) - 4;
        QVERIFY(qAbs(two - joined - 6) < 0.01);
    }

    // An empty marker means that the line must not match. A number or a single letter needs the
    // parenthesis, but two numbers joined by a full stop count with or without it, so a line
    // starting with "2.5" yields that as its marker.
    void listMarkers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("marker");
        QTest::newRow("number") << QStringLiteral("2) punt") << QStringLiteral("2)");
        QTest::newRow("letter") << QStringLiteral("a) punt") << QStringLiteral("a)");
        QTest::newRow("two letters") << QStringLiteral("ab) punt") << QString();
        QTest::newRow("number and full stop") << QStringLiteral("1. punt") << QString();
        QTest::newRow("decimal") << QStringLiteral("2.5 m kabel") << QStringLiteral("2.5");
        QTest::newRow("pair with parenthesis") << QStringLiteral("2.1) punt") << QStringLiteral("2.1)");
        QTest::newRow("hyphen without space") << QStringLiteral("-punt") << QStringLiteral("-");
        QTest::newRow("bullet") << QStringLiteral("\u2022 punt") << QStringLiteral("\u2022");
    }
    void listMarkers()
    {
        QFETCH(QString, line);
        QFETCH(QString, marker);
        const auto m = P::listMarkerRegex().match(line);
        // Group 1 of the expression has to remain the marker alone, without the text after it.
        QCOMPARE(m.hasMatch() ? m.captured(1) : QString(), marker);
    }

    void colourTagsAreShownAsColouredWords()
    {
        const RecordingBackend rec = lay(P::richLine(QStringLiteral("[rood] let op [Groen] en [ZWART]")));
        const auto items = rec.items<TextItem>(0);
        // Tags are recognised in any case and shown with one capital; the unknown [ZWART] stays in
        // the ordinary text. A space between two runs belongs to the start of the later one.
        QCOMPARE(rec.texts(0), (QStringList{QStringLiteral("Rood"), QStringLiteral(" let op"), QStringLiteral(" Groen"),
                                            QStringLiteral(" en [ZWART]")}));
        QCOMPARE(items[0]->style.color, QColor(0xF4, 0x43, 0x36));
        QCOMPARE(items[1]->style.color, QColor(Qt::black));
        QCOMPARE(items[2]->style.color, QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(items[0]->style.size, 10.0);

        // A plain text block shows tags as written.
        QCOMPARE(lay(P::textBlock(QStringLiteral("[ROOD] tekst"))).texts(0),
                 QStringList{QStringLiteral("[ROOD] tekst")});
    }

    void rowsHaveTheirColumnsAndStyles()
    {
        const RecordingBackend rec = lay(P::labelValue(QStringLiteral("Adres"), QStringLiteral("Hoofdstraat 1")));
        const auto items = rec.items<TextItem>(0);
        // The colon is added by the primitive, not by the caller.
        QCOMPARE(items[0]->text, QStringLiteral("Adres:"));
        QVERIFY(items[0]->style.bold);
        QCOMPARE(items[1]->baseline.x(), kLeft + 180);
        QCOMPARE(items[1]->baseline.y(), items[0]->baseline.y());

        const RecordingBackend pair = lay(P::labelValuePair(QStringLiteral("Stelsel"), QStringLiteral("TN-S"),
                                                            QStringLiteral("Lengte"), QStringLiteral("< 25 m")));
        // Each half starts its own label column: values begin 110 pt into the left half and 140 pt
        // into the right half.
        const double half = PdfDocument::textWidth() / 2;
        QCOMPARE(pair.findText(QStringLiteral("TN-S"))->baseline.x(), kLeft + 110);
        QCOMPARE(pair.findText(QStringLiteral("Lengte:"))->baseline.x(), kLeft + half);
        QCOMPARE(pair.findText(QStringLiteral("< 25 m"))->baseline.x(), kLeft + half + 140);

        const RecordingBackend check = lay(
            P::checklistRow(QStringLiteral("Verdeler toegankelijk"), QStringLiteral("Ja")));
        const TextItem* answer = check.findText(QStringLiteral("Ja"));
        // The answer column is 60 pt wide and ends at the right edge of the text.
        QCOMPARE(answer->baseline.x(), kLeft + PdfDocument::textWidth() - 60);
        QVERIFY(answer->style.bold);
        QCOMPARE(answer->style.size, 9.0);
    }

    void standardTableHasHeaderBackgroundAndGrid()
    {
        const auto table = P::standardTable({1.0, 3.0}, {QStringLiteral("A"), QStringLiteral("B")},
                                            {{QStringLiteral("a1"), QStringLiteral("b1")}});
        const RecordingBackend rec = lay(table);
        const auto rects = rec.items<RectItem>(0);
        // The header is the only filled row; the grid is recorded as separate lines.
        QCOMPARE(rects.size(), size_t(1));
        QCOMPARE(rects[0]->fill, QColor(0xE3, 0xF2, 0xFD));
        // Column widths are shares of the total: 1 of 4 puts column B at a quarter of the width,
        // plus 4 pt cell padding. At a width of 400 that is 104.
        QCOMPARE(rec.findText(QStringLiteral("B"))->baseline.x(), kLeft + PdfDocument::textWidth() / 4 + 4);
        QVERIFY(rec.findText(QStringLiteral("A"))->style.bold);
        QCOMPARE(rec.findText(QStringLiteral("a1"))->style.size, 9.0);
        for (const LineItem* l : rec.items<LineItem>(0))
            QCOMPARE(l->color, QColor(0xBD, 0xBD, 0xBD));
    }

    void signatoryBlock()
    {
        // With nothing given, only the 6 pt gap and the empty 160 x 60 box remain.
        QCOMPARE(heightOf(P::signatoryBlock(QString(), QString(), QString(), QString())), 66.0);
        const RecordingBackend empty = lay(P::signatoryBlock(QString(), QString(), QString(), QString()));
        QCOMPARE(empty.items<RectItem>(0).size(), size_t(1));
        // The outline lies half a point inside the box on each side, so 160 x 60 becomes 159 x 59
        // and the top is at 6 + 0.5.
        QCOMPARE(empty.items<RectItem>(0)[0]->rect, QRectF(kLeft + 0.5, PdfDocument::kMargin + 6.5, 159, 59));

        const RecordingBackend full = lay(P::signatoryBlock(QStringLiteral("M. Visser"), QStringLiteral("Inspecteur"),
                                                            QStringLiteral("15-02-2026"), pngBase64()));
        QCOMPARE(full.findText(QStringLiteral("M. Visser"))->baseline.x(), kLeft + 55);
        QVERIFY(full.findText(QStringLiteral("Datum:")));
        QCOMPARE(full.items<ImageItem>(0).size(), size_t(1));

        // An unreadable signature leaves an empty box and is named.
        for (const QString& bad : {QStringLiteral("@@@"), QString::fromLatin1(QByteArray("geen png").toBase64())}) {
            // A new list for each pass, as the whole list is compared. The first input has no
            // base64 characters at all; the second decodes properly, but to bytes that are no
            // image.
            QStringList omitted;
            const RecordingBackend broken = lay(
                P::signatoryBlock(QStringLiteral("M. Visser"), QString(), QString(), bad, &omitted));
            QVERIFY(broken.items<ImageItem>(0).empty());
            QCOMPARE(broken.items<RectItem>(0).size(), size_t(1));
            QCOMPARE(omitted, QStringList{QStringLiteral("Handtekening van M. Visser kan niet worden gelezen")});
        }
    }

    void logoHeaderWithoutLogoTakesNoSpace()
    {
        // Without a logo there is still a block to measure, with height zero.
        QCOMPARE(heightOf(P::logoHeader(std::nullopt)), 0.0);
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        const RecordingBackend rec = lay(P::logoHeader(bytes));
        const auto images = rec.items<ImageItem>(0);
        QCOMPARE(images.size(), size_t(1));
        // The 200 x 100 image is scaled by 0.32 to 64 x 32, keeping its proportions, and placed
        // against the right edge.
        QCOMPARE(images[0]->target, QRectF(kLeft + PdfDocument::textWidth() - 64, PdfDocument::kMargin, 64, 32));
    }
};

DOVALEK_TEST_MAIN(ReportPrimitivesTest)

} // namespace report_primitives_test_unit
#include "report_primitives_test.moc"
