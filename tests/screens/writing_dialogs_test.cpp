/*
 * Drives the dialogs that store typed text, and the repair page, with real key presses and clicks,
 * and checks that a failed write keeps the text and shows the reason. In the tests built on
 * setUp(), that function inserts the records, opens the page and returns an Opened, and the test
 * then settles the database queue before it opens the dialog. A zero timer started before the
 * dialog opens does the typing, clicking and checking from inside the dialog's modal loop, and
 * sets `driven` when done. Writes are made to fail by an aborting trigger or by deleting rows
 * while the dialog is open. The fixture and its inspection are renewed for each test row.
 */
#include "app/db/database_service.h"
#include "app/l10n/app_language.h"
#include "app/screens/assessment/checklists_list_page.h"
#include "app/screens/assessment/rapport_constateringen_page.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/content/steekproef_dialog.h"
#include "app/screens/defects/defect_annotation_screen.h"
#include "app/screens/defects/defect_photo_annotator.h"
#include "app/screens/drawings/bijlagen_list_page.h"
#include "app/screens/drawings/pin_config_dialog.h"
#include "app/screens/drawings/tekening_detail_page.h"
#include "app/screens/drawings/tekeningen_list_page.h"
#include "app/screens/measurements/measurement_list_view.h"
#include "app/screens/measurements/meetgegevens_page.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/screens/remote/herstel_form.h"
#include "app/screens/remote/herstel_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/leave_question.h"
#include "app/ui/text_value_dialog.h"
#include "app/ui/writing_dialog.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/held_queue.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <functional>

namespace writing_dialogs_test_unit {

using namespace dovalek;

namespace {

// Every dialog that stores what is typed in it, opened the way its page opens it.
enum class DialogKind {
    // The values pass through the test tables as int and are cast back, so a new kind needs both a
    // row there and a case in setUp().
    ConstateringNew,
    ConstateringEdit,
    PinNew,
    PinEdit,
    GroupNew,
    GroupEdit,
    ReadingNew,
    ReadingEdit,
    ChecklistNew,
    RenameTekening,
    RenameBijlage,
    AnnotationNew,
    AnnotationLabel,
    Steekproef,
};

DatabaseService& db()
{
    return DatabaseService::instance();
}

// Goes straight to SQL in a transaction of its own, past the service's insert and delete methods.
// The tests use it to place and drop triggers and to empty tables behind an open dialog.
void executeSql(const QString& sql)
{
    DatabaseServiceTestAccess::transaction(db(), [&](SqlDatabase& d) { d.execute(sql, {}); });
}

// The one column of the last row `sql` ("SELECT column FROM table") gives; "no row" when there is none.
QString storedText(QString sql)
{
    // Gives the column a fixed name, so one lookup serves every query: "SELECT label FROM
    // tekening_pins" becomes "SELECT label AS v FROM tekening_pins". The query must have a single
    // column and " FROM " in capitals, once.
    sql.replace(QStringLiteral(" FROM "), QStringLiteral(" AS v FROM "));
    std::vector<Row> rows;
    DatabaseServiceTestAccess::transaction(db(), [&](SqlDatabase& d) { rows = d.rawQuery(sql, {}); });
    if (rows.empty())
        return QStringLiteral("no row");
    // There is no ORDER BY, so the result is plain only while the table holds at most one row of
    // interest.
    const SqlValue value = rows.back().value(QStringLiteral("v"));
    const auto* text = std::get_if<QString>(&value);
    // A value that is not text, such as NULL, gives a null string. That stays distinct from "no
    // row", so an empty column is not mistaken for a missing record.
    return text ? *text : QString();
}

// Makes SQLite abort the given write with the text "geweigerd", which the tests look for again in
// the message shown. For ("checklists", "INSERT") the trigger is BEFORE INSERT ON checklists;
// other writes to that table still pass. The trigger name is fixed, so a second call fails until
// refuse_write is dropped.
void refuse(const QString& table, const QString& operation)
{
    executeSql(QStringLiteral("CREATE TRIGGER refuse_write BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
                   .arg(operation, table));
}

// Adds to what the input holds instead of replacing it. Key events are sent rather than setText(),
// so the input's own key handling and edit signals take part. A widget of another type only gets
// the focus.
void typeInto(QWidget* input, const QString& text)
{
    input->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        // Passing false moves the cursor without marking and drops an existing selection; typing
        // over selected text would replace it.
        line->end(false);
        QTest::keyClicks(line, text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(input)) {
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, text);
    }
}

// Reads the widget itself, not the TextField around it, so it mirrors typeInto(). Another widget
// type gives an empty string.
QString textOf(QWidget* input)
{
    if (auto* line = qobject_cast<QLineEdit*>(input))
        return line->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(input))
        return edit->toPlainText();
    return {};
}

// Picks the inner widget that takes the keys, for one line or several. The field is dereferenced
// at once, so a findChild() that found nothing must not reach this. The cast gives both branches
// one common pointer type.
QWidget* editorOf(TextField* field)
{
    return field->isMultiLine() ? static_cast<QWidget*>(field->textEdit()) : field->lineEdit();
}

} // namespace

