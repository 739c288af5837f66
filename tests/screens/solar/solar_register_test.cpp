/*
 * Checks the register of an inspection's solar installations and their inverters at two levels.
 * The SolarItems tests turn plain records into rows without a window or database; the others open
 * the real list page in a ShellFixture and compare its rows, its editor pane and the stored
 * records. Every test gets a new fixture and inspection from init, and the insert helpers hang
 * their records on that inspection. Records go in before openPage, because the tests expect their
 * rows as soon as it returns. Rows are addressed by item ids, which combine a kind with a record
 * id, so database ids pass through SolarItems::itemId before the list or openRecord sees them.
 */
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/screens/solar/solar_installation_detail_view.h"
#include "app/screens/solar/solar_installations_list_page.h"
#include "app/screens/solar/solar_inverter_detail_view.h"
#include "app/screens/solar/solar_items.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "app/widgets/menu_card.h"
#include "tests/screens/solar/solar_support.h"

#include "tests/runner/test_main.h"
#include "tests/screens/register_pane_support.h"
#include <QAbstractItemModelTester>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

namespace solar_register_test_unit {

using namespace dovalek;
using Kind = SolarItems::Kind;

namespace {

using Ids = std::vector<std::int64_t>;

// Fills locationA in each record, so a title that wrongly fell back on it would read "Hal" when
// location is empty.
SolarInstallation installation(std::int64_t id, const QString& location = {})
{
    SolarInstallation si;
    si.id = id;
    si.location = location;
    si.locationA = QStringLiteral("Hal");
    return si;
}

// An empty name is a case of its own: the row's title is then made from the id, as in "Omvormer
// 9".
SolarInverter inverter(std::int64_t id, std::int64_t installationId, const QString& name = {})
{
    SolarInverter inv;
    inv.id = id;
    inv.solarInstallationId = installationId;
    inv.inverterName = name;
    return inv;
}

} // namespace

class SolarRegisterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    // Set anew by init; the insert helpers and openPage read it, so it must hold a stored
    // inspection before either runs.
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Gives the database id, not the id of a list row; callers wrap it with
    // SolarItems::itemId(Kind::Installation, id) to find the row.
    std::int64_t insertInstallation(const QString& location = {})
    {
        SolarInstallation si;
        si.inspectionId = insp_;
        si.location = location;
        return db().insertSolarInstallation(si);
    }
    // The inverter hangs on the installation alone and carries no inspection id, so the
    // installation must be stored first.
    std::int64_t insertInverter(std::int64_t installation, const QString& name = {})
    {
        SolarInverter inv;
        inv.solarInstallationId = installation;
        inv.inverterName = name;
        return db().insertSolarInverter(inv);
    }
    // Sizes the window before the page is opened, so the page starts in the layout under test:
    // 1280 gives the pane beside the list, 600 the tiles.
    SolarInstallationsListPage* openPage(int width)
    {
        f_->root->resize(width, 720);
        auto* page = f_->open(new SolarInstallationsListPage(insp_));
        // A resize may reach the window only after some events, hence the wait. A timeout just
        // warns, since QVERIFY returns without a value and cannot stand in a function that returns
        // a pointer.
        if (!QTest::qWaitFor([&] { return page->window()->width() == width; }, 5000))
            qWarning("the window did not take its width");
        return page;
    }
    void reloadAndWait(SolarInstallationsListPage* page)
    {
        // The spy is connected before the reload starts, and wait() needs the signal to arrive
        // while it runs the event loop. On a timeout QVERIFY leaves this helper, not the test that
        // called it.
        QSignalSpy loaded(page, &DataPage::loaded);
        page->reload();
        QVERIFY(loaded.wait(5000));
    }
    // Reads the proxy rather than the model, so the rows inside a closed tile are left out and the
    // order is the one on screen.
    Ids shownIds(SolarInstallationsListPage* page) const
    {
        Ids ids;
        for (int r = 0; r < page->list()->proxy()->rowCount(); ++r)
            ids.push_back(page->list()->proxy()->idAt(r));
        return ids;
    }

private Q_SLOTS:
    // The fixture comes first, then the inspection the test's records belong to.
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
    }
    // Destroys the window and its pages after each test, also after a failed one, so no open page
    // reaches the next test.
    void cleanup() { f_.reset(); }

    // The menu's "Zonnestroom" card opens the register, no placeholder.
    void theMenuCardOpensTheRegister()
    {
        // A plain page lies at the bottom of the stack, with the menu opened on top of it.
        f_->open(new Page);
        auto* menu = f_->open(new InspectionMenuPage(insp_));
        // The card is found by its place, the seventh in the menu, so a card added or moved before
        // it changes what this click opens.
        QTest::mouseClick(menu->cards()[6], Qt::LeftButton);
        auto* page = qobject_cast<SolarInstallationsListPage*>(f_->nav()->top());
        QVERIFY(page);
        QCOMPARE(page->inspectionId(), insp_);
    }

    void itemsListInstallationsWithTheirInvertersOrANote()
    {
        const AppLocalizations t(QStringLiteral("nl"));
        const std::vector<SolarInstallation> list = {installation(4, QStringLiteral("Dak")), installation(5)};
        // Inverter 4 under installation 4 shares its record id on purpose, to show that the kind
        // keeps their item ids apart. Installation 5 has no entry in the map, which must count as
        // having no inverters.
        const std::map<std::int64_t, std::vector<SolarInverter>> inverters = {
            {4, {inverter(4, 4, QStringLiteral("O1")), inverter(9, 4)}}};
        const auto items = SolarItems::items(list, inverters, true, t);
        // Five rows: installation 4, its inverters 4 and 9, installation 5 and the note that
        // stands in for its missing inverters.
        QCOMPARE(items.size(), 5u);
        QCOMPARE(items[0].title, QStringLiteral("Dak"));
        // The kind and the record id must both come back out of the item id, as a click on a row
        // has nothing else to tell which record it means.
        QCOMPARE(SolarItems::kindOf(items[1].id), Kind::Inverter);
        QCOMPARE(SolarItems::recordIdOf(items[1].id), std::int64_t(4));
        // An installation and an inverter with the same id are two rows.
        QVERIFY(items[0].id != items[1].id);
        QCOMPARE(items[1].parentId, items[0].id);
        QCOMPARE(items[2].title, QStringLiteral("Omvormer 9"));
        // The plain location only: Locatie A does not name it.
        QCOMPARE(items[3].title, t.installationNumber(5));
        QVERIFY(items[3].note == false && !items[3].expandable);
        QVERIFY(items[4].note);
        QCOMPARE(items[4].parentId, items[3].id);
        // With an empty map installation 4 has no inverters either, so row 1 is now its note
        // instead of inverter 4.
        QCOMPARE(SolarItems::items(list, {}, true, t)[1].title, QStringLiteral("Geen omvormers"));
        QVERIFY(SolarItems::items(list, {}, true, t)[1].note);
        // The third argument is the wide layout; without it the installation becomes a tile that
        // opens and closes.
        QVERIFY(SolarItems::items(list, inverters, false, t)[0].expandable);
    }

    // Narrow, a tile's subtitle starts with the duplicate mark, and its own
    // buttons stand inside it, in a row over its inverters; wide, the mark and
    // the delete button end the row. Inverters end in a chevron either way.
    void narrowTilesHoldTheirButtonsAndMarkTheSubtitle()
    {
        const AppLocalizations t(QStringLiteral("nl"));
        SolarInstallation marked = installation(4, QStringLiteral("Dak"));
        marked.isGemarkeerd = true;
        marked.panelCount = 12;
        // Has neither mark nor panel count nor inverters, so it covers the empty side of each case
        // the marked one fills.
        SolarInstallation plain = installation(5, QStringLiteral("Loods"));
        const std::map<std::int64_t, std::vector<SolarInverter>> inverters = {{4, {inverter(8, 4)}}};

        const auto narrow = SolarItems::items({marked, plain}, inverters, false, t);
        // Three rows per tile: 0 to 2 are installation 4, its button row and inverter 8; 3 to 5
        // are installation 5, its button row and its note.
        QCOMPARE(narrow.size(), 6u);
        QVERIFY(narrow[0].expandable);
        QVERIFY(narrow[0].buttons.empty() && narrow[0].marks.empty());
        QVERIFY(narrow[0].subtitleMark);
        QCOMPARE(narrow[0].subtitleMark->toolTip, QStringLiteral("Overgenomen als duplicaat"));
        QCOMPARE(narrow[0].subtitleMark->icon, IconKind::Copy);
        QCOMPARE(narrow[0].subtitle, QStringLiteral("12 panelen"));
        QVERIFY(narrow[1].actions);
        // The button row is a child of the tile, so it is hidden and shown together with the
        // inverters.
        QCOMPARE(narrow[1].parentId, narrow[0].id);
        QStringList texts;
        for (const RegisterRowPart& b : narrow[1].buttons)
            texts << b.text;
        QCOMPARE(texts, (QStringList{QStringLiteral("Bewerken"), QStringLiteral("Verwijderen")}));
        QCOMPARE(SolarItems::kindOf(narrow[2].id), Kind::Inverter);
        QVERIFY(narrow[2].chevron);
        // Unmarked and without a panel count: no subtitle at all.
        QVERIFY(!narrow[3].subtitleMark && narrow[3].subtitle.isEmpty());
        QVERIFY(narrow[4].actions);
        QVERIFY(narrow[5].note);

        const auto wide = SolarItems::items({marked}, inverters, true, t);
        // Wide there is no button row: the installation and its one inverter are the whole list.
        QCOMPARE(wide.size(), 2u);
        QVERIFY(!wide[0].subtitleMark);
        QCOMPARE(wide[0].marks.size(), 1u);
        QCOMPARE(wide[0].buttons.size(), 1u);
        QVERIFY(wide[1].chevron);
    }

    // The open tile's "Bewerken" opens the installation's editor, its
    // "Verwijderen" asks to delete the installation; the row itself opens nothing.
    void theTilesButtonsEditAndDelete()
    {
        const auto a = insertInstallation(QStringLiteral("Dak"));
        SolarInstallationsListPage* page = openPage(600);
        // The tile must be open first: closed, its button row is not in the proxy and row 1 would
        // not exist.
        page->list()->setExpanded(SolarItems::itemId(Kind::Installation, a), true);
        const std::int64_t actions = SolarItems::itemId(Kind::Actions, a);
        QListView* view = page->list()->listView();
        const QModelIndex index = page->list()->proxy()->index(1, 0);
        QCOMPARE(page->list()->proxy()->idAt(1), actions);
        const QRect row = view->visualRect(index);
        // The item comes from the model by id, because a row number in the proxy need not be the
        // same row in the model.
        const RegisterItem item = page->list()->model()->item(page->list()->model()->rowOf(actions));
        // The buttons are no widgets but areas the delegate lays out inside the row. The test asks
        // it for their rectangles and clicks the viewport at those points.
        auto* cards = page->list()->rowDelegate();
        const QRect edit = cards->buttonRect(row, item, SolarItems::editKey);
        const QRect remove = cards->buttonRect(row, item, SolarItems::deleteKey);
        QVERIFY(!edit.isEmpty() && edit.right() < remove.left());
        // Right-aligned: the last button ends where a card's parts end.
        QVERIFY(row.right() - remove.right() < 48);

        // A point 40 px from the left edge lies outside the right-aligned buttons, so this click
        // hits the bare row and the list must stay on top.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 40, row.center().y()));
        QCOMPARE(f_->nav()->top(), page);
        QString asked;
        // The answer is set before the click that raises the question. Answering no keeps the
        // installation, which the count of one below and the edit click after it rely on.
        test::answerNextQuestion(page, false, &asked);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, remove.center());
        QCOMPARE(asked, QStringLiteral("Installatie verwijderen"));
        QCOMPARE(db().getSolarInstallations(insp_).size(), 1u);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, edit.center());
        QCOMPARE(f_->nav()->top()->objectName(), QStringLiteral("SolarInstallationDetailPage"));
    }

    // The two widths on either side of the switch: 800 is the first with a pane beside the list,
    // 799 the last without.
    void createSelectsWhenWideAndPushesWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("selects");
        QTest::newRow("800") << 800 << true;
        QTest::newRow("799") << 799 << false;
    }
    void createSelectsWhenWideAndPushesWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, selects);
        SolarInstallationsListPage* page = openPage(width);
        page->createInstallation();
        // Lets the insert and what follows from it finish before the database and the page stack
        // are read.
        test::settle(*f_);
        const auto stored = db().getSolarInstallations(insp_);
        QCOMPARE(stored.size(), 1u);
        const std::int64_t item = SolarItems::itemId(Kind::Installation, *stored.front().id);
        // Narrow, the new record is shown on a page of its own, so the list itself has no shown
        // record.
        QCOMPARE(page->shownId(), selects ? std::optional<std::int64_t>(item) : std::nullopt);
        QCOMPARE(f_->nav()->top() == page, selects);
        if (!selects) {
            QCOMPARE(f_->nav()->top()->objectName(), QStringLiteral("SolarInstallationDetailPage"));
            // Coming back must reload the list, so that changes made on the pushed page show up.
            // The spy is there before pop() so it can catch that load.
            QSignalSpy loaded(page, &DataPage::loaded);
            f_->nav()->pop();
            QVERIFY(loaded.wait(5000));
            QVERIFY(loaded.count() >= 1);
        }
    }

    void theNewButtonNeverCoversAPanesSaveButton_data()
    {
        QTest::addColumn<bool>("inverterPane");
        QTest::addColumn<QString>("saveButton");
        QTest::newRow("installation") << false << "SolarInstallationSaveButton";
        QTest::newRow("inverter") << true << "SolarInverterSaveButton";
    }
    void theNewButtonNeverCoversAPanesSaveButton()
    {
        QFETCH(bool, inverterPane);
        QFETCH(QString, saveButton);
        const auto installation = insertInstallation(QStringLiteral("Dak hal Zuid"));
        const auto inv = insertInverter(installation, QStringLiteral("O1"));
        SolarInstallationsListPage* page = openPage(1280);
        page->openRecord(inverterPane ? SolarItems::itemId(Kind::Inverter, inv)
                                      : SolarItems::itemId(Kind::Installation, installation));
        // The editor exists as soon as openRecord returns, but its record is loaded later. The spy
        // is connected before the event loop runs again, so the load cannot slip by.
        DetailView* editor = page->layoutView()->editor();
        QVERIFY(editor);
        std::unique_ptr<QSignalSpy> loaded;
        // The two editors share no common loaded signal that the test uses, so the cast picks the
        // right one. For another kind of editor the spy stays null and the check below ends the
        // test.
        if (auto* view = qobject_cast<SolarInverterDetailView*>(editor))
            loaded = std::make_unique<QSignalSpy>(view, &SolarInverterDetailView::loaded);
        else if (auto* installationView = qobject_cast<SolarInstallationDetailView*>(editor))
            loaded = std::make_unique<QSignalSpy>(installationView, &SolarInstallationDetailView::loaded);
        QVERIFY(loaded);
        QVERIFY(loaded->wait(5000));
        QCOMPARE(loaded->count(), 1);
        test::settle(*f_);

        // Gives an empty text when nothing covers the button; otherwise the text becomes the
        // failure message.
        const QString covered = test::saveButtonCoverage(page, editor, saveButton);
        QVERIFY2(covered.isEmpty(), qPrintable(covered));
    }

    void deletingTheShownRecordReturnsThePlaceholder()
    {
        const auto a = insertInstallation(QStringLiteral("A"));
        const auto inv = insertInverter(a, QStringLiteral("O1"));
        SolarInstallationsListPage* page = openPage(1280);
        page->openRecord(SolarItems::itemId(Kind::Inverter, inv));
        QVERIFY(qobject_cast<SolarInverterDetailView*>(page->layoutView()->editor()));
        test::answerNextQuestion(page, true);
        page->deleteInverter(inv);
        // The pane must be empty as soon as the delete call returns, before the queue is settled;
        // the stored record is checked after that.
        QCOMPARE(page->layoutView()->editor(), nullptr);
        test::settle(*f_);
        QVERIFY(db().getSolarInverters(a).empty());

        // The installation goes second, since deleting it first would take the inverter along and
        // leave nothing for the other half.
        page->openRecord(SolarItems::itemId(Kind::Installation, a));
        QVERIFY(qobject_cast<SolarInstallationDetailView*>(page->layoutView()->editor()));
        test::answerNextQuestion(page, true);
        page->deleteInstallation(a);
        QCOMPARE(page->layoutView()->editor(), nullptr);
        QCOMPARE(page->shownId(), std::nullopt);
        test::settle(*f_);
        QVERIFY(db().getSolarInstallations(insp_).empty());
    }

    void aDeletedInstallationLeavesNoChildRows()
    {
        const auto a = insertInstallation(QStringLiteral("A"));
        const auto b = insertInstallation(QStringLiteral("B"));
        insertInverter(a, QStringLiteral("O1"));
        insertInverter(b, QStringLiteral("O2"));
        SolarInstallationsListPage* page = openPage(1280);
        // Checks the proxy's signals and indexes while rows are removed, and fails the test on an
        // inconsistency even when the final row count is right.
        QAbstractItemModelTester tester(page->list()->proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Two installations with one inverter each make four rows; after the delete B and O2
        // remain, so O2 moves to row 1.
        QCOMPARE(page->list()->model()->rowCount(), 4);
        test::answerNextQuestion(page, true);
        page->deleteInstallation(a);
        QTRY_COMPARE(page->list()->model()->rowCount(), 2);
        QCOMPARE(page->list()->model()->item(1).title, QStringLiteral("O2"));
        QVERIFY(db().getSolarInverters(a).empty());
    }

    void savedRecordsUpdateTheirRowsInPlace()
    {
        const auto a = insertInstallation(QStringLiteral("A"));
        const auto inv = insertInverter(a, QStringLiteral("O1"));
        SolarInstallationsListPage* page = openPage(1280);
        // Both spies start after the page has loaded, so the reset or changes of the first fill
        // are not counted.
        QSignalSpy reset(page->list()->model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(page->list()->model(), &QAbstractItemModel::dataChanged);
        SolarInstallation saved = *db().getSolarInstallation(a);
        saved.location = QStringLiteral("Dak west");
        // The test hands over the changed record without storing it, so the new title can only
        // come from the record itself and not from a reload.
        page->installationSaved(saved);
        SolarInverter savedInverter = *db().getSolarInverter(inv);
        savedInverter.inverterName = QStringLiteral("O9");
        page->inverterSaved(savedInverter);
        // A reset would make the view drop its selection and current row; one dataChanged per
        // saved record is what is wanted, two in total.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(page->list()->model()->item(0).title, QStringLiteral("Dak west"));
        QCOMPARE(page->list()->model()->item(1).title, QStringLiteral("O9"));
    }

    void aCopiedInverterHasNoStringRows()
    {
        const auto a = insertInstallation(QStringLiteral("A"));
        const auto inv = insertInverter(a, QStringLiteral("O1"));
        SolarStringMeasurement string;
        string.solarInverterId = inv;
        // Three strings on the source, so an empty list on the copy shows that they were left
        // behind and not that there were none.
        for (int i = 0; i < 3; ++i)
            db().insertSolarStringMeasurement(string);
        SolarInstallationsListPage* page = openPage(1280);
        page->copyInverter(inv);
        test::settle(*f_);
        const auto inverters = db().getSolarInverters(a);
        QCOMPARE(inverters.size(), 2u);
        QCOMPARE(inverters.back().inverterName, QStringLiteral("O1"));
        // The copy is the last inverter of the installation and has an id of its own.
        QVERIFY(db().getSolarStringMeasurements(*inverters.back().id).empty());
        // One installation and two inverters. The list catches up after the write, hence the
        // repeated check.
        QTRY_COMPARE(page->list()->model()->rowCount(), 3);
    }

    void aRecordGoneAfterAReloadIsDeselected()
    {
        const auto a = insertInstallation(QStringLiteral("A"));
        SolarInstallationsListPage* page = openPage(1280);
        page->openRecord(SolarItems::itemId(Kind::Installation, a));
        // Without this check the later one could pass simply because nothing had been selected.
        QVERIFY(page->shownId());
        // Deletes behind the page's back, so the page learns of it from the reload and not from
        // its own delete code.
        db().deleteSolarInstallation(a);
        reloadAndWait(page);
        QCOMPARE(page->shownId(), std::nullopt);
        QCOMPARE(page->layoutView()->editor(), nullptr);
    }

    void narrowTilesStayOpenAcrossReloads()
    {
        const auto a = insertInstallation(QStringLiteral("A"));
        const auto b = insertInstallation(QStringLiteral("B"));
        const auto inv = insertInverter(a, QStringLiteral("O1"));
        SolarInstallationsListPage* page = openPage(600);
        const auto tileA = SolarItems::itemId(Kind::Installation, a);
        const auto tileB = SolarItems::itemId(Kind::Installation, b);
        // Closed, both tiles hide their children, so inverter O1 is absent although the model
        // holds it.
        QCOMPARE(shownIds(page), (Ids{tileA, tileB}));
        page->list()->setExpanded(tileA, true);
        // The open state has to survive by item id, as the reload reads the records again.
        reloadAndWait(page);
        QCOMPARE(shownIds(page),
                 (Ids{tileA, SolarItems::itemId(Kind::Actions, a), SolarItems::itemId(Kind::Inverter, inv), tileB}));
        page->list()->setExpanded(tileB, true);
        // Tile B has no inverters, so its last row, and the last of the whole list, is the note.
        QCOMPARE(shownIds(page).back(), SolarItems::itemId(Kind::Note, b));
    }
};

DOVALEK_TEST_MAIN(SolarRegisterTest)

} // namespace solar_register_test_unit
#include "solar_register_test.moc"
