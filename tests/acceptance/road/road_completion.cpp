// 4 and 5. Drawings and attachments, the final assessment, completing the
// inspection and the repair.

#include "tests/acceptance/road/road.h"
#include "tests/acceptance/road/steps.h"

#include "app/db/database_service.h"
#include "app/remote/herstel_sync_service.h"
#include "app/screens/assessment/eindbeoordeling_page.h"
#include "app/screens/assessment/signatory_section.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/drawings/bijlagen_list_page.h"
#include "app/screens/drawings/pin_config_dialog.h"
#include "app/screens/drawings/tekening_detail_page.h"
#include "app/screens/drawings/tekening_document.h"
#include "app/screens/drawings/tekeningen_list_page.h"
#include "app/screens/remote/herstel_form.h"
#include "app/screens/remote/herstel_overview_page.h"
#include "app/screens/remote/herstel_overview_panel.h"
#include "app/screens/remote/herstel_page.h"
#include "app/screens/remote/herstelverklaring_page.h"
#include "app/screens/remote/remote_clients.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/navigator.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "app/ui/register_view.h"
#include "app/ui/zoom_pan_view.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/photo_slot.h"
#include "app/widgets/saved_signature_card.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"
#include "app/widgets/toggle_switch.h"

#include "tests/support/fake_http_server.h"
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMutex>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrlQuery>

#include <map>
#include <memory>

namespace dovalek::road {

namespace {

// Does double duty: it is the file name the plan is written under, and the name the stored drawing
// must have after it is added. Changing it changes both sides together. The attachment name below
// is used in the same way.
const QString kDrawingName = QStringLiteral("Plattegrond Hal Noord");
const QString kAttachmentName = QStringLiteral("Meetrapport aardingsweerstand 2026");
// Index 0 belongs to the first defect and index 1 to the second. The same order gives the pins
// their expected sequence numbers 1 and 2.
const QString kPinLabels[2] = {QStringLiteral("Aardlek groep 3 bij deur"), QStringLiteral("Verdeler B achterwand")};

// The first two defects of the road inspection, in the register's order.
std::vector<Defect> completionDefects()
{
    // Reads the database afresh on each call, so two steps see the same pair only while the order
    // of the defects stays the same between them.
    std::vector<Defect> defects = DatabaseService::instance().getDefects(road().inspectionId());
    // Cuts a longer list down and leaves a shorter one as it is: five defects give two, one gives
    // one. Callers therefore check the size and skip their step when it is below two.
    if (defects.size() > 2)
        defects.resize(2);
    return defects;
}

// A floor plan as an inspector scans it: white paper, walls in black.
QString completionWritePlan()
{
    // A new QImage has undefined pixels, so the white fill has to come before the walls are drawn.
    QImage plan(1400, 900, QImage::Format_RGB32);
    plan.fill(Qt::white);
    QPainter p(&plan);
    p.setPen(QPen(Qt::black, 8));
    // The outer wall runs from (60, 60) to (1340, 840), which leaves a margin of 60 pixels on each
    // side of the 1400 by 900 sheet. The two lines after it are inner walls that stop short, like
    // door openings.
    p.drawRect(60, 60, 1280, 780);
    p.drawLine(700, 60, 700, 600);
    p.drawLine(60, 450, 520, 450);
    // Painting is ended before the image is saved, so that the painter has let go of it and all
    // walls are in the file.
    p.end();
    const QString path = road().fixtures() + QLatin1Char('/') + kDrawingName + QStringLiteral(".png");
    // A failed save is logged and the path is returned all the same. The warning is then the clue
    // when the drawing does not appear later on.
    if (!plan.save(path, "PNG"))
        qWarning() << "plan not written:" << path;
    return path;
}

// A one-page PDF as a measuring instrument's software writes it.
QString completionWriteAttachment()
{
    const QString path = road().fixtures() + QLatin1Char('/') + kAttachmentName + QStringLiteral(".pdf");
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    QFont font = p.font();
    font.setPointSize(14);
    p.setFont(font);
    // One text on the first page and no call of newPage(), so the file has exactly one page. The
    // register's "PDF · 1 pagina" subtitle depends on that.
    p.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter,
               QStringLiteral("Aardingsweerstand RA = 12,4 Ohm"));
    // Ending the painter is what completes the PDF on disk. The path may be handed out after this,
    // because the test adds the file and compares its bytes.
    p.end();
    return path;
}

// A click on the row of `id` in a register, as the user does it.
bool completionClickRow(RegisterView* view, std::int64_t id)
{
    // This is a row of the source model, not a position on screen. A negative row means the
    // register does not hold the record, and nothing is clicked.
    const int row = view->model()->rowOf(id);
    if (row < 0)
        return false;
    // Scrolling comes before the rectangle is asked for, because visualRect() answers in viewport
    // coordinates that change with the scroll position.
    view->scrollToId(id);
    // The list shows the proxy, so the source row has to be mapped before it can be located. A row
    // that the proxy filters out maps to an invalid index, whose rectangle is invalid too, and the
    // function returns false.
    const QModelIndex index = view->proxy()->mapFromSource(view->model()->index(row));
    const QRect rect = view->listView()->visualRect(index);
    if (!rect.isValid())
        return false;
    // On the title, left of the row's own buttons (the repaired mark among them).
    QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rect.left() + 80, rect.center().y()));
    // True means that the click was sent, not that anything opened. Callers wait for the page or
    // editor they expect.
    return true;
}

