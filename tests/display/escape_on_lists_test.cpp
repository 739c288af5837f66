#include "app/db/database_service.h"
#include "app/screens/content/general_data_page.h"
#include "app/screens/defects/defect_detail_view.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/switchboards/measurement_instrument_page.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/theme.h"
#include "app/widgets/choice_field.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QComboBox>

namespace escape_on_lists_test_unit {

using namespace dovalek;

namespace {

// A page with a drop-down list, as the inspector meets it.
enum class ListPage { InstrumentInspector, MenuReportType, GeneralDataAuthor, DefectClassification };

} // namespace

// Esc on an open drop-down list closes the list and nothing else: not the
// page, not the editor beside a register's list, and no leave question. The
// key goes through the X server, where the list closes itself before the
// window's Esc shortcut sees the key.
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
    // The program's looks and its application-wide filters, as runApp sets them.
    void initTestCase()
    {
        EntryPoints::instance();
        Theme::apply(*qApp);
    }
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
        QTRY_VERIFY(QApplication::activePopupWidget());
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
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(EscapeOnListsTest)

} // namespace escape_on_lists_test_unit
#include "escape_on_lists_test.moc"
