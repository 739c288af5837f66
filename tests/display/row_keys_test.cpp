/*
 * Drives painted list rows with real keys and checks where each key sequence leads. The main test
 * is data-driven: open() stores what the screen needs and shows it, Tab brings the keyboard to the
 * list, a handler for modal dialogs is set, and only then are the keys sent and the outcome
 * checked. The other tests follow the focus ring between buttons and rows, and the record shown
 * before and after selection mode. The tests share the shell and the inspection made in init();
 * view_ is valid only after open() has set it for a register.
 */
#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/defects/defects_list_page.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/screens/reference/report_template_detail_page.h"
#include "app/screens/reference/report_templates_page.h"
#include "app/screens/reference/standard_dialog.h"
#include "app/screens/reference/standards_page.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/solar/solar_installations_list_page.h"
#include "app/screens/switchboards/switchboards_list_page.h"
#include "app/ui/card_delegate.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/ui/theme.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QDialog>
#include <QListView>
#include <QMenu>

#include <algorithm>
#include <vector>

namespace row_keys_test_unit {

using namespace dovalek;

namespace {

// The first five are registers, reached through view_. The last two are reference lists, for which
// view_ stays null, so a check that reads view_ must not be used for them.
enum class Screen { Home, Defects, Switchboards, Lighting, Solar, Standards, ReportTemplates };

// What a row's keys lead to.
enum class Outcome { Menu, Question, Copy, Selection, EntryDialog, EditorPage, Nothing };

} // namespace

// The rows of the home screen and of the registers are painted, not made of
// widgets, yet their buttons answer the keyboard as buttons do: Tab (and
// Right) reaches each button of the focused row with its ring, Return or
// Space presses it, the Menu key and Shift+F10 open the row's menu, and
// Delete asks as the row's delete button does; so do the cards of the
// reference lists. The keys go through the X server, so a menu or a
// question gets them as it would from a keyboard.
class RowKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t insp_ = 0;
    // The register of the screen opened; none on a reference list.
    RegisterView* view_ = nullptr;

    DatabaseService& db() { return DatabaseService::instance(); }

    // The screen with one record, shown, and its list.
    QListView* open(Screen screen)
    {
        // Assigned on each call, null included, so a reference list never leaves the register of
        // an earlier screen behind. Null is also what sends the code on to the two reference lists
        // below.
        view_ = openRegister(screen);
        if (view_)
            return view_->listView();
        if (screen == Screen::Standards) {
            Standard s;
            // The first category is the one behind index 0, which both listView(0) here and
            // entries(0) in the test ask for. Under another key the new entry would not be in the
            // list being tested.
            s.category = StandardsPage::keys().first();
            s.value = QStringLiteral("Kelder");
            s.displayName = QStringLiteral("Kelder");
            db().insertStandard(s);
            return f_->open(new StandardsPage)->listView(0);
        }
        ReportTemplate r;
        r.typeRapport = QStringLiteral("Periodiek");
        r.rapporttitel = QStringLiteral("Periodieke keuring");
        db().insertReportTemplate(r);
        return f_->open(new ReportTemplatesPage)->listView();
    }

    // Each record is stored before its page is made and carries insp_, the inspection its page is
    // opened for. The home screen needs no insert, as init() has already made the inspection it
    // shows as a tile.
    RegisterView* openRegister(Screen screen)
    {
        switch (screen) {
        case Screen::Home: return f_->open(new HomePage)->list();
        case Screen::Defects: {
            Defect d;
            d.inspectionId = insp_;
            d.classification = QStringLiteral("Or");
            d.location = QStringLiteral("Kelder");
            db().insertDefect(d);
            return f_->open(new DefectsListPage(insp_))->list();
        }
        case Screen::Switchboards: {
            Switchboard s;
            s.inspectionId = insp_;
            s.name = QStringLiteral("HVK");
            db().insertSwitchboard(s);
            return f_->open(new SwitchboardsListPage(insp_))->list();
        }
        case Screen::Lighting: {
            NoodverlichtingInstallation n;
            n.inspectionId = insp_;
            n.name = QStringLiteral("Uitgang");
            n.status = QStringLiteral("G");
            db().insertNoodverlichtingInstallation(n);
            return f_->open(new NoodverlichtingListPage(insp_))->list();
        }
        case Screen::Solar: {
            SolarInstallation s;
            s.inspectionId = insp_;
            s.location = QStringLiteral("Dak");
            db().insertSolarInstallation(s);
            return f_->open(new SolarInstallationsListPage(insp_))->list();
        }
        // Named rather than left to a default, so that the switch lists each Screen value and a
        // compiler can warn when a new one is not handled.
        case Screen::Standards:
        case Screen::ReportTemplates: return nullptr;
        }
        return nullptr;
    }

