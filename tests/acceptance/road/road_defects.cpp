// 4. Defects of every classification with photos, annotations drawn on the
// canvas, and a dangerous-situation report signed on the pad.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/pdf/image_decoder.h"
#include "app/screens/defects/annotatable_photo.h"
#include "app/screens/defects/annotation_document.h"
#include "app/screens/defects/defect_annotation_screen.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defect_photo_annotator.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/defects/melding_gevaarlijke_situatie_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "app/ui/text_value_dialog.h"
#include "app/ui/thumbnail_cache.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/location_row.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/segmented_selector.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"
#include "tests/support/pdf_tools.h"

#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

namespace dovalek::road {

namespace {

// A phone's photo: 4032 × 3024 as the sensor reads it.
const QSize kPhonePhoto(4032, 3024);

// One row of the table that the three steps share. The description doubles as the key: later steps
// find the stored record by comparing this text exactly, so no two rows may have the same
// description.
struct RoadDefect {
    QString code;
    QString description;
    QString location; // empty: none typed
    // Also sets the expectation after saving: addDefectInPane compares this flag with whether a
    // second photo is stored and its file exists.
    bool secondPhoto = false;
    bool rotated = false; // the first photo held sideways, upright through its EXIF orientation
};

// Two defects of each classification; the descriptions are short enough to
// stay on one line in both documents.
const std::vector<RoadDefect>& roadDefects()
{
    // Static, so the table is built once and the references that rotatedDefect and firstRedDefect
    // hand out stay valid for the rest of the run.
    static const std::vector<RoadDefect> defects = {
        {QStringLiteral("Rd"), QStringLiteral("Aardlekschakelaar groep 3 schakelt niet af"),
         QStringLiteral("Kelder technische ruimte"), true, false},
        {QStringLiteral("Rd"), QStringLiteral("Spanningvoerende delen bereikbaar in verdeler B"), {}, false, false},
        {QStringLiteral("Or"), QStringLiteral("Kabelgoot boven werkbank niet afgedekt"),
         QStringLiteral("Werkplaats oost"), false, true},
        {QStringLiteral("Or"), QStringLiteral("Beschermingsleiding machine 4 onderbroken"), {}, false, false},
        {QStringLiteral("Ge"), QStringLiteral("Afdekplaat ontbreekt in verdeler B"), {}, false, false},
        {QStringLiteral("Ge"), QStringLiteral("Groepenschema in verdeler A niet actueel"), QStringLiteral("Magazijn"),
         true, false},
        {QStringLiteral("Bl"), QStringLiteral("Wandcontactdoos in kantine zit los"), {}, false, false},
        {QStringLiteral("Bl"), QStringLiteral("Buitenarmatuur haalt IP44 niet"), {}, false, false},
        {QStringLiteral("Pa"), QStringLiteral("Opschriften van de groepen onleesbaar"), {}, false, false},
        {QStringLiteral("Pa"), QStringLiteral("Pompkabel zonder trekontlasting"), QStringLiteral("Pompkelder"), true,
         false},
        {QStringLiteral("Gr"), QStringLiteral("Thermografie verdeler A zonder afwijkingen"), {}, false, false},
        {QStringLiteral("Gr"), QStringLiteral("Kabeldoorvoeren brandwerend afgedicht"), {}, false, false},
    };
    return defects;
}

// The search result is dereferenced without a check for the end, so the table must keep at least
// one row with the rotated flag set. With several, the first one counts, for the photo step and
// the annotation step alike.
const RoadDefect& rotatedDefect()
{
    const auto& all = roadDefects();
    return *std::find_if(all.begin(), all.end(), [](const RoadDefect& d) { return d.rotated; });
}

// Relies on the table holding a row with code "Rd"; the first one, about the "Aardlekschakelaar",
// is the defect that dangerousSituationSigned reports on.
const RoadDefect& firstRedDefect()
{
    const auto& all = roadDefects();
    return *std::find_if(all.begin(), all.end(), [](const RoadDefect& d) { return d.code == u"Rd"; });
}

// Scrolls the form so that the widget can be seen, without clicking it.
void scrollDefectFormTo(QWidget* widget)
{
    // Climbs from the parent upwards, so the innermost scroll area around the widget is the one
    // that moves. A widget outside any scroll area is left as it is.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget);
            return;
        }
    }
}