// Opens the inspection details and types `added` at the end of the reason
// why parts were not inspected; the page stays open for the route that leaves it.
void completionTypeOnTheDetails(const QString& added)
{
    QVERIFY(road().openMenuCard(QStringLiteral("Inspectie Details")));
    auto* page = road().waitForTop<InspectionDetailsPage>();
    QVERIFY(page);
    TextField* reason = Road::child<TextField>(page, QStringLiteral("not_inspected_reason"));
    QVERIFY(reason);
    // The field is built on either a multi-line or a single-line editor. Both are cast to QWidget
    // because the two branches of the conditional need one common type.
    QWidget* editor = reason->isMultiLine() ? static_cast<QWidget*>(reason->textEdit())
                                            : static_cast<QWidget*>(reason->lineEdit());
    editor->setFocus();
    // Moves the cursor behind the text already there, so that the addition extends it. The
    // completion step compares the stored reason with the old text plus what was added, in that
    // order.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // Nothing is saved or waited for here. The caller leaves the page by some route and then
    // checks that this route stored the text.
    Road::typeInto(editor, added);
}

// Scrolls the page so that `widget` is in view, without touching it.
void completionScrollTo(QWidget* widget)
{
    // Walks up the parents and stops at the innermost scroll area. Without one around the widget
    // the loop runs out and nothing happens.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget);
            return;
        }
    }
}

// Places one pin at fractions `at` of the drawing, links it to `defect` and labels it.
void completionPlacePin(TekeningDetailPage* page, QPointF at, std::int64_t defect, const QString& label)
{
    // The fractions become a scene point and then a viewport pixel. On a display size of 1000 by
    // 600, for example, (0.25, 0.3) is scene point (250, 180), which mapFromScene() turns into the
    // pixel to click. The page must be in placing mode and its image ready, or the click places
    // nothing and the size means nothing.
    ZoomPanView* view = page->view();
    const QSizeF size = page->displaySize();
    const QPoint spot = view->mapFromScene(QPointF(at.x() * size.width(), at.y() * size.height()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, spot);
    // Asked for straight after the click without a wait, so the page has to create the dialog
    // while it handles the click.
    PinConfigDialog* dialog = page->openDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The spy is set up only while the defects are still loading. If they are in already, the
    // signal has passed and waiting for it would run into the timeout.
    if (dialog->defectsLoading()) {
        QSignalSpy loaded(dialog, &PinConfigDialog::defectsLoaded);
        QVERIFY(loaded.wait(kWait));
    }
    // The chips are told apart by their pinType property instead of their caption, so a change of
    // wording does not break the search.
    QPushButton* findingChip = nullptr;
    for (QPushButton* chip : dialog->findChildren<QPushButton*>()) {
        if (chip->property("pinType").toString() == QLatin1String("constatering"))
            findingChip = chip;
    }
    QVERIFY(findingChip);
    Road::click(findingChip);
    QComboBox* box = dialog->defectBox();
    QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), kWait);
    // findData() gives -1 for a defect that is not in the box. Index 0 is refused as well, so the
    // defect has to stand behind at least one other entry.
    const int wanted = box->findData(QVariant::fromValue<qint64>(defect));
    QVERIFY(wanted > 0);
    box->setFocus();
    // Chooses by keyboard, one key press per entry: from index 0 to index 2 takes two presses. The
    // loop never moves upwards, so a box that starts beyond the wanted entry is caught by the
    // comparison below.
    for (int i = box->currentIndex(); i < wanted; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), wanted);
    Road::typeInto(Road::child<TextField>(dialog, QStringLiteral("PinLabelField")), label);
    // The choice must have reached the draft before confirming, which separates a fault in the
    // dialog from one in saving.
    QCOMPARE(dialog->draft().defectId, std::optional<std::int64_t>(defect));

    // The spy exists before the click because the pin may be saved during it. That is why the
    // check accepts a signal that is already counted and waits only when there is none.
    QSignalSpy saved(page, &TekeningDetailPage::pinSaved);
    Road::click(dialog->confirmButton());
    QVERIFY(saved.count() == 1 || saved.wait(kWait));
    QCOMPARE(saved.count(), 1);
    // The signal's first argument is the id of the stored pin. The marker is looked up by that id,
    // so the pin must be on the drawing and not just in the database.
    const auto id = saved.at(0).at(0).value<std::int64_t>();
    QTRY_VERIFY_WITH_TIMEOUT(page->marker(id) != nullptr, kWait);
}

// The company's repair project as its two REST interfaces answer: documents
// kept by token, a document that exists refused with 403 as the project's
// rules do, photos kept by object name.
struct CompletionRepairProject {
    test::FakeHttpServer server;
    // Guards both maps. The request handler takes it for each request, and test code that touches
    // the maps directly has to take it too. It is mutable because the const document() locks it as
    // well.
    mutable QMutex mutex;
    std::map<QString, QByteArray> documents; // by token
    std::map<QString, QByteArray> photos; // by object name

    // The default body is an empty JSON object, so a reply without content can still be parsed as
    // JSON.
    static test::FakeHttpServer::Response answer(int status, const QByteArray& body = "{}",
                                                 const QByteArray& type = "application/json")
    {
        test::FakeHttpServer::Response r;
        r.status = status;
        r.body = body;
        r.contentType = type;
        return r;
    }

