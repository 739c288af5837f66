// The measurement page and a switchboard's section over one list: what each
// shows, where new groups and readings land, the import and the scrolling to
// a new reading.
#include "app/db/database_service.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/screens/measurements/measurement_list_model.h"
#include "app/screens/measurements/measurement_list_view.h"
#include "app/screens/measurements/meetgegevens_page.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/screens/measurements/switchboard_measurements_section.h"
#include "app/ui/app_bar.h"
#include "app/ui/load_state_view.h"
#include "app/ui/page.h"
#include "app/ui/scroll_column.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/sheet_notation.h"

#include "tests/runner/test_main.h"
#include <QAbstractItemModelTester>
#include <QFile>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace measurement_views_test_unit {

using namespace dovalek;

namespace {

// Answers the file chooser at once with a fixed path, or with nothing as if the user cancelled.
// The test hands the object over to FileDialogs and keeps no pointer to it, which is why the call
// count and the filters are static.
class ChosenFile : public FileDialogs {
public:
    explicit ChosenFile(std::optional<QString> path)
        : path_(std::move(path))
    {
    }
    // Notes the filters and the call before answering, so a test can tell that the chooser was
    // asked even when the answer is a cancel.
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList& filters) override
    {
        filters_ = filters;
        ++asked;
        return path_;
    }
    // No test here saves a file, so this always answers as a cancelled dialog.
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return {};
    }
    // Outlives every instance and so has to be set back to zero in init; filters_ simply holds
    // those of the latest call.
    static inline int asked = 0;
    static inline QStringList filters_;

private:
    std::optional<QString> path_;
};

// Gives a group without an id, to be inserted by the caller. An empty switchboard makes it one of
// the page's groups, a filled one puts it in that switchboard's section.
MeasurementGroup group(std::int64_t inspection, std::optional<std::int64_t> switchboard, const QString& name,
                       std::int64_t volgorde = 0)
{
    MeasurementGroup g;
    g.inspectionId = inspection;
    g.switchboardId = switchboard;
    g.bronBestand = QStringLiteral("meting.xlsx");
    g.label = QStringLiteral("Verdeler 1");
    g.groepNummer = QStringLiteral("1");
    g.puntNummer = QStringLiteral("1");
    g.omschrijving = name;
    g.volgorde = volgorde;
    return g;
}

// The type is fixed at "Riso 500 V", which later tells a duplicated reading from one added with
// the type "Vrij".
MeasurementReading reading(std::int64_t groupId, const QString& punt, std::int64_t volgorde,
                           std::vector<MeasurementValue> values = {})
{
    MeasurementReading r;
    r.groupId = groupId;
    r.puntNummer = punt;
    r.metingType = QStringLiteral("Riso 500 V");
    r.waarden = std::move(values);
    r.volgorde = volgorde;
    return r;
}

// Keeps the list's own order, so comparing the names checks the sorting as well as the content.
QStringList names(const MeasurementListData& data)
{
    QStringList out;
    for (const auto& g : data.groups)
        out << g.omschrijving;
    return out;
}

// The host a switchboard editor would be: a page with the section in its scrolling column.
class SectionHost : public Page {
public:
    // The stretch after the section takes up the spare height, so the section stays at the top at
    // its own size.
    SectionHost(std::int64_t inspection, std::int64_t switchboard)
    {
        auto* scroll = new ScrollColumn(QMargins(16, 16, 16, 16), 8);
        section = new SwitchboardMeasurementsSection(inspection, switchboard);
        scroll->columnLayout()->addWidget(section);
        scroll->columnLayout()->addStretch(1);
        setBody(scroll);
    }
    // Not owned through this pointer: the section belongs to the widget tree of the host and goes
    // with it.
    SwitchboardMeasurementsSection* section = nullptr;
};

} // namespace

