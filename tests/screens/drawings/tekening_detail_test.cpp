// The drawing with its pins: taps through the zoom view, placing pins at the
// edges, the selection by id across deletes, and a new defect made from the
// pin dialog.

#include "app/db/database_service.h"
#include "app/platform/pdf_renderer.h"
#include "app/screens/drawings/pin_config_dialog.h"
#include "app/screens/drawings/pin_marker_item.h"
#include "app/screens/drawings/tekening_detail_page.h"
#include "app/screens/drawings/tekening_document.h"
#include "app/ui/load_state_view.h"
#include "app/ui/zoom_pan_view.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/fake_pdf_renderer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "tests/runner/test_main.h"
#include <cmath>

namespace tekening_detail_test_unit {

using namespace dovalek;
using namespace dovalek::test;

namespace {

// Writes a blank white image to the documents folder, inserts its record and returns it with the
// new id, so callers can use *t.id at once. The default 400 by 200 gives the 2:1 shape that
// edgeTapsStoreZeroAndOne checks. The file is plan.png on each call, so a second call for the same
// folder overwrites the first image.
Tekening storedDrawing(const QString& documents, std::int64_t inspection, QSize size = {400, 200})
{
    // QImage::save makes no folders, so the folder has to exist first.
    QDir().mkpath(documents + QStringLiteral("/tekeningen"));
    const QString path = documents + QStringLiteral("/tekeningen/plan.png");
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    image.save(path);
    Tekening t;
    t.inspectionId = inspection;
    t.naam = QStringLiteral("Plan");
    t.bestandPad = path;
    t.bestandType = QStringLiteral("jpeg");
    t.id = DatabaseService::instance().insertTekening(t);
    return t;
}

// Inserts a pin straight into the database and returns its id; an open page shows it only after a
// reload. x and y are fractions of the drawing's width and height, so 0.5, 0.5 is the middle at
// whatever size the drawing is shown.
std::int64_t addPin(std::int64_t tekening, double x, double y, std::int64_t number)
{
    TekeningPin pin;
    pin.tekeningId = tekening;
    pin.x = x;
    pin.y = y;
    pin.volgnummer = number;
    return DatabaseService::instance().insertTekeningPin(pin);
}

// Opens the drawing's page in the fixture and gives its image up to ten seconds to load. The page
// is returned even when the image never came, so a test that depends on it checks isImageReady()
// itself.
TekeningDetailPage* openDrawing(ShellFixture& f, const Tekening& t)
{
    auto* page = new TekeningDetailPage(t);
    QSignalSpy image(page, &TekeningDetailPage::imageFinished);
    f.open(page);
    // wait() counts only signals that come after it is called. An image that was ready during
    // open() would otherwise cost the full ten seconds.
    if (!page->isImageReady())
        image.wait(10000);
    return page;
}

// Confirms the open pin dialog and waits until the page has stored the pin and read the pins again.
std::int64_t confirmDialog(TekeningDetailPage* page)
{
    // Both spies are attached before the click, so neither signal can slip by. The dialog must be
    // open already: the callers check openDialog() first.
    QSignalSpy saved(page, &TekeningDetailPage::pinSaved);
    QSignalSpy loaded(page, &DataPage::loaded);
    page->openDialog()->confirmButton()->click();
    // The reload can finish in the same run of the event loop that delivers pinSaved, so the count
    // is looked at before waiting for another. A timeout gives 0, which the callers tell apart
    // from a real id by testing for more than 0.
    if (!saved.wait(10000) || !(loaded.count() > 0 || loaded.wait(10000)))
        return 0;
    return saved.at(0).at(0).value<std::int64_t>();
}

} // namespace

// The tests that open a page each build their own ShellFixture and a new inspection, then drive
// the page through its public methods and compare the outcome with what DatabaseService has
// stored. Most of the work ends in a later signal, so spies are set up before the action they
// watch.
class TekeningDetailTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { PdfRenderer::install(std::make_unique<FakePdfRenderer>()); }

