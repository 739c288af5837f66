#include "app/db/database_service.h"
#include "app/screens/content/general_data_page.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/switchboards/measurement_instrument_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/leave_question.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/theme.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/text_field.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace escape_on_lists_test_unit {

using namespace dovalek;

namespace {

// A page with a drop-down list, as the inspector meets it.
enum class ListPage { InstrumentInspector, MenuReportType, GeneralDataAuthor, DefectClassification };

} // namespace

// Esc on an open drop-down list closes the list and nothing else: not the
// page, not the editor beside a register's list, and no leave question. The
// key goes through the X server, where the list closes itself before the
// window's Esc shortcut sees the key. So do the other keys whose target
// decides what is lost: Esc on a page holding typed text, in a search field,
// and the keys of a delete question.
class EscapeOnListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

    // Opens the page above a home page and gives its drop-down.
    QComboBox* open(ListPage kind)
    {
        switch (kind) {
        case ListPage::InstrumentInspector: {
            auto* page = f_->open(new MeasurementInstrumentPage(std::nullopt));
            return page->findChild<ChoiceField*>(QStringLiteral("inspector_id"))->comboBox();
        }
        case ListPage::MenuReportType: {
            auto* page = f_->open(new InspectionMenuPage(insp_));
            (void)QTest::qWaitFor([page] { return page->findChild<QComboBox*>(QStringLiteral("ReportTypeChoice")); });
            return page->findChild<QComboBox*>(QStringLiteral("ReportTypeChoice"));
        }
        case ListPage::GeneralDataAuthor: {
            auto* page = f_->open(new GeneralDataPage(insp_));
            return page->findChild<ChoiceField*>(QStringLiteral("inspector_author"))->comboBox();
        }
        case ListPage::DefectClassification: {
            Defect d;
            d.inspectionId = insp_;
            d.classification = QStringLiteral("Ge");
            const std::int64_t id = db().insertDefect(d);
            auto* page = f_->open(new DefectsListPage(insp_));
            if (!QTest::qWaitFor([page] { return page->layoutView()->isWide(); }))
                return nullptr;
            page->openRecord(id);
            auto* editor = qobject_cast<DefectDetailView*>(page->layoutView()->editor());
            if (!editor || !QTest::qWaitFor([editor] { return editor->isLoaded(); }))
                return nullptr;
            return editor->findChild<ChoiceField*>(QStringLiteral("classification"))->comboBox();
        }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
        CompanyInspector inspector;
        inspector.name = QStringLiteral("Jan Jansen");
        db().insertCompanyInspector(inspector);
        f_->open(new Page);
        QVERIFY(test::showOnDisplay(f_->root.get()));
    }
    void cleanup() { f_.reset(); }

    void escapeClosesOnlyTheList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("instrument: Gekoppelde inspecteur") << int(ListPage::InstrumentInspector);
        QTest::newRow("inspection menu: Selecteer rapport type") << int(ListPage::MenuReportType);
        QTest::newRow("general data: Auteur") << int(ListPage::GeneralDataAuthor);
        QTest::newRow("defect editor beside the list: Classificatie") << int(ListPage::DefectClassification);
    }
    void escapeClosesOnlyTheList()
    {
        QFETCH(int, kind);
        const QPointer<QComboBox> combo = open(ListPage(kind));
        QVERIFY(combo);
        Page* page = f_->nav()->top();
        QCOMPARE(f_->nav()->depth(), 2);

        test::clickOn(combo);
        QVERIFY(test::waitForPopup());
        test::xinput::key(QStringLiteral("Escape"));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Whatever the key would set off (a pop, a question, the editor
        // closing) is posted or queued by now; let it run.
        QVERIFY(test::queueSettled(*f_->root->queue()));
        QVERIFY(combo);
        QCOMPARE(f_->nav()->top(), page);
        QVERIFY(!QApplication::activeModalWidget());

        // With the list closed, Esc goes back as before: the page or the
        // editor beside the list goes.
        test::xinput::key(QStringLiteral("Escape"));
        QTRY_VERIFY(!combo || f_->nav()->top() != page);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Esc on a page holding typed text that is not stored asks first, and
    // "Blijven" keeps the page with the text.
    void escapeOnAPageWithTypedTextAsksFirst()
    {
        auto* page = f_->open(new MeasurementInstrumentPage(std::nullopt));
        auto* field = page->findChild<TextField*>(QStringLiteral("fabrikant"));
        QVERIFY(field);
        test::clickOn(field->lineEdit());
        QTRY_VERIFY(field->lineEdit()->hasFocus());
        test::xinput::type(QStringLiteral("Merk"));
        QTRY_COMPARE(field->text(), QStringLiteral("Merk"));
        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        test::xinput::key(QStringLiteral("Escape"));
        QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::Unsaved);
        QVERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(f_->nav()->top(), page);
        QCOMPARE(field->text(), QStringLiteral("Merk"));
    }

    // Esc in a register's search field ends the search and keeps the page;
    // the next Esc goes back.
    void escapeEndsTheSearchBeforeThePage()
    {
        auto* page = f_->open(new DefectsListPage(insp_));
        QCOMPARE(f_->nav()->depth(), 2);
        page->appBar()->enterSearch();
        QTRY_VERIFY(page->appBar()->searchField()->hasFocus());
        test::xinput::type(QStringLiteral("kabel"));
        test::xinput::key(QStringLiteral("Escape"));
        QTRY_VERIFY(!page->appBar()->inSearch());
        QVERIFY(test::queueSettled(*f_->root->queue()));
        QCOMPARE(f_->nav()->top(), page);
        test::xinput::key(QStringLiteral("Escape"));
        QTRY_COMPARE(f_->nav()->depth(), 1);
    }

    // A question whose confirming deletes: Esc and Return as it opens answer
    // no ("Annuleren" has the focus and is the default); Return or Space on
    // the confirm button, reached by Tab, answers yes.
    void theKeysOfADeleteQuestion_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Escape") << QStringList{"Escape"} << false;
        QTest::newRow("Return") << QStringList{"Return"} << false;
        QTest::newRow("Tab, then Return") << QStringList{"Tab", "Return"} << true;
        QTest::newRow("Tab, then Space") << QStringList{"Tab", "space"} << true;
    }
    void theKeysOfADeleteQuestion()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, confirmed);
        ConfirmDialog dialog(
            f_->root.get(),
            [] {
                return ConfirmDialog::Texts{"Verwijderen", "Zeker?", "Verwijderen", {}};
            },
            true);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.open();
        QVERIFY(test::waitForKeys(&dialog));
        for (const QString& key : keys)
            test::xinput::key(key);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt() == QDialog::Accepted, confirmed);
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(EscapeOnListsTest)

} // namespace escape_on_lists_test_unit
#include "escape_on_lists_test.moc"
