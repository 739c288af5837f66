/*
 * Checks the geometry behind drawing, selecting, moving and resizing marks on a photo. Marks are
 * stored as fractions of the photo, while pointer positions for hit tests and gestures are in
 * pixels of a 400 x 300 display, so many expected values come from dividing by those two numbers.
 * The first tests call static functions that keep no state between calls. The later ones drive a
 * gesture object through press, move and release: the press picks the mode from the marks and the
 * current selection, moves update a working copy, and release hands back either a created shape or
 * a changed mark.
 */
#include "app/models/annotation_gestures.h"
#include "app/models/defect_annotation.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <cmath>

// The test table stores its cells as variants, so these types need a metatype before addColumn and
// QFETCH can use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(dovalek::AnnotationHandle)
Q_DECLARE_METATYPE(dovalek::AnnotationShape)
Q_DECLARE_METATYPE(std::optional<dovalek::AnnotationHandle>)
Q_DECLARE_METATYPE(std::optional<std::int64_t>)
Q_DECLARE_METATYPE(dovalek::DefectAnnotation)

namespace annotation_gestures_test_unit {

using namespace dovalek;
using G = AnnotationGestures;
using H = AnnotationHandle;

namespace {

using Selection = std::optional<std::optional<std::int64_t>>;

// The photo is shown 400 x 300 px in every case below.
const QSizeF kDisplay(400, 300);

// Fills the fields that geometry must leave alone, such as the label, with fixed values, so that a
// test can check they survive a call.
DefectAnnotation mark(std::int64_t id, const QString& shape, double x, double y, double w, double h)
{
    DefectAnnotation a;
    a.id = id;
    a.defectId = 7;
    a.shape = shape;
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    a.label = QStringLiteral("kabel");
    a.orderNumber = id;
    return a;
}

DefectAnnotation rect(double x, double y, double w, double h, std::int64_t id = 1)
{
    return mark(id, QStringLiteral("rect"), x, y, w, h);
}

// Width and height are the signed offset from start to end here, so a negative value points left
// or up.
DefectAnnotation arrow(double x, double y, double w, double h, std::int64_t id = 1)
{
    return mark(id, QStringLiteral("arrow"), x, y, w, h);
}

// Absolute tolerance, because sums such as 0.6 - 0.02 are not exact in binary and a relative
// comparison breaks down at an expected 0.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Text for failure messages only. arg() prints six significant digits, so a smaller difference
// does not show in it.
QString geometry(const DefectAnnotation& a)
{
    return QStringLiteral("%1 %2 %3 %4").arg(a.x).arg(a.y).arg(a.width).arg(a.height);
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, and once if there is
// none. As Q_OBJECT stands in a .cpp file, the generated .moc has to be included at the end.
class AnnotationGesturesTest : public QObject {
    Q_OBJECT

private slots:
    // Rows with created set to false leave start, end and shape empty, since the test returns
    // before reading them.
    void newShape_data()
    {
        QTest::addColumn<AnnotationShape>("tool");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QString>("shape");
        const auto R = AnnotationShape::Rectangle;
        // A rectangle comes back as top-left and bottom-right, whichever way it was drawn.
        QTest::newRow("rect drawn bottom-right to top-left")
            << R << QPointF(0.8, 0.7) << QPointF(0.2, 0.1) << true << QPointF(0.2, 0.1) << QPointF(0.8, 0.7) << "rect";
        // Clamping turns (1.4, -0.3) into (1.0, 0.0). Sorting the corners then gives (0.5, 0.0)
        // and (1.0, 0.5).
        QTest::newRow("rect past the edge is clamped")
            << R << QPointF(0.5, 0.5) << QPointF(1.4, -0.3) << true << QPointF(0.5, 0.0) << QPointF(1.0, 0.5) << "rect";
        // The height of 0.4 is ample, so one side at the limit is enough to drop the shape.
        // Starting at 0 keeps the difference at exactly 0.02; 0.52 - 0.5 would come out slightly
        // larger.
        QTest::newRow("rect 0.02 wide is dropped")
            << R << QPointF(0.0, 0.5) << QPointF(0.02, 0.9) << false << QPointF() << QPointF() << QString();
        QTest::newRow("rect just over 0.02 is kept") << R << QPointF(0.5, 0.5) << QPointF(0.5201, 0.5201) << true
                                                     << QPointF(0.5, 0.5) << QPointF(0.5201, 0.5201) << "rect";
        QTest::newRow("rect 0.02 high is dropped")
            << R << QPointF(0.1, 0.02) << QPointF(0.9, 0.0) << false << QPointF() << QPointF() << QString();
        QTest::newRow("arrow keeps its direction") << AnnotationShape::Arrow << QPointF(0.8, 0.7) << QPointF(0.2, 0.1)
                                                   << true << QPointF(0.8, 0.7) << QPointF(0.2, 0.1) << "arrow";
        // The width is zero, yet the arrow counts: its length is tested, not its sides.
        QTest::newRow("double arrow") << AnnotationShape::DoubleArrow << QPointF(0.1, 0.1) << QPointF(0.1, 0.5) << true
                                      << QPointF(0.1, 0.1) << QPointF(0.1, 0.5) << "double_arrow";
        QTest::newRow("arrow 0.02 long is dropped") << AnnotationShape::Arrow << QPointF(0.0, 0.5) << QPointF(0.02, 0.5)
                                                    << false << QPointF() << QPointF() << QString();
        // Both offsets, 0.0121 and 0.0161, are under 0.02, but the length is about 0.0201. It is
        // measured in fractions, as no display size is passed in.
        QTest::newRow("arrow just over 0.02 is kept")
            << AnnotationShape::Arrow << QPointF(0.5, 0.5) << QPointF(0.5121, 0.5161) << true << QPointF(0.5, 0.5)
            << QPointF(0.5121, 0.5161) << "arrow";
    }
    void newShape()
    {
        QFETCH(AnnotationShape, tool);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, created);
        const auto got = G::newShape(tool, from, to);
        QCOMPARE(got.has_value(), created);
        // A dropped shape leaves got empty, so the reads below must not be reached.
        if (!created)
            return;
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(QString, shape);
        QCOMPARE(got->start, start);
        QCOMPARE(got->end, end);
        QCOMPARE(got->shape, shape);
    }

    // The expected QRectF only carries four numbers: x, y, width and height. For an arrow the last
    // two may be negative.
    void applyResize_data()
    {
        QTest::addColumn<DefectAnnotation>("start");
        QTest::addColumn<AnnotationHandle>("handle");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("expected");
        const DefectAnnotation r = rect(0.2, 0.2, 0.4, 0.4);
        QTest::newRow("br grows") << r << H::BottomRight << QPointF(0.7, 0.9) << QRectF(0.2, 0.2, 0.5, 0.7);
        // The pointer would give a width of 0.0 - 0.2 = -0.2. The rectangle stops at the minimum
        // size instead of flipping over.
        QTest::newRow("br across tl stops at 0.02")
            << r << H::BottomRight << QPointF(0.0, 0.0) << QRectF(0.2, 0.2, 0.02, 0.02);
        // The bottom-right corner stays at 0.6, so the top-left can go no further than 0.6 - 0.02
        // = 0.58.
        QTest::newRow("tl across br stops at 0.02, br fixed")
            << r << H::TopLeft << QPointF(0.9, 0.9) << QRectF(0.58, 0.58, 0.02, 0.02);
        // The fixed corner is (0.2, 0.6), which gives a width of 0.9 - 0.2 = 0.7 and a height of
        // 0.6 - 0.1 = 0.5.
        QTest::newRow("tr keeps bl") << r << H::TopRight << QPointF(0.9, 0.1) << QRectF(0.2, 0.1, 0.7, 0.5);
        QTest::newRow("bl keeps tr") << r << H::BottomLeft << QPointF(0.0, 1.0) << QRectF(0.0, 0.2, 0.6, 0.8);
        QTest::newRow("br past the photo stops at its edge")
            << r << H::BottomRight << QPointF(1.5, 2.0) << QRectF(0.2, 0.2, 0.8, 0.8);
        // Above 0.98 the room to the edge is less than the minimum: the minimum wins.
        QTest::newRow("br at x 0.99 keeps 0.02")
            << rect(0.99, 0.99, 0.01, 0.01) << H::BottomRight << QPointF(1.0, 1.0) << QRectF(0.99, 0.99, 0.02, 0.02);
        QTest::newRow("arrow end onto its start: length zero")
            << arrow(0.2, 0.3, 0.4, 0.2) << H::End << QPointF(0.2, 0.3) << QRectF(0.2, 0.3, 0.0, 0.0);
        // The end stays at (0.6, 0.5), so the offset becomes 0.6 - 0.9 = -0.3 and 0.5 - 0.9 =
        // -0.4.
        QTest::newRow("arrow start keeps its end")
            << arrow(0.2, 0.3, 0.4, 0.2) << H::Start << QPointF(0.9, 0.9) << QRectF(0.9, 0.9, -0.3, -0.4);
    }
    void applyResize()
    {
        QFETCH(DefectAnnotation, start);
        QFETCH(AnnotationHandle, handle);
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, expected);
        const DefectAnnotation got = G::applyResize(start, handle, pointer);
        QVERIFY2(near(got.x, expected.x()) && near(got.y, expected.y()) && near(got.width, expected.width())
                     && near(got.height, expected.height()),
                 qPrintable(geometry(got)));
        // A resize changes geometry only; the result still has to be recognisable as the same
        // mark.
        QCOMPARE(got.id, start.id);
        QCOMPARE(got.label, start.label);
        QCOMPARE(got.shape, start.shape);
    }

