#include "app/db/database_service.h"
#include "app/screens/reference/report_template_detail_page.h"
#include "app/screens/reference/report_templates_page.h"
#include "app/screens/reference/workbook_actions.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/import_result_dialog.h"
#include "app/ui/navigator.h"
#include "app/ui/register_model.h"
#include "app/widgets/file_drop_overlay.h"
#include "app/widgets/section_card.h"
#include "app/widgets/text_field.h"
#include "tests/screens/reference/reference_test_support.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace report_templates_page_test_unit {

using namespace dovalek;

class ReportTemplatesPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Runs queued database work to its end; without it the checks could read the table or the list
    // too early.
    void idle() { test::settleQueue(DbQueue::of(f_->root.get())); }
    ReportTemplatesPage* openList()
    {
        // Returns after the first read is done, so callers can use the rows at once.
        auto* page = f_->open(new ReportTemplatesPage);
        idle();
        return page;
    }
    // Looks a template up by its type code. When none matches it returns an empty one, so the
    // caller's comparison fails instead of reading past the rows.
    ReportTemplate stored(const QString& type)
    {
        for (const ReportTemplate& r : db().getReportTemplates())
            if (r.typeRapport == type)
                return r;
        return {};
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
        db().getReportTemplates(); // seeds the defaults before a test empties the table
    }
    void cleanup()
    {
        // The shell and its pages go first, while the share sheet and file dialogs they may call
        // are still installed.
        f_.reset();
        ShareSheet::uninstall();
        FileDialogs::uninstall();
    }

    // The export hands one workbook of the shown templates to the share sheet;
    // dropping it with two more files imports the first one only, and the
    // import action spins until the list is read again and the result is open.
    void exportThenDropImportsTheFirstFileBackWhole()
    {
        // The recording sheet keeps a pointer to this list, so the list has to be alive whenever
        // something is shared.
        QStringList shared;
        ShareSheet::install(std::make_unique<test::RecordingShareSheet>(&shared));
        ReportTemplatesPage* page = openList();
        const int count = page->model()->rowCount();
        // Without this the later comparisons with count could pass on an empty list.
        QVERIFY(count > 0);
        QSignalSpy exported(page->workbook(), &WorkbookActions::exportFinished);
        page->exportButton()->click();
        // The flag is up as soon as the click returns and drops by the time exportFinished has
        // been seen.
        QVERIFY(page->workbook()->isExporting());
        QVERIFY(exported.wait(10000));
        QVERIFY(!page->workbook()->isExporting());
        QCOMPARE(shared.size(), 1);
        QVERIFY(shared.front().endsWith(QLatin1String(".xlsx")));

        // Changed behind the page's back: the import's own reload must show the new title.
        ReportTemplate first = page->templates().front();
        first.rapporttitel = QStringLiteral("zzz veranderd");
        db().updateReportTemplate(first);
        // ... and the workbook brings the exported title back.
        const QString exportedTitle = page->templates().front().rapporttitel;

        QStringList seenAtFinish;
        QString resultAtFinish;
        // Records what can be seen at the moment of the signal itself. Checking after the wait
        // would also pass if the reload or the result dialog came later than importFinished.
        connect(page->workbook(), &WorkbookActions::importFinished, page, [&] {
            resultAtFinish = ImportResultDialog::lastShownText();
            for (int row = 0; row < page->model()->rowCount(); ++row)
                seenAtFinish << page->model()->index(row).data(RegisterModel::TitleRole).toString();
        });
        QSignalSpy finished(page->workbook(), &WorkbookActions::importFinished);
        ImportResultDialog::setNextAnswer();
        // The other two paths do not exist, so an attempt to import them as well would show up as
        // a failure or a second finished signal.
        page->dropOverlay()->drop(
            {shared.front(), QStringLiteral("/geen/tweede.xlsx"), QStringLiteral("/geen/derde.pdf")});
        QVERIFY(page->workbook()->isImporting());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        // Every exported template matches a row that is still there, so nothing is new: with 5
        // templates the text says 0 added and 5 updated.
        QCOMPARE(resultAtFinish,
                 QStringLiteral("0 nieuwe template(s) toegevoegd\n%1 template(s) bijgewerkt").arg(count));
        QCOMPARE(seenAtFinish.size(), count);
        QVERIFY(seenAtFinish.contains(exportedTitle));
        QVERIFY(!seenAtFinish.contains(QStringLiteral("zzz veranderd")));
        // The list was checked above; this reads the table, so a title that is right on screen but
        // not stored is caught too.
        QCOMPARE(stored(first.typeRapport).rapporttitel, exportedTitle);
        QCOMPARE(int(db().getReportTemplates().size()), count);
    }

    // A file that is no workbook is refused before anything is read.
    void aDropOfAnotherKindOfFileIsRefused()
    {
        ReportTemplatesPage* page = openList();
        // The ending alone decides, with .xls refused where .xlsx is wanted, so the file need not
        // exist.
        page->dropOverlay()->drop({QStringLiteral("/tmp/rapport.xls")});
        QVERIFY(!page->workbook()->isImporting());
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Selecteer een .xlsx-bestand."));
    }

    void noTemplatesLeaveOnlyImportAndTheAddButton()
    {
        // init() has already read the table once, so the defaults are not put back and the page
        // finds it empty.
        db().deleteAllReportTemplates();
        ReportTemplatesPage* page = openList();
        QVERIFY(page->importButton()->isVisibleTo(page));
        QVERIFY(!page->exportButton()->isVisibleTo(page));
        QVERIFY(!page->deleteAllButton()->isVisibleTo(page));
        QVERIFY(page->floatingButton()->isVisibleTo(page));
        QVERIFY(page->emptyLabel()->isVisibleTo(page));
        QCOMPARE(page->emptyLabel()->text(), QStringLiteral("Geen rapport teksten gevonden."));
    }

    void fieldsAreStoredTrimmedOrAsTyped_data()
    {
        // The column text does double duty: it is the object name of the text field and the key
        // into the editor's field table.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("type code, trimmed") << "type_rapport"
                                            << "  ~ZOK_X  "
                                            << "~ZOK_X";
        QTest::newRow("subtitle, trimmed") << "subtitel"
                                           << " Sub "
                                           << "Sub";
        QTest::newRow("a section title in a closed section, trimmed") << "lijst4_titel"
                                                                      << " Lijst "
                                                                      << "Lijst";
        // Long texts keep their blanks and line ends, unlike the codes and titles above, which are
        // trimmed.
        QTest::newRow("introduction keeps its trailing line") << "inleiding"
                                                              << "Tekst\n"
                                                              << "Tekst\n";
        QTest::newRow("a closed section's text, as typed") << "melding_gevaarlijke_situatie"
                                                           << "  Gevaar  "
                                                           << "  Gevaar  ";
    }
    void fieldsAreStoredTrimmedOrAsTyped()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Leaves the saved template as the single row, so rows.front() is sure to be the one under
        // test.
        db().deleteAllReportTemplates();
        auto* editor = f_->open(new ReportTemplateDetailPage(std::nullopt));
        // Section 0 starts open and 1 to 7 closed. Two of the cases type into a closed section,
        // whose fields must still be found and saved.
        QVERIFY(editor->section(0)->isExpanded());
        for (int s = 1; s < 8; ++s)
            QVERIFY(!editor->section(s)->isExpanded());
        auto* field = editor->findChild<TextField*>(column);
        QVERIFY(field);
        field->setText(typed);
        // The other cases get a type code of their own, so the saved row has one whichever column
        // is tested.
        if (column != u"type_rapport")
            editor->findChild<TextField*>(QStringLiteral("type_rapport"))->setText(QStringLiteral("T"));
        QSignalSpy saved(editor, &ReportTemplateDetailPage::saved);
        // A second press while the first save runs writes nothing more.
        editor->saveButton()->click();
        editor->appBarSaveButton()->click();
        idle();
        QCOMPARE(saved.count(), 1);
        const std::vector<ReportTemplate> rows = db().getReportTemplates();
        QCOMPARE(rows.size(), std::size_t(1));
        const auto& fields = ReportTemplateDetailPage::fields();
        // Finds the member pointer that belongs to the column, which lets one check read any
        // field. The result is used without a test for end(), so a new data row must name a column
        // from fields().
        const auto f = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& e) { return QLatin1String(e.column) == column; });
        QCOMPARE(rows.front().*(f->member), stored);
    }

    void aSaveReloadsTheListAndBackDoesNot()
    {
        ReportTemplatesPage* page = openList();
        const int count = page->model()->rowCount();
        QVERIFY(count > 0);
        const ReportTemplate first = page->templates().front();
        // Behind the page's back: only a reload would show it.
        ReportTemplate extra;
        // From here on the table holds one row more than the list.
        extra.typeRapport = QStringLiteral("EXTRA");
        db().insertReportTemplate(extra);

        QListView* list = page->listView();
        // Mouse events of a list view go to its viewport. The point lies 40 right and 20 down from
        // the card's corner, inside the first row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(page->model()->index(0)).topLeft() + QPoint(40, 20));
        QTRY_VERIFY(qobject_cast<ReportTemplateDetailPage*>(f_->nav()->top()));
        f_->nav()->back();
        idle();
        // Still the old count although EXTRA is in the table: going back without saving did not
        // read again.
        QCOMPARE(page->model()->rowCount(), count);

        page->openTemplate(first.id);
        auto* editor = qobject_cast<ReportTemplateDetailPage*>(f_->nav()->top());
        QVERIFY(editor);
        QCOMPARE(editor->field(1)->text(), first.rapporttitel);
        // The title starts with zzz so that it sorts behind the others and its new place is known.
        editor->field(1)->setText(QStringLiteral("zzz laatste"));
        editor->saveButton()->click();
        // The editor goes once stored, and the list reads again.
        QTRY_COMPARE(f_->nav()->top(), page);
        idle();
        QTRY_COMPARE(page->model()->rowCount(), count + 1);
        // The list now has count + 1 rows, so index count is the last: with 5 templates at the
        // start, row 5 of 0 to 5.
        QCOMPARE(page->model()->index(count).data(RegisterModel::TitleRole).toString(), QStringLiteral("zzz laatste"));
        // The same id under the same type code shows that the row was updated and not replaced by
        // a new one.
        QCOMPARE(stored(first.typeRapport).id, first.id);
    }
};

DOVALEK_TEST_MAIN(ReportTemplatesPageTest)

} // namespace report_templates_page_test_unit
#include "report_templates_page_test.moc"