    CompletionRepairProject()
    {
        // The handler and the factory below both capture `this`, so the object must stay where it
        // was created for as long as either can be called.
        server.setHandler([this](const test::FakeHttpServer::Request& r) { return handle(r); });
        // Each call of the factory builds a new service that talks to the local server. Pages have
        // to ask for their service while this object lives, so a test creates it before opening
        // them.
        RemoteClients::setHerstelSyncFactory([this] {
            HerstelSyncService::Options options;
            // Documents and photos share one base address. handle() tells the two interfaces apart
            // by their paths.
            options.firestore = options.storage = server.baseUrl();
            // The project's settings as the company details page would hold them.
            return std::make_unique<HerstelSyncService>(
                [] {
                    // Starts from the stored company details, or from blank ones when there are
                    // none, and overlays the two project settings on that copy. The database
                    // itself is not changed. Both values must match the paths that handle()
                    // compares with.
                    CompanyDetails details = DatabaseService::instance().getCompanyDetails().value_or(CompanyDetails());
                    details.herstelFirebaseProjectId = QStringLiteral("veldhoven-herstel");
                    details.herstelFirebaseStorageBucket = QStringLiteral("veldhoven-herstel.appspot.com");
                    return std::optional(details);
                },
                options);
        });
    }
    // Takes the factory away again, since it refers to this object. Being in the destructor, this
    // also happens when a failed check returns early from the test.
    ~CompletionRepairProject() { RemoteClients::setHerstelSyncFactory({}); }

    test::FakeHttpServer::Response handle(const test::FakeHttpServer::Request& r)
    {
        const QUrl url = QUrl::fromEncoded(r.target);
        // Full decoding turns %2F in an object name back into a slash. A request for
        // "herstel_photos%2Fabc%2Fphoto1.jpg" is thus looked up as
        // "herstel_photos/abc/photo1.jpg", the same key under which the upload stored it.
        const QString path = url.path(QUrl::FullyDecoded);
        const QUrlQuery query(url.query());
        QMutexLocker lock(&mutex);
        static const QString collection = QStringLiteral(
            "/v1/projects/veldhoven-herstel/databases/(default)/documents/herstel_submissions");
        static const QString bucket = QStringLiteral("/v0/b/veldhoven-herstel.appspot.com/o");
        // Creating a document: the token comes as the documentId parameter and is mandatory. The
        // body is kept as received and sent back, so a later GET returns exactly what was pushed.
        if (r.method == "POST" && path == collection) {
            const QString token = query.queryItemValue(QStringLiteral("documentId"));
            if (token.isEmpty())
                return answer(400);
            // A second POST for the same token leaves the first document untouched. The test plays
            // the building owner by writing to the map directly, which passes by this rule.
            if (documents.count(token))
                return answer(403, R"({"error":{"code":403,"status":"PERMISSION_DENIED"}})");
            documents[token] = r.body;
            return answer(200, r.body);
        }
        // The token is what follows the collection path and its slash, hence the + 1 when cutting
        // it off.
        if (r.method == "GET" && path.startsWith(collection + QLatin1Char('/'))) {
            const auto found = documents.find(path.mid(collection.size() + 1));
            if (found == documents.end())
                return answer(404, R"({"error":{"code":404,"status":"NOT_FOUND"}})");
            return answer(200, found->second);
        }
        // An upload under a name that exists replaces the photo, unlike a document, which is
        // refused.
        if (r.method == "POST" && path == bucket) {
            photos[query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded)] = r.body;
            return answer(200);
        }
        if (r.method == "GET" && path.startsWith(bucket + QLatin1Char('/'))) {
            const auto found = photos.find(path.mid(bucket.size() + 1));
            if (found == photos.end())
                return answer(404);
            return answer(200, found->second, "image/jpeg");
        }
        // Other methods and paths get a 404, so a call that the project does not know shows up as
        // a failed request.
        return answer(404);
    }

    QByteArray document(const QString& token) const
    {
        // Returns a copy made under the lock, so the caller can inspect it while requests go on.
        // An unknown token gives an empty array.
        QMutexLocker lock(&mutex);
        const auto found = documents.find(token);
        return found == documents.end() ? QByteArray() : found->second;
    }
};

QByteArray completionFileBytes(const std::optional<QString>& path)
{
    // Without a path, or when the file cannot be opened, the result is an empty array and not an
    // error.
    QFile file(path.value_or(QString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The repair page of `defect`, opened through the card in its editor beside the register.
HerstelPage* completionOpenRepairPage(DefectsListPage* list, std::int64_t defect)
{
    if (!completionClickRow(list->list(), defect)) {
        qWarning("the defect's row cannot be clicked");
        return nullptr;
    }
    DefectDetailView* editor = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The page can hold several editors, so a match must be both visible and showing this
            // defect. The search is repeated until the timeout because the editor opens some time
            // after the click.
            for (DefectDetailView* view : list->findChildren<DefectDetailView*>()) {
                if (view->isVisible() && view->defectId() == defect)
                    editor = view;
            }
            return editor != nullptr;
        },
        kWait);
    if (!shown) {
        qWarning("the defect's editor did not open");
        return nullptr;
    }
    // The cards are looked for after the editor has loaded, so that the click does not hit an
    // editor that is still being filled.
    Road::waitUntilLoaded(editor);
    for (MenuCard* card : editor->findChildren<MenuCard*>()) {
        if (card->property("defectCard").toString() == QLatin1String("herstel")) {
            Road::click(card);
            auto* page = road().waitForTop<HerstelPage>();
            // The page can be on top before its record has arrived. Callers type into the form at
            // once, so they get the page only when the record is there. If no repair page comes up
            // at all, the null pointer is passed on.
            if (page && !QTest::qWaitFor([page] { return page->form()->hasRecord(); }, kWait)) {
                qWarning("the repair page has no record");
                return nullptr;
            }
            return page;
        }
    }
    qWarning("no repair card in the defect's editor");
    return nullptr;
}

} // namespace