    void applyMove_data()
    {
        QTest::addColumn<DefectAnnotation>("start");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QPointF>("expected");
        const DefectAnnotation r = rect(0.2, 0.3, 0.4, 0.5);
        QTest::newRow("rect inside") << r << QPointF(0.1, -0.1) << QPointF(0.3, 0.2);
        // The furthest position is 1 minus the size: 1 - 0.4 = 0.6 and 1 - 0.5 = 0.5.
        QTest::newRow("rect stops at right and bottom") << r << QPointF(0.9, 0.9) << QPointF(0.6, 0.5);
        QTest::newRow("rect stops at left and top") << r << QPointF(-0.9, -0.9) << QPointF(0.0, 0.0);
        // Here 1 - 1.2 is negative, so the upper limit for x must not drop below 0.
        QTest::newRow("rect wider than the photo stays at 0")
            << rect(0.0, 0.0, 1.2, 0.5) << QPointF(0.3, 0.0) << QPointF(0.0, 0.0);
        // The start is clamped from (0.9, 1.2) to (0.9, 1.0), while the end may lie outside at
        // (1.3, 1.4).
        QTest::newRow("arrow keeps only its start inside")
            << arrow(0.5, 0.5, 0.4, 0.4) << QPointF(0.4, 0.7) << QPointF(0.9, 1.0);
    }
    void applyMove()
    {
        QFETCH(DefectAnnotation, start);
        QFETCH(QPointF, delta);
        QFETCH(QPointF, expected);
        const DefectAnnotation got = G::applyMove(start, delta.x(), delta.y());
        QVERIFY2(near(got.x, expected.x()) && near(got.y, expected.y()), qPrintable(geometry(got)));
        // Compared exactly, as a move must pass the size through without calculating it anew.
        QCOMPARE(got.width, start.width);
        QCOMPARE(got.height, start.height);
    }