// The road inspection's defect with this description, as stored.
std::optional<Defect> storedDefect(const QString& description)
{
    // Queries the database on each call, so the answer is what has been saved and not what a form
    // shows. The comparison is exact and the first match wins; no match gives nullopt, which the
    // callers use to tell a defect that was never made from one that fails to open.
    for (const Defect& d : DatabaseService::instance().getDefects(road().inspectionId())) {
        if (d.description == description)
            return d;
    }
    return std::nullopt;
}

// The visible, loaded editor of `id` in the register's pane.
DefectDetailView* defectPaneEditor(DefectsListPage* list, std::int64_t id)
{
    DefectDetailView* editor = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The list is searched again on each poll, since the editor may only come into being
            // while waiting. Being visible, having the right id and being loaded must all hold for
            // the same view, so an editor that still shows another defect is passed over.
            for (DefectDetailView* view : list->findChildren<DefectDetailView*>()) {
                if (view->isVisible() && view->defectId() == id && view->isLoaded()) {
                    editor = view;
                    return true;
                }
            }
            return false;
        },
        kWait);
    // Null when no such editor turned up within kWait; the callers check for it before they use
    // the pointer.
    return shown ? editor : nullptr;
}

// Clicks the defect's row in the register, which opens it in the pane beside the list.
DefectDetailView* openDefectFromList(DefectsListPage* list, std::int64_t id)
{
    RecordListView* records = list->list();
    // rowOf answers in rows of the source model, while the view shows the proxy. The index
    // therefore has to be mapped before the view can use it, or a sorted or filtered list would
    // lead to the wrong card. A negative row means the defect is not in the model.
    const int row = records->model()->rowOf(id);
    if (row < 0) {
        qWarning() << "no row for defect" << id;
        return nullptr;
    }
    const QModelIndex index = records->proxy()->mapFromSource(records->model()->index(row, 0));
    QListView* view = records->listView();
    // Scrolling comes before visualRect because that rectangle is in viewport coordinates and
    // changes with the scroll position. The click below goes to the viewport for the same reason.
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    // Left of the card's buttons at its right end.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + rect.width() / 3, rect.center().y()));
    DefectDetailView* editor = defectPaneEditor(list, id);
    if (editor)
        Road::waitUntilLoaded(editor);
    return editor;
}

// Picks a photo for one of the editor's slots, as the file dialog answers it.
void pickPhoto(DefectDetailView* editor, int photoNumber, const QString& fixture)
{
    // The answer is laid ready before the click on the box, since that click is what asks for a
    // file.
    road().answers().nextPhoto = fixture;
    auto* slot = Road::child<PhotoSlot>(editor, QStringLiteral("photo%1_path").arg(photoNumber));
    QVERIFY(slot);
    auto* box = Road::child(slot, QStringLiteral("PhotoBox"));
    QVERIFY(box);
    Road::click(box);
    const std::int64_t id = editor->defectId();
    // Reads the record afresh at each poll. A missing defect and a missing photo path both come
    // out as nullopt, so the wait below simply goes on until a path is stored.
    const auto stored = [&] {
        const auto d = DatabaseService::instance().getDefect(id);
        return d ? (photoNumber == 1 ? d->photo1Path : d->photo2Path) : std::nullopt;
    };
    QTRY_VERIFY_WITH_TIMEOUT(stored() && !stored()->isEmpty(), kWait);
    QVERIFY(QFile::exists(*stored()));
    // The stored path has to differ from the picked one, so a record that merely points at the
    // source file fails here.
    QVERIFY(*stored() != fixture);
}