    // Tests ZoomPanView by itself, without a page or database: the zoom limits, a tap's position
    // in drawing units, and a drag.
    void tapsArriveUnzoomed()
    {
        // Declared before the view so that it is destroyed after it; a graphics view does not own
        // its scene.
        QGraphicsScene scene;
        ZoomPanView view;
        view.setScene(&scene);
        view.setScaleRange(0.3, 10);
        view.setPanMargin(80);
        view.setContentRect(QRectF(0, 0, 400, 300));
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Puts the middle of the 400 by 300 content under the middle of the viewport. The zooms
        // below are anchored at that same spot, so 200, 150 stays there and the expected tap
        // position can be worked out from it.
        view.centerOn(200, 150);
        const QPointF centre = QRectF(view.viewport()->rect()).center();
        view.setZoom(2.0, centre);
        QCOMPARE(view.zoom(), 2.0);
        // 50 lies above the range set earlier, so the zoom stops at its upper end, 10.
        view.setZoom(50.0, centre);
        QCOMPARE(view.zoom(), 10.0);
        view.setZoom(2.0, centre);

        QSignalSpy tapped(&view, &ZoomPanView::tapped);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre.toPoint() + QPoint(40, 20));
        QCOMPARE(tapped.count(), 1);
        const QPointF at = tapped.at(0).at(0).toPointF();
        // 40 and 20 view pixels at zoom 2 are 20 and 10 drawing units from the centre.
        QVERIFY2(qAbs(at.x() - 220) <= 1.0 && qAbs(at.y() - 160) <= 1.0,
                 qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));

        // A drag pans and is no tap.
        const QPointF before = view.mapToScene(view.viewport()->rect().center());
        // The drag goes 60 pixels to the right, which at zoom 2 is 30 drawing units. The content
        // follows the mouse, so the drawing point in the middle moves left. The check below asks
        // for more than 20 units, leaving room for pixels used up before the drag is recognised.
        const QPoint start = centre.toPoint();
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(view.viewport(), start + QPoint(30, 0));
        QTest::mouseMove(view.viewport(), start + QPoint(60, 0));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, start + QPoint(60, 0));
        QCOMPARE(tapped.count(), 1);
        const QPointF after = view.mapToScene(view.viewport()->rect().center());
        QVERIFY(after.x() < before.x() - 20);
    }

    // Places pins in the two opposite corners and checks that they are stored as the fractions 0
    // and 1, with a tap just outside the drawing refused.
    void edgeTapsStoreZeroAndOne()
    {
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        const Tekening t = storedDrawing(f.dirs->documents(), inspection);
        TekeningDetailPage* page = openDrawing(f, t);
        QVERIFY(page->isImageReady());
        // No pins yet, so no pin list. isVisibleTo(page) tells whether the panel would show with
        // its page, without needing the window on screen.
        QCOMPARE(page->pinPanel()->isVisibleTo(page), false);
        // With placing on, a tap on the drawing opens the pin dialog;
        // selectionSurvivesDeletingAnotherPin leaves it off, and there a tap selects a pin.
        page->setPlacing(true);
        const QSizeF size = page->displaySize();
        QVERIFY(size.width() > 0);
        QVERIFY(qAbs(size.width() / size.height() - 2.0) < 0.01);

        page->handleTap(QPointF(size.width() + 3, 10)); // beside the drawing
        QVERIFY(!page->openDialog());
        page->handleTap(QPointF(0, 0));
        QVERIFY(page->openDialog());
        const std::int64_t first = confirmDialog(page);
        QVERIFY(first > 0);
        // The pin list now takes height, and the drawing is fitted to what is left.
        QTRY_VERIFY(page->pinPanel()->isVisible() && page->displaySize() != size);
        // The size is read again because the old corner now lies outside the smaller drawing,
        // where a tap opens no dialog. Placing is not switched on again, so it has to outlast a
        // stored pin.
        const QSizeF smaller = page->displaySize();
        page->handleTap(QPointF(smaller.width(), smaller.height()));
        QVERIFY(page->openDialog());
        const std::int64_t second = confirmDialog(page);
        QVERIFY(second > 0);

        const std::vector<TekeningPin> pins = DatabaseService::instance().getTekeningPins(*t.id);
        QCOMPARE(pins.size(), std::size_t(2));
        // QCOMPARE allows doubles a relative difference, which is nothing at all around zero: only
        // an exact 0.0 passes here.
        QCOMPARE(pins[0].x, 0.0);
        QCOMPARE(pins[0].y, 0.0);
        QCOMPARE(pins[0].volgnummer, std::int64_t(1));
        QCOMPARE(pins[1].x, 1.0);
        QCOMPARE(pins[1].y, 1.0);
        QCOMPARE(pins[1].volgnummer, std::int64_t(2));
        QCOMPARE(page->pinPanel()->isVisibleTo(page), true);
        QCOMPARE(page->pinList()->model()->rowCount(), 2);
        QVERIFY(page->marker(first));
    }

    // The first pin brings the pin list, which takes height from the drawing:
    // the drawing is fitted again to what is left, whole and in the middle.
    void theDrawingRefitsWhenThePinListAppears()
    {
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        // A tall drawing makes the height the side that limits the fit, so its shown height equals
        // the viewport's and any height the list takes must shrink it.
        const Tekening t = storedDrawing(f.dirs->documents(), inspection, QSize(200, 400));
        TekeningDetailPage* page = openDrawing(f, t);
        QVERIFY(page->isImageReady());
        QWidget* viewport = page->view()->viewport();
        const double before = page->displaySize().height();
        QCOMPARE(before, double(viewport->height()));

        // Stored behind the page's back, so the list can only appear through the reload below.
        addPin(*t.id, 0.5, 0.5, 1);
        QSignalSpy loaded(page, &DataPage::loaded);
        page->reload();
        QVERIFY(loaded.wait(10000));
        // The layout settles in later events, after loaded has been emitted, so these checks are
        // retried instead of made once.
        QTRY_VERIFY(page->pinPanel()->isVisible() && viewport->height() < before);
        QTRY_COMPARE(page->displaySize().height(), double(viewport->height()));
        // The drawing's outline in viewport pixels. mapFromScene rounds to whole pixels, hence the
        // tolerance of one pixel from the middle.
        const QRectF shown = page->view()->mapFromScene(QRectF(QPointF(0, 0), page->displaySize())).boundingRect();
        const QPointF off = shown.center() - QRectF(viewport->rect()).center();
        QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2 off the middle").arg(off.x()).arg(off.y())));
    }

    // Deleting pin 1 moves pin 3 up a place in the list, so a selection kept by position would end
    // up on the wrong pin or on none. The selection must follow the id through the reload.
    void selectionSurvivesDeletingAnotherPin()
    {
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        const Tekening t = storedDrawing(f.dirs->documents(), inspection);
        const std::int64_t one = addPin(*t.id, 0.1, 0.1, 1);
        addPin(*t.id, 0.5, 0.5, 2);
        const std::int64_t three = addPin(*t.id, 0.9, 0.9, 3);
        TekeningDetailPage* page = openDrawing(f, t);
        const QSizeF size = page->displaySize();

        // Three units to the right of the pin's own point: a tap near a pin still selects it.
        page->handleTap(QPointF(0.9 * size.width() + 3, 0.9 * size.height()));
        QCOMPARE(page->document()->selectedId(), std::optional<std::int64_t>(three));
        QCOMPARE(page->deleteAction()->isVisibleTo(page), true);

        QSignalSpy loaded(page, &DataPage::loaded);
        // The answer is set before the delete is asked for, so that it is ready when the question
        // comes.
        answerNextQuestion(page, true);
        page->deletePin(one);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(ConfirmDialog::lastAskedText(), QStringLiteral("Pin 1 verwijderen?"));
        QCOMPARE(page->document()->pins().size(), std::size_t(2));
        QCOMPARE(page->document()->selectedId(), std::optional<std::int64_t>(three));
        QVERIFY(page->marker(three)->isSelectedPin());

        // "Pin verwijderen" acts on the selected pin's id.
        answerNextQuestion(page, true);
        page->deleteAction()->click();
        QVERIFY(loaded.wait(10000));
        // One spy covers both deletes, so the count is 2 here; each wait() above needed a new
        // reload of its own.
        QCOMPARE(loaded.count(), 2);
        QCOMPARE(ConfirmDialog::lastAskedText(), QStringLiteral("Pin 3 verwijderen?"));
        QCOMPARE(page->document()->selectedId(), std::optional<std::int64_t>());
        QCOMPARE(page->deleteAction()->isVisibleTo(page), false);
        const std::vector<TekeningPin> left = DatabaseService::instance().getTekeningPins(*t.id);
        QCOMPARE(left.size(), std::size_t(1));
        // The pin left over keeps number 2: deleting its neighbours does not renumber it.
        QCOMPARE(left[0].volgnummer, std::int64_t(2));
    }

    // Follows a defect made from the pin dialog: the dialog hides while the defect's page is on
    // top, returns with the defect linked once that page is popped, and stores the pin with the
    // link.
    void newDefectComesBackLinked()
    {
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        const Tekening t = storedDrawing(f.dirs->documents(), inspection);
        std::int64_t openedFor = 0;
        // An empty page stands in for the defect's page. It notes which defect it was opened for
        // and carries a name by which the test recognises it on top of the navigator.
        EntryPoints::instance().setDefectDetailPage([&openedFor](std::int64_t defect, std::int64_t) {
            openedFor = defect;
            auto* page = new Page;
            page->setObjectName(QStringLiteral("DefectPageStandIn"));
            return page;
        });
        TekeningDetailPage* page = openDrawing(f, t);
        // Without a pin id the dialog is for a new pin, here at 30% of the width and 40% of the
        // height.
        page->showPinDialog(std::nullopt, QPointF(0.3, 0.4));
        PinConfigDialog* dialog = page->openDialog();
        QVERIFY(dialog);
        QSignalSpy loadedDefects(dialog, &PinConfigDialog::defectsLoaded);
        QVERIFY(loadedDefects.wait(10000));
        QVERIFY(dialog->defects().empty());
        // Chosen before leaving for the defect's page, so that the draft check after the return
        // shows the dialog kept what was filled in.
        dialog->setKind(QStringLiteral("constatering"));

        QSignalSpy pushed(f.nav(), &Navigator::changed);
        QSignalSpy linked(dialog, &PinConfigDialog::newDefectLinked);
        dialog->newDefectButton()->click();
        QVERIFY(pushed.wait(10000));
        QCOMPARE(f.nav()->top()->objectName(), QStringLiteral("DefectPageStandIn"));
        QVERIFY(openedFor > 0);
        QVERIFY(!dialog->isVisible());

        f.nav()->pop();
        QVERIFY(linked.wait(10000));
        QCOMPARE(linked.count(), 1);
        QCOMPARE(linked.at(0).at(0).value<std::int64_t>(), openedFor);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->draft().type, QStringLiteral("constatering"));
        QCOMPARE(dialog->defectBox()->currentData().toLongLong(), openedFor);
        // The choice for no link stays first in the box, beside the newly added defect.
        QCOMPARE(dialog->defectBox()->itemText(0), QStringLiteral("— Geen koppeling —"));

        const std::int64_t id = confirmDialog(page);
        QVERIFY(id > 0);
        const std::vector<TekeningPin> pins = DatabaseService::instance().getTekeningPins(*t.id);
        QCOMPARE(pins.size(), std::size_t(1));
        QCOMPARE(pins[0].type, QStringLiteral("constatering"));
        QCOMPARE(pins[0].defectId, std::optional<std::int64_t>(openedFor));
        QCOMPARE(pins[0].x, 0.3);
        // Going to the defect's page and back made one defect, not a second one on linking or
        // confirming.
        QCOMPARE(DatabaseService::instance().getDefects(inspection).size(), std::size_t(1));
    }

    // A drawing the image readers refuse (a text file named .png) says so in
    // the window's language, naming the drawing and its file, with what to
    // do; the reader's own words ("Unsupported image format") only go to the log.
    void anUnreadableDrawingIsNamedInTheWindowsLanguage_data()
    {
        // The messages contain the name and file name that storedDrawing gives its drawing, so
        // they change together with it.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("nl") << "nl"
                            << "Kan bestand niet laden: tekening \"Plan\" (plan.png): de afbeelding kan niet worden "
                               "gelezen: het bestand is "
                               "beschadigd of geen afbeelding die het programma leest; vervang het door een JPEG- of "
                               "PNG-bestand";
        QTest::newRow("en") << "en"
                            << "Cannot load the file: drawing \"Plan\" (plan.png): the image cannot be read: the file "
                               "is damaged or not an image "
                               "this program reads; replace it with a JPEG or PNG file";
    }
    void anUnreadableDrawingIsNamedInTheWindowsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        ShellFixture f;
        f.root->setLocale(language);
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        const Tekening t = storedDrawing(f.dirs->documents(), inspection);
        // Truncating replaces the image by plain text under the same .png name; close() flushes
        // it, so the page reads the whole new content.
        QFile file(t.bestandPad);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Plattegrond volgt later.\n");
        file.close();
        // openDrawing does not suit a failing image: isImageReady() stays false, so a failure
        // signalled during open() would be waited for in vain. Here the spy's count is checked
        // first, and imageFinished comes for a failure too.
        auto* page = new TekeningDetailPage(t);
        QSignalSpy finished(page, &TekeningDetailPage::imageFinished);
        f.open(page);
        QVERIFY(finished.count() > 0 || finished.wait(10000));
        QVERIFY(!page->isImageReady());
        QCOMPARE(page->states()->errorText(), message);
        f.root->setLocale(QStringLiteral("nl"));
    }

    // The drawing pages stay Dutch in English, their dialogs' buttons too.
    void thePinDialogKeepsItsButtonsDutch()
    {
        ShellFixture f;
        f.root->setLocale(QStringLiteral("en"));
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        const Tekening t = storedDrawing(f.dirs->documents(), inspection);
        TekeningDetailPage* page = openDrawing(f, t);
        page->showPinDialog(std::nullopt, QPointF(0.3, 0.4));
        PinConfigDialog* dialog = page->openDialog();
        QVERIFY(dialog);
        QStringList buttons;
        // findChildren searches all levels below the dialog, so buttons inside nested layouts and
        // boxes are included.
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            buttons << b->text();
        QVERIFY2(buttons.contains(QStringLiteral("Annuleren")) && !buttons.contains(QStringLiteral("Cancel")),
                 qPrintable(buttons.join(u'|')));
        dialog->reject();
        f.root->setLocale(QStringLiteral("nl"));
    }

    // A measured value takes what a value is written with, nothing else; Zi
    // and Zs show their unit after the value, "Overig" has a unit field.
    void pinValuesTakeOnlyNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("decimal comma") << "0,35"
                                       << "0,35";
        QTest::newRow("beyond the range") << ">500"
                                          << ">500";
        QTest::newRow("letters") << "abc"
                                 << "";
        QTest::newRow("a number, then letters") << "12x"
                                                << "12";
        // The keys arrive one by one: 1, comma and 2 are taken, the second comma is refused, and
        // the 3 then follows the 2, giving 1,23.
        QTest::newRow("two separators") << "1,2,3"
                                        << "1,23";
    }
    void pinValuesTakeOnlyNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ShellFixture f;
        const std::int64_t inspection = DatabaseService::instance().createInspection();
        const Tekening t = storedDrawing(f.dirs->documents(), inspection);
        TekeningDetailPage* page = openDrawing(f, t);
        page->showPinDialog(std::nullopt, QPointF(0.3, 0.4));
        PinConfigDialog* dialog = page->openDialog();
        QVERIFY(dialog);
        dialog->setKind(QStringLiteral("meting"));
        dialog->setMetingType(QStringLiteral("Zi+Zs"));
        // Zi+Zs has two value fields, and both must show the unit and filter what is typed in the
        // same way.
        for (const char* name : {"PinValueField", "PinZsField"}) {
            auto* field = dialog->findChild<TextField*>(QLatin1String(name));
            QVERIFY(field);
            QCOMPARE(field->suffix(), QStringLiteral("Ω"));
            field->lineEdit()->setFocus();
            // Sent as separate key presses because a line edit checks typed input but not text set
            // from code; a refused key is dropped and the next one still counts.
            QTest::keyClicks(field->lineEdit(), typed);
            QCOMPARE(field->text(), kept);
        }
        dialog->setMetingType(QStringLiteral("Overig"));
        // For this type the value field loses its fixed unit, so the suffix is empty.
        QCOMPARE(dialog->findChild<TextField*>(QStringLiteral("PinValueField"))->suffix(), QString());
        dialog->reject();
    }
};

DOVALEK_TEST_MAIN(TekeningDetailTest)

} // namespace tekening_detail_test_unit
#include "tekening_detail_test.moc"
