/*
 * Holds the places where a mark is drawn against each other: the PDF report, the annotation canvas
 * and the small photo slot. The report is rendered into a backend that records its drawing items,
 * so a mark's corners can be read back as numbers, while the canvas is asked for the mark it
 * shows. Both are turned into fractions of their own photo rectangle, which makes page points and
 * screen pixels comparable. The slot offers no such numbers and is judged by the colour of its
 * grabbed pixels. Photos load asynchronously, so each check waits for the picture first.
 */
#include "app/models/annotation_geometry.h"
#include "app/pdf/image_decoder.h"
#include "app/pdf/recording_backend.h"
#include "app/reports/pdf_export_service.h"
#include "app/reports/report_findings.h"
#include "app/screens/defects/annotated_photo_view.h"
#include "app/screens/defects/annotation_document.h"
#include "app/screens/defects/defect_photo_annotator.h"
#include "tests/support/report_fixture.h"

#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <cmath>

// Has to stand at global scope and before the first use of the type as a test data column, because
// QTest keeps column values as meta types.
Q_DECLARE_METATYPE(dovalek::DefectAnnotation)

namespace annotation_placement_test_unit {

using namespace dovalek;

namespace {

// Width and height may be negative for an arrow, where they give the direction from its start. The
// id 1 is what the test later looks the mark up by.
DefectAnnotation mark(const QString& shape, double x, double y, double w, double h)
{
    DefectAnnotation a;
    a.id = 1;
    a.photoNumber = 1;
    a.shape = shape;
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    a.color = QStringLiteral("Rd");
    return a;
}

QPointF fractionOf(const QPointF& point, const QRectF& photo)
{
    return AnnotationGeometry::toFractions(point, photo);
}

// The tolerance is in fractions of the photo: on a width of 900 px, 1e-6 is less than a thousandth
// of a pixel.
bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

QString text(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 6).arg(p.y(), 0, 'f', 6);
}

// The mark's defining points as fractions of the printed photo: a rectangle's
// top-left and bottom-right corner, an arrow's start and end.
std::pair<QPointF, QPointF> printed(const QString& path, const DefectAnnotation& a, int* heads)
{
    PdfDocument doc;
    doc.addSinglePage({ReportFindings::defectPhoto(path, {a})});
    RecordingBackend rec;
    PdfExportService::render(doc, rec);
    // The rectangle the photo was drawn into on the page. Fractions are taken of this and not of
    // the page, so margins and scaling drop out.
    const QRectF photo = rec.items<ImageItem>(0).at(0)->target;
    const QColor colour = ReportFindings::pdfColorForPin(a.color);
    *heads = 0;
    for (const PathItem* p : rec.items<PathItem>(0))
        *heads += p->fill == colour ? 1 : 0;
    // An arrow keeps its direction: the line runs from start to end and is not sorted into
    // corners. The first match decides in both branches.
    if (AnnotationGeometry::isArrowShape(a.shape)) {
        for (const LineItem* line : rec.items<LineItem>(0)) {
            if (line->color == colour)
                return {fractionOf(line->from, photo), fractionOf(line->to, photo)};
        }
    } else {
        for (const RectItem* r : rec.items<RectItem>(0)) {
            if (r->pen == colour)
                return {fractionOf(r->rect.topLeft(), photo), fractionOf(r->rect.bottomRight(), photo)};
        }
    }
    return {QPointF(-1, -1), QPointF(-1, -1)};
}

} // namespace

class AnnotationPlacementTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The two files have the proportions 4:3 (800 by 600) and
    // 16:9 (1280 by 720) and are shared by the tests, which only read them.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        photo43_ = dir_.filePath(QStringLiteral("foto_43.jpg"));
        test::ReportFixture::writeJpeg(photo43_, QSize(800, 600), Qt::darkGreen);
        photo169_ = dir_.filePath(QStringLiteral("foto_169.jpg"));
        test::ReportFixture::writeJpeg(photo169_, QSize(1280, 720), Qt::darkBlue);
    }

    // The report and the canvas put every mark on the same spot of the photo.
    void printAndScreenAgree_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<DefectAnnotation>("annotation");
        QTest::addColumn<int>("heads");
        // The last number is the count of arrow heads expected in print. A zero-length arrow still
        // has one, although it has no direction of its own. The last rectangle reaches to 1.2 of
        // the width and height, so it shows whether print and screen treat the part outside alike.
        const QList<std::tuple<const char*, DefectAnnotation, int>> marks{
            {"rect", mark(QStringLiteral("rect"), 0.1, 0.2, 0.3, 0.25), 0},
            {"rect in a corner", mark(QStringLiteral("rect"), 0.0, 0.0, 0.05, 0.05), 0},
            {"arrow up-left", mark(QStringLiteral("arrow"), 0.7, 0.8, -0.5, -0.6), 1},
            {"double arrow", mark(QStringLiteral("double_arrow"), 0.2, 0.5, 0.6, 0.0), 2},
            {"zero-length arrow", mark(QStringLiteral("arrow"), 0.5, 0.5, 0.0, 0.0), 1},
            {"rect past the edge", mark(QStringLiteral("rect"), 0.8, 0.9, 0.4, 0.3), 0},
        };
        // Six marks on two photos give twelve rows.
        for (const bool wide : {false, true}) {
            for (const auto& [name, a, heads] : marks)
                QTest::addRow("%s %s", wide ? "16:9" : "4:3", name) << wide << a << heads;
        }
    }
    void printAndScreenAgree()
    {
        QFETCH(bool, wide);
        QFETCH(DefectAnnotation, annotation);
        QFETCH(int, heads);
        const QString path = wide ? photo169_ : photo43_;

        int printedHeads = 0;
        const auto [printedA, printedB] = printed(path, annotation, &printedHeads);
        QCOMPARE(printedHeads, heads);

        AnnotationDocument document;
        DefectPhotoAnnotator canvas(&document);
        canvas.resize(900, 500);
        canvas.show();
        // The spy is set up before the photo is, so that no signal is missed. `wait()` counts only
        // a signal that comes while it runs, and the count after it shows that the photo was
        // reported once.
        QSignalSpy ready(&canvas, &DefectPhotoAnnotator::photoReady);
        canvas.setPhoto(path);
        QVERIFY(ready.wait());
        QCOMPARE(ready.count(), 1);
        document.setAnnotations({annotation});
        const QSizeF display = canvas.displaySize();
        // The displayed photo must have the file's proportions, otherwise equal fractions would
        // not mean the same spot.
        QVERIFY(std::abs(display.width() / display.height() - (wide ? 16.0 / 9.0 : 4.0 / 3.0)) < 1e-3);
        // The origin does not matter here, because the same rectangle is used to place the mark
        // and to take the fractions.
        const QRectF photo(QPointF(0, 0), display);
        // Looked up by id. The mark is read from the canvas and not from `annotation`, so that a
        // change made on the way to the screen would show.
        const DefectAnnotation* shown = canvas.shown(1);
        QVERIFY(shown);
        QPointF screenA;
        QPointF screenB;
        if (AnnotationGeometry::isArrowShape(shown->shape)) {
            screenA = fractionOf(AnnotationGeometry::arrowStart(*shown, photo), photo);
            screenB = fractionOf(AnnotationGeometry::arrowEnd(*shown, photo), photo);
        } else {
            const QRectF r = AnnotationGeometry::markRect(*shown, photo);
            screenA = fractionOf(r.topLeft(), photo);
            screenB = fractionOf(r.bottomRight(), photo);
        }
        QVERIFY2(near(printedA, screenA), qPrintable(text(printedA) + " " + text(screenA)));
        QVERIFY2(near(printedB, screenB), qPrintable(text(printedB) + " " + text(screenB)));
    }

    // The photo slot shows its marks as a reduced copy of a larger photo's: the
    // share of the photo that mark and label cover stays the same when the slot
    // is half as wide, instead of a full-size label covering a small photo.
    void slotMarksShrinkWithThePhoto()
    {
        DefectAnnotation a = mark(QStringLiteral("rect"), 0.35, 0.3, 0.3, 0.35);
        a.orderNumber = 1;
        a.label = QStringLiteral("Afdekking ontbreekt bij de klemmen");
        // Gives the amount of red per pixel of the view, or -1 if the photo does not appear in
        // time. The height is three quarters of the width, the photo's own proportions.
        auto coveredShare = [&](int width) {
            AnnotatedPhotoView view;
            view.resize(width, width * 3 / 4);
            view.setPhoto(photo43_, {a});
            QImage shot;
            // The photo arrives from the thumbnail cache.
            if (!QTest::qWaitFor([&] {
                    shot = view.grab().toImage();
                    // Three pixels from the left at half height is clear of the mark, which starts
                    // at 0.35 of the width.
                    const QColor edge(shot.pixel(3, shot.height() / 2));
                    return edge.green() > 100 && edge.red() < 60; // the photo, not the grey box
                }))
                return -1.0;
            // Red over the green photo, summed: linear in what a mark covers,
            // so thin antialiased lines count at their share.
            double red = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c(shot.pixel(x, y));
                    // The photo is pure green, so its difference is negative and counts as 0; grey
                    // counts as 0 as well. What remains comes from the red mark.
                    red += std::max(0, c.red() - c.green());
                }
            }
            return red / (shot.width() * shot.height());
        };
        // Marks are drawn at full size when the photo is twice as wide as the slot's frame width.
        QCOMPARE(AnnotatedPhotoView::markScale(2 * AnnotatedPhotoView::markFrameWidth), 1.0);
        const double small = coveredShare(240);
        const double large = coveredShare(480);
        QVERIFY2(small > 0 && large > 0, qPrintable(QStringLiteral("%1 / %2").arg(small).arg(large)));
        // Anything from 0.6 to 1.4 passes, since pixel rounding and text do not scale exactly. A
        // label of fixed size would cover four times the share at 240 by 180 as it does at 480 by
        // 360, far outside that range.
        QVERIFY2(std::abs(small / large - 1.0) < 0.4, qPrintable(QStringLiteral("%1 / %2").arg(small).arg(large)));
    }

    // A photo stored turned by its EXIF tag shows upright, at the size the
    // report decodes it at.
    void turnedJpegShowsUpright()
    {
        const QString path = dir_.filePath(QStringLiteral("gedraaid.jpg"));
        QImage stored(400, 300, QImage::Format_RGB32);
        stored.fill(Qt::darkRed);
        QImageWriter writer(path, "jpeg");
        // The rotation is written as a tag while the pixels stay 400 by 300. A reader that ignored
        // the tag would report that size and a ratio of 1.33 instead of 300 by 400 and 0.75.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(stored));
        const QSize upright = ImageDecoder::probe(ImageDecoder::fromFile(path));
        QCOMPARE(upright, QSize(300, 400));

        AnnotationDocument document;
        DefectPhotoAnnotator canvas(&document);
        canvas.resize(600, 600);
        canvas.show();
        QSignalSpy ready(&canvas, &DefectPhotoAnnotator::photoReady);
        canvas.setPhoto(path);
        QVERIFY(ready.wait());
        QCOMPARE(ready.count(), 1);
        QCOMPARE(canvas.photoSize(), QSizeF(upright));
        QVERIFY(std::abs(canvas.displaySize().width() / canvas.displaySize().height() - 0.75) < 1e-6);
    }

private:
    // Removes the folder with its photos when the test object is destroyed.
    QTemporaryDir dir_;
    QString photo43_;
    QString photo169_;
};

DOVALEK_TEST_MAIN(AnnotationPlacementTest)

} // namespace annotation_placement_test_unit
#include "annotation_placement_test.moc"