void drawingWithPinsAndAttachment()
{
    // The step starts from the inspection menu and ends there again. The other steps in this file
    // check the same starting point.
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    const std::vector<Defect> defects = completionDefects();
    if (defects.size() < 2)
        QSKIP("the pins need two defects, and the defects step left fewer");
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = road().inspectionId();

    QVERIFY(road().openMenuCard(QStringLiteral("Tekening inspectie")));
    auto* drawings = road().waitForTop<TekeningenListPage>();
    QVERIFY(drawings);
    // Taken before adding, for two uses: it decides which button is on offer, the empty list's own
    // or the floating one, and the list must be exactly one longer afterwards.
    const std::size_t drawingsBefore = db.getTekeningen(inspection).size();
    const QString plan = completionWritePlan();
    // The answer is laid ready before the click, because the click is what asks for a file.
    road().answers().nextOpenFile = plan;
    Road::click(drawingsBefore == 0 ? static_cast<QWidget*>(drawings->emptyAddButton())
                                    : static_cast<QWidget*>(drawings->floatingButton()));
    // The drawing just added opens by itself, ready for its pins.
    auto* page = road().waitForTop<TekeningDetailPage>();
    QVERIFY(page);
    // Pins are placed as fractions of the displayed size, so the image has to be there before the
    // first click on it.
    QTRY_VERIFY_WITH_TIMEOUT(page->isImageReady(), kWait);
    QCOMPARE(page->document()->tekening().naam, kDrawingName);
    road().expect(kDrawingName, TileAction::Pdf, QStringLiteral("drawing"));

    // A drag moves the drawing about and places nothing.
    ZoomPanView* view = page->view();
    const QPoint middle = view->viewport()->rect().center();
    Road::drag(view->viewport(), middle, middle + QPoint(-50, 30));
    QVERIFY(!page->openDialog());

    // Switched on once for both pins. The mode has to survive the saving of the first pin, since
    // the second is placed without touching this action again.
    Road::click(page->modeAction());
    QVERIFY(page->isPlacing());
    completionPlacePin(page, QPointF(0.25, 0.3), *defects[0].id, kPinLabels[0]);
    // A failed check inside the helper returns from the helper alone. Without this test the step
    // would carry on with a pin that was never placed.
    if (QTest::currentTestFailed())
        return;
    completionPlacePin(page, QPointF(0.75, 0.65), *defects[1].id, kPinLabels[1]);
    if (QTest::currentTestFailed())
        return;
    for (const QString& label : kPinLabels)
        road().expect(label, TileAction::Pdf, QStringLiteral("drawing pins"));
    road().shot(QStringLiteral("04e-drawing-pins"));

    const std::vector<Tekening> stored = db.getTekeningen(inspection);
    QCOMPARE(stored.size(), drawingsBefore + 1);
    // The new drawing is expected at the end of the list, whatever was there before.
    const Tekening& drawing = stored.back();
    QCOMPARE(drawing.naam, kDrawingName);
    // The stored type reads "jpeg" for this PNG plan too, while the bytes must match the source
    // file exactly. Do not take this field as the format of the file on disk.
    QCOMPARE(drawing.bestandType, QStringLiteral("jpeg"));
    // The path must lie in the documents folder, so the inspection keeps a copy of its own and
    // does not point at the file that was picked.
    QVERIFY(drawing.bestandPad.startsWith(road().documentsFolder()));
    QCOMPARE(completionFileBytes(drawing.bestandPad), completionFileBytes(plan));
    const std::vector<TekeningPin> pins = db.getTekeningPins(*drawing.id);
    QCOMPARE(pins.size(), std::size_t(2));
    // The same fractions as passed to completionPlacePin() above. The two places have to be
    // changed together.
    const QPointF at[2] = {{0.25, 0.3}, {0.75, 0.65}};
    for (std::size_t i = 0; i < 2; ++i) {
        QCOMPARE(pins[i].type, QStringLiteral("constatering"));
        QCOMPARE(pins[i].defectId, defects[i].id);
        QCOMPARE(pins[i].label, kPinLabels[i]);
        // Sequence numbers start at 1 and follow the order of placing.
        QCOMPARE(pins[i].volgnummer, std::int64_t(i + 1));
        // Where the click landed, to a pixel of the drawing on screen.
        QVERIFY2(qAbs(pins[i].x - at[i].x()) < 0.01 && qAbs(pins[i].y - at[i].y()) < 0.01,
                 qPrintable(QStringLiteral("%1, %2").arg(pins[i].x).arg(pins[i].y)));
    }
    QVERIFY(road().backToMenu());

    QVERIFY(road().openMenuCard(QStringLiteral("Bijlagen")));
    auto* attachments = road().waitForTop<BijlagenListPage>();
    QVERIFY(attachments);
    const std::size_t attachmentsBefore = db.getBijlagen(inspection).size();
    const QString pdf = completionWriteAttachment();
    road().answers().nextOpenFile = pdf;
    // Created before the click so that the signal cannot be missed. The wait below then covers
    // copying and storing the file.
    QSignalSpy added(attachments, &FileListPage::addFinished);
    Road::click(attachmentsBefore == 0 ? static_cast<QWidget*>(attachments->emptyAddButton())
                                       : static_cast<QWidget*>(attachments->floatingButton()));
    QVERIFY(added.wait(kWait));
    QCOMPARE(added.count(), 1);
    const std::vector<Bijlage> files = db.getBijlagen(inspection);
    QCOMPARE(files.size(), attachmentsBefore + 1);
    QCOMPARE(files.back().naam, kAttachmentName);
    QVERIFY(files.back().bestandPad.startsWith(road().documentsFolder()));
    QCOMPARE(completionFileBytes(files.back().bestandPad), completionFileBytes(pdf));
    road().expect(kAttachmentName, TileAction::Pdf, QStringLiteral("attachment"));
    // The row says how many pages the file has once it is counted.
    RegisterView* list = attachments->list();
    // The row is checked first on each attempt, because asking the model for the item needs a
    // valid row. The whole condition is evaluated again until the page count is in the subtitle.
    QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowOf(*files.back().id) >= 0
                                 && list->model()->item(list->model()->rowOf(*files.back().id)).subtitle
                                        == QStringLiteral("PDF · 1 pagina"),
                             kWait);
    road().shot(QStringLiteral("04f-attachment"));
    QVERIFY(road().backToMenu());
}