// Holds the fixture, the helpers that build records and pages, and the test slots. Qt Test runs
// the private slots, with a slot ending in _data supplying the rows for the slot of the same name.
class WritingDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // The inspection the records and pages of the current test belong to; init() sets it anew, so
    // ids do not carry over between tests.
    std::int64_t insp_ = 0;

    // What one case needs: how the page opens the dialog, the field typed
    // into, the table and write the trigger refuses, and where the text lands.
    struct Opened {
        // Holds a raw pointer to the page, so it may be called only while that page lives. It is
        // kept apart from setUp() so that a test can settle the queue and place its trigger first.
        std::function<void()> open;
        const char* field = nullptr; // objectName of a TextField; none: the text dialog's line
        QString table;
        QString operation;
        // Must have the form storedText() can rewrite: one column, one table. Tests read it before
        // the dialog opens and again afterwards to see whether anything was stored.
        QString query;
        // Before typing: what the dialog needs to be submitted at all.
        std::function<void(WritingDialog*)> prepare = {};
    };

    // Writes a real picture before storing the row, because the detail page loads it and
    // openDrawing() waits for that. The returned drawing has its new id filled in, so callers can
    // dereference it.
    Tekening drawing()
    {
        const QString folder = f_->dirs->documents() + QStringLiteral("/tekeningen");
        QDir().mkpath(folder);
        QImage image(400, 200, QImage::Format_RGB32);
        // A QImage made from a size and format starts with uninitialised pixels, so it is filled
        // before saving.
        image.fill(Qt::white);
        image.save(folder + QStringLiteral("/plan.png"));
        Tekening t;
        t.inspectionId = insp_;
        t.naam = QStringLiteral("Plan");
        t.bestandPad = folder + QStringLiteral("/plan.png");
        t.bestandType = QStringLiteral("png");
        t.id = db().insertTekening(t);
        return t;
    }

    TekeningDetailPage* openDrawing(const Tekening& t)
    {
        auto* page = new TekeningDetailPage(t);
        // The spy is attached before the page opens, so it is listening from the first moment. The
        // wait is skipped when the image is already there: wait() needs a signal that arrives
        // during the wait and would otherwise sit out its ten seconds.
        QSignalSpy image(page, &TekeningDetailPage::imageFinished);
        f_->open(page);
        if (!page->isImageReady())
            image.wait(10000);
        return page;
    }

    // Stores a group named "Oud". It is the record to edit in the group case and the parent a
    // reading needs in the reading cases.
    std::int64_t group()
    {
        MeasurementGroup g;
        g.inspectionId = insp_;
        g.omschrijving = QStringLiteral("Oud");
        return db().insertMeasurementGroup(g);
    }

    // Cases that need a stored group or reading insert it before calling this, so the row exists
    // by the time the page opens.
    MeasurementListView* openMeasurements() { return f_->open(new MeetgegevensPage(insp_))->listView(); }

    // Waits for the photo when it is not ready yet, so that the annotation cases act on a loaded
    // canvas. The photo number is 1, matching the photo1Path and the photoNumber that setUp()
    // stores.
    DefectAnnotationScreen* openAnnotations(std::int64_t defect, const QString& photo)
    {
        auto* screen = f_->open(new DefectAnnotationScreen(defect, 1, photo, QStringLiteral("Rd")));
        if (!screen->canvas()->isPhotoReady())
            test::waitFor(screen->canvas(), &DefectPhotoAnnotator::photoReady);
        return screen;
    }

    // Leaves the dialog closed and only says how to open it. It must run before refuse(), because
    // its own inserts would otherwise meet the trigger. The edit cases store an old text first,
    // the new cases only the parents they need.
    Opened setUp(DialogKind kind)
    {
        switch (kind) {
        case DialogKind::ConstateringNew: {
            auto* page = f_->open(new RapportConstateringenPage);
            return {[page] { page->openEditDialog(std::nullopt, QStringLiteral("G")); }, "beschrijving",
                    QStringLiteral("rapport_constateringen"), QStringLiteral("INSERT"),
                    QStringLiteral("SELECT beschrijving FROM rapport_constateringen")};
        }
        case DialogKind::ConstateringEdit: {
            // The stored "Oud" is the text the dialog starts with; after the typing the test
            // expects "Oud getypt" in the same column.
            RapportConstatering e;
            e.groep = QStringLiteral("G");
            e.beschrijving = QStringLiteral("Oud");
            e.kwalificatie = QStringLiteral("Ge");
            const std::int64_t id = db().insertRapportConstatering(e);
            auto* page = f_->open(new RapportConstateringenPage);
            return {[page, id] { page->openEditDialog(id); }, "beschrijving", QStringLiteral("rapport_constateringen"),
                    QStringLiteral("UPDATE"), QStringLiteral("SELECT beschrijving FROM rapport_constateringen")};
        }
        // Both pin cases share the drawing. An empty `pin` asks for a new one and has INSERT
        // refused; an id asks for an edit and has UPDATE refused, so the dialog's mode and the
        // trigger cannot drift apart.
        case DialogKind::PinNew:
        case DialogKind::PinEdit: {
            const Tekening t = drawing();
            std::optional<std::int64_t> pin;
            if (kind == DialogKind::PinEdit) {
                TekeningPin p;
                p.tekeningId = *t.id;
                p.x = 0.2;
                p.y = 0.2;
                p.volgnummer = 1;
                p.label = QStringLiteral("Oud");
                pin = db().insertTekeningPin(p);
            }
            TekeningDetailPage* page = openDrawing(t);
            return {[page, pin] { page->showPinDialog(pin, QPointF(0.3, 0.4)); }, "PinLabelField",
                    QStringLiteral("tekening_pins"), pin ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"),
                    QStringLiteral("SELECT label FROM tekening_pins")};
        }
        case DialogKind::GroupNew: {
            MeasurementListView* view = openMeasurements();
            return {[view] { view->addGroup(); }, "OmschrijvingField", QStringLiteral("measurement_groups"),
                    QStringLiteral("INSERT"), QStringLiteral("SELECT omschrijving FROM measurement_groups")};
        }
        case DialogKind::GroupEdit: {
            const std::int64_t id = group();
            MeasurementListView* view = openMeasurements();
            return {[view, id] { view->editGroup(id); }, "OmschrijvingField", QStringLiteral("measurement_groups"),
                    QStringLiteral("UPDATE"), QStringLiteral("SELECT omschrijving FROM measurement_groups")};
        }
        // A reading belongs to a group, so one is stored first and its id goes to addReading().
        case DialogKind::ReadingNew: {
            const std::int64_t id = group();
            MeasurementListView* view = openMeasurements();
            return {[view, id] { view->addReading(id); }, "PuntnummerField", QStringLiteral("measurement_readings"),
                    QStringLiteral("INSERT"), QStringLiteral("SELECT punt_nummer FROM measurement_readings")};
        }
        // Starts from point number "1", so the text typed later is added to it: "1 getypt" in the
        // refusal test, "17" in the test of deleted records.
        case DialogKind::ReadingEdit: {
            MeasurementReading r;
            r.groupId = group();
            r.puntNummer = QStringLiteral("1");
            const std::int64_t id = db().insertMeasurementReading(r);
            MeasurementListView* view = openMeasurements();
            return {[view, id] { view->editReading(id); }, "PuntnummerField", QStringLiteral("measurement_readings"),
                    QStringLiteral("UPDATE"), QStringLiteral("SELECT punt_nummer FROM measurement_readings")};
        }
        // Without a field name the tests treat the dialog as a TextValueDialog and type into its
        // single line. The rename and annotation cases below do the same.
        case DialogKind::ChecklistNew: {
            auto* page = f_->open(new ChecklistsListPage(insp_));
            return {[page] { page->createChecklist(); }, nullptr, QStringLiteral("checklists"),
                    QStringLiteral("INSERT"), QStringLiteral("SELECT name FROM checklists")};
        }
        case DialogKind::RenameTekening: {
            const std::int64_t id = *drawing().id;
            auto* page = f_->open(new TekeningenListPage(insp_));
            return {[page, id] { page->renameRow(id); }, nullptr, QStringLiteral("tekeningen"),
                    QStringLiteral("UPDATE"), QStringLiteral("SELECT naam FROM tekeningen")};
        }
        // Only the row is stored; no file is written at this path, since the case changes nothing
        // but the name.
        case DialogKind::RenameBijlage: {
            Bijlage b;
            b.inspectionId = insp_;
            b.naam = QStringLiteral("Schema");
            b.bestandPad = f_->dirs->documents() + QStringLiteral("/schema.pdf");
            const std::int64_t id = db().insertBijlage(b);
            auto* page = f_->open(new BijlagenListPage(insp_));
            return {[page, id] { page->renameRow(id); }, nullptr, QStringLiteral("bijlagen"), QStringLiteral("UPDATE"),
                    QStringLiteral("SELECT naam FROM bijlagen")};
        }
        case DialogKind::AnnotationNew:
        case DialogKind::AnnotationLabel: {
            const QString photo = f_->dirs->documents() + QStringLiteral("/gebrek.png");
            // The photo has to exist on disk before the screen opens, because openAnnotations()
            // waits until the canvas has loaded it.
            QImage image(300, 200, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            image.save(photo, "PNG");
            Defect d;
            d.inspectionId = insp_;
            d.photo1Path = photo;
            const std::int64_t defect = db().insertDefect(d);
            // Stays 0 for a new annotation, where it is not used; the label case replaces it with
            // the id of the stored row.
            std::int64_t annotation = 0;
            if (kind == DialogKind::AnnotationLabel) {
                DefectAnnotation a;
                a.defectId = defect;
                a.photoNumber = 1;
                a.width = 0.2;
                a.height = 0.2;
                a.label = QStringLiteral("Oud");
                a.orderNumber = 1;
                annotation = db().insertAnnotation(a);
            }
            DefectAnnotationScreen* screen = openAnnotations(defect, photo);
            const QString query = QStringLiteral("SELECT label FROM defect_annotations");
            if (kind == DialogKind::AnnotationNew)
                return {[screen] {
                            screen->addAnnotation({0.2, 0.2}, {0.5, 0.6}, QStringLiteral("rect"));
                        },
                        nullptr, QStringLiteral("defect_annotations"), QStringLiteral("INSERT"), query};
            return {[screen, annotation] { screen->editLabel(annotation); }, nullptr,
                    QStringLiteral("defect_annotations"), QStringLiteral("UPDATE"), query};
        }
        case DialogKind::Steekproef: {
            auto* page = f_->open(new InspectionDetailsPage(insp_));
            return {[page] { page->addSteekproef(); },
                    "beschrijving",
                    QStringLiteral("steekproef_items"),
                    QStringLiteral("INSERT"),
                    QStringLiteral("SELECT beschrijving FROM steekproef_items"),
                    [](WritingDialog* dialog) {
                        // The description alone is not enough to submit this dialog, so a number
                        // goes into this second field first. It is typed in like the text under
                        // test.
                        typeInto(dialog->findChild<TextField*>(QStringLiteral("omvang_partij"))->lineEdit(),
                                 QStringLiteral("9"));
                    }};
        }
        }
        // Reached only for a number that matches no kind. The result has no `open` and no table,
        // so a test cannot run with it.
        return {};
    }

    // Inside the open dialog: a refused write keeps it, then a stored one closes it.
    void refuseThenStore(WritingDialog* dialog, const Opened& c, const QString& before)
    {
        // Runs before the field under test is filled, so the submit click meets a dialog that is
        // complete.
        if (c.prepare)
            c.prepare(dialog);
        QWidget* input = c.field ? editorOf(dialog->findChild<TextField*>(QLatin1String(c.field)))
                                 : static_cast<QWidget*>(qobject_cast<TextValueDialog*>(dialog)->field());
        // A failed check in here returns from this helper only, not from the test. The caller
        // therefore still closes the dialog and asks currentTestFailed() afterwards.
        QVERIFY(input);
        // An empty input becomes "getypt" and "Oud" becomes "Oud getypt". Either way the text
        // differs from what was stored, which the caller's last comparison relies on.
        typeInto(input, textOf(input).isEmpty() ? QStringLiteral("getypt") : QStringLiteral(" getypt"));
        const QString typed = textOf(input);

        // Listens before the click. The wait below then needs writeEnded to arrive through the
        // event loop, after the click has returned.
        QSignalSpy ended(dialog, &WritingDialog::writeEnded);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        // The write may already be over at this point, and then there is nothing to check. While
        // it runs the button must be disabled, so that a second click cannot submit the same
        // record twice.
        QVERIFY(dialog->isWriting() ? !dialog->submitButton()->isEnabled() : true);
        QVERIFY(ended.wait(10000));
        // The first argument of writeEnded tells whether the record was stored.
        QCOMPARE(ended.at(0).at(0).toBool(), false);
        QVERIFY(dialog->isVisible());
        QCOMPARE(textOf(input), typed);
        QVERIFY(dialog->failureMessage()->isVisible());
        // One prefix for a refused save, in every dialog as in every editor;
        // the sampling line is added, not saved.
        const QString prefix = qobject_cast<SteekproefDialog*>(dialog) ? QStringLiteral("Toevoegen mislukt: ")
                                                                       : QStringLiteral("Opslaan mislukt: ");
        QVERIFY2(dialog->failureMessage()->text().startsWith(prefix)
                     && dialog->failureMessage()->text().contains(QStringLiteral("geweigerd")),
                 qPrintable(dialog->failureMessage()->text()));
        // The same dialog must be usable for another try, so the button comes back after the
        // failure, and the table still holds what it held before.
        QVERIFY(dialog->submitButton()->isEnabled());
        QCOMPARE(storedText(c.query), before);

        // With the trigger gone, the second click submits the untouched text from the same dialog.
        // This shows that a refusal leaves it in a state that can still save.
        executeSql(QStringLiteral("DROP TRIGGER refuse_write"));
        // Empties the spy so that at(0) below is the outcome of the second write, not the refusal
        // again.
        ended.clear();
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.at(0).at(0).toBool(), true);
        QVERIFY(!dialog->isVisible());
        // The column must hold the typed text without spaces at its ends; for "Oud getypt"
        // trimming changes nothing.
        QCOMPARE(storedText(c.query), typed.trimmed());
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls this before every row and cleanup() after it, also when a check failed. A
        // trigger, open page or record left by one row should not be there for the next.
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
    }
    void cleanup() { f_.reset(); }

    void aRefusedWriteKeepsTheDialogAndTheTextThenStoresAndCloses_data()
    {
        // The kind is stored as int, so the enum needs no registration as a meta type.
        QTest::addColumn<int>("kindNumber");
        QTest::newRow("finding, new") << int(DialogKind::ConstateringNew);
        QTest::newRow("finding, edited") << int(DialogKind::ConstateringEdit);
        QTest::newRow("pin, new") << int(DialogKind::PinNew);
        QTest::newRow("pin, edited") << int(DialogKind::PinEdit);
        QTest::newRow("measurement group, new") << int(DialogKind::GroupNew);
        QTest::newRow("measurement group, edited") << int(DialogKind::GroupEdit);
        QTest::newRow("reading, new") << int(DialogKind::ReadingNew);
        QTest::newRow("reading, edited") << int(DialogKind::ReadingEdit);
        QTest::newRow("new checklist") << int(DialogKind::ChecklistNew);
        QTest::newRow("drawing renamed") << int(DialogKind::RenameTekening);
        QTest::newRow("attachment renamed") << int(DialogKind::RenameBijlage);
        QTest::newRow("annotation, new") << int(DialogKind::AnnotationNew);
        QTest::newRow("annotation label") << int(DialogKind::AnnotationLabel);
        QTest::newRow("sampling line") << int(DialogKind::Steekproef);
    }
    void aRefusedWriteKeepsTheDialogAndTheTextThenStoresAndCloses()
    {
        QFETCH(int, kindNumber);
        const Opened c = setUp(DialogKind(kindNumber));
        // Lets the work the opened page queued finish first. Otherwise it could mix with the
        // reading of `before` or run into the trigger.
        test::settleQueue(DbQueue::of(f_->root.get()));
        const QString before = storedText(c.query);
        refuse(c.table, c.operation);

        // The dialog is modal (most run their own loop): it is driven from inside.
        bool driven = false;
        // Must be queued before c.open(), which may not return until the dialog closes; the
        // dialog's own loop then fires it. It polls for up to five seconds, because a dialog need
        // not be on screen at the first turn of the loop.
        QTimer::singleShot(0, this, [&] {
            WritingDialog* dialog = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<WritingDialog*>(QApplication::activeModalWidget())) != nullptr; },
                5000);
            // Becomes null when the dialog is deleted, so the clean-up below can tell whether
            // there is still something to close.
            QPointer<WritingDialog> guard(dialog);
            if (dialog)
                refuseThenStore(dialog, c, before);
            driven = true;
            // A failed check must not leave the loop of the dialog waiting.
            if (guard && guard->isVisible())
                guard->done(QDialog::Rejected);
        });
        c.open();
        // Covers a dialog whose opening call returns at once: the test then waits here until the
        // callback has run.
        QTRY_VERIFY(driven);
        // Checks that failed inside the callback ended only the helper; this stops the test before
        // it compares the stored text.
        QVERIFY(!QTest::currentTestFailed());
        // A last look from outside the dialog: "Oud" has become "Oud getypt", or "no row" has
        // become "getypt".
        QCOMPARE_NE(storedText(c.query), before);
    }

    // Esc or the window's close button while the dialog's write is still
    // under way: the dialog waits for it. Refused, it stays with the text and
    // the failure; only then does Esc close it, and nothing was stored.
    void closingWhileTheWriteRunsWaitsForIt_data()
    {
        // Two ways out of a dialog: Esc arrives as a key press, the close button as a close event.
        // Both have to respect a running write.
        QTest::addColumn<bool>("esc");
        QTest::newRow("Esc") << true;
        QTest::newRow("close button") << false;
    }
    void closingWhileTheWriteRunsWaitsForIt()
    {
        QFETCH(bool, esc);
        const Opened c = setUp(DialogKind::ConstateringNew);
        test::settleQueue(DbQueue::of(f_->root.get()));
        const QString before = storedText(c.query);
        refuse(c.table, c.operation);

        bool driven = false;
        QTimer::singleShot(0, this, [&] {
            WritingDialog* dialog = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<WritingDialog*>(QApplication::activeModalWidget())) != nullptr; },
                5000);
            QPointer<WritingDialog> guard(dialog);
            // The checks sit in a lambda called on the spot, because a failed QVERIFY returns from
            // the function around it. This way `driven` is still set and the dialog still closed.
            [&] {
                QVERIFY(dialog);
                QWidget* input = editorOf(dialog->findChild<TextField*>(QLatin1String(c.field)));
                typeInto(input, QStringLiteral("getypt"));
                QSignalSpy ended(dialog, &WritingDialog::writeEnded);
                {
                    // Keeps the write from finishing while this block runs, so the closing attempt
                    // surely falls in the middle of it. The braces matter: the wait for writeEnded
                    // comes after `held` is gone.
                    test::HeldQueue held(DbQueue::of(f_->root.get()), this);
                    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
                    // With the queue held this can be demanded outright, unlike in
                    // refuseThenStore(), where the write may have ended already.
                    QVERIFY(dialog->isWriting());
                    if (esc)
                        QTest::keyClick(dialog, Qt::Key_Escape);
                    else
                        dialog->close();
                    // Delivers what the closing attempt may have posted, so the next check does
                    // not pass merely because the closing was still waiting. `guard` is tested
                    // first there, since a deleted dialog must not be touched.
                    QCoreApplication::sendPostedEvents();
                    QVERIFY(guard && dialog->isVisible());
                }
                QVERIFY(ended.wait(10000));
                QCOMPARE(ended.at(0).at(0).toBool(), false);
                QVERIFY(dialog->isVisible());
                QCOMPARE(textOf(input), QStringLiteral("getypt"));
                QVERIFY(dialog->failureMessage()->isVisible());
                // The write is over, so the same key that was held back above now has to close the
                // dialog. A dialog that is already deleted counts as closed.
                QTest::keyClick(dialog, Qt::Key_Escape);
                QTRY_VERIFY(!guard || !guard->isVisible());
            }();
            driven = true;
            // A failed check must not leave the loop of the dialog waiting.
            if (guard && guard->isVisible())
                guard->done(QDialog::Rejected);
        });
        c.open();
        QTRY_VERIFY(driven);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(storedText(c.query), before);
    }

    // A value typed without its label is refused in the write, with a message
    // in the dialog; a reading for a group deleted meanwhile is refused too.
    void aReadingIsRefusedWithoutALabelOrWithoutItsGroup()
    {
        // The group is stored before the page opens, because the second half of the test deletes
        // it while the dialog for its reading is still open.
        const std::int64_t id = group();
        MeasurementListView* view = openMeasurements();
        bool driven = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<ReadingEditDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QPointer<ReadingEditDialog> guard(dialog);
            // Runs on every way out of the callback, including a failed check. It is needed on
            // success too: both saves are refused, so the dialog is still open at the end and has
            // to be closed here.
            auto finish = qScopeGuard([&] {
                driven = true;
                if (guard && guard->isVisible())
                    guard->done(QDialog::Rejected);
            });
            // Fills value and unit but leaves the label empty, which is the combination the first
            // save must refuse.
            typeInto(dialog->findChild<TextField*>(QStringLiteral("FreeValueField"))->lineEdit(),
                     QStringLiteral("0,4"));
            typeInto(dialog->findChild<TextField*>(QStringLiteral("FreeUnitField"))->lineEdit(),
                     QStringLiteral("MOhm"));
            QSignalSpy ended(dialog, &WritingDialog::writeEnded);
            QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
            QVERIFY(ended.wait(10000));
            QCOMPARE(ended.at(0).at(0).toBool(), false);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->failureMessage()->text(),
                     QStringLiteral("Opslaan mislukt: Een waarde zonder label kan niet worden opgeslagen: vul het "
                                    "label in of maak de rij leeg."));
            QCOMPARE(storedText(QStringLiteral("SELECT punt_nummer FROM measurement_readings")),
                     QStringLiteral("no row"));

            // With its label, but the group went meanwhile (another page deleted it).
            typeInto(dialog->findChild<TextField*>(QStringLiteral("FreeLabelField"))->lineEdit(), QStringLiteral("Zs"));
            // Deleted through the service while the dialog still holds the group's id. The label
            // is now filled in, so the first refusal no longer applies and the message must name
            // the missing group.
            db().deleteMeasurementGroup(id);
            ended.clear();
            QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
            QVERIFY(ended.wait(10000));
            QCOMPARE(ended.at(0).at(0).toBool(), false);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->failureMessage()->text(),
                     QStringLiteral("Opslaan mislukt: De groep van deze meting bestaat niet meer."));
            QCOMPARE(storedText(QStringLiteral("SELECT punt_nummer FROM measurement_readings")),
                     QStringLiteral("no row"));
        });
        // Opens the dialog; the callback queued above does its work while it is on screen.
        view->addReading(id);
        QTRY_VERIFY(driven);
    }

    // A group or reading deleted meanwhile (another page, a copy of sections)
    // is refused in the dialog in the window's language, saying what happened
    // and what to do, never with the database's name of its table.
    void anEditOfARecordDeletedMeanwhileSaysSoInTheUsersWords_data()
    {
        // These kinds all have a named field, so the test looks up the TextField directly and
        // needs no branch for the text dialog. The messages are compared in full, prefix included.
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("group, Dutch") << int(DialogKind::GroupEdit) << "nl"
                                      << "Opslaan mislukt: Deze groep bestaat niet meer: ze is intussen verwijderd. "
                                         "Sluit dit venster; de lijst toont wat er nog is.";
        QTest::newRow("reading, English")
            << int(DialogKind::ReadingEdit) << "en"
            << "Save failed: This reading no longer exists: it was deleted meanwhile. Close this window; the list "
               "shows what is left.";
        // A pin gets the general wording for a record, where a group and a reading are each named
        // in their own message.
        QTest::newRow("pin, Dutch") << int(DialogKind::PinEdit) << "nl"
                                    << "Opslaan mislukt: Dit record bestaat niet meer: het is intussen verwijderd. "
                                       "Sluit dit venster; wat hier getypt is, kan niet meer worden opgeslagen.";
    }
    void anEditOfARecordDeletedMeanwhileSaysSoInTheUsersWords()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, language);
        QFETCH(QString, shown);
        // Set before setUp(), so that page and dialog are built in the language under test.
        AppLanguage::instance().setCode(language);
        // The language lives in a singleton and would carry over into later tests, so it is put
        // back on every way out, failed checks included.
        const auto dutchAgain = qScopeGuard([] { AppLanguage::instance().setCode(QStringLiteral("nl")); });
        const Opened c = setUp(DialogKind(kindNumber));
        test::settleQueue(DbQueue::of(f_->root.get()));
        bool driven = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<WritingDialog*>(QApplication::activeModalWidget());
            QPointer<WritingDialog> guard(dialog);
            auto finish = qScopeGuard([&] {
                driven = true;
                if (guard && guard->isVisible())
                    guard->done(QDialog::Rejected);
            });
            QVERIFY(dialog);
            // Typing adds to the stored text, "1" becoming "17" and "Oud" becoming "Oud7", so
            // there is a real change to save.
            typeInto(editorOf(dialog->findChild<TextField*>(QLatin1String(c.field))), QStringLiteral("7"));
            // Empties the whole table after the dialog has loaded its record, so the save meets an
            // id that no longer has a row.
            executeSql(QStringLiteral("DELETE FROM ") + c.table);
            QSignalSpy ended(dialog, &WritingDialog::writeEnded);
            QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
            QVERIFY(ended.wait(10000));
            QCOMPARE(ended.at(0).at(0).toBool(), false);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->failureMessage()->text(), shown);
        });
        c.open();
        QTRY_VERIFY(driven);
    }

    // A new record whose parent went while its dialog was open (another page
    // deleted the drawing, the defect or the inspection) is refused by the name
    // of what went, the dialog stays, and no row points at nothing.
    void aNewRecordWhoseParentWentIsRefusedByName_data()
    {
        // `parent` is the table emptied while the dialog is open, one level above the table the
        // new record goes into.
        QTest::addColumn<int>("kindNumber");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        // The ending the Dutch messages share. It begins with a space because it is appended
        // straight after a full stop; the English row writes its sentence out in full.
        const QString lost = QStringLiteral(" Sluit dit venster; wat hier getypt is, kan niet meer worden opgeslagen.");
        QTest::newRow("pin, its drawing") << int(DialogKind::PinNew) << "tekeningen"
                                          << "nl"
                                          << "Opslaan mislukt: De tekening waar dit bij hoort bestaat niet meer: ze is "
                                             "intussen verwijderd."
                                                 + lost;
        QTest::newRow("pin, its drawing, English")
            << int(DialogKind::PinNew) << "tekeningen"
            << "en"
            << "Save failed: The drawing this belongs to no longer exists: it was deleted meanwhile. Close this "
               "window; what was typed here can no longer be saved.";
        QTest::newRow("annotation, its defect") << int(DialogKind::AnnotationNew) << "defects"
                                                << "nl"
                                                << "Opslaan mislukt: Het gebrek waar dit bij hoort bestaat niet meer: "
                                                   "het is intussen verwijderd."
                                                       + lost;
        QTest::newRow("checklist, its inspection") << int(DialogKind::ChecklistNew) << "inspections"
                                                   << "nl"
                                                   << "Opslaan mislukt: De inspectie waar dit bij hoort bestaat niet "
                                                      "meer: ze is intussen verwijderd."
                                                          + lost;
        QTest::newRow("measurement group, its inspection")
            << int(DialogKind::GroupNew) << "inspections"
            << "nl"
            << "Opslaan mislukt: De inspectie waar dit bij hoort bestaat niet meer: ze is intussen verwijderd." + lost;
        // The sampling dialog adds rather than saves, so its message starts with "Toevoegen
        // mislukt", as in refuseThenStore().
        QTest::newRow("sampling line, its inspection")
            << int(DialogKind::Steekproef) << "inspections"
            << "nl"
            << "Toevoegen mislukt: De inspectie waar dit bij hoort bestaat niet meer: ze is intussen verwijderd."
                   + lost;
    }
    void aNewRecordWhoseParentWentIsRefusedByName()
    {
        QFETCH(int, kindNumber);
        QFETCH(QString, parent);
        QFETCH(QString, language);
        QFETCH(QString, shown);
        AppLanguage::instance().setCode(language);
        const auto dutchAgain = qScopeGuard([] { AppLanguage::instance().setCode(QStringLiteral("nl")); });
        const Opened c = setUp(DialogKind(kindNumber));
        test::settleQueue(DbQueue::of(f_->root.get()));
        // Read before the parent is deleted, so the comparison at the end shows that the refused
        // save added nothing.
        const QString before = storedText(c.query);
        bool driven = false;
        QTimer::singleShot(0, this, [&] {
            WritingDialog* dialog = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<WritingDialog*>(QApplication::activeModalWidget())) != nullptr; },
                5000);
            QPointer<WritingDialog> guard(dialog);
            // The refused dialog stays open by design, so this closes it on success as well as
            // after a failed check; otherwise c.open() might not return.
            auto finish = qScopeGuard([&] {
                driven = true;
                if (guard && guard->isVisible())
                    guard->done(QDialog::Rejected);
            });
            QVERIFY(dialog);
            if (c.prepare)
                c.prepare(dialog);
            QWidget* input = c.field ? editorOf(dialog->findChild<TextField*>(QLatin1String(c.field)))
                                     : static_cast<QWidget*>(qobject_cast<TextValueDialog*>(dialog)->field());
            typeInto(input, QStringLiteral("getypt"));
            // Comes after the typing and before the click: the dialog was opened for a parent that
            // existed, and only the save finds it gone.
            executeSql(QStringLiteral("DELETE FROM ") + parent);
            QSignalSpy ended(dialog, &WritingDialog::writeEnded);
            QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
            QVERIFY(ended.wait(10000));
            QCOMPARE(ended.at(0).at(0).toBool(), false);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->failureMessage()->text(), shown);
            QCOMPARE(storedText(c.query), before);
        });
        c.open();
        QTRY_VERIFY(driven);
        QVERIFY(!QTest::currentTestFailed());
    }

    // "Opslaan" on the repair page says "Opgeslagen" and closes only after the
    // save landed; refused, the page stays with what was typed and says why.
    void theRepairPageClosesOnlyAfterItsSave()
    {
        Defect d;
        d.inspectionId = insp_;
        const std::int64_t defect = db().insertDefect(d);
        // A plain page underneath gives the navigation something to return to, so the test can
        // tell by top() whether the repair page closed.
        auto* below = f_->open(new Page);
        auto* page = f_->open(new HerstelPage(defect, insp_, QStringLiteral("Gebrek 1")));
        test::settleQueue(DbQueue::of(page));
        // An UPDATE trigger fires only for a row that exists, and this test inserts none in
        // `herstel` itself. It counts on the page having one by the time of the save, so the queue
        // is settled first.
        refuse(QStringLiteral("herstel"), QStringLiteral("UPDATE"));
        typeInto(page->form()->nameField()->lineEdit(), QStringLiteral("Jansen"));

        QSignalSpy ended(page, &HerstelPage::saveEnded);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // Checked directly after the click, before events are processed: the button is off from
        // the moment the save starts.
        QVERIFY(!page->saveButton()->isEnabled());
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.at(0).at(0).toBool(), false);
        QCOMPARE(f_->nav()->top(), page);
        QCOMPARE(page->form()->nameField()->text(), QStringLiteral("Jansen"));
        // This is a page, not a dialog, so the failure is shown by the window's messenger instead
        // of a line in the form.
        QVERIFY(f_->messenger()->currentText().startsWith(QStringLiteral("Opslaan mislukt: ")));
        QVERIFY(f_->messenger()->currentText().contains(QStringLiteral("geweigerd")));
        QVERIFY(page->saveButton()->isEnabled());

        executeSql(QStringLiteral("DROP TRIGGER refuse_write"));
        // Clears the old failure, so that the text read after the second save can only be a new
        // message.
        f_->messenger()->dismiss();
        ended.clear();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.at(0).at(0).toBool(), true);
        // The page has left the top by the time saveEnded has been received, so `page` is not used
        // beyond this point. The message may follow a little later, hence the retrying comparison
        // below.
        QCOMPARE(f_->nav()->top(), below);
        QTRY_COMPARE(f_->messenger()->currentText(), QStringLiteral("Opgeslagen"));
        QCOMPARE(storedText(QStringLiteral("SELECT naam FROM herstel")), QStringLiteral("Jansen"));
    }
};

// The class carries Q_OBJECT in a .cpp, so the .moc include has to follow at the end, where the
// class is already defined.
DOVALEK_TEST_MAIN(WritingDialogsTest)

} // namespace writing_dialogs_test_unit
#include "writing_dialogs_test.moc"