    // Tab from the page's start until the list has the keyboard.
    static bool tabToList(QListView* list)
    {
        // The test comes before the key, so a list that already has the keyboard gets no Tab.
        // After the 40th press the loop ends without looking, which is why the return below checks
        // once more.
        for (int tabs = 0; tabs < 40; ++tabs) {
            if (QApplication::focusWidget() == list)
                return true;
            test::xinput::key(QStringLiteral("Tab"));
        }
        return QApplication::focusWidget() == list;
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    // Qt Test calls this before each data row as well as each plain test, so a record deleted or
    // copied in one row can't change the row counts of the next. No page is opened yet; that is
    // left to the test.
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        insp_ = db().createInspection();
        QVERIFY(test::showOnDisplay(f_->root.get()));
    }
    void cleanup() { f_.reset(); }

    void rowKeys_data()
    {
        // The expected titles are read from the program's own Dutch texts, so a reworded title
        // needs no change here. The shell has to run in the same language for them to match.
        const AppLocalizations t(QStringLiteral("nl"));
        QTest::addColumn<int>("screen");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("outcome");
        // The question's title.
        QTest::addColumn<QString>("expected");
        const auto menu = int(Outcome::Menu);
        const auto question = int(Outcome::Question);
        const auto home = int(Screen::Home);
        // The keys are X key names, which are case-sensitive: hence "space" in lower case beside
        // "Return" and "Menu". A string such as "shift+F10" is one press with a modifier, while
        // separate list entries are pressed one after the other.
        QTest::newRow("tile, Menu key") << home << QStringList{"Menu"} << menu << QString();
        QTest::newRow("tile, Shift+F10") << home << QStringList{"shift+F10"} << menu << QString();
        QTest::newRow("tile, Tab to its menu button, Return")
            << home << QStringList{"Tab", "Return"} << menu << QString();
        QTest::newRow("tile, Right to its menu button, Space")
            << home << QStringList{"Right", "space"} << menu << QString();
        QTest::newRow("tile, Delete") << home << QStringList{"Delete"} << question << t.deleteInspection();
        const auto defects = int(Screen::Defects);
        QTest::newRow("defect, Tab to its bin, Return")
            << defects << QStringList{"Tab", "Return"} << question << t.deleteDefect();
        QTest::newRow("defect, Delete") << defects << QStringList{"Delete"} << question << t.deleteDefect();
        // A defect's row has no menu: the keys that open one do nothing.
        QTest::newRow("defect, Menu key") << defects << QStringList{"Menu"} << int(Outcome::Nothing) << QString();
        QTest::newRow("defect, Shift+F10") << defects << QStringList{"shift+F10"} << int(Outcome::Nothing) << QString();
        const auto boards = int(Screen::Switchboards);
        QTest::newRow("switchboard, Tab to its bin, Space")
            << boards << QStringList{"Tab", "space"} << question << t.deleteSwitchboard();
        QTest::newRow("switchboard, Delete") << boards << QStringList{"Delete"} << question << t.deleteSwitchboard();
        // The number of Tabs follows the order of the painted buttons. A fitting has its copy
        // button first and its bin second, so one Tab and Return copies, and two Tabs and Return
        // ask about deleting. Changing that order in the row means changing these lines.
        const auto lighting = int(Screen::Lighting);
        QTest::newRow("fitting, Tab to its copy button, Return")
            << lighting << QStringList{"Tab", "Return"} << int(Outcome::Copy) << QString();
        QTest::newRow("fitting, Tab twice to its bin, Return")
            << lighting << QStringList{"Tab", "Tab", "Return"} << question << t.lightingDelete();
        QTest::newRow("fitting, Delete") << lighting << QStringList{"Delete"} << question << t.lightingDelete();
        QTest::newRow("solar installation, Delete")
            << int(Screen::Solar) << QStringList{"Delete"} << question << t.deleteInstallation();
        // The same counting holds for a standard: its edit button comes first, its bin second.
        const auto standards = int(Screen::Standards);
        QTest::newRow("standard, Tab to its edit button, Return")
            << standards << QStringList{"Tab", "Return"} << int(Outcome::EntryDialog) << QString();
        QTest::newRow("standard, Tab twice to its bin, Space")
            << standards << QStringList{"Tab", "Tab", "space"} << question << t.deleteLabel();
        QTest::newRow("standard, Delete") << standards << QStringList{"Delete"} << question << t.deleteLabel();
        const auto templates = int(Screen::ReportTemplates);
        QTest::newRow("report template, Tab to its edit button, Space")
            << templates << QStringList{"Tab", "space"} << int(Outcome::EditorPage) << QString();
        QTest::newRow("report template, Delete")
            << templates << QStringList{"Delete"} << question << t.deleteReportTemplate();
    }
    void rowKeys()
    {
        QFETCH(int, screen);
        QFETCH(QStringList, keys);
        QFETCH(int, outcome);
        QFETCH(QString, expected);
        QListView* list = open(Screen(screen));
        QVERIFY(list);
        // A solar installation's row has its note ("Geen omvormers") under it.
        QTRY_VERIFY(list->model()->rowCount() > 0);
        // Taken before any key is sent, as the measure for later: a question that was dismissed
        // must leave this count as it is, and a copy must raise it by one.
        const int rows = list->model()->rowCount();
        QVERIFY(QTest::qWaitForWindowActive(f_->root.get()));
        QVERIFY(tabToList(list));
        QTRY_VERIFY(list->currentIndex().isValid());
        // The id is read now, while the row under test is current. The entry dialog case uses it
        // later to find the entry that the dialog should have been opened with.
        const std::int64_t current = list->currentIndex().data(RegisterModel::ItemRole).value<RegisterItem>().id;

        // A question answers Esc through the server, so nothing is deleted; any
        // other dialog is a key gone astray, closed the same way.
        QString asked;
        // Holds the class name of an unexpected dialog rather than a flag, so that a failed
        // comparison prints which dialog came up.
        QString stray;
        bool answered = false;
        // Set before the keys are sent, so that a dialog finds its handler waiting as soon as it
        // opens. What was asked is noted first and Escape sent last, since the dialog's closing is
        // then checked from outside. For a question the title is kept, for the entry dialog the
        // value it was opened with.
        test::whenModalShows<QDialog>(this, [&](QDialog* dialog) {
            if (qobject_cast<ConfirmDialog*>(dialog))
                asked = ConfirmDialog::lastAskedTitle();
            else if (qobject_cast<StandardDialog*>(dialog))
                asked = StandardDialog::lastAsked().value;
            else
                stray = QLatin1String(dialog->metaObject()->className());
            answered = true;
            test::xinput::key(QStringLiteral("Escape"));
        });
        test::xinput::key(keys);
        switch (Outcome(outcome)) {
        case Outcome::Menu: {
            auto* home = qobject_cast<HomePage*>(f_->nav()->top());
            QVERIFY(home);
            // Asking for the menu by the row's id ties the check to this tile: the comparison with
            // the active popup below would fail for any other menu that happened to open.
            QMenu* menu = home->menuFor(view_->model()->item(0).id);
            QTRY_VERIFY(menu->isVisible());
            QCOMPARE(QApplication::activePopupWidget(), menu);
            test::xinput::key(QStringLiteral("Escape"));
            QTRY_VERIFY(!menu->isVisible());
            break;
        }
        case Outcome::Question:
            // The checks run in the order that explains a failure best: that a dialog came, that
            // it was of a known kind, then its title. The row count is compared only once no modal
            // dialog is left, when Escape has taken effect.
            QTRY_VERIFY(answered);
            QCOMPARE(stray, QString());
            QCOMPARE(asked, expected);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(list->model()->rowCount(), rows);
            break;
        case Outcome::Copy:
            // A copy, not a new fitting: it keeps the name.
            QTRY_COMPARE(view_->model()->rowCount(), rows + 1);
            // Rows count from 0, so the old count is the index of the added row. With one fitting
            // before, rows is 1, the count becomes 2, and item(1) is compared with item(0).
            QCOMPARE(view_->model()->item(rows).title, view_->model()->item(0).title);
            break;
        case Outcome::Selection:
            QTRY_VERIFY(view_->inSelectionMode());
            QCOMPARE(view_->selectedIds().size(), std::size_t(1));
            break;
        case Outcome::EntryDialog: {
            // The current entry's own value, where the add button asks with none.
            QTRY_VERIFY(answered);
            auto* page = qobject_cast<StandardsPage*>(f_->nav()->top());
            QVERIFY(page);
            const std::vector<Standard>& entries = page->entries(0);
            // Looked up by id and not by position, so the check holds whichever entry of the
            // category is current, also when the list has more than the one stored here.
            const auto entry = std::find_if(entries.begin(), entries.end(),
                                            [&](const Standard& e) { return e.id == current; });
            QVERIFY(entry != entries.end());
            QCOMPARE(asked, entry->value);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            break;
        }
        case Outcome::Nothing:
            // There is no change to wait for when nothing should happen, so the test syncs with
            // the X server before it looks. Focus is compared as well, since a key that moved the
            // keyboard elsewhere would not have done nothing.
            test::xinput::sync();
            QVERIFY(!view_->inSelectionMode());
            QVERIFY(!QApplication::activePopupWidget());
            QVERIFY(!answered);
            QCOMPARE(QApplication::focusWidget(), list);
            break;
        case Outcome::EditorPage: {
            // The record's editor, where the add button opens a new one.
            QTRY_VERIFY(qobject_cast<ReportTemplateDetailPage*>(f_->nav()->top()));
            QVERIFY(!qobject_cast<ReportTemplateDetailPage*>(f_->nav()->top())->isNew());
            break;
        }
        }
        // Catches an unexpected dialog for the outcomes that don't look at stray themselves, such
        // as a copy or a menu.
        QCOMPARE(stray, QString());
    }

