// The final assessment, the checklists and the findings library filled with
// data, and their dialogs and drop cover, in Dutch and English at 1280 and 600
// pixels wide; with DOVALEK_SCREENSHOTS=<folder> each is written as a PNG.
#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/assessment/checklist_detail_page.h"
#include "app/screens/assessment/checklists_list_page.h"
#include "app/screens/assessment/constatering_dialog.h"
#include "app/screens/assessment/eindbeoordeling_page.h"
#include "app/screens/assessment/inspectie_termijn_dialog.h"
#include "app/screens/assessment/rapport_constateringen_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/widgets/file_drop_overlay.h"
#include "app/widgets/inspector_picker_dialog.h"
#include "app/widgets/signature_pad.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QScrollArea>
#include <QScrollBar>

namespace assessment_gallery_test_unit {

using namespace dovalek;

namespace {

// The texts are read as UTF-8, and value is the answer in the Dutch wording in which it is stored,
// whatever language the page is shown in.
ChecklistItemEntry line(std::int64_t id, const char* label, const char* value)
{
    ChecklistItemEntry e;
    e.id = id;
    e.label = QString::fromUtf8(label);
    e.value = QString::fromUtf8(value);
    return e;
}

// The ids that pagesAndDialogs() needs to open its pages. Both are 0 until fill() has run.
struct Fixture {
    std::int64_t inspection = 0;
    std::int64_t checklist = 0;
};

// Creates the inspection first, because the title page, defects, assessment and checklists all
// refer to its id. The library findings and the company inspectors are stored without one.
Fixture fill()
{
    DatabaseService& db = DatabaseService::instance();
    Fixture f;
    f.inspection = db.createInspection();
    // Reads the record before updating it, so that the fields not set here go back unchanged.
    TitlePage title = db.getOrCreateTitlePage(f.inspection);
    title.inspectionDate = QStringLiteral("12-03-2026");
    db.updateTitlePage(title);
    // Repeated codes give unequal counts: two Or and three Ge against one each of Rd, Bl and Gr.
    for (const char* code : {"Rd", "Or", "Or", "Ge", "Ge", "Ge", "Bl", "Gr"}) {
        Defect d;
        d.inspectionId = f.inspection;
        d.classification = QString::fromLatin1(code);
        db.insertDefect(d);
    }
    FinalAssessment a;
    a.inspectionId = f.inspection;
    a.eindbeoordeling = QStringLiteral("De installatie voldoet na herstel van de genoemde gebreken aan NEN 1010.");
    a.volgendInspectie = QStringLiteral("De inspectietermijn volgens NEN 3140 vastgesteld op 5 jaar.");
    a.naam1 = QStringLiteral("J. van der Berg");
    a.functie1 = QStringLiteral("Inspecteur");
    a.datum1 = QStringLiteral("12-03-2026");
    // Two pen strokes, a zigzag and a short line, exported the way the pad itself does it. The
    // first inspector below gets the same signature.
    a.handtekening1 = SignaturePad::exportSignature(
        {QPolygonF({QPointF(10, 60), QPointF(40, 20), QPointF(60, 80), QPointF(90, 30), QPointF(140, 70)}),
         QPolygonF({QPointF(150, 40), QPointF(220, 45)})});
    db.insertFinalAssessment(a);
    // The last name is empty, so the list also shows a card without a name.
    for (const char* name : {"Aanvullende controle meterkast", "Verdeler kelder", ""}) {
        Checklist c;
        c.inspectionId = f.inspection;
        c.name = QString::fromUtf8(name);
        // Only the first name starts with an A, so one checklist has lines and two have none. For
        // the empty name this reads the terminating zero, which simply does not match.
        if (*name == 'A')
            c.items = {line(1, "Aardlekschakelaars getest met testknop", "Ja"),
                       line(2, "Kabelgoten afgedekt en niet overvol; doorvoeringen brandwerend afgedicht", "Nee"),
                       line(3, "Schema aanwezig en actueel", "N.v.t."),
                       line(4, "Beschermingsleiding doorverbonden", "Ja")};
        const std::int64_t id = db.insertChecklist(c);
        if (*name == 'A')
            f.checklist = id;
    }
    const char* groups[] = {"Aarding", "Kabels en leidingen", "Verdelers", "noodverlichting"};
    const char* codes[] = {"Er", "Or", "Ge", "Bl", "NO", "Xx"};
    for (int i = 0; i < 24; ++i) {
        RapportConstatering e;
        // Entries 6, 13 and 20 have no group; the rest cycle through the four names, so entry 5
        // gets groups[1].
        e.groep = i % 7 == 6 ? QString() : QString::fromUtf8(groups[i % 4]);
        e.beschrijving = QStringLiteral("Constatering %1").arg(i + 1);
        // Every third entry, counted from 0, has a description but no text: 8 of the 24.
        e.tekst = i % 3 == 0 ? QString()
                             : QStringLiteral("De beschermingsleiding is niet doorverbonden met de hoofdaardrail; "
                                              "herstel de verbinding en meet de aardingsweerstand opnieuw.");
        // Each of the six codes comes up four times. Because 6 is a multiple of 3, the entries
        // without text are exactly those with Er or Bl.
        e.kwalificatie = QString::fromLatin1(codes[i % 6]);
        db.insertRapportConstatering(e);
    }
    CompanyInspector with;
    with.name = QStringLiteral("J. van der Berg");
    with.functie = QStringLiteral("Inspecteur");
    with.handtekening = a.handtekening1;
    db.insertCompanyInspector(with);
    // Has neither function nor signature, so the picker shows a complete and a bare inspector.
    CompanyInspector without;
    without.name = QStringLiteral("M. Jansen");
    db.insertCompanyInspector(without);
    return f;
}

} // namespace

// Shoots the pages and dialogs once for each row of language and width. The rows share one shell
// and one filled database, so a row must close the pages it opened and leave the data as it found
// it.
class AssessmentGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> shell_;
    Fixture data_;

