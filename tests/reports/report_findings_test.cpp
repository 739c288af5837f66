/*
 * Checks how findings are spread over pages and drawn there: the packing, the equal shares, the
 * marks on photos, the badges, the repair QR codes and texts longer than a page. Most tests fill a
 * Findings and call its lay(), which runs ReportFindings::addDefectPhotoPages and draws the result
 * into a RecordingBackend; a single block goes through layBlock() instead. The helpers then pick
 * headings, divider lines, arrow corners and QR modules out of the recorded items. Expected
 * positions are worked out from the page constants below, in the same points as the recording. The
 * photo paths that initTestCase() sets are shared by the tests.
 */
#include "app/pdf/recording_backend.h"
#include "app/pdf/text_measurer.h"
#include "app/reports/pdf_export_service.h"
#include "app/reports/report_findings.h"
#include "app/reports/report_primitives.h"
#include "app/utils/format_error.h"
#include "tests/reports/qr_scan.h"
#include "tests/support/report_fixture.h"

#include <QPainterPath>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace report_findings_test_unit {

using namespace dovalek;

namespace {

using Annotations = std::map<std::int64_t, std::vector<DefectAnnotation>>;
using Tokens = std::map<std::int64_t, QString>;

// The margin of 40 at which text and the first photo start; equalShares() also uses it as the
// margin at the top.
constexpr double kLeft = 40.0;
// The lowest y that content may reach. In the recording y grows downwards, so a larger baseline
// than this lies in the bottom margin.
constexpr double kBottom = kPageHeight - 40.0;
// The width for one of two photos side by side: the text width less the gap of 8 between them,
// divided by two.
const double kHalf = (PdfDocument::textWidth() - 8.0) / 2.0;

// The input of one layout run. As it stands it has no marks, no tokens and no domain, so a test
// sets just what it is about. Both maps are keyed by defect id, not by the number shown on the
// page.
struct Findings {
    std::vector<Defect> defects;
    Annotations annotations;
    Tokens tokens;
    std::optional<QString> domain;
    QStringList omitted;

    // Not const, because the layout writes its notices about missing content to omitted; a test
    // reads them after this call.
    RecordingBackend lay()
    {
        const std::optional<QByteArray> noLogo;
        PdfDocument doc;
        ReportFindings::addDefectPhotoPages(doc, {defects, annotations, noLogo, tokens, domain}, omitted);
        RecordingBackend rec;
        PdfExportService::render(doc, rec);
        return rec;
    }
};

// Draws one block alone on page 0, so what is recorded there can be compared as a whole. The block
// is moved into the document and must not be used by the caller afterwards.
RecordingBackend layBlock(BlockPtr block)
{
    PdfDocument doc;
    doc.addSinglePage({std::move(block)});
    RecordingBackend rec;
    PdfExportService::render(doc, rec);
    return rec;
}

// The id returns in the description as "Gebrek 1", which lets a test recognise the defect on the
// page. The paths are stored without looking for the files, so a test can also pass one that does
// not exist.
Defect defect(std::int64_t id, const std::optional<QString>& photo1 = std::nullopt,
              const std::optional<QString>& photo2 = std::nullopt)
{
    Defect d;
    d.id = id;
    d.classification = QStringLiteral("Or");
    d.description = QStringLiteral("Gebrek %1").arg(id);
    d.photo1Path = photo1;
    d.photo2Path = photo2;
    return d;
}

// The position and size are fractions of the printed photo, and photo is 1 or 2 for the first or
// second one of the defect. Without further arguments the mark is a red rectangle with no label.
DefectAnnotation mark(int photo, double x, double y, double w, double h, const QString& shape = QStringLiteral("rect"),
                      const QString& color = QStringLiteral("Rd"), const QString& label = QString())
{
    DefectAnnotation a;
    a.photoNumber = photo;
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    a.shape = shape;
    a.color = color;
    a.label = label;
    return a;
}

// The display numbers ("3.") on a page, in order.
QStringList headingNumbers(const RecordingBackend& rec, int page)
{
    // The pattern must match the whole text, so "12." counts as a heading while a sentence that
    // ends in a number does not. The expression is static and is compiled once for all calls.
    static const QRegularExpression number(QStringLiteral("^(\\d+)\\.$"));
    QStringList found;
    for (const QString& t : rec.texts(page)) {
        const auto m = number.match(t);
        if (m.hasMatch())
            found.append(m.captured(1));
    }
    return found;
}

// Recognises a divider by its grey and by running over the full text width; the lines of arrows
// have another colour and length.
std::vector<const LineItem*> dividers(const RecordingBackend& rec, int page)
{
    std::vector<const LineItem*> found;
    for (const LineItem* l : rec.items<LineItem>(page)) {
        if (l->color == QColor(0xBD, 0xBD, 0xBD) && qFuzzyCompare(l->to.x() - l->from.x(), PdfDocument::textWidth()))
            found.push_back(l);
    }
    return found;
}

// Positions are summed in a different order here than in the layout, so equal places can differ in
// the last digits. A hundredth of a point is far below what shows on paper.
bool near(double a, double b, double tolerance = 0.01)
{
    return std::abs(a - b) <= tolerance;
}

// Compares place and size one by one, so each of the four values may be off by the tolerance.
bool near(const QRectF& a, const QRectF& b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width()) && near(a.height(), b.height());
}