void finalAssessmentSigned()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    QVERIFY(road().openMenuCard(QStringLiteral("Eindbeoordeling")));
    auto* page = road().waitForTop<EindbeoordelingPage>();
    QVERIFY(page);

    const QString judgement = QStringLiteral("De installatie voldoet na herstel van de constateringen aan de eisen.");
    const QString next = QStringLiteral("Volgende periodieke inspectie binnen 5 jaar, uiterlijk december 2031.");
    // The report type chosen earlier filled in its own texts: the inspector writes over them.
    Road::typeOver(page->judgementField(), judgement);
    Road::typeOver(page->nextInspectionField(), next);

    // Signatories are numbered from 1, as are the stored fields naam1 and naam2 they end up in.
    SignatorySection* first = page->signatory(1);
    Road::typeInto(first->nameField(), QStringLiteral("R. Hoekstra"));
    Road::typeInto(first->functionField(), QStringLiteral("Inspecteur NEN 3140"));
    Road::typeInto(first->dateField(), QStringLiteral("16-12-2026"));
    QVERIFY(first->showsPad());
    SignaturePad* pad = first->pad();
    // The pad may lie below the visible part of the page, and the strokes are drawn with mouse
    // events on its canvas.
    completionScrollTo(pad);
    const QRect area = pad->canvas()->rect();
    // Two strokes around the centre of the canvas, the second starting where the first ended.
    // Together they span 230 pixels across (-120 to 110) and 55 down (-30 to 25), enough for the
    // minimum size checked on the stored image.
    Road::drag(pad->canvas(), area.center() + QPoint(-120, 20), area.center() + QPoint(-40, -30));
    Road::drag(pad->canvas(), area.center() + QPoint(-40, -30), area.center() + QPoint(110, 25), 12);
    QVERIFY(!pad->isEmpty());
    Road::click(pad->saveButton());
    // Saving swaps the pad for the saved signature, so its disappearance is the sign that the
    // signature was accepted.
    QTRY_VERIFY_WITH_TIMEOUT(!first->showsPad(), kWait);

    // The second signatory is a saved inspector when the company has one.
    SignatorySection* second = page->signatory(2);
    const std::vector<CompanyInspector> inspectors = DatabaseService::instance().getCompanyInspectors();
    if (!inspectors.empty()) {
        // Answer 0 picks the first entry, which is why the name is compared with
        // inspectors.front(). It has to be set before the click that opens the list.
        ChoiceListDialog::setNextAnswer(0);
        Road::click(second->pickButton());
        QTRY_COMPARE_WITH_TIMEOUT(second->nameField()->text(), inspectors.front().name, kWait);
        // An inspector with a saved signature needs no pad. One without still has to draw, so the
        // pad must stay.
        QCOMPARE(second->showsPad(), inspectors.front().handtekening.isEmpty());
    } else {
        Road::typeInto(second->nameField(), QStringLiteral("M. de Vries"));
    }
    // Read back from the field so that the checks below hold for both branches, picked or typed.
    const QString secondName = second->nameField()->text();

    for (const QString& value : {judgement, next, QStringLiteral("R. Hoekstra"), QStringLiteral("Inspecteur NEN 3140")})
        road().expect(value, TileAction::Pdf, QStringLiteral("final assessment"));
    road().expect(secondName, TileAction::Pdf, QStringLiteral("final assessment"));
    road().shot(QStringLiteral("05a-final-assessment"));
    // No save button is used for the texts: leaving the page is what has to store them.
    QVERIFY(road().goBack());

    // Reads the database on each call, so the wait below sees the record as soon as it is written.
    // Once the second name is there, the other fields are compared without further waiting.
    const auto stored = [] { return DatabaseService::instance().getFinalAssessment(road().inspectionId()); };
    QTRY_VERIFY_WITH_TIMEOUT(stored() && stored()->naam2 == secondName, kWait);
    QCOMPARE(stored()->eindbeoordeling, judgement);
    QCOMPARE(stored()->volgendInspectie, next);
    QCOMPARE(stored()->naam1, QStringLiteral("R. Hoekstra"));
    QCOMPARE(stored()->functie1, QStringLiteral("Inspecteur NEN 3140"));
    QCOMPARE(stored()->datum1, QStringLiteral("16-12-2026"));
    // The drawn signature is a PNG of the strokes.
    const QImage signature = QImage::fromData(QByteArray::fromBase64(stored()->handtekening1.toLatin1()), "PNG");
    // Data that is not Base64 of a PNG gives a null image here.
    QVERIFY(!signature.isNull());
    QVERIFY(signature.width() > 100 && signature.height() > 30);
    // The picked inspector's signature must be taken over unchanged.
    if (!inspectors.empty())
        QCOMPARE(stored()->handtekening2, inspectors.front().handtekening);
}

