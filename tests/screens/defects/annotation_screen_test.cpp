/*
 * Drives the annotation screen against a real database and checks what ends up stored, not only
 * what is shown. Each test starts with a new fixture holding one inspection and one defect, whose
 * two photos are the same green picture. Writes and reloads run through a queue, so a test sets up
 * its signal spy and the answer to the coming dialog first, then acts, waits for `written` and
 * lets the queue settle before it reads the screen. Marks that must exist beforehand are inserted
 * straight into the database.
 */
#include "app/screens/defects/annotation_document.h"
#include "app/screens/defects/annotation_list_row.h"
#include "app/screens/defects/defect_annotation_screen.h"
#include "app/screens/defects/defect_photo_annotator.h"
#include "app/ui/spinner.h"
#include "app/ui/text_value_dialog.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace annotation_screen_test_unit {

using namespace dovalek;

namespace {

// Sends a press, four moves and a release. The moves are evenly spaced and the last lands exactly
// on `to`: over -60 px they stand at -15, -30, -45 and -60. They are built by hand so that they
// carry the left button as held down, which makes them a drag and not a hover.
void drag(QWidget* viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

// The order numbers in the order of the list, so a comparison checks the sorting as well as the
// values.
std::vector<std::int64_t> numbers(const std::vector<DefectAnnotation>& list)
{
    std::vector<std::int64_t> out;
    for (const DefectAnnotation& a : list)
        out.push_back(a.orderNumber);
    return out;
}

} // namespace

class AnnotationScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // Set anew by `init()` for each test.
    std::int64_t defect_ = 0;
    QString photo_;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Waits until the page's queued work is done. After a write this includes the reload, without
    // which the screen may still show the old list.
    void settle() { test::settleQueue(*f_->root->queue()); }
    // Stores a mark behind the screen's back, so a screen that is already open needs a reload to
    // see it. The number is asked per defect, not per photo. The marks all cover 0.1 to 0.3 in
    // both directions, with the middle at (0.2, 0.2), and the returned id is how tests find them
    // again.
    std::int64_t annotate(int photo, const QString& label = {})
    {
        DefectAnnotation a;
        a.defectId = defect_;
        a.photoNumber = photo;
        a.x = 0.1;
        a.y = 0.1;
        a.width = 0.2;
        a.height = 0.2;
        a.label = label;
        a.orderNumber = db().getNextAnnotationNumber(defect_);
        return db().insertAnnotation(a);
    }
    DefectAnnotationScreen* openScreen(int photo, const QString& code = QStringLiteral("Rd"))
    {
        auto* screen = f_->open(new DefectAnnotationScreen(defect_, photo, photo_, code));
        // The photo may be ready before the wait begins, and then its signal would not come again,
        // so the state is asked first. A failure can only be a warning here, because QVERIFY does
        // not work in a function that returns a value.
        if (!screen->canvas()->isPhotoReady() && !test::waitFor(screen->canvas(), &DefectPhotoAnnotator::photoReady))
            qWarning("the photo did not load");
        settle();
        return screen;
    }
    // Adds a shape and waits for the write and the reload after it.
    void add(DefectAnnotationScreen* screen, std::optional<QString> label, QPointF start = {0.2, 0.2},
             QPointF end = {0.5, 0.6}, const QString& shape = QStringLiteral("rect"))
    {
        // The dialog is answered from here, so the answer must be in place before `addAnnotation`
        // asks for it. No value stands for a cancelled dialog, an empty string for an empty label
        // that was confirmed.
        TextValueDialog::setNextAnswer(std::move(label));
        QSignalSpy written(screen, &DefectAnnotationScreen::written);
        screen->addAnnotation(start, end, shape);
        // A failing check leaves only this helper; the test that called it runs on to its own
        // checks.
        QVERIFY(written.wait());
        QCOMPARE(written.count(), 1);
        settle();
    }

private Q_SLOTS:
    // Runs before every test and every data row, so numbers start at 1 again each time.
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->root->resize(1280, 720);
        const std::int64_t inspection = db().createInspection();
        photo_ = f_->dirs->documents() + QStringLiteral("/photos/gebrek.png");
        QDir().mkpath(f_->dirs->documents() + QStringLiteral("/photos"));
        // 800 by 600, a ratio of 4:3, on which the pixel tolerances of the drag tests rest.
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(photo_, "PNG");
        Defect d;
        d.inspectionId = inspection;
        d.classification = QStringLiteral("Rd");
        d.photo1Path = photo_;
        // Both photos are the same file, so a mark's photo number is the only thing that tells
        // them apart.
        d.photo2Path = photo_;
        defect_ = db().insertDefect(d);
        f_->open(new Page);
    }
    // QTest calls this after a failed test too, so no window or database state is carried into the
    // next one.
    void cleanup() { f_.reset(); }

    // The grey placeholder stands until the photo has decoded; a photo that
    // cannot be read keeps it, without the spinner, and says why.
    void placeholderUntilThePhotoDecodes()
    {
        auto* screen = f_->open(new DefectAnnotationScreen(defect_, 1, photo_, QStringLiteral("Rd")));
        QVERIFY(screen->canvas()->isPhotoReady() || test::waitFor(screen->canvas(), &DefectPhotoAnnotator::photoReady));
        QVERIFY(!screen->showsPhotoPlaceholder());

        const QString damaged = f_->dirs->documents() + QStringLiteral("/photos/kapot.jpg");
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first bytes are those of a JPEG and the rest is text, so the file looks like a
        // picture by its start but cannot be decoded.
        file.write("\xff\xd8\xff no picture here");
        file.close();
        auto* broken = f_->open(new DefectAnnotationScreen(defect_, 1, damaged, QStringLiteral("Rd")));
        auto* placeholder = broken->findChild<QWidget*>(QStringLiteral("PhotoLoadingPlaceholder"));
        QVERIFY(placeholder);
        // The decoding fails on the pool; the spinner goes when the page hears of it.
        QTRY_VERIFY(!placeholder->findChild<Spinner*>()->isVisible());
        QVERIFY(broken->showsPhotoPlaceholder());
        QVERIFY(placeholder->isVisible());
        QCOMPARE(placeholder->height(), DefectAnnotationScreen::photoPlaceholderHeight);
        QVERIFY(!broken->canvas()->isPhotoReady());
    }

    // A photo the image readers refuse says so in the window's language, with
    // what to do; the reader's own words ("Unsupported image format") only go
    // to the log.
    void anUnreadablePhotoIsNamedInTheWindowsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("truncatedPng");
        QTest::addColumn<QString>("message");
        // The file's name and the reason in the window's language; Qt's words
        // ("Unsupported image format") only in the log.
        const QString nl = QStringLiteral("Fout: Exception: Afbeelding %1 kan niet worden gelezen: het bestand ");
        const QString en = QStringLiteral("Error: Exception: Image %1 cannot be read: the file ");
        QTest::newRow("text named .jpg, nl") << "nl" << false << nl;
        QTest::newRow("text named .jpg, en") << "en" << false << en;
        QTest::newRow("truncated PNG, nl") << "nl" << true << nl;
        QTest::newRow("truncated PNG, en") << "en" << true << en;
    }
    void anUnreadablePhotoIsNamedInTheWindowsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(bool, truncatedPng);
        QFETCH(QString, message);
        const QString folder = f_->dirs->documents() + QStringLiteral("/photos/");
        QString path = folder + QStringLiteral("notitie.jpg");
        if (truncatedPng) {
            // ImageMagick's PNG, cut off inside its header.
            path = folder + QStringLiteral("afgebroken.png");
            QProcess convert;
            // The "png:" prefix sets the output format whatever the file is called.
            convert.start(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("64x48"),
                                                      QStringLiteral("xc:red"), QStringLiteral("png:") + path});
            // `waitForFinished` also returns false when the program could not be started. The skip
            // then concerns only the rows with a truncated PNG.
            if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
                QSKIP("ImageMagick's convert is not available");
            // A PNG has 8 bytes of signature, 4 of chunk length and 4 of chunk type before the
            // width. 20 bytes therefore end right after the width, and the height is missing.
            QVERIFY(QFile::resize(path, 20));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Meterkast: groep 3 nagekeken.\n");
        }
        // The language must be set before the screen opens, as the decoding, and with it the
        // message, starts from there.
        f_->root->setLocale(language);
        auto* screen = f_->open(new DefectAnnotationScreen(defect_, 1, path, QStringLiteral("Rd")));
        QTRY_VERIFY_WITH_TIMEOUT(f_->messenger()->isShowing(), 10000);
        const QString shown = f_->messenger()->currentText();
        QVERIFY2(shown.startsWith(message.arg(QFileInfo(path).fileName())), qPrintable(shown));
        // The whole message is searched, not just its beginning, because the reader's own words
        // would most likely follow at the end.
        QVERIFY2(!shown.contains(QLatin1String("Unsupported")) && !shown.contains(QLatin1String("format")),
                 qPrintable(shown));
        QVERIFY(!screen->canvas()->isPhotoReady());
    }

    // The list is as high as its rows, in either mode, up to its limit; past
    // that it scrolls. The photo takes the rest.
    void theListShowsItsRowsUpToItsLimit()
    {
        for (int i = 0; i < 3; ++i)
            annotate(1);
        DefectAnnotationScreen* screen = openScreen(1);
        QScrollArea* list = screen->list();
        QTRY_VERIFY(list->isVisible());
        // Asked again at each use, since the height changes with the number of rows and may change
        // with the mode.
        auto rowsHigh = [list] { return list->widget()->sizeHint().height(); };
        QCOMPARE(list->viewport()->height(), rowsHigh());
        // Switching the mode may change the rows' height, and the layout follows only later, so
        // these comparisons are retried until they hold.
        screen->setEditing(false);
        QTRY_COMPARE(list->viewport()->height(), rowsHigh());
        screen->setEditing(true);
        QTRY_COMPARE(list->viewport()->height(), rowsHigh());

        for (int i = 0; i < 6; ++i)
            annotate(1);
        // The six new marks went straight into the database; the screen knows of nine only after
        // this reload.
        QSignalSpy loaded(screen, &DataPage::loaded);
        screen->reload();
        QVERIFY(loaded.wait());
        // At the limit the rows must also be higher than the viewport. Without that second check a
        // list that happened to fit exactly would pass without scrolling.
        QTRY_COMPARE(list->height(), DefectAnnotationScreen::listMaxHeight);
        QTRY_VERIFY2(rowsHigh() > list->viewport()->height(),
                     qPrintable(QStringLiteral("%1 %2").arg(rowsHigh()).arg(list->viewport()->height())));
    }

    // Numbers run on across the two photos, and the question names the number.
    void photoTwoContinuesTheNumbers()
    {
        annotate(1);
        annotate(1);
        auto* screen = openScreen(2);
        // Two marks on photo 1 make the next number 3, though photo 2 has none yet.
        QCOMPARE(screen->nextNumber(), std::int64_t(3));
        add(screen, QStringLiteral(" Kabel los "));
        QCOMPARE(TextValueDialog::lastAskedTitle(), QStringLiteral("Annotatie 3"));
        const auto stored = db().getAnnotations(defect_, 2);
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0].orderNumber, std::int64_t(3));
        // Exactly as typed.
        QCOMPARE(stored[0].label, QStringLiteral(" Kabel los "));
        QCOMPARE(stored[0].color, QStringLiteral("Rd"));
        // The helper's default shape runs from (0.2, 0.2) to (0.5, 0.6), so it is 0.3 wide and 0.4
        // high.
        QVERIFY(std::abs(stored[0].width - 0.3) < 1e-9 && std::abs(stored[0].height - 0.4) < 1e-9);
        // The new mark is selected.
        QCOMPARE(screen->document()->selectedId(), stored[0].id);
        QCOMPARE(screen->nextNumber(), std::int64_t(4));
    }

    // Two shapes ended in quick succession never share a number.
    void quickShapesGetTheirOwnNumbers()
    {
        auto* screen = openScreen(1);
        QSignalSpy written(screen, &DefectAnnotationScreen::written);
        TextValueDialog::setNextAnswer(QStringLiteral("a"));
        // The first write is not waited for. The second shape must already be called number 2
        // while the first may not be in the database yet, so a number taken from the stored marks
        // alone could come out as 1 twice.
        screen->addAnnotation({0.1, 0.1}, {0.3, 0.3}, QStringLiteral("rect"));
        TextValueDialog::setNextAnswer(QStringLiteral("b"));
        screen->addAnnotation({0.5, 0.5}, {0.7, 0.7}, QStringLiteral("arrow"));
        QCOMPARE(TextValueDialog::lastAskedTitle(), QStringLiteral("Annotatie 2"));
        // A single `wait()` would return after the first write, so the count is polled until both
        // have arrived.
        QVERIFY(QTest::qWaitFor([&written] { return written.count() == 2; }, 10000));
        QCOMPARE(written.count(), 2);
        settle();
        QCOMPARE(numbers(db().getAnnotations(defect_, 1)), (std::vector<std::int64_t>{1, 2}));
    }

    // Of 1, 2 and 3 the middle one goes and the last moves up to 2. Numbers stay without a gap,
    // ids stay as they were, and a selection of the deleted mark is dropped.
    void deletingTheMiddleRenumbers()
    {
        annotate(1, QStringLiteral("een"));
        const auto middle = annotate(1, QStringLiteral("twee"));
        annotate(1, QStringLiteral("drie"));
        auto* screen = openScreen(1);
        screen->document()->select(middle);
        QString asked;
        // Must be set up before the deletion, which asks for confirmation first. `true` confirms,
        // and `asked` receives the question's title.
        test::answerNextQuestion(this, true, &asked);
        QSignalSpy written(screen, &DefectAnnotationScreen::written);
        screen->deleteAnnotation(middle);
        QVERIFY(written.wait());
        QCOMPARE(written.count(), 1);
        settle();
        QCOMPARE(asked, QStringLiteral("Annotatie verwijderen"));
        const auto stored = db().getAnnotations(defect_, 1);
        QCOMPARE(numbers(stored), (std::vector<std::int64_t>{1, 2}));
        QCOMPARE(stored[1].label, QStringLiteral("drie"));
        QVERIFY(!screen->document()->selectedId());
        // The row is found by its unchanged id, while its object name carries the new number.
        QVERIFY(screen->row(*stored[1].id));
        QCOMPARE(screen->row(*stored[1].id)->objectName(), QStringLiteral("AnnotationRow2"));
    }

    // Cancelling the label question does not cancel the mark: it is stored with an empty label,
    // and the words "Geen label" exist only in the list.
    void cancelledLabelShowsNoLabel()
    {
        auto* screen = openScreen(1);
        add(screen, std::nullopt);
        const auto stored = db().getAnnotations(defect_, 1);
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0].label, QString());
        AnnotationListRow* row = screen->row(*stored[0].id);
        QVERIFY(row);
        QCOMPARE(row->labelText()->text(), QStringLiteral("Geen label"));
    }

    // A relabel writes the label only: a change behind the page's back stays.
    void relabelWritesOnlyTheLabel()
    {
        const auto id = annotate(1, QStringLiteral("oud"));
        auto* screen = openScreen(1);
        DefectAnnotation behind = db().getAnnotations(defect_, 1).at(0);
        // The screen loaded this mark with x = 0.1. If a relabel wrote back the whole mark as the
        // screen knows it, 0.55 would be lost.
        behind.x = 0.55;
        db().updateAnnotation(behind);
        // An empty answer counts as an answer: it clears the label "oud" instead of leaving it.
        TextValueDialog::setNextAnswer(QString());
        QSignalSpy written(screen, &DefectAnnotationScreen::written);
        screen->editLabel(id);
        QVERIFY(written.wait());
        QCOMPARE(written.count(), 1);
        const auto stored = db().getAnnotations(defect_, 1).at(0);
        QCOMPARE(stored.label, QString());
        QCOMPARE(stored.x, 0.55);
    }

    // A press, a move and a release on the canvas draw a rectangle; a tiny one stores nothing.
    void dragOnTheCanvasDraws_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("stored");
        // The first row is drawn backwards and must come out with its top-left corner at (0.2,
        // 0.3) and a positive size. The second covers 0.015 of the photo each way, too little to
        // count as a shape.
        QTest::newRow("bottom-right to top-left") << QPointF(0.6, 0.7) << QPointF(0.2, 0.3) << true;
        QTest::newRow("too small") << QPointF(0.5, 0.5) << QPointF(0.515, 0.515) << false;
    }
    void dragOnTheCanvasDraws()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, stored);
        auto* screen = openScreen(1);
        DefectPhotoAnnotator* canvas = screen->canvas();
        const QSizeF d = canvas->displaySize();
        QVERIFY(d.width() > 100);
        QSignalSpy created(canvas, &DefectPhotoAnnotator::createRequested);
        QSignalSpy written(screen, &DefectAnnotationScreen::written);
        TextValueDialog::setNextAnswer(QStringLiteral("getekend"));
        // The fractions are taken of the displayed photo and then mapped to the viewport, so the
        // test holds for any window size and any margin around the photo.
        drag(canvas->viewport(), canvas->viewPoint({from.x() * d.width(), from.y() * d.height()}),
             canvas->viewPoint({to.x() * d.width(), to.y() * d.height()}));
        // The events are delivered directly, so the request has been made or dropped by the time
        // `drag` returns. The write comes later.
        QCOMPARE(created.count(), stored ? 1 : 0);
        if (stored) {
            QVERIFY(written.wait());
        }
        // For the tiny shape there is no signal to wait for. Letting the queue run empty first
        // gives a wrong write the time to show up.
        settle();
        QCOMPARE(written.count(), stored ? 1 : 0);
        const auto list = db().getAnnotations(defect_, 1);
        QCOMPARE(list.size(), std::size_t(stored ? 1 : 0));
        if (!stored)
            return;
        // Within a pixel of where the pointer went.
        const double tolerance = 1.5 / d.width();
        // The tolerance is 1.5 px of the width. One pixel is a larger fraction of the lower
        // height, hence the doubling: 3 / width equals 2.25 / height on a 4:3 photo.
        QVERIFY(std::abs(list[0].x - 0.2) < tolerance && std::abs(list[0].y - 0.3) < 2 * tolerance);
        QVERIFY(list[0].width > 0 && list[0].height > 0);
        QCOMPARE(list[0].shape, QStringLiteral("rect"));
    }

    // In view mode a drag only pans the zoomed photo; the wheel zooms no
    // further than four times.
    void viewModeOnlyPans()
    {
        // The mark is there and selected, so leaving edit mode has something to clear.
        const auto id = annotate(1);
        auto* screen = openScreen(1);
        screen->document()->select(id);
        screen->modeAction()->click();
        QVERIFY(!screen->isEditing());
        QVERIFY(!screen->document()->selectedId());
        QVERIFY(screen->toolStrip()->isHidden());
        DefectPhotoAnnotator* canvas = screen->canvas();
        // At zoom 1 the whole photo fits; enlarged, it has room to scroll.
        canvas->setZoom(2.0);
        QSignalSpy selection(canvas, &DefectPhotoAnnotator::selectionRequested);
        QSignalSpy created(canvas, &DefectPhotoAnnotator::createRequested);
        QSignalSpy changed(canvas, &DefectPhotoAnnotator::changeRequested);
        const int before = canvas->horizontalScrollBar()->value();
        // Makes sure the scroll bar has 60 px left to go. Otherwise it would stop at its end and
        // the comparison below would fail for the wrong reason.
        QVERIFY(before + 60 <= canvas->horizontalScrollBar()->maximum());
        const QPoint centre = canvas->viewport()->rect().center();
        // Dragging to the left pulls the photo along, so the scroll position rises by the same 60
        // px.
        drag(canvas->viewport(), centre, centre - QPoint(60, 0));
        QCOMPARE(canvas->horizontalScrollBar()->value(), before + 60);
        QCOMPARE(selection.count(), 0);
        QCOMPARE(created.count(), 0);
        QCOMPARE(changed.count(), 0);
        // A value above the limit is cut back to it and not refused.
        canvas->setZoom(9.0);
        QCOMPARE(canvas->zoom(), 4.0);
        // Back in edit mode the whole photo shows again.
        screen->modeAction()->click();
        QCOMPARE(canvas->zoom(), 1.0);
    }

    // Moving a mark on the canvas writes its new place.
    void dragMovesAMark()
    {
        const auto id = annotate(1);
        auto* screen = openScreen(1);
        DefectPhotoAnnotator* canvas = screen->canvas();
        const QSizeF d = canvas->displaySize();
        QSignalSpy written(screen, &DefectAnnotationScreen::written);
        // Pressing at (0.2, 0.2) hits the middle of the mark, away from its edges. The pointer
        // travels 0.2 to the right and 0.1 down, so the corner goes from (0.1, 0.1) to (0.3, 0.2).
        drag(canvas->viewport(), canvas->viewPoint({0.2 * d.width(), 0.2 * d.height()}),
             canvas->viewPoint({0.4 * d.width(), 0.3 * d.height()}));
        // The press alone selects the mark; nothing was selected before.
        QCOMPARE(screen->document()->selectedId(), std::optional<std::int64_t>(id));
        QVERIFY(written.wait());
        QCOMPARE(written.count(), 1);
        const auto stored = db().getAnnotations(defect_, 1).at(0);
        QVERIFY(std::abs(stored.x - 0.3) < 2.0 / d.width());
        QVERIFY(std::abs(stored.y - 0.2) < 2.0 / d.height());
        // The place may be off by up to two pixels from rounding the pointer, but a move must
        // leave the size as it was.
        QCOMPARE(stored.width, 0.2);
    }
};

DOVALEK_TEST_MAIN(AnnotationScreenTest)

} // namespace annotation_screen_test_unit
#include "annotation_screen_test.moc"
