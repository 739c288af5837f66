#include "app/db/database_service.h"
#include "app/screens/assessment/eindbeoordeling_page.h"
#include "app/screens/content/general_data_page.h"
#include "app/screens/content/inspection_details_page.h"
#include "app/screens/reference/company_details_page.h"
#include "app/screens/remote/herstel_overview_page.h"
#include "app/screens/switchboards/switchboard_detail_view.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/screens/titlepage/title_page_screen.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/theme.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>

namespace tab_round_test_unit {

using namespace dovalek;

namespace {

enum class Kind {
    TitlePage,
    GeneralData,
    InspectionDetails,
    FinalAssessment,
    CompanyDetails,
    RepairOverview,
    Switchboards
};

Page* make(Kind kind, std::int64_t inspection)
{
    switch (kind) {
    case Kind::TitlePage: return new TitlePageScreen(inspection);
    case Kind::GeneralData: return new GeneralDataPage(inspection);
    case Kind::InspectionDetails: return new InspectionDetailsPage(inspection);
    case Kind::FinalAssessment: return new EindbeoordelingPage(inspection);
    case Kind::CompanyDetails: return new CompanyDetailsPage;
    case Kind::Switchboards: return new SwitchboardsListPage(inspection);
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

// Where the keyboard is, told apart from every other place: the control, and
// inside a list or a table the current row and column (a cell's editor is
// made anew at each visit, so it counts as its table).
QString place()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("nothing");
    for (QWidget* up = w; up; up = up->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(up)) {
            const QModelIndex at = view->currentIndex();
            return QStringLiteral("%1@%2 %3,%4")
                .arg(view->objectName())
                .arg(quintptr(view), 0, 16)
                .arg(at.row())
                .arg(at.column());
        }
    }
    return QStringLiteral("%1@%2").arg(focusedName()).arg(quintptr(w), 0, 16);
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

    // The page with its record open where it has a pane (a switchboard with
    // its grid, beside the list).
    Page* openWithRecord(Kind kind)
    {
        Page* page = f_->open(make(kind, insp_));
        if (auto* boards = qobject_cast<SwitchboardsListPage*>(page)) {
            Switchboard board;
            board.inspectionId = insp_;
            board.name = QStringLiteral("HVK");
            const std::int64_t id = DatabaseService::instance().insertSwitchboard(board);
            boards->reload();
            test::settle(*f_);
            boards->openRecord(id);
            if (!QTest::qWaitFor([boards] {
                    auto* editor = qobject_cast<SwitchboardDetailView*>(boards->layoutView()->editor());
                    return editor && editor->isLoaded();
                }))
                return nullptr;
        }
        test::settle(*f_);
        return page;
    }

    void tabReachesTheBarsAgain_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("title page") << int(Kind::TitlePage);
        QTest::newRow("general data") << int(Kind::GeneralData);
        QTest::newRow("inspection details") << int(Kind::InspectionDetails);
        QTest::newRow("final assessment") << int(Kind::FinalAssessment);
        QTest::newRow("company details") << int(Kind::CompanyDetails);
        QTest::newRow("repair overview") << int(Kind::RepairOverview);
        QTest::newRow("switchboards, a board open") << int(Kind::Switchboards);
    }
    void tabReachesTheBarsAgain()
    {
        QFETCH(int, kind);
        Page* page = openWithRecord(Kind(kind));
        QVERIFY(page);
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

    // Shift+Tab retraces Tab: from the back arrow, a whole round backwards
    // passes every place of the forward round, in the opposite order.
    void backtabIsTabReversed_data() { tabReachesTheBarsAgain_data(); }
    void backtabIsTabReversed()
    {
        QFETCH(int, kind);
        Page* page = openWithRecord(Kind(kind));
        QVERIFY(page);
        const auto roundFromArrow = [](const QString& key) {
            QStringList round;
            int arrows = 0;
            for (int i = 0; i < 400 && arrows < 2; ++i) {
                test::xinput::key(key);
                if (focusedName() == u"AppBarLeading")
                    ++arrows;
                if (arrows == 1)
                    round << place();
            }
            return arrows == 2 ? round : QStringList();
        };
        const QStringList forward = roundFromArrow(QStringLiteral("Tab"));
        QVERIFY2(forward.size() > 2, "Tab never came back to the back arrow");
        QStringList backward = roundFromArrow(QStringLiteral("shift+Tab"));
        QVERIFY2(!backward.isEmpty(), "Shift+Tab never came back to the back arrow");
        // Both begin at the back arrow; the rest runs the other way.
        std::reverse(backward.begin() + 1, backward.end());
        for (qsizetype i = 0; i < std::min(forward.size(), backward.size()); ++i) {
            QVERIFY2(forward[i] == backward[i],
                     qPrintable(
                         QStringLiteral("step %1: Tab reaches %2, Shift+Tab %3").arg(i).arg(forward[i], backward[i])));
        }
        QCOMPARE(backward.size(), forward.size());
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(TabRoundTest)

} // namespace tab_round_test_unit
#include "tab_round_test.moc"