// Gives the failure messages of QVERIFY2 readable numbers; comparing with a tolerance rules out
// QCOMPARE, which would print its values itself.
QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Lists the points of a path in the order in which they were drawn. This works for paths of
// straight lines: in a curve the control points would be listed too. Closing a path can repeat its
// first point at the end, so a triangle may give four.
std::vector<QPointF> corners(const PathItem& p)
{
    std::vector<QPointF> out;
    for (int i = 0; i < p.path->elementCount(); ++i)
        out.push_back(QPointF(p.path->elementAt(i).x, p.path->elementAt(i).y));
    return out;
}

// Reads a drawn QR code back: its modules painted as pixels, then scanned.
QString decodeQr(const QrItem& qr)
{
    // A module becomes a square of 6 by 6 pixels, with a white margin of 4 modules (24 pixels) on
    // each side. A code of 25 modules thus gives an image of 25 * 6 + 48 = 198 pixels square.
    constexpr int kPixels = 6;
    constexpr int kMargin = 4 * kPixels;
    QImage image(qr.size * kPixels + 2 * kMargin, qr.size * kPixels + 2 * kMargin, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < qr.size; ++y) {
        for (int x = 0; x < qr.size; ++x) {
            // The modules are stored row by row, so the one at x, y has index y * size + x. The
            // image is white already and just the dark ones need painting.
            if (!qr.modules[size_t(y) * size_t(qr.size) + size_t(x)])
                continue;
            // In the 8-bit grey format a pixel is one byte, so a pixel offset can be added
            // directly to the pointer of the scan line.
            for (int dy = 0; dy < kPixels; ++dy)
                std::fill_n(image.scanLine(kMargin + y * kPixels + dy) + kMargin + x * kPixels, kPixels, uchar(0));
        }
    }
    // When the scanner finds nothing, value(0) gives an empty string, and the comparison fails
    // with a clear message instead of an index out of range.
    return test::scanQrCodes(image).value(0);
}

// The error-correction level in a QR code's format information (row 8, next
// to the top-left finder): 1 is L, 0 is M, 3 is Q, 2 is H.
int qrErrorCorrection(const QrItem& qr)
{
    // The code sits inside a quiet zone: the finder's first dark module is its corner.
    int q = 0;
    // Walks down the diagonal over the light border: with a quiet zone of 4 modules it stops at q
    // = 4. The bound ends the loop when no module on the diagonal is dark.
    while (q < qr.size && !qr.modules[size_t(q) * size_t(qr.size) + size_t(q)])
        ++q;
    // Takes coordinates counted from the corner of the finder, which keeps the positions below
    // independent of the width of the quiet zone.
    auto dark = [&](int x, int y) { return qr.modules[size_t(q + y) * size_t(qr.size) + size_t(q + x)]; };
    // The two highest of the 15 format bits, unmasked, hold the level.
    const int bit13 = dark(1, 8) ? 1 : 0;
    // The highest bit is in column 0 and the next one in column 1 of row 8.
    const int bit14 = dark(0, 8) ? 1 : 0;
    // The format bits are stored xor-ed with the mask 0x5412, whose two highest bits are binary
    // 10. Two dark modules give binary 11, and 11 xor 10 is 01, which is level L.
    return ((bit14 << 1 | bit13) ^ (0x5412 >> 13)) & 3;
}

} // namespace

