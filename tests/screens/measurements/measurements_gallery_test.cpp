// Shots of the measurement views in the states the main gallery does not
// reach: the page with its groups open, a switchboard's section (on its own in
// a page, as the switchboard editor will hold it) and both dialogs in both
// modes; in Dutch and English.
#include "app/db/database_service.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/screens/measurements/measurement_list_view.h"
#include "app/screens/measurements/meetgegevens_page.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/screens/measurements/switchboard_measurements_section.h"
#include "app/ui/app_bar.h"
#include "app/ui/load_state_view.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/scroll_column.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QTest>
#include <QVBoxLayout>

namespace measurements_gallery_test_unit {

using namespace dovalek;

namespace {

// Stores a group through the database service and returns its id. volgorde counts from 0 and
// groepNummer from 1, so volgorde 0 gives group "1". A board of std::nullopt makes a group that
// hangs under the inspection alone.
std::int64_t addGroup(std::int64_t inspection, std::optional<std::int64_t> board, const QString& name, int volgorde,
                      const QString& label = QStringLiteral("Verdeler 1"))
{
    MeasurementGroup g;
    g.inspectionId = inspection;
    g.switchboardId = board;
    g.bronBestand = QStringLiteral("meting.xlsx");
    g.label = label;
    g.groepNummer = QString::number(volgorde + 1);
    g.puntNummer = QStringLiteral("1");
    g.omschrijving = name;
    g.volgorde = volgorde;
    return DatabaseService::instance().insertMeasurementGroup(g);
}

// Only builds the reading; the caller decides whether it is stored. punt serves both as the point
// number and as volgorde. The values are texts, so ">299" keeps its sign.
MeasurementReading risoReading(std::int64_t group, int punt)
{
    MeasurementReading r;
    r.groupId = group;
    r.puntNummer = QString::number(punt);
    r.metingType = QStringLiteral("Riso 500 V");
    r.waarden = {{QStringLiteral("L1-N"), QStringLiteral("250"), QStringLiteral("MΩ")},
                 {QStringLiteral("L1-PE"), QStringLiteral(">299"), QStringLiteral("MΩ")},
                 {QStringLiteral("N-PE"), QStringLiteral("180"), QStringLiteral("MΩ")}};
    r.volgorde = punt;
    return r;
}

// The counterpart with a single value and a decimal comma; like risoReading() it stores nothing.
MeasurementReading freeReading(std::int64_t group, int punt)
{
    MeasurementReading r;
    r.groupId = group;
    r.puntNummer = QString::number(punt);
    r.metingType = QStringLiteral("Continuïteit beschermingsleiding");
    r.waarden = {{QStringLiteral("R-PE"), QStringLiteral("0,12"), QStringLiteral("Ω")}};
    r.volgorde = punt;
    return r;
}

// The section builds no page of its own, so this one gives it a title bar and a scrolling column.
// The section pointer is public for the shots, which open groups and read the load state through
// it; use it only while the page lives.
class SectionHost : public Page {
public:
    SectionHost(std::int64_t inspection, std::int64_t board)
    {
        appBar()->setTitle(QStringLiteral("Hoofdverdeler"));
        auto* scroll = new ScrollColumn(QMargins(16, 16, 16, 16), 8);
        section = new SwitchboardMeasurementsSection(inspection, board);
        scroll->columnLayout()->addWidget(section);
        // The stretch takes the height left over, which keeps a short section at the top of the
        // page.
        scroll->columnLayout()->addStretch(1);
        setBody(scroll);
    }
    SwitchboardMeasurementsSection* section = nullptr;
};

} // namespace

class MeasurementsGalleryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ShellFixture> shell_;
    std::int64_t empty_ = 0;
    std::int64_t filled_ = 0;
    std::int64_t board_ = 0;
    // The ids of the first two groups without a board, which the page shot shows opened.
    std::vector<std::int64_t> open_;
    std::int64_t boardGroup_ = 0;

private Q_SLOTS:
    // Runs once before all rows. The fixture comes before the first use of the database service,
    // because the records belong in its database. The shots only read these records, so each row
    // starts from the same content.
    void initTestCase()
    {
        test::applyProgramLook();
        shell_ = std::make_unique<test::ShellFixture>();
        DatabaseService& db = DatabaseService::instance();
        empty_ = db.createInspection();
        filled_ = db.createInspection();
        // One name is long and one is empty, so the list also shows a long description and a group
        // without one.
        const QStringList names{QStringLiteral("Verlichting keuken"),
                                QStringLiteral("Wandcontactdozen hal en trapopgang"), QString(),
                                QStringLiteral("Buitenverlichting"), QStringLiteral("Warmtepomp")};
        for (int i = 0; i < names.size(); ++i) {
            const std::int64_t g = addGroup(filled_, std::nullopt, names[i], i);
            if (i < 2)
                open_.push_back(g);
            // Group 0 gets three readings and the others two. Only the second reading of group 1
            // is a free one: i = 1, r = 1 gives freeReading(g, 2). Together that makes 3 + 4 × 2 =
            // 11 readings.
            for (int r = 0; r < (i == 0 ? 3 : 2); ++r)
                db.insertMeasurementReading(i == 1 && r == 1 ? freeReading(g, r + 1) : risoReading(g, r + 1));
        }
        Switchboard board;
        board.inspectionId = filled_;
        board.name = QStringLiteral("Hoofdverdeler");
        board_ = db.insertSwitchboard(board);
        // Numbering starts again under the board: volgorde 0 gives this group number "1", which
        // the first group without a board has too.
        boardGroup_ = addGroup(filled_, board_, QStringLiteral("Voeding onderverdeler"), 0,
                               QStringLiteral("Handmatig ingevoerd"));
        db.insertMeasurementReading(risoReading(boardGroup_, 1));
        db.insertMeasurementReading(freeReading(boardGroup_, 2));
        // This group has no readings and its id is not kept, so the section shot shows it closed
        // below the opened one.
        addGroup(filled_, board_, QStringLiteral("Groep 2 verlichting"), 1, QStringLiteral("Handmatig ingevoerd"));
    }
    void cleanupTestCase() { shell_.reset(); }