    // Points are in display pixels. The tiny rectangle spans (200, 150) to (208, 156) and its
    // point is the centre, 5 px from all four corners, so only the order of testing decides.
    void hitTestHandle_data()
    {
        QTest::addColumn<DefectAnnotation>("annotation");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<std::optional<AnnotationHandle>>("expected");
        // Pixel corners of the rectangle: (100, 75) to (300, 225).
        const DefectAnnotation r = rect(0.25, 0.25, 0.5, 0.5);
        // The reach of 22 px is inclusive.
        QTest::newRow("tl exactly 22 away") << r << QPointF(78, 75) << std::optional(H::TopLeft);
        QTest::newRow("tl 22.01 away") << r << QPointF(77.99, 75) << std::optional<H>();
        QTest::newRow("br") << r << QPointF(310, 235) << std::optional(H::BottomRight);
        QTest::newRow("middle is no handle") << r << QPointF(200, 150) << std::optional<H>();
        // A tiny rectangle: every corner is within reach, tl wins.
        QTest::newRow("corners tried tl first")
            << rect(0.5, 0.5, 0.02, 0.02) << QPointF(204, 153) << std::optional(H::TopLeft);
        // Start (100, 75), end (300, 225).
        QTest::newRow("arrow start") << arrow(0.25, 0.25, 0.5, 0.5) << QPointF(110, 85) << std::optional(H::Start);
        QTest::newRow("arrow end") << arrow(0.25, 0.25, 0.5, 0.5) << QPointF(290, 215) << std::optional(H::End);
        // Start and end coincide at (200, 150), and the start wins the tie.
        QTest::newRow("zero-length arrow: start")
            << arrow(0.5, 0.5, 0, 0) << QPointF(200, 150) << std::optional(H::Start);
    }
    void hitTestHandle()
    {
        QFETCH(DefectAnnotation, annotation);
        QFETCH(QPointF, point);
        QFETCH(std::optional<AnnotationHandle>, expected);
        QCOMPARE(G::hitTestHandle(annotation, point, kDisplay), expected);
    }