// Chooses the classification in the drop-down with the arrow keys, as a keyboard does.
void chooseClassification(DefectDetailView* editor, const QString& code)
{
    auto* classification = Road::child<ChoiceField>(editor, QStringLiteral("classification"));
    QVERIFY(classification);
    QComboBox* combo = classification->comboBox();
    // findText gives -1 for a code that the drop-down doesn't offer; the check below then fails
    // with that code as its message.
    const int target = combo->findText(code);
    QVERIFY2(target >= 0, qPrintable(code));
    combo->setFocus();
    // Moves one entry per key press: from index 0 to a target of 2 it sends Down twice. The check
    // inside ends the test when a key press leaves the index where it was, which would otherwise
    // make this loop endless.
    while (combo->currentIndex() != target) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < target ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY(combo->currentIndex() != before);
    }
}

// One defect made in the register's pane: a classification, a description,
// a location and photos, saved.
void addDefectInPane(DefectsListPage* list, const RoadDefect& defect, int number)
{
    const std::int64_t inspection = road().inspectionId();
    // Taken before the button is clicked. The list serves to recognise the new defect as the one
    // whose id is not in it, and its size serves for the count at the end.
    const auto existing = DatabaseService::instance().getDefects(inspection);
    const std::size_t before = existing.size();
    QTest::mouseClick(list->floatingButton(), Qt::LeftButton);
    // Wide window: the new defect opens in the pane beside the list.
    DefectDetailView* editor = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (DefectDetailView* view : list->findChildren<DefectDetailView*>()) {
                // An editor left open on an older defect has an id from the earlier list and is
                // skipped. The id must also be positive, because the database lookups below go by
                // it.
                const bool isNew = std::none_of(existing.begin(), existing.end(),
                                                [&](const Defect& d) { return d.id == view->defectId(); });
                if (view->isVisible() && view->defectId() > 0 && isNew) {
                    editor = view;
                    return true;
                }
            }
            return false;
        },
        kWait));
    Road::waitUntilLoaded(editor);
    QVERIFY(editor->isLoaded());
    // Kept in a variable because the pane closes after saving; from then on the checks use this id
    // and no longer the editor.
    const std::int64_t id = editor->defectId();

    // Only a typed location is entered and registered as expected in the documents. An empty text
    // would prove nothing, since every document contains it.
    if (!defect.location.isEmpty()) {
        auto* location = Road::child<LocationRow>(editor, QStringLiteral("location"));
        QVERIFY(location);
        Road::typeInto(location->field(), defect.location);
        road().expect(defect.location, TileAction::Pdf, QStringLiteral("defects"));
        road().expect(defect.location, TileAction::PdfConstatering, QStringLiteral("defects"));
    }
    chooseClassification(editor, defect.code);
    // A failed QVERIFY inside a helper returns from that helper only. The caller has to ask for
    // the failure itself, or it would carry on with a half-filled form.
    if (QTest::currentTestFailed())
        return;

    auto* description = Road::child<TextField>(editor, QStringLiteral("description"));
    QVERIFY(description);
    Road::typeInto(description, defect.description);
    // Both documents print every defect, whatever its classification.
    road().expect(defect.description, TileAction::Pdf, QStringLiteral("defects"));
    road().expect(defect.description, TileAction::PdfConstatering, QStringLiteral("defects"));

    // The number is multiplied by ten and padded to four digits: defect 3 gives "IMG_0030", defect
    // 12 gives "IMG_0120". Different numbers thus give different file names, and the second photo
    // adds "_2" to the same stem.
    const QString stem = QStringLiteral("IMG_%1").arg(number * 10, 4, 10, QLatin1Char('0'));
    pickPhoto(editor, 1,
              road().writePhoto(stem + QStringLiteral(".jpg"), kPhonePhoto,
                                defect.rotated ? QImageIOHandler::TransformationRotate90
                                               : QImageIOHandler::TransformationNone));
    if (QTest::currentTestFailed())
        return;
    if (defect.secondPhoto) {
        pickPhoto(editor, 2, road().writePhoto(stem + QStringLiteral("_2.jpg"), kPhonePhoto));
        if (QTest::currentTestFailed())
            return;
    }

    auto* save = Road::child<QPushButton>(editor, QStringLiteral("DefectSaveButton"));
    QVERIFY(save);
    QVERIFY(road().clickSave(save));
    const auto stored = [&] { return DatabaseService::instance().getDefect(id); };
    // The record already exists before the save, as pickPhoto has read its photo path from it.
    // Finding the record would therefore not show that the save is done, so the wait is for the
    // typed description.
    QTRY_VERIFY_WITH_TIMEOUT(stored() && stored()->description == defect.description, kWait);
    // Saved and closed: the pane is empty again.
    QTRY_VERIFY_WITH_TIMEOUT(!list->shownId().has_value(), kWait);
    QCOMPARE(stored()->classification, defect.code);
    // A defect without a typed location must be stored with an empty one; QString treats null and
    // empty as equal here.
    QCOMPARE(stored()->location, defect.location);
    QVERIFY(stored()->photo1Path && QFile::exists(*stored()->photo1Path));
    // Works in both directions: a defect with a second photo needs a path whose file exists, and
    // one without fails if such a file turns up after all.
    QCOMPARE(stored()->photo2Path.has_value() && QFile::exists(*stored()->photo2Path), defect.secondPhoto);
    // Exactly one record more than before the click, so a save that made a second record instead
    // of updating the new one would fail here.
    QCOMPARE(DatabaseService::instance().getDefects(inspection).size(), before + 1);
}

