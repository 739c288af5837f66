#include "app/db/database_service.h"
#include "app/screens/assessment/eindbeoordeling_page.h"
#include "app/screens/content/general_data_page.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/remote/herstel_overview_page.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/theme.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QAbstractButton>

namespace tab_round_test_unit {

using namespace dovalek;

namespace {

enum class Kind { TitlePage, GeneralData, InspectionDetails, FinalAssessment, CompanyDetails, RepairOverview };

Page* make(Kind kind, std::int64_t inspection)
{
    switch (kind) {
    case Kind::TitlePage: return new TitlePageScreen(inspection);
    case Kind::GeneralData: return new GeneralDataPage(inspection);
    case Kind::InspectionDetails: return new InspectionDetailsPage(inspection);
    case Kind::FinalAssessment: return new EindbeoordelingPage(inspection);
    case Kind::CompanyDetails: return new CompanyDetailsPage;
    case Kind::RepairOverview: break;
    }
    return new HerstelOverviewPage(inspection);
}

// What holds the keyboard, by the name of the control (a field's editor by its field's).
QString focusedName()
{
    QWidget* w = QApplication::focusWidget();
    if (w && w->objectName() == u"OutlinedEditor" && w->parentWidget())
        return w->parentWidget()->objectName();
    return w ? w->objectName() : QString();
}

bool barShown(Page* page)
{
    for (QWidget* w : page->findChildren<QWidget*>(QStringLiteral("PageNavigationBar"))) {
        if (w->isVisible())
            return true;
    }
    return false;
}

} // namespace

// Tab goes round the whole window, on the real display: from the back arrow
// through the app bar, the navigation bar and the page's form to its last
// control, and on to the back arrow again, round after round.
class TabRoundTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = DatabaseService::instance().createInspection();
        // A defect with its repair record, for the repair overview's rows.
        Defect d;
        d.inspectionId = insp_;
        d.classification = QStringLiteral("Ge");
        DatabaseService::instance().ensureHerstelToken(DatabaseService::instance().insertDefect(d));
        f_->open(new Page);
        QVERIFY(test::showOnDisplay(f_->root.get()));
    }
    void cleanup() { f_.reset(); }

    void tabReachesTheBarsAgain_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("title page") << int(Kind::TitlePage);
        QTest::newRow("general data") << int(Kind::GeneralData);
        QTest::newRow("inspection details") << int(Kind::InspectionDetails);
        QTest::newRow("final assessment") << int(Kind::FinalAssessment);
        QTest::newRow("company details") << int(Kind::CompanyDetails);
        QTest::newRow("repair overview") << int(Kind::RepairOverview);
    }
    void tabReachesTheBarsAgain()
    {
        QFETCH(int, kind);
        Page* page = f_->open(make(Kind(kind), insp_));
        test::settle(*f_);
        const bool bar = barShown(page);
        // Round one to the back arrow, then a whole round back to it.
        int arrows = 0;
        QStringList round;
        for (int i = 0; i < 300 && arrows < 2; ++i) {
            test::xinput::key(QStringLiteral("Tab"));
            const QString name = focusedName();
            if (name == u"AppBarLeading")
                ++arrows;
            else if (arrows == 1)
                round << name;
        }
        QVERIFY2(arrows == 2, qPrintable(QStringLiteral("Tab never came back to the back arrow; it went round: ")
                                         + round.mid(0, 60).join(u' ')));
        QVERIFY(page->isAncestorOf(QApplication::focusWidget()));
        // The round passed the page's fields, and the navigation bar where it shows.
        QVERIFY2(round.size() > 2, qPrintable(round.join(u' ')));
        if (bar)
            QVERIFY2(round.contains(QStringLiteral("NavBarButton")), qPrintable(round.join(u' ')));
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(TabRoundTest)

} // namespace tab_round_test_unit
#include "tab_round_test.moc"