    // QVERIFY returns from this helper only. A failed shot is recorded as a failure, but the
    // caller goes on to the next one.
    void save(QWidget* widget, const QString& name) { QVERIFY(test::saveShot(widget, name)); }
    // Returns the page in its own type, so that callers can use its methods, and returns it even
    // when loading failed.
    template <class P>
    P* push(P* page)
    {
        shell_->root->navigator()->push(page);
        QString error;
        // QFAIL would not compile here, since it contains a return without a value and this
        // function returns a pointer.
        if (!test::waitUntilLoaded(page, &error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        test::applyProgramLook();
        shell_ = std::make_unique<test::ShellFixture>();
        data_ = fill();
    }
    // Takes the shell down while the test run is still going on, not later in the destructor of
    // the test object.
    void cleanupTestCase() { shell_.reset(); }

    void pagesAndDialogs_data() { test::addShotRows(); }
    void pagesAndDialogs()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Veltrano* root = shell_->root.get();
        // Language and size are set before this row's pages are made.
        root->setLocale(language);
        root->resize(width, test::shotHeight(width));
        auto* home = new HomePage;
        root->setHomePage(home);
        test::waitUntilLoaded(home);
        // Without the suffix, the shots of different rows would share their names.
        const QString suffix = test::shotSuffix(language, width);

        auto* assessment = push(new EindbeoordelingPage(data_.inspection));
        save(root, QStringLiteral("Eindbeoordeling_filled") + suffix);
        // Scrolls to the end of the form for the second shot. If no FormColumn is found, that shot
        // is skipped without a failure.
        if (auto* scroll = assessment->findChild<FormColumn*>()) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            save(root, QStringLiteral("Eindbeoordeling_signatures") + suffix);
        }
        {
            // The dialogs live on the stack and are opened with show(), not exec(), so no dialog
            // loop blocks the test. The closing brace destroys them before the page underneath is
            // popped.
            InspectieTermijnDialog term(
                root, {QStringLiteral("NEN 3140"), QStringLiteral("SCIOS Scope 10"), QStringLiteral("Verzekeraar")});
            term.show();
            save(&term, QStringLiteral("InspectieTermijnDialog") + suffix);
            InspectieTermijnDialog empty(root, {});
            empty.show();
            save(&empty, QStringLiteral("InspectieTermijnDialog_empty") + suffix);
        }
        {
            // The title is passed as a function that looks the text up through the window, so it
            // follows the row's language.
            ChoiceListDialog pick(
                root, [root] { return AppLocalizations::of(root).inspectorPickTitle(); },
                InspectorPickerDialog::entries(root, DatabaseService::instance().getCompanyInspectors()));
            pick.show();
            save(&pick, QStringLiteral("InspectorPickerDialog") + suffix);
        }
        // Back to the home page before the next group, so that its pages do not pile up on these.
        QVERIFY(test::popToRoot(root->navigator()));

        push(new ChecklistsListPage(data_.inspection));
        save(root, QStringLiteral("ChecklistsList_filled") + suffix);
        push(new ChecklistDetailPage(data_.inspection, data_.checklist));
        save(root, QStringLiteral("ChecklistDetail") + suffix);
        QVERIFY(test::popToRoot(root->navigator()));

        auto* library = push(new RapportConstateringenPage);
        save(root, QStringLiteral("RapportConstateringen_filled") + suffix);
        {
            // A copy, so the dialog does not work on the library's own entry. front() needs a
            // loaded list that is not empty: push() waited for the loading and fill() stored 24
            // entries.
            RapportConstatering entry = library->entries().front();
            ConstateringDialog edit(root, entry, false, {QStringLiteral("Aarding"), QStringLiteral("Verdelers")});
            edit.show();
            save(&edit, QStringLiteral("ConstateringDialog") + suffix);
        }
        // Sets the hover state by hand in place of a real drag, and clears it again after the
        // shot.
        library->dropOverlay()->setHovering(true);
        save(root, QStringLiteral("RapportConstateringen_drop") + suffix);
        library->dropOverlay()->setHovering(false);
        QVERIFY(test::popToRoot(root->navigator()));
        // Lets queued database work finish within this row, so that it does not run on into the
        // next.
        DbQueue::of(root).waitForIdle();
    }
};

DOVALEK_TEST_MAIN(AssessmentGalleryTest)

} // namespace assessment_gallery_test_unit
#include "assessment_gallery_test.moc"