    // The ring on a row's bin stays with that row: Down moves it to the next
    // row's card, so Return opens that record and deletes nothing.
    void downTakesTheRingOffTheRowsButton()
    {
        // Two records are needed so that Down has a row to go to. The page is made after both are
        // stored, and the test waits for both rows before it sends keys.
        for (const char* location : {"Kelder", "Zolder"}) {
            Defect d;
            d.inspectionId = insp_;
            d.classification = QStringLiteral("Or");
            d.location = QString::fromLatin1(location);
            db().insertDefect(d);
        }
        auto* page = f_->open(new DefectsListPage(insp_));
        QListView* list = page->list()->listView();
        QTRY_COMPARE(list->model()->rowCount(), 2);
        QVERIFY(QTest::qWaitForWindowActive(f_->root.get()));
        QVERIFY(tabToList(list));
        QTRY_VERIFY(list->currentIndex().isValid());
        QCOMPARE(list->currentIndex().row(), 0);
        bool asked = false;
        // Return on a bin would bring up a question. The handler records that and closes it with
        // Escape, so a failure shows as a set flag and not as a test hanging in a modal dialog.
        test::whenModalShows<QDialog>(this, [&asked](QDialog*) {
            asked = true;
            test::xinput::key(QStringLiteral("Escape"));
        });
        // Tab puts the ring on the bin of row 0, and Down then makes row 1 current. If the ring
        // kept its place on the button, the Return below would press the bin of row 1 instead of
        // opening its record.
        test::xinput::key({QStringLiteral("Tab"), QStringLiteral("Down")});
        QTRY_COMPARE(list->currentIndex().row(), 1);
        // Read from the model and not from the insert, because the register decides the order in
        // which the two defects stand.
        const std::int64_t second = page->list()->model()->item(1).id;
        test::xinput::key(QStringLiteral("Return"));
        QTRY_COMPARE(page->shownId(), std::optional<std::int64_t>(second));
        test::xinput::sync();
        QVERIFY(!asked);
        QCOMPARE(page->list()->model()->rowCount(), 2);
    }