// A point given as fractions of the photo, in the canvas viewport's pixels.
QPoint canvasPoint(DefectPhotoAnnotator* canvas, QPointF fraction)
{
    // Fractions keep the marks independent of the window size. If the photo is displayed at 600 ×
    // 800, the fraction (0.45, 0.30) becomes (270, 240) in the displayed photo, and viewPoint
    // turns that into a viewport position.
    const QSizeF shown = canvas->displaySize();
    return canvas->viewPoint(QPointF(fraction.x() * shown.width(), fraction.y() * shown.height()));
}

// The pane's editor of the defect with this description, from the menu.
DefectDetailView* openStoredDefect(const QString& description, DefectsListPage** listOut)
{
    // Starts from the inspection menu. Null can mean that the card or page did not open, that no
    // such defect is stored, or that its editor did not appear. listOut is set as soon as the page
    // is there, so it can be filled even when the result is null.
    if (!road().openMenuCard(QStringLiteral("Constateringen")))
        return nullptr;
    auto* list = road().waitForTop<DefectsListPage>();
    if (!list)
        return nullptr;
    *listOut = list;
    const std::optional<Defect> defect = storedDefect(description);
    if (!defect || !defect->id) {
        qWarning() << "no stored defect" << description;
        return nullptr;
    }
    return openDefectFromList(list, *defect->id);
}

} // namespace