    // A rectangle is hit inside its box grown by 8 px, an arrow within 14 px of its line segment.
    void hitTestBody_data()
    {
        QTest::addColumn<DefectAnnotation>("annotation");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("hit");
        const DefectAnnotation r = rect(0.25, 0.25, 0.5, 0.5); // (100, 75) to (300, 225)
        QTest::newRow("inside") << r << QPointF(150, 100) << true;
        QTest::newRow("left edge of the grown box is in") << r << QPointF(92, 100) << true;
        QTest::newRow("just left of it is out") << r << QPointF(91.99, 100) << false;
        // The grown box runs from 92 to 308 and is half-open: the left edge belongs to it, the
        // right edge does not.
        QTest::newRow("right edge of the grown box is out") << r << QPointF(308, 100) << false;
        QTest::newRow("just inside the right edge") << r << QPointF(307.99, 100) << true;
        const DefectAnnotation a = arrow(0.25, 0.25, 0.5, 0.0); // (100, 75) to (300, 75)
        QTest::newRow("arrow 14 from its line") << a << QPointF(200, 89) << true;
        QTest::newRow("arrow 14.01 from its line") << a << QPointF(200, 89.01) << false;
        // Past the end, the distance is taken to the end point at x 300, not to the endless line,
        // which would give 0.
        QTest::newRow("arrow 14 beyond its end") << a << QPointF(314, 75) << true;
        QTest::newRow("arrow 15 beyond its end") << a << QPointF(315, 75) << false;
        // Without a length there is no direction to project on; the 10 px to the single point
        // count.
        QTest::newRow("zero-length arrow near its point") << arrow(0.5, 0.5, 0, 0) << QPointF(210, 150) << true;
    }
    void hitTestBody()
    {
        QFETCH(DefectAnnotation, annotation);
        QFETCH(QPointF, point);
        QFETCH(bool, hit);
        QCOMPARE(G::hitTestBody(annotation, point, kDisplay), hit);
    }

    void displaySize_data()
    {
        QTest::addColumn<QSizeF>("photo");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QSizeF>("expected");
        // The smaller scale wins: 500 / 3000 against 1000 / 4000, so the width is 4000 / 6.
        QTest::newRow("4:3 in a wide area") << QSizeF(4000, 3000) << QSizeF(1000, 500) << QSizeF(666.666666666, 500);
        QTest::newRow("16:9 in a tall area") << QSizeF(1920, 1080) << QSizeF(600, 800) << QSizeF(600, 337.5);
        QTest::newRow("small photo is enlarged") << QSizeF(40, 30) << QSizeF(400, 400) << QSizeF(400, 300);
        // A default QSizeF is invalid and has no aspect ratio to keep.
        QTest::newRow("no photo yet fills the area") << QSizeF() << QSizeF(400, 300) << QSizeF(400, 300);
    }
    void displaySize()
    {
        QFETCH(QSizeF, photo);
        QFETCH(QSizeF, area);
        QFETCH(QSizeF, expected);
        const QSizeF got = G::displaySize(photo, area);
        QVERIFY(std::abs(got.width() - expected.width()) < 1e-6 && std::abs(got.height() - expected.height()) < 1e-6);
    }

    // The selected mark's handle is grabbed even where another mark lies on top.
    void selectedHandleBeatsABodyOnTop()
    {
        // In pixels, mark 1 spans (80, 60) to (240, 180) and mark 2 (200, 150) to (360, 270). The
        // later mark in the list lies on top.
        const std::vector<DefectAnnotation> marks{rect(0.2, 0.2, 0.4, 0.4, 1), rect(0.5, 0.5, 0.4, 0.4, 2)};
        AnnotationGesture gesture;
        // The bottom-right corner of mark 1 lies inside mark 2.
        const auto start = gesture.press(QPointF(240, 180), marks, 1, kDisplay);
        QCOMPARE(gesture.mode(), AnnotationGesture::Mode::Resizing);
        // An empty outer optional means that the selection stays as it is.
        QVERIFY(!start.selection.has_value());
        // 40 px of 400 and 30 px of 300 each add 0.1, taking the size from 0.4 to 0.5.
        gesture.move(QPointF(280, 210));
        const auto end = gesture.release(AnnotationShape::Rectangle);
        QVERIFY(end.changed.has_value());
        QCOMPARE(end.changed->id, std::optional<std::int64_t>(1));
        QVERIFY(near(end.changed->width, 0.5) && near(end.changed->height, 0.5));

        // Not selected: the body on top is moved instead.
        const auto other = gesture.press(QPointF(240, 180), marks, std::nullopt, kDisplay);
        QCOMPARE(gesture.mode(), AnnotationGesture::Mode::Moving);
        QCOMPARE(other.selection, Selection(std::optional<std::int64_t>(2)));
        gesture.cancel();
    }

