/*
 * Checks that no way of leaving an editor loses typed text when the database refuses to store it,
 * by running one test body over every pairing of an editor page with a route. A row opens its page
 * on a new inspection, types a text under refused writes and takes the route twice. The first pass
 * answers the leave question with Stay and expects page, text and database unchanged; the second
 * lifts the refusal, answers Save and expects the text stored once. The helpers translate the
 * row's two enum values into a page, a field, a table and the clicks. Answers must be set before a
 * route is taken, because the question comes up while it runs.
 */
#include "app/forms/record_editor.h"
#include "app/forms/record_page.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/assessment/checklist_detail_page.h"
#include "app/screens/assessment/eindbeoordeling_page.h"
#include "app/screens/content/general_data_page.h"
#include "app/screens/content/inleiding_page.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/melding_gevaarlijke_situatie_page.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/screens/page_navigation_bar.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/reference/inspector_detail_page.h"
#include "app/screens/reference/report_template_detail_page.h"
#include "app/screens/remote/herstelverklaring_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/switchboards/measurement_instrument_page.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/db_queue.h"
#include "app/ui/leave_question.h"
#include "app/widgets/text_field.h"
#include "tests/screens/record_editor_support.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/refused_writes.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace refused_editors_test_unit {

using namespace dovalek;

namespace {

// Every kind of editor: the form pages that save as the user types, the
// record editors, and the pages that save on their "Opslaan" only.
enum class Editor {
    TitlePage,
    GeneralData,
    Introduction,
    InspectionDetails,
    FinalAssessment,
    ChecklistDetail,
    DangerousSituation,
    CompanyDetails,
    RepairStatement,
    Defect,
    Switchboard,
    SolarInstallation,
    Inverter,
    Fitting,
    Inspector,
    ReportTemplate,
    Instrument,
};

// The routes that remove a page: the app bar's arrow, Esc, the navigation
// bar's "Inspecties" (every page goes) and "Inspectie afronden" on a menu
// opened above the page (every page above the home goes).
enum class Route { Back, Esc, Inspections, Completion };

// Ties the field that is typed into to the place where its text must land. Both pointers refer to
// string literals, so copies of the struct stay valid.
struct EditorField {
    const char* name; // the field's object name, also its column
    const char* table;
};

// One text field stands for the whole editor. Several editors share a table and differ only by
// column: the introduction, the inspection details and the repair statement all write to
// inspection_details, so a check on the table alone would not tell them apart.
EditorField fieldOf(Editor editor)
{
    switch (editor) {
    case Editor::TitlePage: return {"title", "title_pages"};
    case Editor::GeneralData: return {"client_company", "general_data"};
    case Editor::Introduction: return {"inleiding", "inspection_details"};
    case Editor::InspectionDetails: return {"scope_description", "inspection_details"};
    case Editor::FinalAssessment: return {"eindbeoordeling", "final_assessment"};
    case Editor::ChecklistDetail: return {"name", "checklists"};
    case Editor::DangerousSituation: return {"melding_naam_klant", "defects"};
    case Editor::CompanyDetails: return {"company_name", "company_details"};
    case Editor::RepairStatement: return {"herstel_verklaring", "inspection_details"};
    case Editor::Defect: return {"description", "defects"};
    case Editor::Switchboard: return {"name", "switchboards"};
    case Editor::SolarInstallation: return {"panel_sublocation", "solar_installations"};
    case Editor::Inverter: return {"inverter_name", "solar_inverters"};
    case Editor::Fitting: return {"opmerking", "noodverlichting_installations"};
    case Editor::Inspector: return {"name", "company_inspectors"};
    case Editor::ReportTemplate: return {"type_rapport", "report_templates"};
    case Editor::Instrument: return {"fabrikant", "measurement_instruments"};
    }
    // Reached only by a value outside the enum, since the switch covers each enumerator; both
    // pointers are null then.
    return {};
}

// Decides which leave question the test expects. It must name the same editors as saveButtonOf,
// which finds the button to click; an editor added to one needs adding to the other.
bool savesOnItsButton(Editor editor)
{
    return editor == Editor::Inspector || editor == Editor::ReportTemplate || editor == Editor::Instrument;
}

} // namespace

class RefusedEditorsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // The inspection made for the current data row; the pages and records that belong to an
    // inspection are built on its id.
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

    // Builds the page for a row, first inserting any record the page needs. These inserts are
    // writes, so the call has to come before the test starts refusing them.
    Page* makePage(Editor editor)
    {
        switch (editor) {
        case Editor::TitlePage: return new TitlePageScreen(insp_);
        case Editor::GeneralData: return new GeneralDataPage(insp_);
        case Editor::Introduction: return new InleidingPage(insp_);
        case Editor::InspectionDetails: return new InspectionDetailsPage(insp_);
        case Editor::FinalAssessment: return new EindbeoordelingPage(insp_);
        case Editor::ChecklistDetail: {
            Checklist c;
            c.inspectionId = insp_;
            c.name = QStringLiteral("Lijst");
            return new ChecklistDetailPage(insp_, db().insertChecklist(c));
        }
        // This page takes the defect itself instead of its id, so a new one is inserted and read
        // back first.
        case Editor::DangerousSituation:
            return new MeldingGevaarlijkeSituatiePage(insp_, *db().getDefect(defect()), QStringLiteral("1"));
        case Editor::CompanyDetails: return new CompanyDetailsPage;
        case Editor::RepairStatement: return new HerstelverklaringPage(insp_);
        case Editor::Defect: return recordPage(test::RecordKind::Defect);
        case Editor::Switchboard: return recordPage(test::RecordKind::Switchboard);
        case Editor::SolarInstallation: return recordPage(test::RecordKind::SolarInstallation);
        case Editor::Inverter: return recordPage(test::RecordKind::Inverter);
        case Editor::Fitting: return recordPage(test::RecordKind::Fitting);
        // The three pages that save on their button start without a stored record, so nothing is
        // inserted for them.
        case Editor::Inspector: return new InspectorDetailPage(std::nullopt);
        case Editor::ReportTemplate: return new ReportTemplateDetailPage(std::nullopt);
        case Editor::Instrument: return new MeasurementInstrumentPage(std::nullopt);
        }
        return nullptr;
    }
    std::int64_t defect() { return test::insertRecord(test::RecordKind::Defect, insp_); }
    // Inserts a new record of this kind at each call, then opens its page on the id that came
    // back.
    RecordPage* recordPage(test::RecordKind kind)
    {
        return test::makeRecordPage(kind, test::insertRecord(kind, insp_), insp_);
    }
    // The casts are unchecked: `editor` must be the value that makePage built `page` from. Null
    // for the pages that save while typing, which the test uses to skip the click.
    QPushButton* saveButtonOf(Page* page, Editor editor)
    {
        switch (editor) {
        case Editor::Inspector: return static_cast<InspectorDetailPage*>(page)->saveButton();
        case Editor::ReportTemplate: return static_cast<ReportTemplateDetailPage*>(page)->saveButton();
        case Editor::Instrument: return static_cast<MeasurementInstrumentPage*>(page)->saveButton();
        default: return nullptr;
        }
    }

    // Rows of the editor's table whose column holds exactly `text`.
    int storedRows(Editor editor, const QString& text)
    {
        const EditorField field = fieldOf(editor);
        int count = 0;
        // Reads the table with plain SQL, so the result does not depend on what a page shows.
        // Table and column are spliced in because identifiers cannot be bound; the text is bound
        // as a value.
        DatabaseServiceTestAccess::transaction(db(), [&](SqlDatabase& sql) {
            count = int(sql.rawQuery(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                         .arg(QLatin1String(field.table), QLatin1String(field.name)),
                                     {SqlValue(text)})
                            .size());
        });
        return count;
    }

    void settle() { test::settleQueue(*f_->root->queue()); }

    // Acts on whichever page is on top. For Completion that is the menu pushed above the editor,
    // not the editor itself.
    void take(Route route)
    {
        Page* top = f_->nav()->top();
        switch (route) {
        case Route::Back:
            QTest::mouseClick(top->findChild<QToolButton*>(QStringLiteral("AppBarLeading")), Qt::LeftButton);
            break;
        case Route::Esc: {
            // A key press normally reaches the focused widget, so Esc goes there if that widget
            // lies inside the top page. With no focus, or focus elsewhere, the page itself gets
            // the key.
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && top->isAncestorOf(focused) ? focused : top, Qt::Key_Escape);
            break;
        }
        case Route::Inspections: {
            // A page without the bar, or whose bar lacks this button, is left by replacing the
            // whole stack directly, so the row still tests the removal of every page.
            auto* bar = top->findChild<PageNavigationBar*>();
            if (QToolButton* button = bar ? bar->button(AppLocalizations::of().navInspections()) : nullptr)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                f_->nav()->replaceAll(new Page);
            break;
        }
        case Route::Completion: {
            auto* menu = qobject_cast<InspectionMenuPage*>(top);
            QVERIFY(menu);
            // Answers the confirmation in advance; the click below would otherwise have nobody to
            // confirm it.
            ConfirmDialog::setNextAnswer(true);
            QTest::mouseClick(menu->completionButton(), Qt::LeftButton);
            break;
        }
        }
        settle();
    }

