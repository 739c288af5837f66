/*
 * Checks the geometry of marks on a photo against numbers worked out by hand. photoRect fits an
 * image into a box, and the rectangle it gives is what the mark functions take. Marks are kept as
 * fractions of the photo, so they stay in place on it however it is fitted. The arrow tests cover
 * end points, shape names and the outline of the head.
 */
#include "app/models/annotation_geometry.h"
#include "app/models/defect_annotation.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <cmath>

namespace annotation_geometry_test_unit {

using namespace dovalek;
using Fit = AnnotationGeometry::Fit;

class AnnotationGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void photoRect_data()
    {
        QTest::addColumn<QSizeF>("image");
        // The fit travels as an int, which QTest knows without registration, and is cast back in
        // the test.
        QTest::addColumn<int>("fit");
        QTest::addColumn<QRectF>("expected");
        const QSizeF wide(1600, 900);
        // The box is 400 x 300 at (10, 20).
        QTest::newRow("16:9 contain top-left") << wide << int(Fit::ContainTopLeft) << QRectF(10, 20, 400, 225);
        // The smaller scale wins: 400 / 1600 = 0.25 against 300 / 900 = 0.333, giving 400 x 225.
        // The 75 left over is halved, so the top is 20 + 37.5 = 57.5.
        QTest::newRow("16:9 contain centred") << wide << int(Fit::ContainCentred) << QRectF(10, 57.5, 400, 225);
        // Cover takes the larger scale, 0.333, so the photo is 533.33 wide and sticks out 66.67 on
        // either side of the box.
        QTest::newRow("16:9 cover centred")
            << wide << int(Fit::CoverCentred) << QRectF(10 - (533.333333 - 400) / 2, 20, 533.333333, 300);
        // Here the height decides: 300 / 600 = 0.5 gives 150 x 300, and the left edge is 10 + (400
        // - 150) / 2 = 135.
        QTest::newRow("portrait contain centred")
            << QSizeF(300, 600) << int(Fit::ContainCentred) << QRectF(135, 20, 150, 300);
        QTest::newRow("no size fills the box") << QSizeF() << int(Fit::CoverCentred) << QRectF(10, 20, 400, 300);
    }
    void photoRect()
    {
        QFETCH(QSizeF, image);
        QFETCH(int, fit);
        QFETCH(QRectF, expected);
        const QRectF got = AnnotationGeometry::photoRect(image, QRectF(10, 20, 400, 300), Fit(fit));
        // The expected width is written with six decimals, so the sides are compared with a small
        // margin.
        QVERIFY2(std::abs(got.left() - expected.left()) < 1e-3 && std::abs(got.top() - expected.top()) < 1e-3
                     && std::abs(got.width() - expected.width()) < 1e-3
                     && std::abs(got.height() - expected.height()) < 1e-3,
                 qPrintable(
                     QStringLiteral("%1 %2 %3 %4").arg(got.left()).arg(got.top()).arg(got.width()).arg(got.height())));
    }

    // A mark at (0.5, 0.5) lies at the photo's centre, not the box's, and
    // fractions back give the same point.
    void markAtTheMiddleOfASixteenByNinePhoto()
    {
        const QRectF box(0, 0, 400, 300);
        for (const Fit fit : {Fit::ContainTopLeft, Fit::ContainCentred, Fit::CoverCentred}) {
            const QRectF photo = AnnotationGeometry::photoRect(QSizeF(1920, 1080), box, fit);
            DefectAnnotation a;
            a.x = 0.5;
            a.y = 0.5;
            a.width = 0.0;
            a.height = 0.0;
            QCOMPARE(AnnotationGeometry::markRect(a, photo).center(), photo.center());
            QCOMPARE(AnnotationGeometry::arrowStart(a, photo), photo.center());
            QCOMPARE(AnnotationGeometry::toFractions(photo.center(), photo), QPointF(0.5, 0.5));
        }
        // Only this fit tells the two centres apart: the photo is 400 x 225 with its centre at y =
        // 112.5, while the box has its own at 150. In the centred fits they coincide.
        const QRectF topLeft = AnnotationGeometry::photoRect(QSizeF(1920, 1080), box, Fit::ContainTopLeft);
        QCOMPARE(topLeft.center(), QPointF(200, 112.5));
    }

    void arrowEndsAndRects()
    {
        DefectAnnotation a;
        a.x = 0.75;
        a.y = 0.5;
        // Negative sizes mean that the arrow runs left and up. It starts at x = 100 + 0.75 * 200 =
        // 250 and ends at 100 + 0.25 * 200 = 150. The mark's rectangle must still have a positive
        // width and height, with its corner at the arrow's end.
        a.width = -0.5;
        a.height = -0.25;
        const QRectF photo(100, 0, 200, 100);
        QCOMPARE(AnnotationGeometry::arrowStart(a, photo), QPointF(250, 50));
        QCOMPARE(AnnotationGeometry::arrowEnd(a, photo), QPointF(150, 25));
        QCOMPARE(AnnotationGeometry::markRect(a, photo), QRectF(150, 25, 100, 25));
    }

    void arrowShapes_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("arrow");
        QTest::newRow("arrow") << QStringLiteral("arrow") << true;
        QTest::newRow("double") << QStringLiteral("double_arrow") << true;
        QTest::newRow("rect") << QStringLiteral("rect") << false;
        // The names are compared exactly, capitals included.
        QTest::newRow("case") << QStringLiteral("Arrow") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void arrowShapes()
    {
        QFETCH(QString, shape);
        QFETCH(bool, arrow);
        QCOMPARE(AnnotationGeometry::isArrowShape(shape), arrow);
    }

    void arrowHeadStrokesAtHalfARadian()
    {
        // The tip comes first, then the point the arrow comes from, then the length of the wings.
        const QPainterPath head = AnnotationGeometry::arrowHeadPath(QPointF(100, 0), QPointF(0, 0), 16);
        QCOMPARE(head.elementCount(), 4);
        QCOMPARE(QPointF(head.elementAt(0).x, head.elementAt(0).y), QPointF(100, 0));
        for (int i : {1, 2}) {
            const QPointF wing(head.elementAt(i).x, head.elementAt(i).y);
            // Each wing is 16 long and turned half a radian from the shaft, so it ends near x =
            // 85.96 and y = 7.67 or -7.67. The check leaves open which wing comes first.
            QVERIFY(std::abs(wing.x() - (100 - 16 * std::cos(0.5))) < 1e-9);
            QVERIFY(std::abs(std::abs(wing.y()) - 16 * std::sin(0.5)) < 1e-9);
        }
        // Start and end in one point: the head points right.
        const QPainterPath still = AnnotationGeometry::arrowHeadPath(QPointF(5, 5), QPointF(5, 5), 6);
        // The tip at x = 5 is the rightmost point, and the wings reach back to its left.
        QVERIFY(still.boundingRect().right() <= 5.0 + 1e-9);
        QVERIFY(still.boundingRect().left() < 5.0);
    }
};

DOVALEK_TEST_GUILESS_MAIN(AnnotationGeometryTest)

} // namespace annotation_geometry_test_unit
#include "annotation_geometry_test.moc"