// Must start with the inspection menu on top. It makes each defect of the table through the pane,
// then looks closer at the sideways photo. The records it leaves behind are what the annotation
// and dangerous-situation steps look up by description.
void defectsOfEveryClassificationWithPhotos()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    QVERIFY(road().openMenuCard(QStringLiteral("Constateringen")));
    auto* list = road().waitForTop<DefectsListPage>();
    QVERIFY(list);

    // The road makes defects of every classification the drop-down offers.
    for (const QString& code : Classification::codes()) {
        // A code offered by the application but absent from the table fails here, before any
        // defect has been made.
        QVERIFY2(std::any_of(roadDefects().begin(), roadDefects().end(),
                             [&](const RoadDefect& d) { return d.code == code; }),
                 qPrintable(code));
    }
    for (std::size_t i = 0; i < roadDefects().size(); ++i) {
        addDefectInPane(list, roadDefects()[i], int(i) + 1);
        if (QTest::currentTestFailed())
            return;
    }
    road().shot(QStringLiteral("04a-defects"));

    // The sideways photo is stored as taken and shown upright, as the camera meant.
    const RoadDefect& rotated = rotatedDefect();
    const std::optional<Defect> stored = storedDefect(rotated.description);
    QVERIFY(stored && stored->id && stored->photo1Path);
    const QString photo = *stored->photo1Path;
    // Swaps the sides: 4032 × 3024 becomes 3024 × 4032, the size that a reader honouring the EXIF
    // orientation must report.
    const QSize upright = kPhonePhoto.transposed();
    QCOMPARE(ImageDecoder::probe(ImageDecoder::fromFile(photo)), upright);
    DefectDetailView* editor = openDefectFromList(list, *stored->id);
    QVERIFY(editor);
    auto* slot = Road::child<PhotoSlot>(editor, QStringLiteral("photo1_path"));
    QVERIFY(slot);
    QTRY_VERIFY_WITH_TIMEOUT(slot->display() == PhotoSlot::Display::Photo, kWait);
    // What the slot draws comes from the thumbnail cache: portrait, as it was held.
    const QSize bound(400, 400);
    // The cache gives a null image until the thumbnail is there, so its size can only be compared
    // after this wait.
    QTRY_VERIFY_WITH_TIMEOUT(!ThumbnailCache::instance().get(photo, bound).isNull(), kWait);
    // 3024 × 4032 scaled into 400 × 400 gives 300 × 400. A thumbnail made without regard to the
    // orientation would be 400 × 300 and fail.
    QCOMPARE(ThumbnailCache::instance().get(photo, bound).size(), upright.scaled(bound, Qt::KeepAspectRatio));
    scrollDefectFormTo(slot);
    road().shot(QStringLiteral("04b-rotated-photo"));
    QVERIFY(road().goBack());
}