    // Esc out of selection mode shows again the record the pane showed
    // before it, in every register.
    void escapeOutOfSelectionShowsTheRecordAgain_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("defects") << int(Screen::Defects);
        QTest::newRow("switchboards") << int(Screen::Switchboards);
        QTest::newRow("fittings") << int(Screen::Lighting);
        QTest::newRow("solar installations") << int(Screen::Solar);
    }
    void escapeOutOfSelectionShowsTheRecordAgain()
    {
        QFETCH(int, screen);
        QListView* list = open(Screen(screen));
        QVERIFY(list);
        QTRY_VERIFY(list->model()->rowCount() > 0);
        auto* page = qobject_cast<RegisterPage*>(f_->nav()->top());
        QVERIFY(page);
        const std::int64_t id = view_->model()->item(0).id;
        page->openRecord(id);
        QTRY_VERIFY(page->layoutView()->editor());
        test::settle(*f_);
        page->enterSelectionMode(id);
        QTRY_VERIFY(page->inSelectionMode());
        // The pane must be seen empty here. Without this wait, the editor found after Escape could
        // be the old one that had never gone, and the test would prove nothing.
        QTRY_VERIFY(!page->layoutView()->editor());
        QVERIFY(test::waitForKeys(f_->root.get()));
        test::xinput::key(QStringLiteral("Escape"));
        QTRY_VERIFY(!page->inSelectionMode());
        QTRY_VERIFY(page->layoutView()->editor());
        // Pane and list are checked apart: the record shown beside the list and the row marked as
        // current must both be the one opened before selection mode.
        QCOMPARE(page->shownId(), std::optional<std::int64_t>(id));
        QCOMPARE(page->list()->currentId(), std::optional<std::int64_t>(id));
    }

    // The keyboard's ring goes round the button Tab reached, and Shift+Tab
    // takes it back to the card; Tab past the last button leaves the list.
    void theRingFollowsTheRowsButtons()
    {
        QListView* list = open(Screen::Home);
        RegisterView* view = view_;
        QTRY_COMPARE(view->model()->rowCount(), 1);
        QVERIFY(QTest::qWaitForWindowActive(f_->root.get()));
        QVERIFY(tabToList(list));
        QTRY_VERIFY(list->currentIndex().isValid());
        // The button is no widget, so its place is computed by the delegate from the row's
        // rectangle. That is in viewport coordinates, the same as those of the image grabbed
        // below.
        const QRect button = view->delegate()->menuButtonRect(list->visualRect(list->currentIndex()));
        QVERIFY(!button.isEmpty());
        const QColor primary = Theme::colors().primary;
        // Looks for the ring by colour along the button's two top and two bottom pixel rows. A
        // pixel counts when its red, green and blue differ from the primary colour by less than 60
        // together: 20 + 20 + 19 counts, 20 + 20 + 20 does not. A button 40 wide gives 160 samples
        // and needs more than 40 hits, so a single matching row is not enough. Image and widget
        // coordinates are taken as equal, which holds at a display scale of 1.
        auto ringed = [&] {
            const QImage image = list->viewport()->grab().toImage();
            int blue = 0;
            for (int x = button.left(); x <= button.right(); ++x) {
                for (int y : {button.top(), button.top() + 1, button.bottom() - 1, button.bottom()}) {
                    const QColor c = image.pixelColor(x, y);
                    blue += std::abs(c.red() - primary.red()) + std::abs(c.green() - primary.green())
                                + std::abs(c.blue() - primary.blue())
                            < 60;
                }
            }
            return blue > button.width();
        };
        // Shows that the plain button doesn't pass for a ringed one; the checks after each key
        // rest on that difference.
        QVERIFY(!ringed());
        test::xinput::key(QStringLiteral("Tab"));
        QTRY_VERIFY(ringed());
        // The list keeps the focus while the ring moves, since the buttons inside a row are
        // painted and can't take it themselves.
        QCOMPARE(QApplication::focusWidget(), list);
        test::xinput::key(QStringLiteral("shift+Tab"));
        QTRY_VERIFY(!ringed());
        QCOMPARE(QApplication::focusWidget(), list);
        // The ring is back on the card at this point, so the first Tab goes to the tile's menu
        // button and the second leaves the list. The tile has no further button to stop at.
        test::xinput::key({QStringLiteral("Tab"), QStringLiteral("Tab")});
        QTRY_VERIFY(QApplication::focusWidget() != list);
        // Shift+Tab comes back to the button it left from.
        test::xinput::key(QStringLiteral("shift+Tab"));
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QTRY_VERIFY(ringed());
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(RowKeysTest)

} // namespace row_keys_test_unit
#include "row_keys_test.moc"