// Each test seeds the database through db(), opens a view on it, acts on that view and then checks
// both the view and the stored rows. Questions and dialogs get their answers set beforehand, since
// a modal dialog would otherwise wait for a user. Whatever ends in a reload goes through
// andReload, because the views read their lists asynchronously.
class MeasurementViewsTest : public QObject {
    Q_OBJECT

private:
    // Lives from init to cleanup; the pages are opened through it, so no page pointer may be kept
    // beyond one test.
    std::unique_ptr<test::ShellFixture> fx_;
    // Both ids are replaced in init before each test, so the zeros are never used as keys.
    std::int64_t inspection_ = 0;
    std::int64_t switchboard_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }

    // The tests use the page's list straight after this call, without a wait of their own.
    MeetgegevensPage* openPage()
    {
        auto* page = fx_->open(new MeetgegevensPage(inspection_));
        return page;
    }
    // Opening concerns the host only, so the section's own state is polled for up to ten seconds.
    // Any state but Loading ends the wait, an error included. A timeout gives null, which the
    // caller has to check before using the section.
    SwitchboardMeasurementsSection* openSection()
    {
        auto* host = new SectionHost(inspection_, switchboard_);
        fx_->open(host);
        const bool loaded = QTest::qWaitFor(
            [host] { return host->section->states()->state() != LoadStateView::State::Loading; }, 10000);
        return loaded ? host->section : nullptr;
    }
    // Runs `action` and waits for the reload it ends in.
    template <typename View, typename Action>
    void andReload(View* view, Action action)
    {
        // The spy is made before the action so that no reload is missed, and the view's type
        // decides whose loaded signal is watched.
        QSignalSpy spy(view, &View::loaded);
        action();
        // wait() counts only signals that arrive while it waits, so the reload has to end in the
        // event loop and not within action(). A failed check here returns from this helper alone:
        // the test is marked as failed but goes on after the call.
        QVERIFY(spy.wait(10000));
        // Fails when one action makes the view read its list more than once in that time.
        QCOMPARE(spy.count(), 1);
    }
    // Reads from the database and not from the view, to show what was really stored.
    std::vector<MeasurementReading> readingsOf(std::int64_t groupId) { return db().getMeasurementReadings(groupId); }