// Works on the defect with the sideways photo, so that the stored positions are checked together
// with the orientation. Each mark is drawn with the pointer, then compared with the database, and
// at last looked for in the defect's editor.
void annotationsDrawnOnTheCanvas()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    const RoadDefect& target = rotatedDefect();
    DefectsListPage* list = nullptr;
    DefectDetailView* editor = openStoredDefect(target.description, &list);
    // Skips only when the defect isn't in the database, which means the earlier step did not get
    // that far. A defect that is stored but cannot be opened is a failure, caught by the check
    // below.
    if (!editor && storedDefect(target.description) == std::nullopt)
        QSKIP("the defects step made no defect to annotate");
    QVERIFY(editor);
    const std::int64_t id = editor->defectId();
    // The photo must start without marks, because the checks further down expect the order numbers
    // to begin at 1 and the total to equal the marks drawn here.
    QVERIFY(DatabaseService::instance().getAnnotations(id, 1).empty());

    auto* annotate = Road::child<QPushButton>(editor, QStringLiteral("AnnotateButton1"));
    QVERIFY(annotate && annotate->isVisible());
    // It waits while the photo decodes.
    QTRY_VERIFY_WITH_TIMEOUT(annotate->isEnabled(), kWait);
    Road::click(annotate);
    auto* screen = road().waitForTop<DefectAnnotationScreen>();
    QVERIFY(screen);
    DefectPhotoAnnotator* canvas = screen->canvas();
    QTRY_VERIFY_WITH_TIMEOUT(canvas->isPhotoReady(), kWait);
    // The editor shows the sideways photo upright too, so marks land where the report prints them.
    QCOMPARE(canvas->photoSize(), QSizeF(kPhonePhoto.transposed()));
    QVERIFY(screen->isEditing());

    // The points are fractions of the upright photo, from 0 to 1. The tool is what gets clicked in
    // the selector, while shape is the text expected for it in the database.
    struct Mark {
        AnnotationShape tool;
        QPointF from;
        QPointF to;
        QString label;
        QString shape;
    };
    // Apart from each other, so that no drag starts on the mark drawn before it.
    const std::vector<Mark> marks = {
        {AnnotationShape::Rectangle,
         {0.10, 0.10},
         {0.45, 0.30},
         QStringLiteral("Open kabelgoot"),
         QStringLiteral("rect")},
        {AnnotationShape::Arrow,
         {0.85, 0.40},
         {0.60, 0.60},
         QStringLiteral("Bloot liggende ader"),
         QStringLiteral("arrow")},
        {AnnotationShape::DoubleArrow,
         {0.15, 0.80},
         {0.75, 0.90},
         QStringLiteral("Lengte zonder afdekking"),
         QStringLiteral("double_arrow")},
    };
    // Set up before the first drag, because a spy counts only the signals sent after it was made.
    QSignalSpy written(screen, &DefectAnnotationScreen::written);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        // The enum value is used as the segment's index, so the selector's order has to follow
        // AnnotationShape. The comparison after the click catches a mismatch.
        QPushButton* segment = screen->toolSelector()->segment(int(mark.tool));
        QVERIFY(segment);
        QTest::mouseClick(segment, Qt::LeftButton);
        QVERIFY(screen->tool() == mark.tool);
        // Laid ready before the drag, which is what brings up the question for the label.
        TextValueDialog::setNextAnswer(mark.label);
        Road::drag(canvas->viewport(), canvasPoint(canvas, mark.from), canvasPoint(canvas, mark.to));
        // Waits for each mark to be written before the next one is drawn. This keeps the stored
        // order equal to the drawing order, on which the comparison by index below depends.
        QTRY_COMPARE_WITH_TIMEOUT(int(written.count()), int(i) + 1, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(screen->document()->annotations().size(), i + 1, kWait);
    }
    road().shot(QStringLiteral("04c-annotations"));

    const std::vector<DefectAnnotation> stored = DatabaseService::instance().getAnnotations(id, 1);
    // Has to come before the loop, which uses the index of a drawn mark to read the stored ones.
    QCOMPARE(stored.size(), marks.size());
    // Within a few pixels of where the pointer went.
    constexpr double tolerance = 0.01;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        const DefectAnnotation& a = stored[i];
        QCOMPARE(a.orderNumber, std::int64_t(i + 1));
        QCOMPARE(a.shape, mark.shape);
        QCOMPARE(a.label, mark.label);
        // The colour is stored as the classification code of the defect, "Or" for this one, and
        // not as a colour value.
        QCOMPARE(a.color, target.code);
        // A rectangle is kept by its top-left corner, an arrow by where it starts.
        const QPointF start = mark.shape == u"rect"
                                  ? QPointF(std::min(mark.from.x(), mark.to.x()), std::min(mark.from.y(), mark.to.y()))
                                  : mark.from;
        // Minimum and maximum make a rectangle's corners independent of the drag's direction. An
        // arrow keeps its direction, so its two ends must not be sorted.
        const QPointF end = mark.shape == u"rect"
                                ? QPointF(std::max(mark.from.x(), mark.to.x()), std::max(mark.from.y(), mark.to.y()))
                                : mark.to;
        // The tolerance is a fraction of the photo as well: 0.01 is about 30 of its 3024 pixels
        // across and 40 of its 4032 pixels down.
        QVERIFY2(std::abs(a.x - start.x()) < tolerance && std::abs(a.y - start.y()) < tolerance,
                 qPrintable(QStringLiteral("%1: %2,%3").arg(mark.label).arg(a.x).arg(a.y)));
        // The end is checked as start plus size, and an arrow's size may be negative. The single
        // arrow runs from (0.85, 0.40) to (0.60, 0.60), so it is stored with a width near -0.25
        // and a height near 0.20.
        QVERIFY2(std::abs(a.x + a.width - end.x()) < tolerance && std::abs(a.y + a.height - end.y()) < tolerance,
                 qPrintable(QStringLiteral("%1: %2,%3").arg(mark.label).arg(a.width).arg(a.height)));
    }

    // Back in the editor the photo shows its marks.
    QVERIFY(road().goBack());
    // Looked up again instead of reusing the earlier pointer, so that nothing depends on the old
    // widget having outlived the annotation screen.
    editor = defectPaneEditor(list, id);
    QVERIFY(editor);
    auto* photo = Road::child<AnnotatablePhoto>(editor, QStringLiteral("AnnotatablePhoto1"));
    QVERIFY(photo);
    QTRY_VERIFY_WITH_TIMEOUT(photo->isAnnotatedLook(), kWait);
    QCOMPARE(photo->annotations().size(), marks.size());
    QVERIFY(road().backToMenu());
}