    void shots_data() { test::addShotRows(); }
    // Each row is one language at one width. Both widths shoot the page with open groups; from 800
    // up the empty page and the dialogs are added, below 800 the section, after which the row ends
    // early.
    void shots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // The window is shared by all rows, so each row sets the language and size again before it
        // builds its pages.
        Veltrano* root = shell_->root.get();
        root->setLocale(language);
        root->resize(width, test::shotHeight(width));
        const QString suffix = test::shotSuffix(language, width);

        if (width >= 800) {
            auto* empty = new MeetgegevensPage(empty_);
            root->setHomePage(empty);
            QVERIFY(test::waitUntilLoaded(empty));
            QVERIFY(empty->showsEmptyState());
            QVERIFY(test::saveShot(root, QStringLiteral("MeetgegevensPage_empty") + suffix));
        }

        auto* page = new MeetgegevensPage(filled_);
        // The groups are opened by id before the wait for loading, so the list has to apply the
        // open state to rows that come later.
        for (std::int64_t id : open_)
            page->listView()->setGroupOpen(id, true);
        root->setHomePage(page);
        QVERIFY(test::waitUntilLoaded(page));
        QVERIFY(!page->showsEmptyState());
        QVERIFY(test::saveShot(root, QStringLiteral("MeetgegevensPage_groups") + suffix));

        // The section and the dialogs once per language, the section narrow, the dialogs wide.
        if (width < 800) {
            auto* host = new SectionHost(filled_, board_);
            host->section->listView()->setGroupOpen(boardGroup_, true);
            root->navigator()->push(host);
            // Waits for any state other than Loading, so a failed or empty load shows at once in
            // the comparison below instead of using up the ten seconds.
            QVERIFY(QTest::qWaitFor(
                [host] { return host->section->states()->state() != LoadStateView::State::Loading; }, 10000));
            QCOMPARE(host->section->states()->state(), LoadStateView::State::Content);
            QVERIFY(test::saveShot(root, QStringLiteral("SwitchboardMeasurementsSection") + suffix));
            // Takes the host off the shared window again, so that the next row does not start with
            // it on top.
            root->navigator()->pop();
            return;
        }
        {
            // The group exists only in memory; the dialog takes its values from the argument. Each
            // dialog has a block of its own, so it is destroyed before the next one is made.
            MeasurementGroup g;
            g.omschrijving = QStringLiteral("Verlichting keuken");
            g.groepNummer = QStringLiteral("3");
            g.puntNummer = QStringLiteral("2");
            GroupEditDialog dialog(root, g);
            dialog.show();
            QVERIFY(test::saveShot(&dialog, QStringLiteral("GroupEditDialog") + suffix));
        }
        {
            // The reading is never inserted, so group id 1 needs no matching row. It brings one
            // value, and addRow() puts a second row in the picture.
            ReadingEditDialog dialog(root, freeReading(1, 4));
            dialog.addRow();
            dialog.show();
            QVERIFY(test::saveShot(&dialog, QStringLiteral("ReadingEditDialog_free") + suffix));
        }
        {
            // A fourth value in kΩ beside three in MΩ shows the dialog with mixed units and one
            // row more than risoReading() gives.
            MeasurementReading r = risoReading(1, 2);
            r.metingType = QStringLiteral("Riso 250 V");
            r.waarden.push_back({QStringLiteral("L2-N"), QStringLiteral("310"), QStringLiteral("kΩ")});
            ReadingEditDialog dialog(root, r);
            dialog.show();
            QVERIFY(test::saveShot(&dialog, QStringLiteral("ReadingEditDialog_template") + suffix));
        }
        {
            // Without a reading the dialog starts blank, so the category has to be chosen before
            // the shot.
            ReadingEditDialog dialog(root, std::nullopt);
            dialog.chooseCategory(QStringLiteral("RCD"));
            dialog.show();
            QVERIFY(test::saveShot(&dialog, QStringLiteral("ReadingEditDialog_rcd") + suffix));
        }
    }
};

DOVALEK_TEST_MAIN(MeasurementsGalleryTest)

} // namespace measurements_gallery_test_unit
#include "measurements_gallery_test.moc"