// Each test builds its own Findings, so the tests do not depend on the order in which they run.
// The shared paths below do not change after initTestCase().
class ReportFindingsTest : public QObject {
    Q_OBJECT

private slots:
    // The printed size follows from the photo's own format, so the tests need real files: one of
    // 4:3 (640 x 480) and one of 16:9 (1600 x 900). For missing_ just a path is made and no file.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        photo43_ = dir_.filePath(QStringLiteral("foto_43.jpg"));
        test::ReportFixture::writeJpeg(photo43_, QSize(640, 480), Qt::darkGreen);
        photo169_ = dir_.filePath(QStringLiteral("foto_169.jpg"));
        test::ReportFixture::writeJpeg(photo169_, QSize(1600, 900), Qt::darkBlue);
        missing_ = dir_.filePath(QStringLiteral("weg.jpg"));
    }

    // P: a defect with a photo on disk; N: none, or one whose file has gone.
    void pagination_data()
    {
        // In the expected pages "|" separates two pages and a space separates the finding numbers
        // on one page.
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<QString>("pages");
        // Photo defects go two to a page and the others four, and a change of kind starts a new
        // page. So 1 and 2 fill a page, 3 stands alone because 4 has no photo, 4 to 7 fill a page,
        // 8 is left over and 9 has a photo again.
        QTest::newRow("kind changes end a page") << "PPPNNNNNP"
                                                 << "1 2|3|4 5 6 7|8|9";
        QTest::newRow("photo defects two a page") << "PPPPP"
                                                  << "1 2|3 4|5";
        QTest::newRow("others four a page") << "NNNNNNNNN"
                                            << "1 2 3 4|5 6 7 8|9";
        // With a change of kind after each defect no page ever holds more than one.
        QTest::newRow("alternating") << "NPNP"
                                     << "1|2|3|4";
        QTest::newRow("no defects, no page") << ""
                                             << "";
    }
    void pagination()
    {
        QFETCH(QString, kinds);
        QFETCH(QString, pages);
        Findings f;
        for (int i = 0; i < kinds.size(); ++i) {
            // A stored path whose file is gone must count as "no photo". Mixing both forms among
            // the N defects shows that they are packed alike.
            const bool photo = kinds[i] == QLatin1Char('P');
            // Every other defect without photos has a stored path whose file is missing.
            f.defects.push_back(defect(i + 1, photo ? std::optional<QString>(photo43_)
                                                    : (i % 2 ? std::optional<QString>(missing_) : std::nullopt)));
        }
        const RecordingBackend rec = f.lay();
        // Splitting an empty string gives a list with one empty part, which would expect one page
        // instead of none.
        const QStringList expected = pages.isEmpty() ? QStringList() : pages.split(QLatin1Char('|'));
        QCOMPARE(rec.pageCount(), int(expected.size()));
        for (int p = 0; p < rec.pageCount(); ++p) {
            QCOMPARE(headingNumbers(rec, p).join(QLatin1Char(' ')), expected[p]);
            // The section title belongs on the first page and is not repeated on the later ones.
            QCOMPARE(rec.texts(p).contains(QStringLiteral("Constatering(en)")), p == 0);
        }
    }

    // A defect without an id is left out and takes no number. A defect's own defectNumber goes
    // before its place in the list: the first shows 15 and the last shows 1. The one with id 11 is
    // third in the list but shows 2, because the one without an id before it does not count.
    void numbersSkipDefectsWithoutId()
    {
        Findings f;
        f.defects.push_back(defect(10));
        f.defects.back().defectNumber = 15;
        f.defects.push_back(defect(0));
        f.defects.back().id.reset();
        f.defects.push_back(defect(11));
        f.defects.push_back(defect(12));
        f.defects.back().defectNumber = 1;
        const RecordingBackend rec = f.lay();
        QCOMPARE(rec.pageCount(), 1);
        QCOMPARE(headingNumbers(rec, 0), (QStringList{"15", "2", "1"}));
        QVERIFY(!rec.pageText(0).contains(QStringLiteral("Gebrek 0")));

        // When no defect remains there must be no page at all, not a page with just the section
        // title.
        Findings none;
        none.defects.push_back(defect(0));
        none.defects.back().id.reset();
        QCOMPARE(none.lay().pageCount(), 0);
    }

    // The blocks share the page below the header equally, a divider in the
    // middle of the 16 pt band between two, each block's content at the top.
    void equalShares_data()
    {
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("blocks");
        QTest::newRow("two photo defects") << "PP" << 0 << 2;
        QTest::newRow("four others") << "NNNN" << 0 << 4;
        QTest::newRow("one alone") << "N" << 0 << 1;
        // The photo defect takes page 0 by itself, so the other three share page 1, which has no
        // section title above them.
        QTest::newRow("later page, three others") << "PNNN" << 1 << 3;
    }
    // Works out where the shares should lie and compares the dividers and headings with that. The
    // photo defects and the others follow the same rule, with 2 or 4 blocks at most.
    void equalShares()
    {
        QFETCH(QString, kinds);
        QFETCH(int, page);
        QFETCH(int, blocks);
        Findings f;
        for (int i = 0; i < kinds.size(); ++i) {
            f.defects.push_back(
                defect(i + 1, kinds[i] == QLatin1Char('P') ? std::optional<QString>(photo43_) : std::nullopt));
            f.defects.back().toelichting = QStringLiteral("Toelichting %1").arg(i + 1);
        }
        const RecordingBackend rec = f.lay();

        TextMeasurer m;
        double top = kLeft + 4.0;
        // The title is measured with the same block that the report draws, so the expected
        // positions move along when its style changes. Below it come 8 points of space.
        if (page == 0)
            top +=
                ReportPrimitives::sectionTitle(QStringLiteral("Constatering(en)"))->height(m, PdfDocument::textWidth())
                + 8.0;
        // Between the blocks lie bands of 16, one fewer than there are blocks. With four blocks 3
        // * 16 = 48 points go off the height before it is divided by four.
        const double share = (kBottom - top - 16.0 * (blocks - 1)) / blocks;

        const auto lines = dividers(rec, page);
        QCOMPARE(int(lines.size()), blocks - 1);
        // Above divider k lie k shares and k - 1 whole bands, and the divider itself runs 8 points
        // into its own band. For k = 2 that is top + 2 * share + 16 + 8.
        for (int k = 1; k < blocks; ++k)
            QVERIFY2(near(lines[size_t(k - 1)]->from.y(), top + k * share + (k - 1) * 16.0 + 8.0),
                     qPrintable(QString::number(lines[size_t(k - 1)]->from.y())));

        // Every block's heading stands at the same place within its share.
        const QStringList numbers = headingNumbers(rec, page);
        QCOMPARE(int(numbers.size()), blocks);
        std::optional<double> offset;
        for (int k = 0; k < blocks; ++k) {
            const TextItem* heading = nullptr;
            for (const TextItem* t : rec.items<TextItem>(page)) {
                if (t->text == numbers[k] + QLatin1Char('.'))
                    heading = t;
            }
            QVERIFY(heading);
            // The distance from the top of the block's share to its heading; a share begins one
            // share and one band after the one before it.
            const double at = heading->baseline.y() - (top + k * (share + 16.0));
            // The first block sets the distance that the others must match, so no exact font
            // measure has to be written down here.
            if (!offset)
                offset = at;
            QVERIFY2(near(at, *offset), qPrintable(QStringLiteral("block %1: %2 vs %3").arg(k).arg(at).arg(*offset)));
            // Equal distances alone would also fit content that is centred or at the bottom of its
            // share; the small limit proves that it starts at the top.
            QVERIFY(*offset < 20.0);
        }
    }

    // Marks are fractions of the printed photo: x * printed width, y * printed
    // height from its top-left corner, whatever the photo's format.
    void marksOnThePrintedPhoto_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<QSizeF>("printed");
        QTest::addColumn<QRectF>("markFractions");
        // Photos print 180 high: 640 x 480 becomes 240 x 180 and 1600 x 900 becomes 320 x 180. A
        // mark of 0.5, 0.5, 0.25, 0.25 on the first then starts 120 to the right and 90 down, and
        // measures 60 by 45.
        QTest::newRow("4:3 alone") << false << false << QSizeF(240, 180) << QRectF(0.5, 0.5, 0.25, 0.25);
        QTest::newRow("4:3 twice") << false << true << QSizeF(240, 180) << QRectF(0.5, 0.5, 0.25, 0.25);
        QTest::newRow("16:9 alone") << true << false << QSizeF(320, 180) << QRectF(0.9, 0.1, 0.05, 0.2);
        // Two photos of 320 would not fit beside each other, so each shrinks to its half and the
        // height follows at 9/16 of that width. A 4:3 photo of 240 fits and keeps its size.
        QTest::newRow("16:9 twice, narrowed to its half")
            << true << true << QSizeF(kHalf, kHalf * 9.0 / 16.0) << QRectF(0.5, 0.25, 0.5, 0.5);
    }
    void marksOnThePrintedPhoto()
    {
        QFETCH(bool, wide);
        QFETCH(bool, twice);
        QFETCH(QSizeF, printed);
        QFETCH(QRectF, markFractions);
        const QString photo = wide ? photo169_ : photo43_;
        Findings f;
        f.defects.push_back(defect(1, photo, twice ? std::optional<QString>(photo) : std::nullopt));
        const QRectF& r = markFractions;
        // The key is the id of the defect; the first argument of mark() says on which of its
        // photos the mark lies.
        f.annotations[1] = {mark(1, r.x(), r.y(), r.width(), r.height())};
        if (twice)
            f.annotations[1].push_back(mark(2, r.x(), r.y(), r.width(), r.height()));
        const RecordingBackend rec = f.lay();

        const auto images = rec.items<ImageItem>(0);
        QCOMPARE(int(images.size()), twice ? 2 : 1);
        std::vector<const RectItem*> marks;
        // Picks the marks out of the page's rectangles by the colour of their outline.
        for (const RectItem* item : rec.items<RectItem>(0)) {
            if (item->pen == ReportFindings::pdfColorForPin(QStringLiteral("Rd")))
                marks.push_back(item);
        }
        QCOMPARE(marks.size(), images.size());
        for (size_t i = 0; i < images.size(); ++i) {
            const QRectF target = images[i]->target;
            QVERIFY2(near(target.size().width(), printed.width()) && near(target.size().height(), printed.height()),
                     qPrintable(describe(target)));
            // The second photo starts at the second half of the row, not straight after the first.
            // This also holds when the first is narrower than its half.
            QVERIFY(near(target.left(), kLeft + double(i) * (kHalf + 8.0)));
            const QRectF expected(target.left() + r.x() * target.width(), target.top() + r.y() * target.height(),
                                  r.width() * target.width(), r.height() * target.height());
            QVERIFY2(near(marks[i]->rect, expected), qPrintable(describe(marks[i]->rect) + " " + describe(expected)));
            QCOMPARE(marks[i]->penWidth, 1.5);
            // An invalid colour means no fill: the photo stays visible inside the mark.
            QVERIFY(!marks[i]->fill.isValid());
        }
    }

    // Checks three things about arrows: they are drawn below rectangles whatever the order of the
    // marks, a double arrow has a head at both ends, and an arrow without length still shows a
    // head.
    void arrowsAndTheirHeads()
    {
        Findings f;
        f.defects.push_back(defect(1, photo43_));
        // A rectangle listed first still lies over the arrows.
        f.annotations[1] = {mark(1, 0.6, 0.6, 0.1, 0.1, QStringLiteral("rect"), QStringLiteral("Bl")),
                            mark(1, 0.1, 0.1, 0.4, 0.2, QStringLiteral("double_arrow")),
                            mark(1, 0.8, 0.2, 0.0, 0.0, QStringLiteral("arrow"), QStringLiteral("Gr"))};
        const RecordingBackend rec = f.lay();
        const QRectF photo = rec.items<ImageItem>(0).at(0)->target;
        // Turns fractions of the photo into a point on the page, for a 4:3 photo printed at 240 x
        // 180.
        auto at = [&](double fx, double fy) { return QPointF(photo.left() + fx * 240.0, photo.top() + fy * 180.0); };

        // The items are kept in the order in which they are drawn, and a later one covers an
        // earlier one. The rectangle must therefore have a higher index than the arrow's line.
        int lineIndex = -1;
        int rectIndex = -1;
        const auto& items = rec.list().pages.at(0).items;
        for (int i = 0; i < int(items.size()); ++i) {
            if (const auto* l = std::get_if<LineItem>(&items[size_t(i)].primitive);
                l && l->width == 1.5 && lineIndex < 0)
                lineIndex = i;
            if (const auto* r = std::get_if<RectItem>(&items[size_t(i)].primitive);
                r && r->pen == ReportFindings::pdfColorForPin(QStringLiteral("Bl")))
                rectIndex = i;
        }
        QVERIFY(lineIndex >= 0 && rectIndex > lineIndex);

        const LineItem* line = std::get_if<LineItem>(&items[size_t(lineIndex)].primitive);
        QCOMPARE(line->from, at(0.1, 0.1));
        // For an arrow the width and height give the way from its start to its end: 0.1 + 0.4 and
        // 0.1 + 0.2 lead to 0.5, 0.3.
        QCOMPARE(line->to, at(0.5, 0.3));
        QCOMPARE(line->color, QColor(0xE5, 0x39, 0x35));

        const auto heads = rec.items<PathItem>(0);
        // Two heads for the double arrow and one for the arrow without length.
        QCOMPARE(heads.size(), size_t(3));
        const QPointF middle = (line->from + line->to) / 2.0;
        for (int h = 0; h < 2; ++h) {
            const std::vector<QPointF> c = corners(*heads[size_t(h)]);
            QVERIFY(c.size() >= 3);
            // Either end may come first in the drawing order; the check after the loop makes sure
            // that the two heads are not at the same end.
            QVERIFY(c[0] == line->to || c[0] == line->from);
            // Point 0 is the tip, and points 1 and 2 are the corners of the base, each 6 points
            // away from it.
            for (int k = 1; k < 3; ++k) {
                QVERIFY(near(QLineF(c[0], c[size_t(k)]).length(), 6.0));
                // The head points away from the middle: its base is nearer to it than its tip.
                QVERIFY(QLineF(c[size_t(k)], middle).length() < QLineF(c[0], middle).length());
            }
            QCOMPARE(heads[size_t(h)]->fill, QColor(0xE5, 0x39, 0x35));
        }
        QVERIFY(corners(*heads[0])[0] != corners(*heads[1])[0]);

        // Zero length: only the head, pointing to the right, grey for "Gr".
        const std::vector<QPointF> c = corners(*heads[2]);
        QCOMPARE(c[0], at(0.8, 0.2));
        QVERIFY(c[1].x() < c[0].x() && c[2].x() < c[0].x());
        // The two base corners lie equally far above and below the tip, so the head points
        // straight to the right and not at an angle.
        QVERIFY(near(c[1].y() - c[0].y(), c[0].y() - c[2].y()));
        QCOMPARE(heads[2]->fill, QColor(0x75, 0x75, 0x75));
    }

    // Covers a labelled mark in a known colour and one with another shape name, an unknown colour
    // code and a height that runs from 0.8 to 1.3, past the bottom of the photo.
    void rectangleLabelsShapesAndClipping()
    {
        Findings f;
        f.defects.push_back(defect(1, photo43_));
        f.annotations[1] = {
            mark(1, 0.1, 0.1, 0.2, 0.2, QStringLiteral("rect"), QStringLiteral("Ge"), QStringLiteral("A1")),
            mark(1, 0.5, 0.8, 0.3, 0.5, QStringLiteral("rechthoek"), QStringLiteral("Xx"))};
        const RecordingBackend rec = f.lay();
        const QRectF photo = rec.items<ImageItem>(0).at(0)->target;

        const TextItem* label = rec.findText(QStringLiteral("A1"));
        QVERIFY(label);
        QCOMPARE(label->style.size, 6.0);
        QCOMPARE(label->style.color, QColor(Qt::black));
        // The first mark in points on a photo of 240 x 180: 0.1 gives 24 across and 18 down, and
        // 0.2 gives 48 wide and 36 high.
        const QRectF outline(photo.left() + 24.0, photo.top() + 18.0, 48.0, 36.0);
        bool labelBox = false;
        bool outlined = false;
        // The label's box is filled with the colour of the mark while the outline has that colour
        // as its pen, which tells the two rectangles apart. The box starts in the top-left corner
        // of the outline.
        for (const RectItem* r : rec.items<RectItem>(0)) {
            if (r->fill == QColor(0xFD, 0xD8, 0x35)) {
                labelBox = true;
                QCOMPARE(r->rect.topLeft(), outline.topLeft());
                QVERIFY(r->rect.contains(label->baseline));
            }
            outlined = outlined || (near(r->rect, outline) && r->pen == QColor(0xFD, 0xD8, 0x35));
        }
        QVERIFY(labelBox);
        QVERIFY(outlined);

        // A misspelt shape is a rectangle; an unknown code is grey; the part
        // below the photo is cut off at its edge.
        bool cut = false;
        // The rectangle itself keeps its full size; cutting is done by the clip, which is kept on
        // the display item. That is why the items are walked here instead of the bare rectangles.
        for (const DisplayItem& item : rec.list().pages.at(0).items) {
            const auto* r = std::get_if<RectItem>(&item.primitive);
            if (r && r->pen == QColor(0x75, 0x75, 0x75)) {
                QVERIFY(item.clip);
                QCOMPARE(item.clip->bottom(), photo.bottom());
                cut = true;
            }
        }
        QVERIFY(cut);
        // No label, no label box: only the one of "A1" is filled.
        int filled = 0;
        for (const RectItem* r : rec.items<RectItem>(0))
            filled += r->fill.isValid() ? 1 : 0;
        QCOMPARE(filled, 1);
    }

    // When the file of the first photo is missing, the second moves to the left edge at its own
    // size. The marks stay with their photo: those for photo 1 disappear with it and do not move
    // onto the other image.
    void onlySecondPhotoTakesTheRow()
    {
        Findings f;
        f.defects.push_back(defect(1, missing_, photo43_));
        f.annotations[1] = {mark(1, 0.1, 0.1, 0.1, 0.1),
                            mark(2, 0.5, 0.5, 0.1, 0.1, QStringLiteral("rect"), QStringLiteral("Pa"))};
        const RecordingBackend rec = f.lay();
        const auto images = rec.items<ImageItem>(0);
        QCOMPARE(images.size(), size_t(1));
        QCOMPARE(images[0]->source.path, photo43_);
        QVERIFY(near(images[0]->target, QRectF(kLeft, images[0]->target.top(), 240, 180)));
        // The two marks have different colours, so counting the outlines by colour shows which of
        // them was drawn.
        int purple = 0;
        int red = 0;
        for (const RectItem* r : rec.items<RectItem>(0)) {
            purple += r->pen == QColor(0x8E, 0x24, 0xAA) ? 1 : 0;
            red += r->pen == QColor(0xE5, 0x39, 0x35) ? 1 : 0;
        }
        QCOMPARE(purple, 1);
        QCOMPARE(red, 0);
        QVERIFY(f.omitted.join(QLatin1Char('\n')).contains(QStringLiteral("weg.jpg")));
    }

    // Badges have shades of their own: Rd is 0xEF5350 here, while a mark on a photo uses 0xE53935
    // for the same code. Ge is the one row with dark text. The codes are compared exactly, so "rd"
    // gets the grey of an unknown code.
    void badgeColours_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("Rd") << "Rd" << QColor(0xEF, 0x53, 0x50) << QColor(Qt::white);
        QTest::newRow("Or") << "Or" << QColor(0xFF, 0x98, 0x00) << QColor(Qt::white);
        QTest::newRow("Ge") << "Ge" << QColor(0xFF, 0xEE, 0x58) << QColor(0x5D, 0x40, 0x37);
        QTest::newRow("Bl") << "Bl" << QColor(0x42, 0xA5, 0xF5) << QColor(Qt::white);
        QTest::newRow("Pa") << "Pa" << QColor(0xAB, 0x47, 0xBC) << QColor(Qt::white);
        QTest::newRow("Gr") << "Gr" << QColor(0x9E, 0x9E, 0x9E) << QColor(Qt::white);
        QTest::newRow("unknown") << "Xx" << QColor(0xBD, 0xBD, 0xBD) << QColor(Qt::white);
        QTest::newRow("case matters") << "rd" << QColor(0xBD, 0xBD, 0xBD) << QColor(Qt::white);
    }
    void badgeColours()
    {
        QFETCH(QString, code);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        const RecordingBackend rec = layBlock(
            ReportFindings::classificationSubTitle(code, QStringLiteral("Hal 2"), 12));
        const auto circles = rec.items<EllipseItem>(0);
        QCOMPARE(circles.size(), size_t(1));
        QCOMPARE(circles[0]->fill, fill);
        QCOMPARE(circles[0]->rect.size(), QSizeF(20, 20));
        const TextItem* shown = rec.findText(code);
        QVERIFY(shown);
        QCOMPARE(shown->style.color, text);
        QCOMPARE(shown->style.size, 8.0);
        QVERIFY(shown->style.bold);
        QVERIFY(circles[0]->rect.contains(shown->baseline));
        // The finding number, the code in its badge and the location, in this order and with
        // nothing else on the page.
        QCOMPARE(rec.texts(0), (QStringList{"12.", code, "Hal 2"}));
    }

    void qrCodeCarriesTheRepairAddress_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("address");
        // The characters "-" and "_" are allowed in a query value and must stay as they are.
        QTest::newRow("token") << "herstel.example.nl"
                               << "Qm9_-x7KdLp0aZ3vW9YtRw"
                               << "https://herstel.example.nl/herstel?token=Qm9_-x7KdLp0aZ3vW9YtRw";
        QTest::newRow("port") << "localhost:8443"
                              << "abc"
                              << "https://localhost:8443/herstel?token=abc";
        // A raw "&" would end the token and start another parameter, and a raw "+" is read as a
        // space by many servers. So they become %2B for "+", %26 for "&", %3D for "=" and %20 for
        // the space.
        QTest::newRow("escaped") << "herstel.example.nl"
                                 << "a+b&c=d e"
                                 << "https://herstel.example.nl/herstel?token=a%2Bb%26c%3Dd%20e";
    }
    void qrCodeCarriesTheRepairAddress()
    {
        QFETCH(QString, domain);
        QFETCH(QString, token);
        QFETCH(QString, address);
        // Checks the address as text first and then reads it back from the drawn code, which shows
        // whether a failure lies in the address or in the drawing.
        QCOMPARE(ReportFindings::herstelUrl(domain, token), address);

        Findings f;
        f.defects.push_back(defect(7));
        f.tokens[7] = token;
        f.domain = domain;
        const RecordingBackend rec = f.lay();
        const auto codes = rec.items<QrItem>(0);
        QCOMPARE(codes.size(), size_t(1));
        QCOMPARE(decodeQr(*codes[0]), address);
        // Level L spends the fewest modules on error correction, which keeps them as large as
        // possible within the 50 points.
        QCOMPARE(qrErrorCorrection(*codes[0]), 1);
        QCOMPARE(codes[0]->rect.size(), QSizeF(50, 50));
        // The code ends exactly at the right edge of the text area.
        QVERIFY(near(codes[0]->rect.right(), kLeft + PdfDocument::textWidth()));
    }

    // Without a domain or token there is still a block, one that takes no height and no width, so
    // the layout around it needs no special case. An empty string counts the same as a missing
    // value.
    void noQrCodeWithoutDomainOrToken_data()
    {
        QTest::addColumn<std::optional<QString>>("domain");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::newRow("no domain") << std::optional<QString>() << std::optional<QString>("abc");
        QTest::newRow("empty domain") << std::optional<QString>("") << std::optional<QString>("abc");
        QTest::newRow("no token") << std::optional<QString>("herstel.example.nl") << std::optional<QString>();
        QTest::newRow("empty token") << std::optional<QString>("herstel.example.nl") << std::optional<QString>("");
    }
    void noQrCodeWithoutDomainOrToken()
    {
        QFETCH(std::optional<QString>, domain);
        QFETCH(std::optional<QString>, token);
        TextMeasurer m;
        const BlockPtr qr = ReportFindings::herstelQrCode(domain, token);
        QCOMPARE(qr->height(m, 100), 0.0);
        QCOMPARE(qr->naturalWidth(m), 0.0);
    }

    // The domain may be a host with an optional port and nothing more. A blank is not the same as
    // an empty domain: it gives an error, where an empty one just leaves out the code.
    void invalidDomainIsAFormatError_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::newRow("port not a number") << "herstel.example.nl:abc";
        QTest::newRow("port too large") << "herstel.example.nl:99999";
        QTest::newRow("with scheme") << "https://herstel.example.nl";
        QTest::newRow("with user") << "iemand@herstel.example.nl";
        QTest::newRow("with path") << "herstel.example.nl/app";
        QTest::newRow("blank") << " ";
    }
    void invalidDomainIsAFormatError()
    {
        QFETCH(QString, domain);
        QVERIFY_THROWS_EXCEPTION(FormatError, ReportFindings::herstelUrl(domain, QStringLiteral("abc")));
        // The defect needs a token, since without one no address is built and nothing would be
        // thrown. The error must come out of the layout to the caller and not turn into a missing
        // code.
        Findings f;
        f.defects.push_back(defect(1));
        f.tokens[1] = QStringLiteral("abc");
        f.domain = domain;
        QVERIFY_THROWS_EXCEPTION(FormatError, f.lay());
    }

    // The two parts of a location are joined by a dash above a finding, "Hal 2 - Kast 3", but by a
    // space in the table.
    void defectsTableAndLocations()
    {
        std::vector<Defect> defects{defect(1), defect(2), defect(3)};
        defects[0].defectNumber = 5;
        defects[0].location = QStringLiteral("Hal 2");
        defects[0].locationB = QStringLiteral("Kast 3");
        defects[0].description = QStringLiteral("Afdekplaat ontbreekt");
        defects[2].classification = QStringLiteral("Xx");
        defects[2].location = QStringLiteral("Kelder");
        defects[2].description = QString();
        QCOMPARE(ReportFindings::defectLocationDashed(defects[0]), QStringLiteral("Hal 2 - Kast 3"));

        const RecordingBackend rec = layBlock(ReportFindings::defectsTable(defects));
        // Empty cells leave no text in the recording, so the rows differ in length: the second
        // defect has no location and the third no description. Number 5 is the first defect's own;
        // the others show their place in the list.
        QCOMPARE(rec.texts(0), (QStringList{"#", "Locatie", "Klasse", "Omschrijving", "5", "Hal 2 Kast 3", "Or",
                                            "Afdekplaat ontbreekt", "2", "Or", "Gebrek 2", "3", "Kelder", "Xx"}));
        // The column shares 0.3 : 1.2 : 0.5 : 2.3 of the text width.
        const double unit = PdfDocument::textWidth() / 4.3;
        // Header texts start at the same distance inside their cells, so the distance between two
        // of them equals the width of the first one's column.
        QVERIFY(near(rec.findText(QStringLiteral("Locatie"))->baseline.x()
                         - rec.findText(QStringLiteral("#"))->baseline.x(),
                     0.3 * unit));
        QVERIFY(near(rec.findText(QStringLiteral("Omschrijving"))->baseline.x()
                         - rec.findText(QStringLiteral("Klasse"))->baseline.x(),
                     0.5 * unit));

        Findings f;
        f.defects = defects;
        QVERIFY(f.lay().findText(QStringLiteral("Hal 2 - Kast 3")));
    }

    // A finding taller than its share takes pages of its own and continues
    // on further ones: every word the inspector wrote shows whole, exactly
    // once; the defects around it keep their pages of two or four.
    void longFindingContinuesOnPagesOfItsOwn_data()
    {
        QTest::addColumn<QString>("kinds"); // L: the long finding, with a photo when `photo`
        QTest::addColumn<bool>("photo");
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("inToelichting");
        QTest::addColumn<QStringList>("neighbours"); // the other pages, in order, "L" for the long one's
        // The long finding ends the page of 1 and 2, and the packing starts afresh after it: 4 and
        // 5 share a page although 3 is a photo defect too.
        QTest::newRow("5,000 characters, photo, among photo defects")
            << "PPLPPP" << true << 5000 << false << QStringList{"1 2", "L", "4 5", "6"};
        QTest::newRow("20,000 characters, photo, between others")
            << "NNLNNNNN" << true << 20000 << false << QStringList{"1 2", "L", "4 5 6 7", "8"};
        QTest::newRow("5,000 characters among others")
            << "NNLNNNN" << false << 5000 << false << QStringList{"1 2", "L", "4 5 6 7"};
        QTest::newRow("20,000 characters as Toelichting, first")
            << "LNN" << true << 20000 << true << QStringList{"L", "2 3"};
    }
    // Writes a text of numbered words into one finding, finds the words again on the pages and
    // counts them. Lost, doubled, cut or misplaced lines all show up as a wrong count or a wrong
    // position.
    void longFindingContinuesOnPagesOfItsOwn()
    {
        QFETCH(QString, kinds);
        QFETCH(bool, photo);
        QFETCH(int, characters);
        QFETCH(bool, inToelichting);
        QFETCH(QStringList, neighbours);

        Findings f;
        // With a domain and a token for each defect every finding gets a QR code, so the codes can
        // be counted at the end.
        f.domain = QStringLiteral("herstel.example.nl");
        int longNumber = 0;
        QString text;
        for (int i = 0; i < kinds.size(); ++i) {
            const bool isLong = kinds[i] == QLatin1Char('L');
            const bool withPhoto = isLong ? photo : kinds[i] == QLatin1Char('P');
            f.defects.push_back(defect(i + 1, withPhoto ? std::optional<QString>(photo43_) : std::nullopt));
            f.tokens[i + 1] = QStringLiteral("token%1").arg(i + 1);
            if (!isLong)
                continue;
            longNumber = i + 1;
            // Each word with its space is 7 characters, such as "w00001 ", and no two words are
            // the same. For 5,000 characters 715 words are made.
            for (int w = 1; text.size() < characters; ++w)
                text += QStringLiteral("w%1 ").arg(w, 5, 10, QLatin1Char('0'));
            // Cuts to the exact length, which can leave part of the last word: 714 words fill
            // 4,998 characters and "w0" remains. That piece is still unlike the others, so it can
            // be counted like them.
            text = text.left(characters);
            (inToelichting ? f.defects.back().toelichting : f.defects.back().description) = text;
        }
        const RecordingBackend rec = f.lay();
        QVERIFY2(f.omitted.isEmpty(), qPrintable(f.omitted.join(QLatin1Char('\n'))));

        // The pages of the other defects as the rule packs them; the long
        // one's heading stands on the first of its pages, alone there.
        const QString longHeading = QString::number(longNumber);
        QStringList pages;
        for (int p = 0; p < rec.pageCount(); ++p) {
            const QString numbers = headingNumbers(rec, p).join(QLatin1Char(' '));
            // The long finding becomes "L" at its one heading. Its further pages have no heading
            // and add nothing, so the comparison does not depend on how many there are.
            if (numbers == longHeading)
                pages << QStringLiteral("L");
            else if (!numbers.isEmpty())
                pages << numbers;
            QCOMPARE(rec.texts(p).contains(QStringLiteral("Constatering(en)")), p == 0);
        }
        QCOMPARE(pages, neighbours);
        const int first = rec.pageOf(longHeading + QLatin1Char('.'));

        // Every word once, whole and above the bottom margin, on the long
        // defect's own pages.
        std::map<QString, int> written;
        std::set<int> textPages;
        for (int p = 0; p < rec.pageCount(); ++p) {
            for (const DisplayItem& item : rec.list().pages[size_t(p)].items) {
                const auto* t = std::get_if<TextItem>(&item.primitive);
                if (!t)
                    continue;
                QVERIFY2(t->baseline.y() <= kBottom + 0.01, qPrintable(t->text));
                // A line can be inside the margins and still be cut by its clip. Letters are taken
                // to reach 0.8 of the font size above the baseline, and that top must lie inside
                // the clip as well.
                if (item.clip)
                    QVERIFY2(t->baseline.y() - 0.8 * t->style.size >= item.clip->top() - 0.01
                                 && t->baseline.y() <= item.clip->bottom() + 0.01,
                             qPrintable(t->text));
                for (const QString& w : t->text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    ++written[w];
                    // The made-up words begin with a small "w". They may not appear before the
                    // finding's first page, nor on a page with the headings of two findings.
                    if (w.startsWith(QLatin1Char('w'))) {
                        QVERIFY2(p >= first && headingNumbers(rec, p).size() <= 1, qPrintable(w));
                        textPages.insert(p);
                    }
                }
            }
        }
        QStringList wrong;
        for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A count of 0 means that a word was lost and a count of 2 that it was printed twice,
            // for example at both sides of a page break.
            if (written[w] != 1)
                wrong << QStringLiteral("%1 x%2").arg(w).arg(written[w]);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char(' '))));
        // The text starts under the heading and photo on the first page and
        // runs on over pages that hold nothing else.
        QCOMPARE(*textPages.begin(), first);
        // The set holds different page numbers, so its size equals last - first + 1 just when no
        // page in between was skipped.
        QCOMPARE(int(textPages.size()), *textPages.rbegin() - first + 1);
        // Makes sure that the long texts really test continuing: 20,000 characters must take at
        // least three pages.
        QVERIFY(int(textPages.size()) >= (characters > 10000 ? 3 : 1));
        // Heading, photo and QR code come once, on the first of those pages.
        QCOMPARE(written[longHeading + QLatin1Char('.')], 1);
        QCOMPARE(int(rec.items<ImageItem>(first).size()), photo ? 1 : 0);
        QCOMPARE(int(rec.items<QrItem>(first).size()), 1);
        int codes = 0;
        for (int p = 0; p < rec.pageCount(); ++p)
            codes += int(rec.items<QrItem>(p).size());
        // One code for each finding in the whole document, so none is repeated on the pages that
        // follow.
        QCOMPARE(codes, int(kinds.size()));
    }

private:
    // Owns the folder with the photos and removes it at the end; the paths below point into it.
    QTemporaryDir dir_;
    QString photo43_;
    QString photo169_;
    QString missing_;
};

DOVALEK_TEST_MAIN(ReportFindingsTest)

} // namespace report_findings_test_unit
#include "report_findings_test.moc"
