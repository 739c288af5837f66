/*
 * Drives the list of checklists and the page of a single checklist inside a shell, and checks what
 * reaches the database. init() gives each test its own shell and inspection; a test stores
 * checklists with add(), opens a page and acts on it by method call, mouse or keyboard. Database
 * work is queued, so idle() comes between an action and reading the result back with stored() or
 * storedOne(). Answers to dialogs are set before the action that opens them, as the dialog takes
 * the prepared answer during that action.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/assessment/checklist_detail_page.h"
#include "app/screens/assessment/checklist_line_delegate.h"
#include "app/screens/assessment/checklists_list_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/load_state_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/text_value_dialog.h"
#include "app/widgets/text_field.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace checklists_test_unit {

using namespace dovalek;

namespace {

using Ids = std::vector<std::int64_t>;

// The default value is the one that counts as not yet answered on the list's cards.
ChecklistItemEntry line(std::int64_t id, const QString& label, const QString& value = QStringLiteral("N.v.t."))
{
    ChecklistItemEntry e;
    e.id = id;
    e.label = label;
    e.value = value;
    return e;
}

// Leaves the inspection id open; add() fills it in when the checklist is stored.
Checklist checklist(const QString& name, std::vector<ChecklistItemEntry> items = {})
{
    Checklist c;
    c.name = name;
    c.items = std::move(items);
    return c;
}

// Moves with the left button held, in steps, the way a hand does.
void drag(QWidget* viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        // Multiplies before dividing, so the last step lands exactly on the target. A drag of 80
        // pixels down passes 20, 40, 60 and 80.
        const QPoint at = from + (to - from) * step / 4;
        // Built by hand to state both halves of a drag: no button changed in this event, while the
        // left one is held down.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

} // namespace

class ChecklistsTest : public QObject {
    Q_OBJECT
private:
    // Owns the window and its pages. It is made anew for each test, so page pointers do not
    // outlive the test that got them.
    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t inspection_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    // Works on a copy, because the caller's checklist is const and still lacks the inspection id.
    // Returns the id of the stored row.
    std::int64_t add(const Checklist& c)
    {
        Checklist record = c;
        record.inspectionId = inspection_;
        return db().insertChecklist(record);
    }
    std::vector<Checklist> stored() { return db().getChecklists(inspection_); }
    // Throws for an unknown id instead of returning an empty checklist, against which a comparison
    // might pass by accident.
    Checklist storedOne(std::int64_t id)
    {
        for (const Checklist& c : stored())
            if (c.id == id)
                return c;
        throw std::runtime_error("no such checklist");
    }
    // Call this after each action that writes or loads. Without it a check may read the database
    // before the queued work has run.
    void idle() { test::settleQueue(DbQueue::of(f_->root.get())); }
    // The rectangle is in viewport coordinates, so points in it can go straight to mouse events on
    // the viewport.
    static QRect rowRect(RegisterView* view, int row)
    {
        return view->listView()->visualRect(view->listView()->model()->index(row, 0));
    }
    // Waits for the queue before returning, so the checklist has been looked up by the time the
    // test touches the page. This also holds for an id that does not exist.
    ChecklistDetailPage* openDetail(std::int64_t id)
    {
        auto* page = f_->open(new ChecklistDetailPage(inspection_, id));
        idle();
        return page;
    }
    static Ids itemIds(const Checklist& c)
    {
        Ids ids;
        for (const ChecklistItemEntry& e : c.items)
            ids.push_back(e.id);
        return ids;
    }
    // Makes each update of a checklist fail inside SQLite, with a message of its own. Inserts and
    // reads keep working, so a test can still store and inspect data. Dropping the trigger by its
    // name ends the effect.
    void failChecklistWrites()
    {
        DatabaseServiceTestAccess::database(db()).execute(QStringLiteral(
            "CREATE TRIGGER fail_checklists BEFORE UPDATE ON checklists BEGIN SELECT RAISE(ABORT, 'schijf vol'); END"));
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        // The home page lies under the page being tested, so going back from that page has
        // somewhere to lead.
        f_->open(new HomePage);
        inspection_ = db().createInspection();
    }
    void cleanup() { f_.reset(); }

    void cardsShowTheNameAndHowManyAreAnswered()
    {
        const auto t = AppLocalizations::of(nullptr);
        // Builds the cards directly from records, without a page or stored data.
        const auto items = ChecklistsListPage::checklistItems(
            {checklist(QStringLiteral("Meterkast"),
                       {line(1, "a", "Ja"), line(2, "b", "Nee"), line(3, "c"), line(4, "d"), line(5, "e")}),
             checklist(QString(), {line(1, "a"), line(2, "b")}), checklist(QStringLiteral("Leeg"))},
            t);
        QCOMPARE(items.size(), std::size_t(3));
        QCOMPARE(items[0].title, QStringLiteral("Meterkast"));
        // Ja and Nee count as answered; the three lines still at N.v.t. do not, which makes 2 of
        // 5.
        QCOMPARE(items[0].subtitle, QStringLiteral("2/5 ingevuld"));
        QCOMPARE(items[1].title, QStringLiteral("(naamloos)"));
        QCOMPARE(items[1].subtitle, QStringLiteral("0/2 ingevuld"));
        // A checklist without lines gets a text of its own instead of 0/0.
        QCOMPARE(items[2].subtitle, QStringLiteral("Geen items"));
        // Every card: the checklist icon, and the bin at its end.
        for (const RegisterItem& item : items) {
            QCOMPARE(item.icon, std::optional(IconKind::Checklist));
            QCOMPARE(item.buttons.size(), std::size_t(1));
            QCOMPARE(item.buttons[0].key, QLatin1String(ChecklistsListPage::deleteKey));
        }
    }

    // Without checklists the page shows its own face with a button that adds
    // one, and no floating button; with one, the list and the floating button.
    void theEmptyFaceAddsAndTheFloatingButtonWaitsForAList()
    {
        auto* page = f_->open(new ChecklistsListPage(inspection_));
        idle();
        // Retries for a while, since the panel may appear slightly after the queue has gone idle.
        QTRY_VERIFY(page->emptyPanel()->isVisible());
        QVERIFY(!page->view()->isVisible());
        QVERIFY(!page->floatingButton()->isVisible());
        auto* heading = page->emptyPanel()->findChild<QLabel*>(QStringLiteral("EmptyText"));
        auto* hint = page->emptyPanel()->findChild<QLabel*>(QStringLiteral("EmptyHint"));
        QCOMPARE(heading->text(), QStringLiteral("Nog geen checklijsten aangemaakt."));
        QCOMPARE(hint->text(),
                 QStringLiteral(
                     "Maak eigen checklijsten met vrij in te vullen items,\nte beantwoorden met Ja, Nee of N.v.t."));
        auto* button = page->emptyPanel()->findChild<QPushButton*>(QStringLiteral("EmptyAddButton"));
        QCOMPARE(button->text(), QStringLiteral("Checklijst toevoegen"));
        QVERIFY(button->property("raised").toBool());

        // Has to come before the click, which opens the dialog that takes this answer.
        TextValueDialog::setNextAnswer(QStringLiteral("Meterkast"));
        QTest::mouseClick(button, Qt::LeftButton);
        idle();
        QCOMPARE(stored().size(), std::size_t(1));
        // Adding a checklist also opened it, so one step back returns to the list.
        f_->nav()->back();
        QTRY_VERIFY(page->view()->isVisible());
        QVERIFY(!page->emptyPanel()->isVisible());
        QVERIFY(page->floatingButton()->isVisible());
    }

    // The list's floating button is a plain plus that names its work in a
    // tooltip; the items page's one says it on the button.
    void theFloatingButtons_data()
    {
        QTest::addColumn<bool>("items");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("checklists: a plain plus") << false << QString() << QStringLiteral("Checklijst toevoegen");
        QTest::newRow("items: extended") << true << QStringLiteral("Item toevoegen") << QString();
    }
    void theFloatingButtons()
    {
        QFETCH(bool, items);
        QFETCH(QString, label);
        QFETCH(QString, toolTip);
        // One checklist is stored in both rows, because the list page hides its floating button
        // while it is empty.
        const std::int64_t id = add(checklist(QStringLiteral("Meterkast"), {line(1, "a")}));
        // The two branches give pointers to different page classes. The cast to Page gives the
        // conditional a common type.
        Page* page = items ? static_cast<Page*>(openDetail(id)) : f_->open(new ChecklistsListPage(inspection_));
        idle();
        FloatingActionButton* fab = page->floatingButton();
        QTRY_VERIFY(fab->isVisible());
        // A row without a label expects the plain round button, a row with one the extended
        // button.
        QCOMPARE(fab->isExtended(), !label.isEmpty());
        QCOMPARE(fab->text(), label);
        if (!toolTip.isEmpty())
            QCOMPARE(fab->toolTip(), toolTip);
        // Round: as wide as it is high.
        if (label.isEmpty())
            QCOMPARE(fab->width(), fab->height());
    }

    void aBlankNameCreatesNothingAndANewOneGoesLastAndOpens()
    {
        add(checklist(QStringLiteral("A")));
        const std::int64_t b = add(checklist(QStringLiteral("B")));
        add(checklist(QStringLiteral("C")));
        // Deleting the middle one leaves a gap. If the orders were 0, 1 and 2, then 0 and 2
        // remain, and a new order taken from the count would be 2 as well and tie with the last
        // checklist.
        db().deleteChecklist(b);
        auto* page = f_->open(new ChecklistsListPage(inspection_));
        // Watches the model from here on and fails the test when a change breaks the rules of Qt's
        // item models.
        QAbstractItemModelTester tester(page->view()->model());

        // Only spaces count as no name: no row is stored and the list stays on top.
        TextValueDialog::setNextAnswer(QStringLiteral("   "));
        page->createChecklist();
        idle();
        QCOMPARE(stored().size(), std::size_t(2));
        QCOMPARE(f_->nav()->top(), page);

        // Stored without the surrounding spaces. The detail page's own name field behaves
        // differently and keeps them.
        TextValueDialog::setNextAnswer(QStringLiteral("  Nieuw "));
        page->createChecklist();
        idle();
        QCOMPARE(TextValueDialog::lastAskedTitle(), QStringLiteral("Nieuwe checklijst"));
        const std::vector<Checklist> lists = stored();
        QCOMPARE(lists.size(), std::size_t(3));
        QCOMPARE(lists.back().name, QStringLiteral("Nieuw"));
        // The cast gives null when another kind of page is on top, so this also checks that the
        // new checklist was opened.
        auto* detail = qobject_cast<ChecklistDetailPage*>(f_->nav()->top());
        QVERIFY(detail);
        QTRY_COMPARE(detail->nameField()->text(), QStringLiteral("Nieuw"));
        // Back on the list, it reloads and shows the new one last.
        f_->nav()->back();
        // The list loads again after the return, so the check is repeated until the new title
        // arrives.
        QTRY_COMPARE(page->view()->model()->items().back().title, QStringLiteral("Nieuw"));
    }

    void movingTheFirstToTheEndStoresTheNewOrder()
    {
        const std::int64_t a = add(checklist(QStringLiteral("A")));
        const std::int64_t b = add(checklist(QStringLiteral("B")));
        const std::int64_t c = add(checklist(QStringLiteral("C")));
        auto* page = f_->open(new ChecklistsListPage(inspection_));
        RegisterView* view = page->view();
        QWidget* viewport = view->listView()->viewport();
        // The drag starts on the handle of the first row and ends in the middle of the third,
        // which turns A, B, C into B, C, A.
        drag(viewport, view->delegate()->handleRect(rowRect(view, 0)).center(), rowRect(view, 2).center());
        idle();
        QCOMPARE(view->model()->ids(), Ids({b, c, a}));
        // All three rows are renumbered from 0, not just the one that was moved, so the stored
        // order matches the screen.
        QCOMPARE(storedOne(b).sortOrder, 0);
        QCOMPARE(storedOne(c).sortOrder, 1);
        QCOMPARE(storedOne(a).sortOrder, 2);
    }

    void theBinDeletesAfterTheQuestion()
    {
        const std::int64_t a = add(checklist(QStringLiteral("Meterkast")));
        auto* page = f_->open(new ChecklistsListPage(inspection_));
        RegisterView* view = page->view();
        auto* cards = qobject_cast<CardRowDelegate*>(view->delegate());
        QVERIFY(cards && cards->hasChevron());
        // The delegate works out where the bin is drawn from the row, its item and the button's
        // key, so the click follows the layout without fixed coordinates.
        const QPoint bin = cards
                               ->buttonRect(rowRect(view, 0), view->model()->items()[0],
                                            QLatin1String(ChecklistsListPage::deleteKey))
                               .center();
        // Refused first: the checklist has to remain. Its row stays where it was, so the same
        // point serves for the second click.
        test::answerNextQuestion(page, false);
        QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, bin);
        idle();
        QCOMPARE(stored().size(), std::size_t(1));
        QString asked;
        // Accepted this time; asked receives the title of the question.
        test::answerNextQuestion(page, true, &asked);
        QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, bin);
        idle();
        QCOMPARE(asked, QStringLiteral("Checklijst verwijderen"));
        QCOMPARE(ConfirmDialog::lastAskedText(), QStringLiteral("Weet u zeker dat u \"Meterkast\" wilt verwijderen?"));
        QVERIFY(stored().empty());
        QTRY_VERIFY(view->model()->items().empty());
        Q_UNUSED(a);
    }

    // A new line gets the highest remaining id plus one. From 1, 2, 3, deleting 3 leaves 2 as the
    // highest and gives 3 again; deleting 2 leaves 3 and gives 4. An id still in use is thus not
    // handed out twice, but that of a deleted last line can return.
    void newItemIdsAreNotReusedWhileAHigherOneRemains_data()
    {
        QTest::addColumn<std::int64_t>("deleted");
        QTest::addColumn<std::int64_t>("newId");
        QTest::newRow("delete 3") << std::int64_t(3) << std::int64_t(3);
        QTest::newRow("delete 2") << std::int64_t(2) << std::int64_t(4);
    }
    void newItemIdsAreNotReusedWhileAHigherOneRemains()
    {
        QFETCH(std::int64_t, deleted);
        QFETCH(std::int64_t, newId);
        const std::int64_t id = add(checklist(QStringLiteral("L"), {line(1, "a"), line(2, "b"), line(3, "c")}));
        auto* page = openDetail(id);
        // No idle() between deleting and adding: the new id must take the deletion into account
        // even if it has not been stored yet.
        page->deleteItem(deleted);
        TextValueDialog::setNextAnswer(QStringLiteral(" Nieuw item "));
        page->addItem();
        idle();
        const Checklist c = storedOne(id);
        QCOMPARE(c.items.back().id, newId);
        QCOMPARE(c.items.back().label, QStringLiteral("Nieuw item"));
        QCOMPARE(c.items.back().value, QStringLiteral("N.v.t."));
        // Three lines, one deleted and one added, make three again.
        QCOMPARE(c.items.size(), std::size_t(3));
        // A blank text adds nothing.
        TextValueDialog::setNextAnswer(QStringLiteral("  "));
        page->addItem();
        idle();
        QCOMPARE(storedOne(id).items.size(), std::size_t(3));
    }

    // Choosing the answer a line already has is not ignored: it causes a second write, which the
    // written signal counts.
    void tappingAnAnswerStoresItAndTheSameAnswerAgainStoresAgain()
    {
        const std::int64_t id = add(checklist(QStringLiteral("L"), {line(1, "a"), line(2, "b")}));
        auto* page = openDetail(id);
        // Created after the page has loaded, so that signals from opening it are not counted.
        QSignalSpy written(page, &ChecklistDetailPage::written);
        RegisterView* view = page->view();
        const QRect row = rowRect(view, 1);
        const QRect area = page->lineDelegate()->lineRect(row);
        // A point 12 pixels into the right half of the line, where the Ja button is. With an area
        // of 600 starting at 0 that is x = 600 * 3 / 6 + 12 = 312; the order matters, as 3 / 6
        // alone is 0 in whole numbers.
        const QPoint ja(area.left() + area.width() * 3 / 6 + 12, row.center().y());
        QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, ja);
        idle();
        QCOMPARE(storedOne(id).items[1].value, QStringLiteral("Ja"));
        QCOMPARE(written.count(), 1);
        QTest::mouseClick(view->listView()->viewport(), Qt::LeftButton, {}, ja);
        idle();
        QCOMPARE(written.count(), 2);
        QCOMPARE(storedOne(id).items[1].value, QStringLiteral("Ja"));
        // The other line keeps its value, although both belong to the same checklist.
        QCOMPARE(storedOne(id).items[0].value, QStringLiteral("N.v.t."));
    }

    // Tab from the name reaches the lines; Down moves to the next line
    // without answering it; Left, Right and Space answer the current one.
    void theLinesAreAnsweredFromTheKeyboard()
    {
        // The lines start with different answers, so the Right and Left keys below each cause a
        // visible change, and a mix-up of the two lines would show.
        const std::int64_t id = add(
            checklist(QStringLiteral("L"), {line(1, "a", QStringLiteral("Ja")), line(2, "b", QStringLiteral("Nee"))}));
        auto* page = openDetail(id);
        RegisterView* view = page->view();
        QListView* list = view->listView();
        // Keyboard focus needs an active window; without the wait, the focus check after Tab could
        // fail at random.
        QVERIFY(QTest::qWaitForWindowActive(page->window()));
        page->nameField()->lineEdit()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(page->nameField()->lineEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        // Sets the current line explicitly, so the result does not depend on which line Tab leaves
        // current.
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Right);
        idle();
        QCOMPARE(storedOne(id).items[0].value, QStringLiteral("Nee"));
        QTest::keyClick(list, Qt::Key_Down);
        idle();
        QCOMPARE(list->currentIndex().row(), 1);
        // Moving down must leave the answer of the line it reaches as it was.
        QCOMPARE(storedOne(id).items[1].value, QStringLiteral("Nee"));
        QTest::keyClick(list, Qt::Key_Left);
        idle();
        QCOMPARE(storedOne(id).items[1].value, QStringLiteral("Ja"));
        // Created this late to count the write by Space and not those of the arrow keys before it.
        QSignalSpy written(page, &ChecklistDetailPage::written);
        // Space stores the current answer again: the value stays Ja, but there is one more write.
        QTest::keyClick(list, Qt::Key_Space);
        idle();
        QCOMPARE(written.count(), 1);
        QCOMPARE(storedOne(id).items[1].value, QStringLiteral("Ja"));
        QCOMPARE(storedOne(id).items[0].value, QStringLiteral("Nee"));
    }

    void theNameSavesUntrimmedAndNeverTheSortOrder()
    {
        // The page has already read the old sort order when the update below changes it. If saving
        // the name wrote back the whole record, the 7 would be lost.
        const std::int64_t id = add(checklist(QStringLiteral("Oud"), {line(1, "a")}));
        auto* page = openDetail(id);
        // Another page moves the checklist meanwhile.
        DatabaseServiceTestAccess::database(db()).execute(
            QStringLiteral("UPDATE checklists SET sort_order = 7 WHERE id = ?"), {id});
        QLineEdit* edit = page->nameField()->lineEdit();
        // The typed text replaces the selected name instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral(" Meterkast "));
        // The title follows the typing directly, before the name has been checked in the database.
        QCOMPARE(page->appBar()->title(), QStringLiteral(" Meterkast "));
        // Nothing asks for a save here: leaving the page must be enough to get the typed name
        // written.
        f_->nav()->back();
        idle();
        QCOMPARE(storedOne(id).name, QStringLiteral(" Meterkast "));
        QCOMPARE(storedOne(id).sortOrder, 7);
    }

    void aFailedWriteIsShownAndStaysPending()
    {
        const std::int64_t id = add(checklist(QStringLiteral("L"), {line(1, "a")}));
        auto* page = openDetail(id);
        // Set after the page has loaded, so that the failure hits the answer and not the opening.
        failChecklistWrites();
        page->setItemValue(1, QStringLiteral("Nee"));
        idle();
        QTRY_VERIFY(f_->messenger()->currentText().startsWith(QStringLiteral("Opslaan mislukt: ")));
        // The page still counts the change as unsaved, while the database keeps the old answer.
        QVERIFY(page->binder().isDirty());
        QCOMPARE(storedOne(id).items[0].value, QStringLiteral("N.v.t."));
        // Once writing works again the next save carries the answer.
        DatabaseServiceTestAccess::database(db()).execute(QStringLiteral("DROP TRIGGER fail_checklists"));
        // Gives the same answer as the failed attempt. It has to be written all the same, now that
        // the trigger is gone.
        page->setItemValue(1, QStringLiteral("Nee"));
        idle();
        QCOMPARE(storedOne(id).items[0].value, QStringLiteral("Nee"));
    }

    void anUnknownChecklistSaysSo()
    {
        // No checklist has this id. The page ends in its empty state with a message, and the title
        // falls back to the general word.
        auto* page = openDetail(9999);
        QCOMPARE(page->states()->state(), LoadStateView::State::Empty);
        QCOMPARE(page->states()->emptyText(), QStringLiteral("Checklijst niet gevonden."));
        QCOMPARE(page->appBar()->title(), QStringLiteral("Checklijst"));
    }
};

// Registers the test as checklists_test, the file name without folder and extension, which is the
// name the runner accepts or searches in.
DOVALEK_TEST_MAIN(ChecklistsTest)

} // namespace checklists_test_unit
#include "checklists_test.moc"
