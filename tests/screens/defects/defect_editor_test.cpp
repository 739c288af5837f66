/*
 * Drives the defect editor, the register's drag reordering and the two pickers through a test
 * shell, and checks what ends up in the database. An editor test puts its rows straight into the
 * database, opens the page and edits by typing or by calling the view. Popping the page makes the
 * editor store what is pending, and settling the queue must come before the row is read back, or
 * the test may see the old one. The picker tests need no page: they call the pickers' filtering
 * functions or count the rows a picker shows.
 */
#include "app/forms/record_page.h"
#include "app/models/classification.h"
#include "app/screens/defects/annotatable_photo.h"
#include "app/screens/defects/constateringen_picker.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/ui/card_delegate.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_proxy.h"
#include "app/ui/theme.h"
#include "app/widgets/menu_card.h"
#include "app/widgets/text_field.h"
#include "tests/screens/record_editor_support.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/find_child.h"
#include "tests/support/queue_settled.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace defect_editor_test_unit {

using namespace dovalek;

namespace {

// Sends a press, four moves and a release, so the view sees the pointer travel rather than jump. A
// drag of 100 pixels down passes 25, 50, 75 and 100.
void drag(QWidget* viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing makes the fourth step land exactly on `to`, where the button
        // is then released.
        const QPoint at = from + (to - from) * step / 4;
        // The event names no button as its cause but reports the left one as held; without that
        // the view would take it for a plain hover.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

// Types as a user would, through key events, so the field reports an edit. The keys go to the
// inner editor widget, which differs for single and multi-line fields.
void typeInto(TextField* field, const QString& text)
{
    QWidget* editor = field->isMultiLine() ? static_cast<QWidget*>(field->textEdit()) : field->lineEdit();
    editor->setFocus();
    QTest::keyClicks(editor, text);
}

// A library entry without a kwalificatie; a test that depends on one sets it itself.
RapportConstatering entry(const QString& groep, const QString& beschrijving, const QString& tekst = {})
{
    RapportConstatering e;
    e.groep = groep;
    e.beschrijving = beschrijving;
    e.tekst = tekst;
    return e;
}

} // namespace

// Each test function gets its own shell and inspection from init(), so row counts and positions in
// the tests start from an empty list of defects.
class DefectEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // Inspection the current test's defects and boards belong to; set anew by init().
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Adds a defect directly through the database and returns its id. Successive calls also fix
    // the list order, which the ordering and numbering tests rely on.
    std::int64_t insert(const QString& location, const QString& code = QStringLiteral("Ge"))
    {
        Defect d;
        d.inspectionId = insp_;
        d.location = location;
        d.classification = code;
        return db().insertDefect(d);
    }
    // Lets the shell's queued work finish. Call it after an action that saves and before reading
    // the result back.
    void settle() { test::settleQueue(*f_->root->queue()); }
    DefectDetailView* openEditorPage(std::int64_t id)
    {
        return test::openLoadedEditor<DefectDetailView>(*f_, DefectDetailView::makePage(id, insp_));
    }
    // Writes a real PNG under the fixture's documents folder and returns its path. The file has to
    // exist, because the photo tests decode it or check whether it was deleted.
    QString photoFile(const QString& name, QSize size = {160, 90})
    {
        const QString path = f_->dirs->documents() + QStringLiteral("/photos/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(path, "PNG");
        return path;
    }
    // Stores an annotation without setting a colour, so a colour found later was put there by the
    // editor. The number is asked for right before each insert, so that a second annotation on the
    // same defect takes the next one.
    void annotate(std::int64_t defectId, int photo, double x = 0.1)
    {
        DefectAnnotation a;
        a.defectId = defectId;
        a.photoNumber = photo;
        a.x = x;
        a.y = 0.1;
        a.width = 0.2;
        a.height = 0.2;
        a.orderNumber = db().getNextAnnotationNumber(defectId);
        db().insertAnnotation(a);
    }

private Q_SLOTS:
    void init() { insp_ = test::openOnANewInspection(f_); }
    // Destroys the shell with its pages before the next test builds another.
    void cleanup() { f_.reset(); }

    // A drag in the register stores the order; the editor open beside it
    // then saves an edit without writing its old sort_order back.
    void aDragThenAnEditKeepsTheOrder()
    {
        const auto a = insert(QStringLiteral("A"));
        insert(QStringLiteral("B"));
        insert(QStringLiteral("C"));
        // Wide enough for the register and the editor to stand side by side; the list must stay
        // reachable while the editor is open.
        f_->root->resize(1200, 720);
        auto* page = f_->open(new DefectsListPage(insp_));
        QTRY_VERIFY(page->layoutView()->isWide());
        page->openRecord(a);
        auto* view = qobject_cast<DefectDetailView*>(page->layoutView()->editor());
        QVERIFY(view);
        // The editor has to hold A's old position before the drag, or the later save would prove
        // nothing.
        QTRY_VERIFY(view->isLoaded());

        QListView* list = page->list()->listView();
        // Goes through the proxy because the view's rows are the proxy's rows, not those of the
        // source model.
        auto rect = [&](int row) { return list->visualRect(page->list()->proxy()->index(row, 0)); };
        const QPoint handle = page->list()->delegate()->handleRect(rect(0)).center();
        // Straight down from A's handle to the middle of the third row: A, B, C becomes B, C, A.
        drag(list->viewport(), handle, QPoint(handle.x(), rect(2).center().y()));
        settle();
        const auto afterDrag = db().getDefects(insp_);
        QCOMPARE(*afterDrag.back().id, a);

        typeInto(view->findChild<TextField*>(QStringLiteral("toelichting")), QStringLiteral("los"));
        // Leaving the page makes the editor save. If it wrote back the position it had loaded, A
        // would be first again and the checks below would fail.
        f_->nav()->pop();
        settle();
        const auto stored = db().getDefects(insp_);
        QCOMPARE(*stored.back().id, a);
        QCOMPARE(stored.back().toelichting, QStringLiteral("los"));
        QCOMPARE(stored.back().sortOrder, afterDrag.back().sortOrder);
    }

    // Completing the inspection (which freezes the numbers) while the editor
    // is open: its last save keeps the frozen number.
    void freezingWithTheEditorOpenKeepsTheNumber()
    {
        // Exists only to make B the second defect, so that its frozen number is 2.
        insert(QStringLiteral("A"));
        const auto b = insert(QStringLiteral("B"));
        DefectDetailView* view = openEditorPage(b);
        // Goes straight to the database, so the open editor still holds the defect as it was
        // loaded, before it had a number.
        db().completeInspection(insp_);
        typeInto(view->findChild<TextField*>(QStringLiteral("description")), QStringLiteral("Kabel los"));
        f_->nav()->pop();
        settle();
        const Defect stored = *db().getDefect(b);
        QCOMPARE(stored.defectNumber, std::optional<std::int64_t>(2));
        QCOMPARE(stored.description, QStringLiteral("Kabel los"));
    }

    // Follows a change to red through the warning card, the stored annotations, the stored defect
    // and the photos on screen, then goes back to yellow to see the card disappear.
    void redRecoloursBothPhotosAndShowsTheCard()
    {
        const auto d = insert(QStringLiteral("Kelder"));
        Defect withPhotos = *db().getDefect(d);
        withPhotos.photo1Path = photoFile(QStringLiteral("1.png"));
        withPhotos.photo2Path = photoFile(QStringLiteral("2.png"));
        db().updateDefect(withPhotos);
        annotate(d, 1);
        annotate(d, 2);
        DefectDetailView* view = openEditorPage(d);
        // isHidden() reads the card's own flag, so the answer does not depend on whether its
        // parents are on screen.
        QVERIFY(test::child<MenuCard>(view, QStringLiteral("MeldingCard"))->isHidden());

        view->setClassification(QStringLiteral("Rd"));
        QVERIFY(!test::child<MenuCard>(view, QStringLiteral("MeldingCard"))->isHidden());
        // The card warns in red, not in the accent of the other cards.
        const QImage icon = test::child<QLabel>(test::child<MenuCard>(view, QStringLiteral("MeldingCard")),
                                                QStringLiteral("MenuCardIcon"))
                                ->pixmap()
                                .toImage();
        // Looks for one fully opaque pixel in exactly the attention colour. Half-transparent
        // pixels at the icon's edges are blends and do not count.
        bool red = false;
        for (int y = 0; y < icon.height() && !red; ++y)
            for (int x = 0; x < icon.width() && !red; ++x)
                red = icon.pixelColor(x, y).alpha() == 255
                      && icon.pixelColor(x, y).rgb() == Theme::colors().attention.rgb();
        QVERIFY(red);
        settle();
        for (const DefectAnnotation& a : db().getAllAnnotationsForDefect(d))
            QCOMPARE(a.color, QStringLiteral("Rd"));
        // Stored by the save a moment after the edit.
        QTRY_COMPARE_WITH_TIMEOUT(db().getDefect(d)->classification, QStringLiteral("Rd"), 5000);
        settle();
        QTRY_VERIFY(view->photo(1)->isAnnotatedLook());
        QCOMPARE(view->photo(2)->annotations().front().color, QStringLiteral("Rd"));

        view->setClassification(QStringLiteral("Ge"));
        QVERIFY(test::child<MenuCard>(view, QStringLiteral("MeldingCard"))->isHidden());
    }

    // Location, both sublocations, component and name code go along; classification falls back to
    // "Ge" and the texts, scope, photo and number start empty.
    void nieuwGebrekCopiesFiveFields()
    {
        Defect source;
        source.inspectionId = insp_;
        source.location = QStringLiteral("Hal");
        source.locationA = QStringLiteral("Vloer 1");
        source.locationB = QStringLiteral("Kast 3");
        source.installationComponent = QStringLiteral("Verdeler");
        source.naamCode = QStringLiteral("V1");
        source.classification = QStringLiteral("Rd");
        source.description = QStringLiteral("Open kast");
        source.toelichting = QStringLiteral("Slot kapot");
        source.scope8 = true;
        source.photo1Path = photoFile(QStringLiteral("p.png"));
        const auto id = db().insertDefect(source);
        // A defect after the source tells "placed last" apart from "placed right after the
        // source": the order must be source, this one, copy.
        insert(QStringLiteral("Later"));
        DefectDetailView* view = openEditorPage(id);
        // The spy is attached before the action, so a page change that comes at once is still
        // counted.
        QSignalSpy changed(f_->nav(), &Navigator::changed);
        view->createSimilar();
        QTRY_VERIFY(changed.count() >= 1);
        settle();

        const auto defects = db().getDefects(insp_);
        QCOMPARE(defects.size(), std::size_t(3));
        const Defect& copy = defects.back(); // placed last
        QVERIFY(*copy.id != id);
        QCOMPARE(copy.location, source.location);
        QCOMPARE(copy.locationA, source.locationA);
        QCOMPARE(copy.locationB, source.locationB);
        QCOMPARE(copy.installationComponent, source.installationComponent);
        QCOMPARE(copy.naamCode, source.naamCode);
        QCOMPARE(copy.classification, QStringLiteral("Ge"));
        QVERIFY(copy.description.isEmpty() && copy.toelichting.isEmpty());
        QVERIFY(!copy.scope8 && !copy.photo1Path && !copy.defectNumber);
        // The page of the copy took the place of the source's page.
        QCOMPARE(f_->nav()->depth(), 2);
        // The depth alone would also fit the source's own page, so the id of the editor on top is
        // compared with the copy's.
        auto* top = qobject_cast<RecordPage*>(f_->nav()->top());
        QVERIFY(top);
        QCOMPARE(top->editorAs<DefectDetailView>()->defectId(), *copy.id);
    }

    // Four codes keep or change their value one to one, "NO" becomes "Pa", and whatever is not
    // recognised falls back to "Ge".
    void mapKwalificatie_data()
    {
        QTest::addColumn<QString>("kwalificatie");
        QTest::addColumn<QString>("classification");
        QTest::newRow("Er") << "Er"
                            << "Rd";
        QTest::newRow("Or") << "Or"
                            << "Or";
        QTest::newRow("Ge") << "Ge"
                            << "Ge";
        QTest::newRow("Bl") << "Bl"
                            << "Bl";
        QTest::newRow("NO") << "NO"
                            << "Pa";
        QTest::newRow("empty") << ""
                               << "Ge";
        // Matching is case-sensitive: "er" is not "Er", so it gives "Ge" and not "Rd".
        QTest::newRow("other case") << "er"
                                    << "Ge";
    }
    void mapKwalificatie()
    {
        QFETCH(QString, kwalificatie);
        QFETCH(QString, classification);
        QCOMPARE(Kwalificatie::classificationFor(kwalificatie), classification);
    }

    // The description comes from the finding's tekst, not from its beschrijving: "Los" must not
    // show up in the stored defect.
    void aFindingFillsClassificationTextAndExplanation()
    {
        const auto d = insert(QStringLiteral("Kelder"));
        RapportConstatering e = entry(QStringLiteral("Kabels"), QStringLiteral("Los"), QString());
        e.kwalificatie = QStringLiteral("NO");
        e.toelichting = QStringLiteral("Zie foto");
        Defect before = *db().getDefect(d);
        // Starts with a text, so that the empty description at the end shows it was overwritten
        // rather than never filled.
        before.description = QStringLiteral("oud");
        db().updateDefect(before);
        DefectDetailView* view = openEditorPage(d);
        view->applyFinding(e);
        f_->nav()->pop();
        settle();
        const Defect stored = *db().getDefect(d);
        QCOMPARE(stored.classification, QStringLiteral("Pa"));
        QCOMPARE(stored.description, QString()); // an empty text empties it
        QCOMPARE(stored.toelichting, QStringLiteral("Zie foto"));
    }

    // Each row plays a list of clicks and gives the number of entries left. Choosing the same
    // group or description a second time undoes that choice.
    void pickerChoicesToggle_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("entries");
        // g: choose a group, d: a description; the library has 2 + 1 + 1 entries.
        QTest::newRow("nothing chosen") << QStringList{} << 4;
        QTest::newRow("a group") << QStringList{"g:Kabels"} << 2;
        QTest::newRow("group and description") << QStringList{"g:Kabels", "d:Los"} << 1;
        QTest::newRow("same description widens") << QStringList{"g:Kabels", "d:Los", "d:Los"} << 2;
        QTest::newRow("same group shows all") << QStringList{"g:Kabels", "g:Kabels"} << 4;
        // An entry without a group is listed under a dash, and choosing the dash must find it.
        QTest::newRow("empty group is a dash") << QStringList{"g:—"} << 1;
        // Were "Los" kept after the switch, nothing under "Aarding" would match and the count
        // would be 0 instead of 1.
        QTest::newRow("another group clears the description") << QStringList{"g:Kabels", "d:Los", "g:Aarding"} << 1;
    }
    void pickerChoicesToggle()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, entries);
        ConstateringenPicker picker(f_->root.get(),
                                    {entry("Kabels", "Los", "Kabel hangt los"), entry("Kabels", "Kapot"),
                                     entry("Aarding", "Ontbreekt"), entry("", "Overig")});
        for (const QString& step : steps) {
            if (step.startsWith(QLatin1String("g:")))
                picker.selectGroup(step.mid(2));
            else
                picker.selectDescription(step.mid(2));
        }
        // Group headers are rows too: with nothing chosen there are three of them beside the four
        // entries, so they are left out of the count.
        int shown = 0;
        for (const ConstateringenPicker::Row& row : picker.shownRows())
            shown += row.header ? 0 : 1;
        QCOMPARE(shown, entries);
    }

    // Checks the pickers' pure functions on a library whose groups are out of order, with one
    // empty group and one empty description.
    void pickerSearchAndGroups()
    {
        const std::vector<RapportConstatering> library = {entry("b", "x", "Kabel"), entry("", "y"),
                                                          entry("a", "z", "KABELGOOT"), entry("a", "", "iets")};
        // Groups come sorted and without duplicates, the dash for the empty group last. An entry
        // without a description adds nothing to the description column.
        QCOMPARE(ConstateringenPicker::groups(library), (QStringList{"a", "b", "—"}));
        QCOMPARE(ConstateringenPicker::descriptions(library, "a"), QStringList{"z"});
        ConstateringenPicker::Filter filter;
        // The search finds part of a word in any case: "abel" hits "Kabel" and "KABELGOOT". The
        // result holds positions in the library, not copies of the entries.
        filter.search = QStringLiteral("abel");
        QCOMPARE(ConstateringenPicker::filtered(library, filter), (std::vector<int>{0, 2}));
        // Three headers and four entries make seven rows: a, 2, 3, b, 0, dash, 1. Within a group
        // the library's order is kept.
        const auto rows = ConstateringenPicker::rows(library, {0, 1, 2, 3});
        QCOMPARE(rows.size(), std::size_t(7));
        QVERIFY(rows[0].header && rows[0].group == QStringLiteral("a"));
        QCOMPARE(rows[1].entry, 2);
        QCOMPARE(rows[2].entry, 3);
        QVERIFY(rows[5].header && rows[5].group == QStringLiteral("—"));

        // Both columns are searched, ignoring case: "KELD" is only in the second board's name,
        // while "verd" is in the first one's component and in "Onderverdeler". An empty search
        // keeps every board.
        const std::vector<SwitchboardChoice> boards = {{"Verdeler", "HV"}, {"", "Onderverdeler Kelder"}};
        QCOMPARE(SwitchboardPickerDialog::filtered(boards, "KELD").size(), std::size_t(1));
        QCOMPARE(SwitchboardPickerDialog::filtered(boards, "verd").size(), std::size_t(2));
        QCOMPARE(SwitchboardPickerDialog::filtered(boards, "").size(), std::size_t(2));
    }

    // An empty component on the chosen board must not wipe the one the defect already has.
    void aBoardWithoutComponentFillsOnlyTheName()
    {
        Defect d;
        d.inspectionId = insp_;
        d.installationComponent = QStringLiteral("Machine");
        const auto id = db().insertDefect(d);
        Switchboard board;
        board.inspectionId = insp_;
        board.name = QStringLiteral("OV-2");
        db().insertSwitchboard(board);
        Switchboard unnamed;
        unnamed.inspectionId = insp_;
        unnamed.installationComponent = QStringLiteral("Verdeler");
        db().insertSwitchboard(unnamed);
        DefectDetailView* view = openEditorPage(id);
        QCOMPARE(view->boardChoices().size(), std::size_t(1)); // the unnamed one is not offered
        // The answer, an index into the boards offered, has to be set before pickBoard() asks for
        // it.
        SwitchboardPickerDialog::setNextAnswer(0);
        view->pickBoard();
        f_->nav()->pop();
        settle();
        const Defect stored = *db().getDefect(id);
        QCOMPARE(stored.naamCode, QStringLiteral("OV-2"));
        QCOMPARE(stored.installationComponent, QStringLiteral("Machine"));
    }

    // Answers no first and yes second, to show that the file survives a refusal. After the yes,
    // the path, annotations and file of photo two are gone and those of photo one remain.
    void removingPhotoTwoTouchesOnlyPhotoTwo()
    {
        const auto d = insert(QStringLiteral("Kelder"));
        Defect withPhotos = *db().getDefect(d);
        const QString one = photoFile(QStringLiteral("a.png"));
        const QString two = photoFile(QStringLiteral("b.png"));
        withPhotos.photo1Path = one;
        withPhotos.photo2Path = two;
        db().updateDefect(withPhotos);
        annotate(d, 1);
        annotate(d, 2);
        DefectDetailView* view = openEditorPage(d);

        // Arranged before removePhoto(), which asks its question during the call.
        test::answerNextQuestion(view, false);
        view->removePhoto(2);
        settle();
        QVERIFY(QFileInfo::exists(two));

        test::answerNextQuestion(view, true);
        view->removePhoto(2);
        f_->nav()->pop();
        settle();
        const Defect stored = *db().getDefect(d);
        QCOMPARE(stored.photo1Path, std::optional<QString>(one));
        QCOMPARE(stored.photo2Path, std::nullopt);
        QCOMPARE(db().getAnnotations(d, 1).size(), std::size_t(1));
        QVERIFY(db().getAnnotations(d, 2).empty());
        QVERIFY(QFileInfo::exists(one));
        QVERIFY(!QFileInfo::exists(two));
    }

    // No defect has this id, so the page cannot load and must leave by itself, bringing the depth
    // back to the 1 it had before opening.
    void aMissingDefectClosesItsPage()
    {
        auto* page = f_->open(DefectDetailView::makePage(9999, insp_));
        QPointer<RecordPage> guard(page);
        QTRY_COMPARE(f_->nav()->depth(), 1);
    }
};

DOVALEK_TEST_MAIN(DefectEditorTest)

} // namespace defect_editor_test_unit
#include "defect_editor_test.moc"