// Takes the first red defect through its report: the customer's name and signature, the
// inspector's, then the document made once by its own button and once more for mailing. The mailed
// file is the one whose text is read at the end.
void dangerousSituationSigned()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    const RoadDefect& red = firstRedDefect();
    DefectsListPage* list = nullptr;
    DefectDetailView* editor = openStoredDefect(red.description, &list);
    if (!editor && storedDefect(red.description) == std::nullopt)
        QSKIP("the defects step made no dangerous defect");
    QVERIFY(editor);
    const std::int64_t id = editor->defectId();

    // The red card shows only on a dangerous defect.
    MenuCard* card = nullptr;
    // The cards are told apart by their "defectCard" property and not by object name. The pointer
    // stays null when none carries "melding", which the check below reports.
    for (MenuCard* each : editor->findChildren<MenuCard*>()) {
        if (each->property("defectCard").toString() == u"melding")
            card = each;
    }
    QVERIFY(card && card->isVisible());
    Road::click(card);
    auto* page = road().waitForTop<MeldingGevaarlijkeSituatiePage>();
    QVERIFY(page);

    const QString customer = QStringLiteral("Henk Veldkamp");
    auto* customerName = Road::child<TextField>(page, QStringLiteral("melding_naam_klant"));
    QVERIFY(customerName);
    Road::typeInto(customerName, customer);
    // The customer's name is printed on the report's danger page too.
    road().expect(customer, TileAction::Pdf, QStringLiteral("dangerous situation"));

    auto* customerPad = Road::child<SignaturePad>(page, QStringLiteral("MeldingCustomerPad"));
    QVERIFY(customerPad);
    auto* customerCanvas = Road::child(customerPad, QStringLiteral("SignatureCanvas"));
    QVERIFY(customerCanvas);
    scrollDefectFormTo(customerPad);
    // Two strokes that meet at (140, 40). The points are relative to the canvas, so it must be
    // larger than 260 × 110 for them to fall inside it.
    Road::drag(customerCanvas, QPoint(30, 100), QPoint(140, 40));
    Road::drag(customerCanvas, QPoint(140, 40), QPoint(260, 110));
    // This speaks only for the pad. Whether the signature has reached the defect's record is
    // checked after the click on its save button.
    QVERIFY(!customerPad->isEmpty());
    auto* saveSignature = Road::child<QPushButton>(customerPad, QStringLiteral("SignatureSaveButton"));
    QVERIFY(saveSignature);
    Road::click(saveSignature);
    const auto stored = [id] { return DatabaseService::instance().getDefect(id); };
    QTRY_VERIFY_WITH_TIMEOUT(stored() && !stored()->meldingHandtekeningKlant.isEmpty(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(stored()->meldingNaamKlant, customer, kWait);

    // The inspector comes from the company's list; without one there, the name is typed and signed here.
    auto* inspectorName = Road::child<TextField>(page, QStringLiteral("MeldingInspectorName"));
    QVERIFY(inspectorName);
    const std::vector<CompanyInspector> inspectors = DatabaseService::instance().getCompanyInspectors();
    QString inspector;
    // Answer 0 picks the dialog's first entry, which is taken to be the first inspector the
    // database returns. The comparison of the name field confirms that both lists start with the
    // same person.
    if (!inspectors.empty()) {
        auto* pick = Road::child<QPushButton>(page, QStringLiteral("MeldingPickInspector"));
        QVERIFY(pick);
        ChoiceListDialog::setNextAnswer(0);
        Road::click(pick);
        inspector = inspectors.front().name;
        QCOMPARE(inspectorName->text(), inspector);
    } else {
        inspector = QStringLiteral("R. Dijkstra");
        Road::typeInto(inspectorName, inspector);
    }
    // An inspector chosen from the list may bring a signature along. Only when the page has none
    // after the name is filled in, by either way, is one drawn here.
    if (page->inspectorSignature().isEmpty()) {
        auto* inspectorPad = Road::child<SignaturePad>(page, QStringLiteral("MeldingInspectorPad"));
        QVERIFY(inspectorPad);
        auto* inspectorCanvas = Road::child(inspectorPad, QStringLiteral("SignatureCanvas"));
        QVERIFY(inspectorCanvas);
        Road::drag(inspectorCanvas, QPoint(40, 60), QPoint(220, 90));
        auto* saveInspector = Road::child<QPushButton>(inspectorPad, QStringLiteral("SignatureSaveButton"));
        QVERIFY(saveInspector);
        Road::click(saveInspector);
        // Read from the page right after the click, without waiting, unlike the customer's
        // signature, which is awaited in the defect's record.
        QVERIFY(!page->inspectorSignature().isEmpty());
    }
    road().shot(QStringLiteral("04d-melding"));

    // Created before the first click and kept for both runs, so its count is cumulative: 1 after
    // generating, 2 after mailing, which makes the document again.
    QSignalSpy finished(page, &MeldingGevaarlijkeSituatiePage::generationFinished);
    auto* generate = Road::child<QPushButton>(page, QStringLiteral("MeldingGenerateButton"));
    QVERIFY(generate);
    Road::click(generate);
    QTRY_COMPARE_WITH_TIMEOUT(int(finished.count()), 1, kWait);

    DesktopAnswers& answers = road().answers();
    // Earlier steps may already have shared files, so only the increase counts. Once the list has
    // grown by one, its last entry is the document mailed here.
    const qsizetype sharedBefore = answers.shared.size();
    auto* mail = Road::child<QPushButton>(page, QStringLiteral("MeldingMailButton"));
    QVERIFY(mail);
    Road::click(mail);
    QTRY_COMPARE_WITH_TIMEOUT(int(finished.count()), 2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(answers.shared.size(), sharedBefore + 1, kWait);
    const QString pdf = answers.shared.back();
    QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
    QCOMPARE(answers.sharedSubjects.back(), AppLocalizations::of(page).defectMelding());
    // Without the tool the test ends here as skipped; the checks up to this point have been made,
    // but the text of the document is not read.
    if (!test::hasPdfTools())
        QSKIP("pdftotext is not installed");
    // A null text means that nothing could be read from the file, and is reported with its path.
    // The checks that follow print the text itself, to show what was found instead.
    const QString text = test::pdfText(pdf);
    QVERIFY2(!text.isNull(), qPrintable(pdf));
    QVERIFY2(text.contains(customer), qPrintable(text));
    QVERIFY2(text.contains(inspector), qPrintable(text));
    // Looks for the description as one unbroken string, so it has to fit on one line in this
    // report too; a line break in the middle would make the search fail.
    QVERIFY2(text.contains(red.description), qPrintable(text));
    QVERIFY(road().backToMenu());
}

} // namespace dovalek::road