void inspectionCompleted()
{
    auto* menu = qobject_cast<InspectionMenuPage*>(road().top());
    QVERIFY(menu);
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t inspection = road().inspectionId();
    const std::vector<Defect> before = db.getDefects(inspection);
    QVERIFY(!before.empty());
    QCOMPARE(db.getInspection(inspection)->status, QStringLiteral("draft"));
    // The highest number in use before completing, or 0 when no defect has one. New numbers have
    // to continue from here.
    std::int64_t numbered = 0;
    for (const Defect& d : before)
        numbered = std::max(numbered, d.defectNumber.value_or(0));

    // What is typed on a page goes with the routes that remove every page:
    // home by the navigation bar's "Inspecties", and completion from the menu
    // that the bar's "Inspectie" opens over the page.
    const QString reason = db.getInspectionDetail(inspection)->notInspectedReason;
    completionTypeOnTheDetails(QStringLiteral(" (kelder)"));
    QVERIFY(road().clickBar(QStringLiteral("Inspecties")));
    QVERIFY(road().top() == road().home());
    // Compared without a wait: the text must be in the database by the time the home page is on
    // top.
    QCOMPARE(db.getInspectionDetail(inspection)->notInspectedReason, reason + QStringLiteral(" (kelder)"));
    QVERIFY(completionClickRow(road().home()->list(), inspection));
    QVERIFY(road().waitForTop<InspectionMenuPage>());
    // Added to the text that the first route stored, so the final reason must end in both
    // additions in the order typed.
    completionTypeOnTheDetails(QStringLiteral(" (afgesloten)"));
    QVERIFY(road().clickBar(QStringLiteral("Inspectie")));
    // The menu is asked for again because the earlier pointer belonged to a page that the trip
    // home removed.
    menu = road().waitForTop<InspectionMenuPage>();
    QVERIFY(menu);

    auto* button = Road::child<QPushButton>(menu, QStringLiteral("CompletionButton"));
    QVERIFY(button);
    // Set before the click, so that the confirmation is answered at once and does not hold up the
    // test.
    ConfirmDialog::setNextAnswer(true);
    Road::click(button);
    // Completing goes back to the home screen.
    QTRY_VERIFY_WITH_TIMEOUT(road().top() == road().home(), kWait);
    Road::waitUntilLoaded(road().home());
    // Shows that the question was really put, and that completion did not go ahead without it.
    QCOMPARE(ConfirmDialog::lastAskedText(), QStringLiteral("Weet u zeker dat u deze inspectie wilt afronden?"));
    QCOMPARE(db.getInspection(inspection)->status, QStringLiteral("completed"));
    QCOMPARE(db.getInspectionDetail(inspection)->notInspectedReason, reason + QStringLiteral(" (kelder) (afgesloten)"));
    QVERIFY(road().refusalSettled());

    // Every defect has its number now, in the register's order after those it had.
    const std::vector<Defect> after = db.getDefects(inspection);
    QCOMPARE(after.size(), before.size());
    // Counts up only for defects that had no number. If the numbers were 3, none, 1, none, they
    // must now be 3, 4, 1, 5: gaps are not filled and existing numbers stay.
    std::int64_t next = numbered;
    for (std::size_t i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].id, before[i].id);
        QVERIFY(after[i].defectNumber.has_value());
        if (before[i].defectNumber)
            QCOMPARE(after[i].defectNumber, before[i].defectNumber);
        else
            QCOMPARE(*after[i].defectNumber, ++next);
    }
    road().shot(QStringLiteral("05b-completed"));

    // Back into the inspection from its row on the home screen: the button now reopens it.
    QVERIFY(completionClickRow(road().home()->list(), inspection));
    menu = road().waitForTop<InspectionMenuPage>();
    QVERIFY(menu);
    QCOMPARE(menu->inspectionId(), inspection);
    button = Road::child<QPushButton>(menu, QStringLiteral("CompletionButton"));
    QVERIFY(button);
    // The button exists before the menu has read the inspection's status, so its property is
    // waited for.
    QTRY_COMPARE_WITH_TIMEOUT(button->property("completed").toBool(), true, kWait);
}