private Q_SLOTS:
    // Qt Test runs this before each data row, so no row sees the records or pages of another.
    void init() { insp_ = test::openOnANewInspection(f_); }
    void cleanup() { f_.reset(); }

    // The database refuses every write: no success is shown, what was typed
    // stays, and every route asks before it removes the page; "Annuleren"
    // keeps page and text, nothing is stored. With the refusal lifted, the
    // question's save ("Opnieuw proberen", or "Opslaan" where the page saves on
    // its button) stores the text and the route goes on.
    void aRefusedEditorAsksOnEveryRoute_data()
    {
        // Both enums travel as int, which needs no metatype registration, and are cast back in the
        // test.
        QTest::addColumn<int>("editor");
        QTest::addColumn<int>("route");
        const std::pair<const char*, Editor> editors[] = {
            {"title page", Editor::TitlePage},
            {"general data", Editor::GeneralData},
            {"introduction", Editor::Introduction},
            {"inspection details", Editor::InspectionDetails},
            {"final assessment", Editor::FinalAssessment},
            {"checklist", Editor::ChecklistDetail},
            {"dangerous situation", Editor::DangerousSituation},
            {"company details", Editor::CompanyDetails},
            {"repair statement", Editor::RepairStatement},
            {"defect", Editor::Defect},
            {"switchboard", Editor::Switchboard},
            {"solar installation", Editor::SolarInstallation},
            {"inverter", Editor::Inverter},
            {"fitting", Editor::Fitting},
            {"inspector", Editor::Inspector},
            {"report template", Editor::ReportTemplate},
            {"instrument", Editor::Instrument},
        };
        const std::pair<const char*, Route> routes[] = {
            {"Back", Route::Back},
            {"Esc", Route::Esc},
            {"Inspecties", Route::Inspections},
            {"completion", Route::Completion},
        };
        // 17 editors times 4 routes give 68 rows, labelled like "title page, Back".
        for (const auto& [editorName, editor] : editors)
            for (const auto& [routeName, route] : routes)
                QTest::newRow((QByteArray(editorName) + ", " + routeName).constData()) << int(editor) << int(route);
    }
    void aRefusedEditorAsksOnEveryRoute()
    {
        QFETCH(int, editor);
        QFETCH(int, route);
        const auto kind = Editor(editor);
        const auto way = Route(route);
        const EditorField name = fieldOf(kind);
        // The route may delete the page, and a QPointer turns null when that happens, so the
        // checks below can still ask about it.
        QPointer<Page> page(f_->open(makePage(kind)));
        // Record pages load their record after opening. The field's text is read below and must be
        // the loaded one.
        if (auto* record = qobject_cast<RecordPage*>(page.data()))
            QVERIFY(QTest::qWaitFor([record] { return record->editor()->isLoaded(); }, 10000));
        settle();
        auto* field = page->findChild<TextField*>(QLatin1String(name.name));
        QVERIFY(field);
        // The text is added to what the field already holds: a field showing "Lijst" should end as
        // "LijstGeweigerd".
        const QString typed = field->text() + QStringLiteral("Geweigerd");

        QStringList shown;
        connect(f_->messenger(), &SnackMessenger::messageShown, this, [&shown](const QString& text) { shown << text; });
        // Refusal starts only now, after the page and its records exist. The dump is taken before
        // typing, so an equal dump later shows that nothing got through.
        test::RefusedWrites refused(db());
        const QString before = test::RefusedWrites::dump(db());
        test::typeAtEnd(field, QStringLiteral("Geweigerd"));
        // Saving by the button must fail here too, and a refused save must leave the page on top.
        if (QPushButton* save = saveButtonOf(page, kind)) {
            QTest::mouseClick(save, Qt::LeftButton);
            settle();
            QCOMPARE(f_->nav()->top(), page.data());
        }
        if (way == Route::Completion) {
            f_->nav()->push(new InspectionMenuPage(insp_));
            settle();
            // A page that has just come takes no second click of a double click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }

        // The counter is static and may include earlier rows, so the checks compare against this
        // starting value.
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        take(way);
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        // A page with its own button has merely not been saved yet; the others have already tried
        // and been refused.
        QCOMPARE(LeaveQuestion::lastAskedKind(),
                 savesOnItsButton(kind) ? LeaveQuestion::Kind::Unsaved : LeaveQuestion::Kind::SaveFailed);
        QVERIFY(page && !page->isRemoved());
        if (way != Route::Completion)
            QCOMPARE(f_->nav()->top(), page.data());
        QCOMPARE(field->text(), typed);
        QCOMPARE(test::RefusedWrites::dump(db()), before);
        // Matters most for Completion: an inspection must not be completed while an editor below
        // still holds unsaved text.
        QCOMPARE(db().getInspection(insp_)->status, QStringLiteral("draft"));
        for (const QString& text : shown)
            QVERIFY2(!test::RefusedWrites::looksLikeSuccess(text), qPrintable(text));

        // Nothing is typed again from here on, so the save can only store the text that the page
        // kept after Stay.
        refused.lift();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        take(way);
        // Removal may finish later through the event loop, hence the polling. From here `field`
        // may dangle; the checks below use the copy in `typed`.
        QTRY_VERIFY(!page || page->isRemoved());
        QCOMPARE(LeaveQuestion::askedCount(), asked + 2);
        // Exactly one: 0 would mean the text was lost, 2 that it was stored twice.
        QCOMPARE(storedRows(kind, typed), 1);
        if (way == Route::Completion)
            QTRY_COMPARE(db().getInspection(insp_)->status, QStringLiteral("completed"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output is included at the end, outside the
// namespace because moc writes qualified names.
DOVALEK_TEST_MAIN(RefusedEditorsTest)

} // namespace refused_editors_test_unit
#include "refused_editors_test.moc"