    // A press on a corner of an unselected mark outside its body draws anew.
    void unselectedCornerOutsideTheBodyDraws()
    {
        // The body starts at (80, 60) and grows to (72, 52), so the press at (60, 45) misses it.
        const std::vector<DefectAnnotation> marks{rect(0.2, 0.2, 0.4, 0.4, 1)};
        AnnotationGesture gesture;
        const auto start = gesture.press(QPointF(60, 45), marks, std::nullopt, kDisplay);
        QCOMPARE(gesture.mode(), AnnotationGesture::Mode::Drawing);
        // A filled outer optional with an empty inner one clears the selection, unlike an empty
        // outer one.
        QCOMPARE(start.selection, Selection(std::optional<std::int64_t>()));
        gesture.move(QPointF(20, 10));
        const auto end = gesture.release(AnnotationShape::Rectangle);
        QVERIFY(end.created.has_value());
        // The drag went up and to the left, so its last point (20, 10) becomes the top-left
        // corner, divided by 400 and 300.
        QCOMPARE(end.created->start, QPointF(0.05, 10.0 / 300.0));
        QVERIFY(!end.changed.has_value());
    }

    // A move or resize that ends without an update reports no change.
    void dragWithoutUpdateReportsNothing_data()
    {
        QTest::addColumn<std::optional<std::int64_t>>("selected");
        QTest::addColumn<QPointF>("press");
        // The press is on the middle of the mark. In the next row it is on the top-left corner of
        // the selected mark, which takes the handle instead.
        QTest::newRow("move") << std::optional<std::int64_t>() << QPointF(160, 120);
        QTest::newRow("resize") << std::optional<std::int64_t>(1) << QPointF(80, 60);
    }
    void dragWithoutUpdateReportsNothing()
    {
        QFETCH(std::optional<std::int64_t>, selected);
        QFETCH(QPointF, press);
        AnnotationGesture gesture;
        gesture.press(press, {rect(0.2, 0.2, 0.4, 0.4, 1)}, selected, kDisplay);
        // Without this check the test would also pass if the press had started nothing.
        QVERIFY(gesture.mode() != AnnotationGesture::Mode::None);
        const auto end = gesture.release(AnnotationShape::Rectangle);
        QVERIFY(!end.changed && !end.created);
        QCOMPARE(gesture.mode(), AnnotationGesture::Mode::None);
    }

    // Each update counts from the press, not from the update before.
    void moveIsFromThePressNotCumulative()
    {
        AnnotationGesture gesture;
        // The list of marks is a temporary that is gone after this statement, so the moves below
        // cannot rely on it.
        gesture.press(QPointF(160, 120), {rect(0.2, 0.2, 0.4, 0.4, 1)}, std::nullopt, kDisplay);
        gesture.move(QPointF(200, 150));
        gesture.move(QPointF(200, 150));
        // The offset is 40 / 400 and 30 / 300, so 0.1 each way. Adding it up per update would give
        // 0.4 after the repeated move.
        QVERIFY(near(gesture.working()->x, 0.3) && near(gesture.working()->y, 0.3));
        gesture.move(QPointF(120, 120));
        // From the press this is -40 px across and 0 down: 0.2 - 0.1 = 0.1, and y is back at 0.2.
        QVERIFY(near(gesture.working()->x, 0.1) && near(gesture.working()->y, 0.2));
        const auto end = gesture.release(AnnotationShape::Rectangle);
        QVERIFY(near(end.changed->x, 0.1));
    }

    void zeroDisplayStartsNothing()
    {
        AnnotationGesture gesture;
        // Pixels cannot be turned into fractions without a display size. With a valid size, a
        // press that hits no mark would start a drawing.
        const auto start = gesture.press(QPointF(10, 10), {}, std::nullopt, QSizeF());
        QCOMPARE(gesture.mode(), AnnotationGesture::Mode::None);
        QVERIFY(!start.selection.has_value());
        const auto end = gesture.release(AnnotationShape::Rectangle);
        QVERIFY(!end.changed && !end.created);
    }
};

DOVALEK_TEST_APPLESS_MAIN(AnnotationGesturesTest)

} // namespace annotation_gestures_test_unit
#include "annotation_gestures_test.moc"
