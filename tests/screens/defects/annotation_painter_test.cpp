/*
 * Checks what the two painters draw by painting onto a white in-memory image and reading back
 * single pixels. Marks are given as fractions of a 400 by 300 photo at the origin, so a fraction
 * turns into a pixel by multiplying, and each sample point follows from the mark's numbers. The
 * geometry rules for the label are first asked from the painter directly and then compared with
 * the painted result. Colours are compared with a tolerance, since antialiasing and transparency
 * blend them with the white.
 */
#include "app/models/defect_annotation.h"
#include "app/screens/defects/defect_annotation_painter.h"
#include "app/screens/defects/mark_preview_painter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "tests/runner/test_main.h"
#include <cstdlib>

namespace annotation_painter_test_unit {

using namespace dovalek;

namespace {

const QRectF kPhoto(0, 0, 400, 300);

// The defaults give the label text "1. Kabel" and the id 1. The position in the list is a separate
// thing: a lone mark sits at index 0.
DefectAnnotation rect(double x, double y, double w, double h, const QString& code = QStringLiteral("Rd"))
{
    DefectAnnotation a;
    a.id = 1;
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    a.color = code;
    a.orderNumber = 1;
    a.label = QStringLiteral("Kabel");
    return a;
}

// `selected` is an index into `marks`, not an id. With nothing selected and `editing` false the
// marks are painted plain.
QImage render(const std::vector<DefectAnnotation>& marks, std::optional<int> selected = std::nullopt,
              bool editing = false)
{
    QImage image(kPhoto.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    DefectAnnotationPainter::paint(p, kPhoto, marks, selected, editing);
    return image;
}

// Compares each channel on its own, so one channel that is off by more than the tolerance fails
// the match. Alpha is ignored.
bool close(QRgb got, const QColor& wanted, int tolerance = 12)
{
    return std::abs(qRed(got) - wanted.red()) <= tolerance && std::abs(qGreen(got) - wanted.green()) <= tolerance
           && std::abs(qBlue(got) - wanted.blue()) <= tolerance;
}

// `colour` at opacity `alpha` over white.
QColor overWhite(const QColor& colour, double alpha)
{
    // The added 0.5 makes the cut to int round to nearest. Red 0xE5 is 229, and at 0.85 it gives
    // 194.65 + 38.25 + 0.5, so 233.
    auto mix = [alpha](int c) { return int(c * alpha + 255 * (1 - alpha) + 0.5); };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

QString describe(QRgb c)
{
    return QStringLiteral("%1 %2 %3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

} // namespace

// The class is declared in a .cpp file, so the moc output has to be included at the end for its
// slots to link.
class AnnotationPainterTest : public QObject {
    Q_OBJECT

private slots:
    // The label box sits above the mark, or below the photo's top edge when
    // there is no room above.
    void labelAboveOrBelow_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("above");
        // On the 300 px high photo these tops lie at 150, 0 and 9 px.
        QTest::newRow("room above") << 0.5 << true;
        QTest::newRow("at the top") << 0.0 << false;
        QTest::newRow("just too close to the top") << 0.03 << false;
    }
    void labelAboveOrBelow()
    {
        QFETCH(double, y);
        QFETCH(bool, above);
        const DefectAnnotation a = rect(0.25, y, 0.25, 0.2);
        // The mark of the line above in pixels: 0.25 * 400 is 100 for left and width, 0.2 * 300 is
        // 60 for the height.
        const QRectF anchor(100, y * 300, 100, 60);
        const QFontMetricsF metrics(DefectAnnotationPainter::labelFont(QApplication::font()));
        // The text wraps at 96, the mark's width of 100 less 4, which is the limit that
        // `labelWidthLimit` gives for wide marks. The huge height leaves room for any number of
        // lines.
        const QSizeF text =
            metrics.boundingRect(QRectF(0, 0, 96, 1e6), Qt::TextWordWrap, QStringLiteral("1. Kabel")).size();
        const QRectF box = DefectAnnotationPainter::labelBox(anchor, text, kPhoto);
        // Below the top edge the box starts at 60 + 4 = 64, counted from the photo's top and not
        // from the mark. A mark at 9 px therefore gets its box at 64 too.
        QCOMPARE(box.bottom() <= anchor.top() + 1e-9, above);
        if (!above)
            QVERIFY(std::abs(box.top() - (anchor.height() + 4)) < 1e-9);
        // The painted box shows in the mark's colour where the rule puts it.
        const QImage image = render({a});
        // Two pixels inside the left edge, at half height, to read the box's fill instead of its
        // text.
        const QRgb sample = image.pixel(int(box.left() + 2), int(box.center().y()));
        QVERIFY2(close(sample, overWhite(QColor(0xE5, 0x39, 0x35), 0.85)), qPrintable(describe(sample)));
    }

    void narrowMarkLetsTheLabelRunWider()
    {
        // The switch lies between 20 and 21: up to 20 the label may be 100 wide, from there on it
        // gets the mark's width less 4, so 21 gives 17.
        QCOMPARE(DefectAnnotationPainter::labelWidthLimit(QRectF(0, 0, 20, 10)), 100.0);
        QCOMPARE(DefectAnnotationPainter::labelWidthLimit(QRectF(0, 0, 21, 10)), 17.0);
        DefectAnnotation a = rect(0, 0, 0, 0);
        a.orderNumber = 4;
        // Without a label the number stands alone, with no full stop after it.
        a.label.clear();
        QCOMPARE(DefectAnnotationPainter::labelText(a), QStringLiteral("4"));
    }

    // Codes other than the five named ones, "Gr" among them, are yellow.
    void colourOfTheOutline_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("Rd") << "Rd" << QColor(0xE5, 0x39, 0x35);
        QTest::newRow("Bl") << "Bl" << QColor(0x1E, 0x88, 0xE5);
        QTest::newRow("Gr is yellow") << "Gr" << QColor(0xFD, 0xD8, 0x35);
        QTest::newRow("unknown is yellow") << "Zz" << QColor(0xFD, 0xD8, 0x35);
    }
    void colourOfTheOutline()
    {
        QFETCH(QString, code);
        QFETCH(QColor, expected);
        const QImage image = render({rect(0.25, 0.5, 0.25, 0.2, code)});
        // The left edge (x = 100), halfway down the mark.
        const QRgb edge = image.pixel(100, 180);
        QVERIFY2(close(edge, expected, 40), qPrintable(describe(edge)));
    }

    // The selected mark has handles only while editing; the line is thicker either way.
    void handlesOnlyWhileEditing_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("edit mode") << true;
        QTest::newRow("view mode") << false;
    }
    void handlesOnlyWhileEditing()
    {
        QFETCH(bool, editing);
        // The 0 selects the first mark by its index; its id is 1.
        const QImage image = render({rect(0.25, 0.5, 0.25, 0.2)}, 0, editing);
        // The handle's ring at the bottom-left corner (100, 210), 6 px out.
        const QRgb ring = image.pixel(94, 210);
        // Comparing with `editing` checks both ways: the ring must be there in edit mode and must
        // be absent in view mode.
        QCOMPARE(close(ring, QColor(0xE5, 0x39, 0x35), 60), editing);
        // The thicker line reaches 1.5 px past the edge in both modes.
        const QRgb outer = image.pixel(98, 180);
        QVERIFY2(!close(outer, Qt::white, 10), qPrintable(describe(outer)));
    }

    // The preview is blue whatever the classification.
    void previewIsBlue()
    {
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&image);
            MarkPreviewPainter::paint(p, QPointF(20, 20), QPointF(120, 150), AnnotationShape::Rectangle);
        }
        QVERIFY2(close(image.pixel(20, 80), QColor(0x21, 0x96, 0xF3), 40), qPrintable(describe(image.pixel(20, 80))));
        // (70, 80) lies well inside the rectangle, so it shows only the fill: blue at 15 percent
        // over white, about 222 239 253. The sample at x = 20 is on its left edge.
        QVERIFY(close(image.pixel(70, 80), overWhite(QColor(0x21, 0x96, 0xF3), 0.15), 6));
    }
};

DOVALEK_TEST_MAIN(AnnotationPainterTest)

} // namespace annotation_painter_test_unit
#include "annotation_painter_test.moc"