private Q_SLOTS:
    void init()
    {
        // The fixture is built before the first call to db(), and the inspection has to exist
        // before the switchboard that refers to it.
        fx_ = std::make_unique<test::ShellFixture>();
        inspection_ = db().createInspection();
        Switchboard board;
        board.inspectionId = inspection_;
        board.name = QStringLiteral("Hoofdverdeler");
        switchboard_ = db().insertSwitchboard(board);
        ChosenFile::asked = 0;
    }
    void cleanup()
    {
        // QtTest runs cleanup after a failed test too, so an installed chooser cannot answer for
        // the next one.
        fx_.reset();
        FileDialogs::uninstall();
    }

    void menuEntryOpensThePage()
    {
        // The page is made but never opened, so no navigator holds it and the test deletes it
        // itself.
        Page* page = EntryPoints::instance().makePage(PageEntry::Meetgegevens, inspection_);
        QVERIFY(qobject_cast<MeetgegevensPage*>(page));
        delete page;
    }

    void modelPassesTheTester()
    {
        const std::int64_t g = db().insertMeasurementGroup(group(inspection_, std::nullopt, QStringLiteral("A")));
        db().insertMeasurementReading(reading(g, QStringLiteral("1"), 0));
        db().insertMeasurementGroup(group(inspection_, std::nullopt, QStringLiteral("B"), 1));
        MeasurementListModel model;
        // Attached while the model is still empty, so the tester also follows the change signals
        // that setListData sends, not just the finished tree.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setListData(MeasurementListData::read(db(), {inspection_, std::nullopt}));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rowCount(model.index(0, 0)), 2); // the reading and the add row
        // Row 0 is the one reading, so the add row has to be row 1, after the last reading.
        QCOMPARE(model.kind(model.index(1, 0, model.index(0, 0))), MeasurementListModel::RowKind::AddReading);
    }

    // One read gives each group of the view its own readings, in their order,
    // and nothing of the other view's or another inspection's groups.
    void listReadsEveryGroupsReadings()
    {
        const std::int64_t other = db().createInspection();
        const std::int64_t a = db().insertMeasurementGroup(group(inspection_, std::nullopt, QStringLiteral("A")));
        const std::int64_t b = db().insertMeasurementGroup(group(inspection_, std::nullopt, QStringLiteral("B"), 1));
        const std::int64_t board = db().insertMeasurementGroup(group(inspection_, switchboard_, QStringLiteral("V")));
        const std::int64_t elsewhere = db().insertMeasurementGroup(group(other, std::nullopt, QStringLiteral("E")));
        // Group b comes before a, a comes twice, and each pass stores volgorde 1 before 0. The
        // order of insertion is therefore wrong on purpose, and a ends up with four readings in
        // which both volgorde values occur twice.
        for (const std::int64_t g : {b, a, board, elsewhere, a}) {
            db().insertMeasurementReading(reading(g, QStringLiteral("2"), 1));
            db().insertMeasurementReading(reading(g, QStringLiteral("1"), 0));
        }
        // A group without readings must still be listed, with an empty set of readings.
        const std::int64_t empty = db().insertMeasurementGroup(
            group(inspection_, std::nullopt, QStringLiteral("C"), 2));
        // The same check runs for the page's scope, which holds a, b and the empty group, and for
        // the switchboard's, which holds a single group.
        for (const auto& [scope, groups] :
             {std::pair{MeasurementListScope{inspection_, std::nullopt}, std::vector<std::int64_t>{a, b, empty}},
              std::pair{MeasurementListScope{inspection_, switchboard_}, std::vector<std::int64_t>{board}}}) {
            const MeasurementListData data = MeasurementListData::read(db(), scope);
            std::vector<std::int64_t> read;
            for (const MeasurementGroup& g : data.groups) {
                read.push_back(*g.id);
                std::vector<std::int64_t> ids;
                for (const MeasurementReading& r : data.readingsOf(g))
                    ids.push_back(*r.id);
                std::vector<std::int64_t> expected;
                // The query for one group sets the expected order, so the combined read must
                // settle equal volgorde values in the same way.
                for (const MeasurementReading& r : readingsOf(*g.id))
                    expected.push_back(*r.id);
                QCOMPARE(ids, expected);
            }
            QCOMPARE(read, groups);
            // Looks in the map itself, since readings of a foreign group could be fetched without
            // ever showing under a listed one.
            QCOMPARE(data.readings.count(elsewhere), std::size_t(0));
        }
    }

    // A page's group never shows in a section and the reverse; delete-all keeps the switchboard's.
    void pageAndSectionKeepApart()
    {
        // The volgorde values 7 and 2 differ on purpose: the next group gets 8 on the page and 3
        // in the section, which shows that each side counts on from its own highest.
        db().insertMeasurementGroup(group(inspection_, std::nullopt, QStringLiteral("Pagina"), 7));
        db().insertMeasurementGroup(group(inspection_, switchboard_, QStringLiteral("Verdeler"), 2));
        auto* page = openPage();
        QCOMPARE(names(page->listView()->listData()), QStringList{QStringLiteral("Pagina")});

        // Has to be set before the click, because the dialog asks for its answer while the click
        // is handled.
        GroupEditDialog::setNextAnswer(GroupEditResult{QStringLiteral("Nieuw pagina"), QStringLiteral("2"), {}});
        andReload(page, [page] { page->addGroupAction()->click(); });
        // An empty lastAsked means the dialog was opened for a new group and not for an existing
        // one.
        QVERIFY(!GroupEditDialog::lastAsked());
        // Numbered after the page's own groups, whatever the switchboard's hold.
        QCOMPARE(db().getMeasurementGroups(inspection_).back().volgorde, std::int64_t(8));

        auto* section = openSection();
        QVERIFY(section);
        QCOMPARE(names(section->listView()->listData()), QStringList{QStringLiteral("Verdeler")});
        GroupEditDialog::setNextAnswer(GroupEditResult{QStringLiteral("Nieuw verdeler"), {}, {}});
        andReload(section, [section] { section->addGroupButton()->click(); });
        QCOMPARE(names(section->listView()->listData()),
                 (QStringList{QStringLiteral("Verdeler"), QStringLiteral("Nieuw verdeler")}));
        const auto boardGroups = db().getMeasurementGroupsForSwitchboard(switchboard_);
        // A group entered by hand has no source file, so it gets this fixed label and source
        // instead.
        QCOMPARE(boardGroups.back().label, QStringLiteral("Handmatig ingevoerd"));
        QCOMPARE(boardGroups.back().bronBestand, QStringLiteral("Handmatig"));
        QCOMPARE(boardGroups.back().volgorde, std::int64_t(3));
        // Back on the page, which reads its list again.
        QSignalSpy resumed(page, &MeetgegevensPage::loaded);
        // Takes the section's host off the stack. The page below comes back and reloads, so the
        // spy on it is made before the pop.
        fx_->nav()->pop();
        QVERIFY(resumed.wait(10000));
        QCOMPARE(resumed.count(), 1);

        QVERIFY(page->deleteAllAction()->isVisible());
        // The answer to the coming question is set first; true confirms it.
        test::answerNextQuestion(page, true);
        andReload(page, [page] { page->deleteAllAction()->click(); });
        QCOMPARE(ConfirmDialog::lastAskedTitle(), QStringLiteral("Alles verwijderen"));
        QVERIFY(db().getMeasurementGroups(inspection_).empty());
        // Both groups of the switchboard, the seeded one and the one added above, survive the
        // deletion on the page.
        QCOMPARE(db().getMeasurementGroupsForSwitchboard(switchboard_).size(), std::size_t(2));
        QVERIFY(page->showsEmptyState());
        QVERIFY(!page->deleteAllAction()->isVisible());
    }

    void deletingAnUnnamedGroupAsksWithEmptyQuotes()
    {
        const std::int64_t g = db().insertMeasurementGroup(group(inspection_, std::nullopt, QString()));
        db().insertMeasurementReading(reading(g, QStringLiteral("1"), 0));
        auto* page = openPage();
        // A refusal causes no reload, so this first call goes without andReload and the count is
        // checked at once.
        test::answerNextQuestion(page, false);
        page->listView()->deleteGroup(g);
        QCOMPARE(ConfirmDialog::lastAskedText(),
                 QStringLiteral("Weet u zeker dat u \"\" en alle bijbehorende metingen wilt verwijderen?"));
        QCOMPARE(db().getMeasurementGroups(inspection_).size(), std::size_t(1));
        test::answerNextQuestion(page, true);
        andReload(page, [&] { page->listView()->deleteGroup(g); });
        QVERIFY(db().getMeasurementGroups(inspection_).empty());
        // The readings must go together with their group and not stay behind without one.
        QVERIFY(readingsOf(g).empty());
    }

    // New and duplicated readings land after the highest volgorde of their group.
    void readingsLandLast_data()
    {
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("added") << false;
        QTest::newRow("duplicated") << true;
    }
    void readingsLandLast()
    {
        QFETCH(bool, duplicate);
        const std::int64_t g = db().insertMeasurementGroup(group(inspection_, std::nullopt, QStringLiteral("A")));
        const std::vector<MeasurementValue> values{
            {QStringLiteral("L1-N"), QStringLiteral("250"), QStringLiteral("MΩ")}};
        // Readings 0 and 1 were deleted: 2 and 3 are left.
        const std::int64_t second = db().insertMeasurementReading(reading(g, QStringLiteral("2"), 2, values));
        db().insertMeasurementReading(reading(g, QStringLiteral("3"), 3));
        auto* page = openPage();
        if (duplicate) {
            andReload(page, [&] { page->listView()->duplicateReading(second); });
        } else {
            // Only adding opens the dialog; a duplicate is made without asking, so that branch
            // sets no answer.
            ReadingEditDialog::setNextAnswer(ReadingEditResult{QStringLiteral("9"), QStringLiteral("Vrij"), values});
            andReload(page, [&] { page->listView()->addReading(g); });
        }
        const auto readings = readingsOf(g);
        QCOMPARE(readings.size(), std::size_t(3));
        // The new volgorde is the highest plus one, 3 + 1 = 4. Using the number of readings
        // instead would give 2, which the first remaining reading already has.
        QCOMPARE(readings.back().volgorde, std::int64_t(4));
        // A duplicate keeps the point and type of its source, here "2", while an added reading
        // takes those of the dialog's answer.
        QCOMPARE(readings.back().puntNummer, duplicate ? QStringLiteral("2") : QStringLiteral("9"));
        QCOMPARE(readings.back().metingType, duplicate ? QStringLiteral("Riso 500 V") : QStringLiteral("Vrij"));
        QCOMPARE(readings.back().waarden, values);
        // The group has to be open afterwards, or the new reading would stay hidden in a closed
        // card.
        QVERIFY(page->listView()->isGroupOpen(g));
        // The list shows it last as well.
        auto* model = page->listView()->model();
        const QModelIndex groupIndex = model->groupIndex(g);
        // Rows 0 and 1 are the two older readings, so the new one is row 2, just before the add
        // row.
        QCOMPARE(model->reading(model->index(2, 0, groupIndex))->id, readings.back().id);
    }

    void manualGroupAfterImportLandsLast()
    {
        const QString path = fx_->dirs->documents() + QStringLiteral("/meting.xlsx");
        test::writeWorkbook(path, {{QStringLiteral("Blad1"), QStringLiteral("L|P\n#1|#1|Keuken\n#2|#1|Hal\n")}});
        // Installed before the click, since the import asks for its file as soon as it is
        // triggered.
        FileDialogs::install(std::make_unique<ChosenFile>(path));
        auto* page = openPage();
        andReload(page, [page] { page->importAction()->click(); });
        // By the time the list has been read again, the import must no longer count as running.
        QVERIFY(!page->isImporting());
        QCOMPARE(page->listView()->listData().groups.size(), std::size_t(2));
        GroupEditDialog::setNextAnswer(GroupEditResult{QStringLiteral("Met de hand"), {}, {}});
        andReload(page, [page] { page->addGroupAction()->click(); });
        // Reads the list afresh from the database, so the order holds for the stored volgorde
        // values and not only for what the page shows.
        QCOMPARE(names(MeasurementListData::read(db(), {inspection_, std::nullopt})),
                 (QStringList{QStringLiteral("Keuken"), QStringLiteral("Hal"), QStringLiteral("Met de hand")}));
    }

    void editWritesOnlyWhatChanged()
    {
        const std::int64_t g = db().insertMeasurementGroup(group(inspection_, std::nullopt, QStringLiteral("A")));
        auto* page = openPage();
        // Changed behind the page's back: the edit must not undo it.
        auto stored = *db().getMeasurementGroups(inspection_).begin();
        stored.label = QStringLiteral("Elders gewijzigd");
        db().updateMeasurementGroup(stored);
        GroupEditDialog::setNextAnswer(GroupEditResult{QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("8")});
        andReload(page, [&] { page->listView()->editGroup(g); });
        // The dialog opened with "A", the copy the page had loaded before the change made
        // elsewhere.
        QCOMPARE(GroupEditDialog::lastAsked()->omschrijving, QStringLiteral("A"));
        const MeasurementGroup after = db().getMeasurementGroups(inspection_).front();
        QCOMPARE(after.omschrijving, QStringLiteral("B"));
        QCOMPARE(after.groepNummer, QStringLiteral("7"));
        QCOMPARE(after.puntNummer, QStringLiteral("8"));
        // Writing that loaded copy back whole would restore the label "Verdeler 1". The edit may
        // only touch the three fields of the dialog.
        QCOMPARE(after.label, QStringLiteral("Elders gewijzigd"));
    }

    void import_data()
    {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QString>("snack");
        QTest::newRow("three groups") << QStringLiteral(
            "L|P\n#1|#1|Keuken\n|#1|Riso 500 V|L1-N|#250|MΩ\n#2|#1|Hal\n#3|#1|Zolder\n")
                                      << QStringLiteral("3 groep(en) geïmporteerd uit meting.xlsx");
        // A readable workbook without any group is no failure: it reports 0 groups and leaves the
        // page in its empty state.
        QTest::newRow("nothing found") << QStringLiteral("Alleen tekst\n")
                                       << QStringLiteral("0 groep(en) geïmporteerd uit meting.xlsx");
    }
    void import()
    {
        QFETCH(QString, notation);
        QFETCH(QString, snack);
        const QString path = fx_->dirs->documents() + QStringLiteral("/meting.xlsx");
        test::writeWorkbook(path, {{QStringLiteral("Blad1"), notation}});
        FileDialogs::install(std::make_unique<ChosenFile>(path));
        auto* page = openPage();
        QVERIFY(page->showsEmptyState());
        // Made before the click, so that the end of the import cannot slip by unseen.
        QSignalSpy finished(page, &MeetgegevensPage::importFinished);
        page->emptyImportButton()->click();
        QCOMPARE(ChosenFile::filters_, QStringList{QStringLiteral("Excel meetgegevens (*.xlsx *.xls)")});
        // While it runs no trigger can start a second import or change the list.
        QVERIFY(page->isImporting());
        QVERIFY(page->appBar()->isActionBusy(page->importAction()));
        QVERIFY(!page->importAction()->isEnabled());
        QVERIFY(!page->emptyImportButton()->isEnabled());
        QVERIFY(!page->emptyAddButton()->isEnabled());
        QVERIFY(!page->addGroupAction()->isEnabled());
        QVERIFY(!page->deleteAllAction()->isEnabled());
        // Progress, not "Nog geen meetgegevens.", until the list is read again.
        QVERIFY(page->showsImportProgress());
        QVERIFY(!page->showsEmptyState());
        // Calls the import directly, past the disabled buttons. The count of 1 on the next line
        // shows that the running import stops it before the chooser is asked again.
        page->pickAndImport();
        QCOMPARE(ChosenFile::asked, 1);
        // The list is read again only after the import has finished, so this signal is awaited
        // second.
        QSignalSpy loaded(page, &MeetgegevensPage::loaded);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(fx_->messenger()->currentText(), snack);
        QVERIFY(loaded.wait(10000));
        QVERIFY(!page->showsImportProgress());
        // One line serves both table rows: with three groups the list shows, with none the empty
        // state returns.
        QCOMPARE(page->showsEmptyState(), page->listView()->listData().groups.empty());
        QVERIFY(page->importAction()->isEnabled());
        QVERIFY(page->addGroupAction()->isEnabled());
        QVERIFY(page->emptyImportButton()->isEnabled());
    }

    void damagedFileStoresNothing()
    {
        const QString path = fx_->dirs->documents() + QStringLiteral("/meting.xlsx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A zip archive, and so an xlsx file, begins with these four bytes; the text after them is
        // no archive, so the file looks right only at its start. The space also ends the hex
        // escape, which would otherwise take in any hex digit that followed.
        file.write("PK\x03\x04 geen werkmap");
        file.close();
        FileDialogs::install(std::make_unique<ChosenFile>(path));
        auto* page = openPage();
        QSignalSpy finished(page, &MeetgegevensPage::importFinished);
        page->importAction()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(fx_->messenger()->currentText().startsWith(QStringLiteral("Import mislukt: ")));
        // The prefix alone is not enough: a reason has to follow it.
        QVERIFY(fx_->messenger()->currentText().size() > QStringLiteral("Import mislukt: ").size());
        QVERIFY(db().getMeasurementGroups(inspection_).empty());
        QVERIFY(!page->isImporting());
        // Polled, because the empty state may come back a little later than importFinished.
        QTRY_VERIFY(page->showsEmptyState());
    }

    void cancelledPickStops()
    {
        // No path is what the chooser gives when the user cancels.
        FileDialogs::install(std::make_unique<ChosenFile>(std::nullopt));
        auto* page = openPage();
        QSignalSpy finished(page, &MeetgegevensPage::importFinished);
        page->importAction()->click();
        QCOMPARE(ChosenFile::asked, 1);
        QVERIFY(!page->isImporting());
        // The cancel is dealt with within the click, so there is nothing to wait for and no
        // finished signal may have come.
        QCOMPARE(finished.count(), 0);
    }

    // After adding a reading to the last of 200 groups, it stands in the middle of the list.
    void newReadingIsScrolledToTheMiddle()
    {
        std::int64_t last = 0;
        // Puts 200 groups with five readings each, 1200 inserts, into one transaction instead of
        // committing every one by itself. Afterwards last holds the id of the group at the bottom.
        db().runInTransaction([&] {
            for (int i = 0; i < 200; ++i) {
                last = db().insertMeasurementGroup(
                    group(inspection_, std::nullopt, QStringLiteral("Groep %1").arg(i), i));
                for (int r = 0; r < 5; ++r)
                    db().insertMeasurementReading(reading(last, QString::number(r), r));
            }
        });
        auto* page = openPage();
        MeasurementListView* list = page->listView();
        ReadingEditDialog::setNextAnswer(ReadingEditResult{QStringLiteral("6"), QStringLiteral("Vrij"), {}});
        andReload(page, [&] { list->addReading(last); });
        // The animation is also Stopped before it begins. Waiting for Running first makes sure
        // that the next wait sees the end of the scrolling and not the time before it.
        QVERIFY(
            QTest::qWaitFor([list] { return list->scrollAnimation()->state() == QAbstractAnimation::Running; }, 2000));
        QVERIFY(
            QTest::qWaitFor([list] { return list->scrollAnimation()->state() == QAbstractAnimation::Stopped; }, 2000));
        const auto readings = readingsOf(last);
        // The new reading has the highest volgorde of its group, so it is the last one read back.
        const QModelIndex index = list->model()->readingIndex(*readings.back().id);
        QVERIFY(index.isValid());
        // A row under a closed group has no visible rectangle, so the measurement below needs the
        // group open.
        QVERIFY(list->tree()->isExpanded(index.parent()));
        const QRect row = list->tree()->visualRect(index);
        const int height = list->tree()->viewport()->height();
        // Middle means the centre of the row lies strictly within the middle third: in a viewport
        // of 600 px, between 200 and 400.
        QVERIFY2(row.center().y() > height / 3 && row.center().y() < 2 * height / 3,
                 qPrintable(QStringLiteral("row at %1 of %2").arg(row.center().y()).arg(height)));
    }

    // Clicks reach the row they hit: a reading opens its dialog, the group head opens the card.
    void clicksOnRows()
    {
        const std::int64_t g = db().insertMeasurementGroup(group(inspection_, std::nullopt, QStringLiteral("A")));
        const std::int64_t r = db().insertMeasurementReading(reading(g, QStringLiteral("1"), 0));
        auto* page = openPage();
        QTreeView* tree = page->listView()->tree();
        auto* model = page->listView()->model();
        const QModelIndex head = model->groupIndex(g);
        // Row rectangles are in viewport coordinates, so the click has to go to the viewport and
        // not to the tree.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(head).center());
        QVERIFY(page->listView()->isGroupOpen(g));
        // Looked up after the group was opened, since only then does the reading have a place on
        // the screen to click.
        const QModelIndex row = model->readingIndex(r);
        ReadingEditDialog::setNextAnswer(std::nullopt); // cancelled: nothing changes
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
        QCOMPARE(ReadingEditDialog::lastAsked()->id, r);
        // The button is painted by the delegate and is no widget, so its area has to be asked of
        // the delegate. The index is still good here because the cancelled dialog caused no
        // reload.
        const QRect dup = page->listView()->delegate()->buttonRect(row, tree->visualRect(row),
                                                                   MeasurementListDelegate::Hit::Duplicate);
        andReload(page, [&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, dup.center()); });
        QCOMPARE(readingsOf(g).size(), std::size_t(2));
        // The reload after the duplication must not close the card the user was working in.
        QVERIFY(page->listView()->isGroupOpen(g));
    }
};

DOVALEK_TEST_MAIN(MeasurementViewsTest)

} // namespace measurement_views_test_unit
#include "measurement_views_test.moc"