void repairRecordsPushedAndFetched()
{
    QVERIFY(qobject_cast<InspectionMenuPage*>(road().top()));
    const std::vector<Defect> defects = completionDefects();
    if (defects.size() < 2)
        QSKIP("the repair needs two defects, and the defects step left fewer");
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t first = *defects[0].id;
    const std::int64_t second = *defects[1].id;
    // Created before any repair page opens, so that those pages get their service from its
    // factory. It lives until the end of the step.
    CompletionRepairProject project;

    // The first defect's repair in the overview's panel, then pushed to the project.
    QVERIFY(road().openMenuCard(QStringLiteral("Herstel")));
    auto* overview = road().waitForTop<HerstelOverviewPage>();
    QVERIFY(overview);
    // The panel may already show the first defect. No panelLoaded signal would follow in that
    // case, so the click and the wait are skipped.
    if (!overview->panel() || overview->panel()->defectId() != first) {
        QSignalSpy panel(overview, &HerstelOverviewPage::panelLoaded);
        const int row = overview->model()->rowOf(first);
        QVERIFY(row >= 0);
        QTest::mouseClick(overview->list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          overview->list()->visualRect(overview->model()->index(row)).center());
        QVERIFY(panel.wait(kWait));
    }
    // Typing starts only when the form holds its record, so that loading does not overwrite what
    // was entered.
    QTRY_VERIFY_WITH_TIMEOUT(overview->panel() && overview->panel()->form()->hasRecord(), kWait);
    HerstelForm* form = overview->panel()->form();
    Road::click(form->repairedSwitch());
    QVERIFY(form->repairedSwitch()->isChecked());
    Road::typeInto(form->nameField(), QStringLiteral("Installatiebedrijf Kortman"));
    // The picker's answer is set before the click that opens it. The field must show it day first:
    // 15 December 2026 becomes "15-12-2026".
    DatePickerDialog::setNextAnswer(QDate(2026, 12, 15));
    Road::click(form->dateField()->lineEdit());
    QTRY_COMPARE_WITH_TIMEOUT(form->dateField()->text(), QStringLiteral("15-12-2026"), kWait);
    const QString remark = QStringLiteral("Aardlekschakelaar vervangen door type A 30 mA");
    Road::typeInto(form->remarkField(), remark);
    const QString repairPhoto = road().writePhoto(QStringLiteral("HERSTEL_0001.jpg"), QSize(1200, 900));
    road().answers().nextPhoto = repairPhoto;
    Road::click(Road::child(form->photo1(), QStringLiteral("PhotoBox")));
    const auto stored = [&db](std::int64_t id) { return db.getHerstel(id); };
    // The panel saves by itself, without a button. The photo and the remark can arrive in separate
    // writes, so both are waited for before the rest is compared.
    QTRY_VERIFY_WITH_TIMEOUT(stored(first) && stored(first)->photo1Path && stored(first)->toelichting == remark, kWait);
    QVERIFY(stored(first)->isHersteld);
    QCOMPARE(stored(first)->naam, QStringLiteral("Installatiebedrijf Kortman"));
    QCOMPARE(stored(first)->datum, QStringLiteral("15-12-2026"));
    QCOMPARE(completionFileBytes(stored(first)->photo1Path), completionFileBytes(repairPhoto));

    QTRY_VERIFY_WITH_TIMEOUT(overview->pushAction()->isVisible(), kWait);
    QSignalSpy pushed(overview, &HerstelOverviewPage::pushEnded);
    Road::click(overview->pushAction());
    QVERIFY(pushed.wait(kWait));
    QCOMPARE(pushed.count(), 1);
    // The push gives the record its token. If there is none, the empty string fails the length
    // check instead of crashing the test.
    const QString token = stored(first)->herstelToken.value_or(QString());
    QCOMPARE(token.size(), 22);
    const QByteArray sent = project.document(token);
    QVERIFY2(sent.contains("Installatiebedrijf Kortman") && sent.contains(remark.toUtf8()), sent.constData());
    {
        // The lock covers both the check of the upload and the owner's changes. It must be
        // released before the fetch is clicked, because the server needs the same mutex to answer.
        QMutexLocker lock(&project.mutex);
        QCOMPARE(project.photos[QStringLiteral("herstel_photos/") + token + QStringLiteral("/photo1.jpg")],
                 completionFileBytes(repairPhoto));
        // The building owner confirms on the web form in the installer's own words and adds a photo.
        project.documents[token] = HerstelSyncService::documentBody([&] {
            // Built from the stored record, so the name is the one field in which the owner's
            // version differs. After the fetch a changed remark or date would therefore point to
            // the sync.
            Herstel confirmed = *stored(first);
            confirmed.naam = QStringLiteral("Kortman Elektrotechniek B.V.");
            return confirmed;
        }());
        QFile ownerPhoto(road().writePhoto(QStringLiteral("owner.jpg"), QSize(800, 600)));
        QVERIFY(ownerPhoto.open(QIODevice::ReadOnly));
        project.photos[QStringLiteral("herstel_photos/") + token + QStringLiteral("/photo2.jpg")] =
            ownerPhoto.readAll();
    }

    QSignalSpy fetched(overview, &HerstelOverviewPage::syncEnded);
    Road::click(overview->fetchAction());
    QVERIFY(fetched.wait(kWait));
    QCOMPARE(fetched.count(), 1);
    // The new name marks the end of the update. The checks after it show what the fetch must leave
    // alone: the remark, the date, the token and the first photo. The second photo has to come in
    // with it.
    QTRY_COMPARE_WITH_TIMEOUT(stored(first)->naam, QStringLiteral("Kortman Elektrotechniek B.V."), kWait);
    QVERIFY(stored(first)->isHersteld);
    QCOMPARE(stored(first)->toelichting, remark);
    QCOMPARE(stored(first)->datum, QStringLiteral("15-12-2026"));
    QCOMPARE(stored(first)->herstelToken, std::optional<QString>(token));
    QCOMPARE(completionFileBytes(stored(first)->photo1Path), completionFileBytes(repairPhoto));
    QCOMPARE(completionFileBytes(stored(first)->photo2Path),
             completionFileBytes(road().fixtures() + QStringLiteral("/owner.jpg")));
    // The panel is asked for again on each attempt instead of through the earlier form pointer, so
    // the check also holds if the fetch has rebuilt it.
    QTRY_VERIFY_WITH_TIMEOUT(overview->panel() && overview->panel()->form()->hasRecord()
                                 && overview->panel()->form()->nameField()->text()
                                        == QStringLiteral("Kortman Elektrotechniek B.V."),
                             kWait);
    road().expect(QStringLiteral("Kortman Elektrotechniek B.V."), TileAction::PdfHerstel, QStringLiteral("repair"));
    road().expect(QStringLiteral("15-12-2026"), TileAction::PdfHerstel, QStringLiteral("repair"));
    road().shot(QStringLiteral("05c-repair"));
    QVERIFY(road().backToMenu());

    // The repairs on their own pages, opened from the defects' editors.
    QVERIFY(road().openMenuCard(QStringLiteral("Constateringen")));
    auto* list = road().waitForTop<DefectsListPage>();
    QVERIFY(list);

    // The owner writes once more; the first defect's page fetches that one submission.
    const QString checkedRemark = QStringLiteral("Vervangen, gecontroleerd door eigenaar");
    {
        // Written straight into the map again, since a POST for an existing token is refused. The
        // block ends before the page is opened and releases the lock in time.
        QMutexLocker lock(&project.mutex);
        Herstel confirmed = *stored(first);
        confirmed.toelichting = checkedRemark;
        project.documents[token] = HerstelSyncService::documentBody(confirmed);
    }
    HerstelPage* repair = completionOpenRepairPage(list, first);
    QVERIFY(repair);
    // Fetching is possible here because the push gave this defect a token. The second defect shows
    // the opposite case.
    QVERIFY(repair->fetchButton()->isEnabled());
    QSignalSpy fetchedOne(repair, &HerstelPage::fetchEnded);
    Road::click(repair->fetchButton());
    QVERIFY(fetchedOne.wait(kWait));
    QCOMPARE(fetchedOne.count(), 1);
    // The form must show the fetched remark as soon as the signal has come, without a further
    // wait.
    QCOMPARE(repair->form()->remarkField()->text(), checkedRemark);
    QCOMPARE(stored(first)->toelichting, checkedRemark);
    QCOMPARE(stored(first)->naam, QStringLiteral("Kortman Elektrotechniek B.V."));
    road().expect(checkedRemark, TileAction::PdfHerstel, QStringLiteral("repair page fetch"));
    QVERIFY(road().goBack());
    QCOMPARE(road().top(), list);

    repair = completionOpenRepairPage(list, second);
    QVERIFY(repair);
    // No token yet: nothing to fetch for this one.
    QVERIFY(!repair->fetchButton()->isEnabled());
    const QString secondName = QStringLiteral("Elektro Janssen");
    const QString secondRemark = QStringLiteral("Afdekplaat besteld, herstel volgt in week 2");
    Road::typeInto(repair->form()->nameField(), secondName);
    Road::typeInto(repair->form()->remarkField(), secondRemark);
    road().shot(QStringLiteral("05c-repair-page"));
    // Unlike the overview's panel, this page stores through its save button, which also returns to
    // the register.
    Road::click(repair->saveButton());
    QTRY_VERIFY_WITH_TIMEOUT(road().top() == list, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(stored(second) && stored(second)->toelichting == secondRemark, kWait);
    QCOMPARE(stored(second)->naam, secondName);
    // The switch was not touched, so a name and a remark alone must not mark the defect as
    // repaired.
    QVERIFY(!stored(second)->isHersteld);
    // Saving gives no token either. In this step the first defect got its token by being pushed.
    QVERIFY(stored(second)->herstelToken.value_or(QString()).isEmpty());
    road().expect(secondName, TileAction::PdfHerstel, QStringLiteral("repair page"));
    road().expect(secondRemark, TileAction::PdfHerstel, QStringLiteral("repair page"));
    QVERIFY(road().backToMenu());

    // The repair statement.
    QVERIFY(road().openMenuCard(QStringLiteral("Herstelverklaring")));
    auto* statement = road().waitForTop<HerstelverklaringPage>();
    QVERIFY(statement);
    const QString declared = QStringLiteral(
        "Ondergetekende verklaart dat de genoemde gebreken deskundig zijn hersteld.");
    Road::typeInto(statement->textField(), declared);
    road().shot(QStringLiteral("05d-repair-statement"));
    // The statement has no save button in this test: going back has to store it, and the wait
    // allows for a write that finishes later.
    QVERIFY(road().goBack());
    QTRY_COMPARE_WITH_TIMEOUT(db.getInspectionDetail(road().inspectionId())->herstelVerklaring, declared, kWait);
    road().expect(declared, TileAction::Pdf, QStringLiteral("repair statement"));
    QVERIFY(road().backToMenu());
}

} // namespace dovalek::road
