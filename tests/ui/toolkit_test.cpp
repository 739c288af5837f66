/*
 * Drives the widget toolkit the way a user would and checks what shows: the page stack, queued
 * messages, dialogs, the scroll column, the app bar and background jobs. Most tests work on a main
 * window that is built anew before each run and destroyed after it; they reach the page stack and
 * the messages through that window. Probe pages write their hooks into one string list held by the
 * test object, so a whole sequence of calls can be compared at once. Where an effect arrives
 * through the event loop the tests poll for it, and where it must be immediate they compare
 * directly.
 */
#include "app/db/sql_exception.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/busy_overlay.h"
#include "app/ui/choice_list_dialog.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/navigator.h"
#include "app/ui/page.h"
#include "app/ui/scroll_column.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/text_value_dialog.h"
#include "app/utils/app_exception.h"
#include "app/utils/error_text.h"
#include "app/veltrano.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace toolkit_test_unit {

using namespace dovalek;

namespace {

// A page whose title is a bilingual text and which records its hooks.
class ProbePage : public Page {
public:
    // The log may be null; the page then records nothing. The page does not own it, so the list
    // must outlive the page.
    ProbePage(QString name, QStringList* log)
        : name_(std::move(name))
        , log_(log)
    {
        // Sets the first title. Inside a constructor a virtual call stops at the class being
        // built, so this runs the version below even if a class derived from this one overrides
        // it.
        retranslate();
    }
    // The title is a translated word, a space and the page's name: "Instellingen a" in Dutch,
    // "Settings a" in English. A test can thus read both the language and the identity of a page
    // from one string.
    void retranslate() override
    {
        appBar()->setTitle(AppLocalizations::of(this).settings() + QLatin1Char(' ') + name_);
    }
    // The entry is written before the exception is thrown, so a failing leave shows up in the log
    // as well.
    void leave() override
    {
        if (log_)
            *log_ << QStringLiteral("leave ") + name_;
        if (failOnLeave)
            throw AppException(QStringLiteral("opslaan mislukt"));
    }
    // Set by a test before the page is popped, to stand for a last save that fails.
    bool failOnLeave = false;

private:
    QString name_;
    QStringList* log_;
};

} // namespace

// The private slots are the test functions, run by Qt Test in the order of declaration; a slot
// ending in _data fills the rows for the function of the same name. Because a Q_OBJECT class is
// defined in a .cpp file here, the generated .moc file has to be included at the end.
class ToolkitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, and before each row of a data-driven one, so no test sees
    // pages or messages of another.
    void init()
    {
        root_ = std::make_unique<Veltrano>();
        root_->resize(1000, 700);
        // The home page is the bottom of the stack and counts in depth(): a window with nothing
        // pushed has depth 1.
        root_->setHomePage(new ProbePage(QStringLiteral("home"), &log_));
        root_->show();
        // The list belongs to the test object and keeps the entries of the test before. Cleared
        // last, it also drops whatever setting up the window wrote, so tests can compare the whole
        // list.
        log_.clear();
    }
    void cleanup()
    {
        // The window goes first, so that deletions it posts while being destroyed are still
        // carried out by the next line. A null receiver means the pending deletions of all
        // objects, which keeps them from running in the middle of the next test.
        root_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One change of locale has to reach covered pages, an open dialog, and Qt's own standard
    // buttons.
    void languageSwitchReachesEveryPageAndOpenDialog()
    {
        Navigator* nav = root_->navigator();
        for (const char* name : {"a", "b", "c"})
            nav->push(new ProbePage(QString::fromLatin1(name), &log_));
        // The dialog is given a function that makes its texts, not the texts themselves, so it can
        // ask for them again in the new language.
        ConfirmDialog dialog(
            nav->top(),
            [this] {
                const AppLocalizations l10n = AppLocalizations::of(root_.get());
                return ConfirmDialog::Texts{
                    l10n.deleteInspection(), l10n.deleteInspectionConfirm(), l10n.deleteLabel(), {}};
            },
            true);
        dialog.show();
        // A plain Qt button box contains none of the toolkit's code. Its caption comes from Qt's
        // own translations, so it shows whether those are switched too.
        QDialogButtonBox qtButtons(QDialogButtonBox::Cancel);
        qtButtons.show();
        QCOMPARE(qtButtons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));

        root_->setLocale(QStringLiteral("en"));

        // Index 0 is the home page and the last index the top page, so this covers the three pages
        // hidden under the top one as well.
        for (int i = 0; i < nav->depth(); ++i)
            QVERIFY2(nav->pageAt(i)->appBar()->title().startsWith(QLatin1String("Settings ")),
                     qPrintable(nav->pageAt(i)->appBar()->title()));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Delete Inspection"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.confirmButton()->text(), QStringLiteral("Delete"));
        QCOMPARE(qtButtons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
        // A QLocale made without arguments is the default locale of the process, so setLocale must
        // have changed that too, and not just the texts.
        QCOMPARE(QLocale().language(), QLocale::English);

        // Switching back checks the other direction, and it restores the process-wide default,
        // which outlives this window.
        root_->setLocale(QStringLiteral("nl"));
        QCOMPARE(nav->pageAt(1)->appBar()->title(), QStringLiteral("Instellingen a"));
        QCOMPARE(qtButtons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));
    }

    // Each page gets its leave before its "ended" callback, so a callback that reads what the page
    // saved on leaving finds it stored.
    void removalRunsLeaveThenEndedInOrder()
    {
        Navigator* nav = root_->navigator();
        for (const char* name : {"a", "b", "c"}) {
            const QString n = QString::fromLatin1(name);
            nav->push(new ProbePage(n, &log_), [this, n] { log_ << QStringLiteral("ended ") + n; });
        }
        // The home page has nowhere to go back to and so has no leading button; a pushed page has
        // the back button.
        QCOMPARE(nav->pageAt(0)->appBar()->leading(), AppBar::Leading::None);
        QCOMPARE(nav->top()->appBar()->leading(), AppBar::Leading::Back);
        // A QPointer turns null when its object is deleted, which lets the test see the deletion
        // without touching a dead page.
        QPointer<Page> c = nav->top();

        // The pages go one at a time from the top down, and each finishes both steps before the
        // next begins.
        nav->popToRoot();
        QCOMPARE(log_, QStringList({"leave c", "ended c", "leave b", "ended b", "leave a", "ended a"}));
        QCOMPARE(nav->depth(), 1);
        // The page may still exist when popToRoot returns, so its deletion is polled for.
        QTRY_VERIFY(c.isNull());
        // The home page cannot be popped: the call leaves the depth at 1.
        nav->pop();
        QCOMPARE(nav->depth(), 1);
    }

    // The page replaced goes as in a pop: its last save runs, and the page
    // taking its place carries its "ended" callback.
    void replaceTopRunsTheLeaveOfThePageItReplaces()
    {
        Navigator* nav = root_->navigator();
        nav->push(new ProbePage(QStringLiteral("a"), &log_), [this] { log_ << QStringLiteral("ended a"); });
        QPointer<Page> replaced = nav->top();
        auto* next = new ProbePage(QStringLiteral("b"), &log_);

        nav->replaceTop(next);
        // "ended a" must not be here yet: the callback has passed to the new page and waits for
        // that one to go.
        QCOMPARE(log_, QStringList({"leave a"}));
        QCOMPARE(nav->top(), next);
        // Home and b: the replacement takes the old page's place and does not add to the stack.
        QCOMPARE(nav->depth(), 2);
        QTRY_VERIFY(replaced.isNull());

        // Popping b runs its own leave and then the callback that was registered when a was
        // pushed.
        nav->pop();
        QCOMPARE(log_, QStringList({"leave a", "leave b", "ended a"}));
    }

    void escapeEndsSearchFirstThenGoesBack()
    {
        Navigator* nav = root_->navigator();
        auto* page = new ProbePage(QStringLiteral("a"), &log_);
        nav->push(page);
        page->appBar()->enterSearch();
        // Focus arrives through the event loop, so the test waits for it before typing.
        QTRY_VERIFY(page->appBar()->searchField()->hasFocus());
        // The search field uses up this Escape: the search ends, and the depth of 2 shows that the
        // page has not been popped along with it.
        QTest::keyClick(page->appBar()->searchField(), Qt::Key_Escape);
        QVERIFY(!page->appBar()->inSearch());
        QCOMPARE(nav->depth(), 2);
        // Alt+Left is the second way back. The single "leave a" in the log shows that the earlier
        // Escape did not run the hook.
        QTest::keyClick(nav->top(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(log_, QStringList({"leave a"}));
    }

    // A database's refusal is named by its cause, in the window's language,
    // without SQLite's code (that goes to the log); other failures keep their own text.
    void databaseFailuresNameTheirCause_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("locked, nl") << "nl" << 5 << "de database is in gebruik door een ander programma";
        QTest::newRow("locked, en") << "en" << 5 << "the database is in use by another program";
        // 778 is 3 * 256 + 10. SQLite keeps the primary code, here 10 for an input or output
        // error, in the low byte of an extended code, so this row covers an extended code where
        // the others use primary ones.
        QTest::newRow("disk write, nl") << "nl" << 778 << "de schijf gaf een lees- of schrijffout";
        QTest::newRow("full, en") << "en" << 13 << "the disk is full";
        QTest::newRow("read-only, nl") << "nl" << 8 << "het databasebestand is alleen-lezen";
        QTest::newRow("damaged, en") << "en" << 26 << "the database file is damaged";
        // A constraint failure has no cause text of its own; the code and the original message
        // stay in the result.
        QTest::newRow("a constraint keeps its text") << "nl" << 19 << "Exception: Databasefout (19): weigering";
    }
    void databaseFailuresNameTheirCause()
    {
        QFETCH(QString, language);
        QFETCH(int, code);
        QFETCH(QString, expected);
        // errorText receives nothing but the exception, so the language has to be set on the
        // window beforehand.
        root_->setLocale(language);
        QCOMPARE(errorText(SqlException(code, QStringLiteral("weigering"))), expected);
        // The locale is partly state of the process, so Dutch is put back for the tests that
        // follow.
        root_->setLocale(QStringLiteral("nl"));
    }

    // Esc on an open drop-down list closes the list only; the next Esc goes back.
    void escapeClosesAnOpenListFirst()
    {
        Navigator* nav = root_->navigator();
        auto* page = new ProbePage(QStringLiteral("a"), &log_);
        auto* combo = new QComboBox(page);
        combo->addItems({QStringLiteral("TN-S"), QStringLiteral("TT")});
        page->setBody(combo);
        nav->push(page);
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        combo->setFocus();
        combo->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The key is sent to the popup, which is a window of its own and takes the keyboard while
        // it is open.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Still home and a: the Escape that closed the list did not travel on to the page.
        QCOMPARE(nav->depth(), 2);
        QCOMPARE(nav->top(), page);
        // The list is closed now, so the same key on the same combo box goes back.
        QTest::keyClick(combo, Qt::Key_Escape);
        QCOMPARE(nav->depth(), 1);
    }

    // An exception from leave must not escape from pop or keep the page on the stack. Its text
    // becomes a message, and since it is compared without waiting, it must be set by the time pop
    // returns.
    void failedLastSaveIsShownAndThePageStillGoes()
    {
        auto* page = new ProbePage(QStringLiteral("a"), &log_);
        page->failOnLeave = true;
        root_->navigator()->push(page);
        root_->navigator()->pop();
        QCOMPARE(root_->navigator()->depth(), 1);
        QCOMPARE(root_->messenger()->currentText(), QStringLiteral("Exception: opslaan mislukt"));
    }

    void messageOutlivesItsPageAndMessagesQueue()
    {
        Navigator* nav = root_->navigator();
        auto* page = new ProbePage(QStringLiteral("a"), &log_);
        nav->push(page);
        // A message made from a text alone has a time of its own, which is why it may stay after
        // its page has gone.
        SnackMessage saved(QStringLiteral("Opgeslagen"));
        page->showSnack(saved);
        page->showSnack(QStringLiteral("Tweede"));
        nav->pop();

        SnackMessenger* messenger = root_->messenger();
        QTRY_VERIFY(messenger->isVisible());
        QCOMPARE(messenger->currentText(), QStringLiteral("Opgeslagen"));
        // queued() counts the messages still waiting, without the one being shown.
        QCOMPARE(messenger->queued(), 1);
        // Above the page below, inside the window.
        QVERIFY(root_->rect().contains(messenger->geometry()));
        // The messenger is a child of the window and not of a page, so deleting the page cannot
        // take the message with it.
        QCOMPARE(messenger->parentWidget(), root_.get());

        messenger->dismiss();
        // The next message does not have to be up as soon as dismiss returns, hence the polling.
        QTRY_COMPARE(messenger->currentText(), QStringLiteral("Tweede"));
        QCOMPARE(messenger->queued(), 0);

        // A message raised while a modal dialog is open shows and times out under it.
        messenger->dismiss();
        ConfirmDialog dialog(
            root_.get(),
            [] {
                return ConfirmDialog::Texts{"Titel", "Tekst", "Ja", {}};
            },
            false);
        // show() returns at once, where exec() would block here; the dialog is modal all the same,
        // as the next line checks.
        dialog.show();
        QVERIFY(dialog.isModal());
        SnackMessage quick(QStringLiteral("Kort"));
        quick.duration = SnackMessage::short1s;
        messenger->show(quick);
        QTRY_VERIFY(messenger->isVisible());
        QCOMPARE(messenger->currentText(), QStringLiteral("Kort"));
        // The limit is well above the one second asked for, so a slow machine does not fail the
        // test.
        QTRY_VERIFY_WITH_TIMEOUT(!messenger->isShowing(), 3000);
        QVERIFY(dialog.isVisible());
    }

    // A message without a time of its own (its action works on its page) ends
    // when its page is covered or closed; a timed one ends at its time on
    // whatever page is shown.
    void aMessageThatStaysEndsWithItsPage()
    {
        Navigator* nav = root_->navigator();
        SnackMessenger* messenger = root_->messenger();
        auto* page = new ProbePage(QStringLiteral("a"), &log_);
        nav->push(page);
        int shared = 0;
        SnackMessage done(QStringLiteral("PDF gegenereerd"));
        // Without a duration no timer ends the message; what remains is dismissing it, or its page
        // being covered or closed.
        done.duration = std::nullopt;
        done.actionLabel = QStringLiteral("Delen");
        done.onAction = [&shared] { ++shared; };
        page->showSnack(done);
        QTRY_COMPARE(messenger->currentText(), QStringLiteral("PDF gegenereerd"));

        // Covered by the next page: it goes, and the timed message after it shows.
        SnackMessage timed(QStringLiteral("Kort"));
        timed.duration = std::chrono::milliseconds(600);
        page->showSnack(timed);
        // Page b covers a, which ends the staying message, and the timed one waiting behind it
        // moves up.
        nav->push(new ProbePage(QStringLiteral("b"), &log_));
        QTRY_COMPARE(messenger->currentText(), QStringLiteral("Kort"));
        // Another page change while the timed message is up must not cut it short: it runs its 600
        // ms and then nothing is left.
        nav->push(new ProbePage(QStringLiteral("c"), &log_));
        QTRY_VERIFY_WITH_TIMEOUT(!messenger->isShowing(), 2000);
        // A message that goes because its page was covered must not run its action.
        QCOMPARE(shared, 0);

        // Raised again and its page closed: it goes with the page, and a
        // message of the closed page still waiting goes too.
        nav->pop();
        // The two pops remove c and b, so a is on top again and may raise messages that stay.
        nav->pop();
        QTRY_COMPARE(nav->top(), page);
        page->showSnack(SnackMessage(QStringLiteral("Eerst")));
        // The same message twice makes two entries, since messages with an action are not merged:
        // "Eerst" is showing and two wait.
        page->showSnack(done);
        page->showSnack(done);
        QCOMPARE(messenger->queued(), 2);
        // Closing a removes both waiting messages bound to it, while "Eerst" has a time of its own
        // and stays.
        nav->pop();
        QTRY_COMPARE(messenger->currentText(), QStringLiteral("Eerst"));
        messenger->dismiss();
        // Nothing of the closed page may come up in the time a message takes to show.
        QTest::qWait(300);
        QVERIFY(!messenger->isShowing());
        QCOMPARE(messenger->queued(), 0);

        // While its page stays on top it stays until dismissed.
        auto* other = new ProbePage(QStringLiteral("d"), &log_);
        nav->push(other);
        other->showSnack(done);
        // Twice the 600 ms of the timed message above: if a time were applied to a message without
        // one, a short one would have run out here.
        QTest::qWait(1200);
        QCOMPARE(messenger->currentText(), QStringLiteral("PDF gegenereerd"));
    }

    // A scrolling column is no Tab stop of its own while it holds controls:
    // Tab reaches its first control, Shift+Tab from there what stands before
    // it. A column of text alone takes the focus, so keys scroll it.
    void tabPassesThroughAScrollColumnToItsControls()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("Voor"));
        auto* column = new ScrollColumn(QMargins(8, 8, 8, 8), 8);
        auto* inside = new QPushButton(QStringLiteral("Binnen"));
        // The label comes before the button in the column, to show that Tab passes over text as
        // well as over the column itself.
        column->columnLayout()->addWidget(new QLabel(QStringLiteral("Tekst")));
        column->columnLayout()->addWidget(inside);
        auto* textOnly = new ScrollColumn(QMargins(8, 8, 8, 8), 8);
        textOnly->columnLayout()->addWidget(new QLabel(QStringLiteral("Alleen tekst")));
        layout->addWidget(before);
        layout->addWidget(column);
        layout->addWidget(textOnly);
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        before->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before->hasFocus());
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(inside->hasFocus());
        // Qt reports Shift+Tab as the key Backtab, so both the key and the modifier are given.
        QTest::keyClick(&window, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(before->hasFocus());
        // From the last control of the first column Tab goes to the second column itself, as its
        // label cannot take the focus.
        inside->setFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(textOnly->hasFocus());
    }

    // The focused control stays wholly in sight when what stands above it
    // grows (a list reloaded after a dialog stored), and one the user
    // scrolled away from is left where it went.
    void aFocusedControlInSightStaysWhollyInSightWhenTheColumnGrows()
    {
        ScrollColumn column(QMargins(8, 8, 8, 8), 8);
        auto* above = new QWidget;
        above->setFixedHeight(150);
        auto* button = new QPushButton(QStringLiteral("Groep toevoegen"));
        column.columnLayout()->addWidget(above);
        column.columnLayout()->addWidget(button);
        column.columnLayout()->addWidget(new QLabel(QStringLiteral("Onder")));
        column.resize(300, 220);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        column.activateWindow();
        QTRY_VERIFY(column.isActiveWindow());
        button->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(button->hasFocus());
        // Maps the button's rectangle into the viewport and tests whether all of it fits. It is
        // worked out anew on each call, since both scrolling and growing move the button.
        const auto wholly = [&] {
            return column.viewport()->rect().contains(
                QRect(button->mapTo(column.viewport(), QPoint(0, 0)), button->size()));
        };
        QVERIFY(wholly());
        // Half below the view, were it not followed; then far below it.
        above->setFixedHeight(column.viewport()->height() - 16 - button->height() / 2);
        QTRY_VERIFY(column.verticalScrollBar()->maximum() > 0);
        QTRY_VERIFY(wholly());
        above->setFixedHeight(1000);
        // The button now starts at 1016, and the view is at most 220 high, so its bottom comes
        // into sight only when scrolled by more than 796 plus the button's height less a few
        // pixels of nothing: beyond 800.
        QTRY_VERIFY(column.verticalScrollBar()->value() > 800);
        QTRY_VERIFY(wholly());
        // Scrolled away by the user, the control stays out of sight as the column grows again.
        column.verticalScrollBar()->setValue(0);
        // Remembered so that the test can tell when the column has really grown; checked earlier,
        // a position of 0 would prove nothing.
        const int longest = column.verticalScrollBar()->maximum();
        above->setFixedHeight(1100);
        QTRY_VERIFY(column.verticalScrollBar()->maximum() > longest);
        // Delivers what is still posted, so that a late scroll back to the button would happen
        // before the comparison.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(column.verticalScrollBar()->value(), 0);
    }

    void aRepeatedPlainMessageIsShownOnce()
    {
        SnackMessenger* messenger = root_->messenger();
        messenger->show(SnackMessage(QStringLiteral("Opgeslagen")));
        messenger->show(SnackMessage(QStringLiteral("Opgeslagen")));
        QCOMPARE(messenger->currentText(), QStringLiteral("Opgeslagen"));
        // The repeat matches the message being shown and is dropped, so nothing waits.
        QCOMPARE(messenger->queued(), 0);
        messenger->show(SnackMessage(QStringLiteral("Tweede")));
        messenger->show(SnackMessage(QStringLiteral("Tweede")));
        // Here the repeat matches the last message waiting, so "Tweede" stands in the queue once.
        QCOMPARE(messenger->queued(), 1);
        // A failure with the same text is news, and so is every message with an action of its own.
        messenger->show(SnackMessage::failure(QStringLiteral("Tweede")));
        SnackMessage undo(QStringLiteral("Verwijderd"));
        undo.actionLabel = QStringLiteral("Ongedaan maken");
        messenger->show(undo);
        messenger->show(undo);
        // Waiting now: "Tweede", the failure with the same text, and the undo message twice.
        QCOMPARE(messenger->queued(), 4);
        // Only the message now showing or last waiting stands for a repeat.
        messenger->show(SnackMessage(QStringLiteral("Opgeslagen")));
        // "Opgeslagen" is still the text on show, but the last message waiting is an undo, so this
        // one is not taken for a repeat and joins the queue.
        QCOMPARE(messenger->queued(), 5);
    }

    void lateResultOfAPoppedPageIsDropped()
    {
        Navigator* nav = root_->navigator();
        auto* page = new ProbePage(QStringLiteral("a"), &log_);
        nav->push(page);
        // The job holds its own share of the semaphore, so it stays valid for the worker whatever
        // happens to this function's copy.
        auto gate = std::make_shared<QSemaphore>();
        bool delivered = false;
        bool failed = false;
        runAsync(
            page,
            [gate] {
                // Holds the job until the page has been popped; without this the result could
                // arrive first and the test would prove nothing.
                gate->acquire();
                return 42;
            },
            [&](int) { delivered = true; }, [&](const QString&) { failed = true; });
        nav->pop();
        // The release has to come after the pop and before poolSettled, as the job stays blocked
        // until then.
        gate->release();
        test::poolSettled();
        QVERIFY(!delivered);
        QVERIFY(!failed);

        // The same job for a page that stays delivers its result and its failure.
        int result = 0;
        QString error;
        runAsync(
            nav->top(), [] { return 7; }, [&](int v) { result = v; }, ignoreFailure());
        // A job that returns nothing has a success callback without a parameter. Its exception
        // reaches the failure callback as text, with the "Exception: " prefix.
        runAsync(
            nav->top(), [] { throw AppException(QStringLiteral("kapot")); }, [] {},
            [&](const QString& e) { error = e; });
        // The callbacks write to locals through references, so the test must not end normally
        // before both have run.
        QTRY_COMPARE(result, 7);
        QTRY_COMPARE(error, QStringLiteral("Exception: kapot"));
    }

    void busyOverlayHoldsInputBackAndClosesOnce()
    {
        auto* field = new QLineEdit(root_->navigator()->top()->body());
        field->show();
        field->setFocus();
        BusyOverlay::Handle busy = BusyOverlay::show(field, QStringLiteral("Bezig"));
        QVERIFY(busy.isOpen());
        // Keys typed under the overlay are discarded, not kept for later: after closing, the field
        // holds "abc" once and not twice.
        QTest::keyClicks(field, QStringLiteral("abc"));
        QCOMPARE(field->text(), QString());
        busy.close();
        // Closing a handle a second time does nothing, so a caller may close early and again on a
        // common way out.
        busy.close();
        QVERIFY(!busy.isOpen());
        QTest::keyClicks(field, QStringLiteral("abc"));
        QCOMPARE(field->text(), QStringLiteral("abc"));
    }

    // The dialog itself, driven through its own buttons and keys.
    void confirmDialogOnlyConfirmsThroughItsButton_data()
    {
        // "how" selects the case of the switch in the test; "confirmed" tells whether the dialog
        // must end as accepted.
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirm button") << 0 << true;
        QTest::newRow("cancel button") << 1 << false;
        QTest::newRow("escape") << 2 << false;
        QTest::newRow("enter") << 3 << false;
        QTest::newRow("tab to confirm, then enter") << 4 << false;
        QTest::newRow("tab to confirm, then space") << 5 << true;
    }
    void confirmDialogOnlyConfirmsThroughItsButton()
    {
        QFETCH(int, how);
        QFETCH(bool, confirmed);
        ConfirmDialog dialog(
            root_.get(),
            [] {
                return ConfirmDialog::Texts{"Titel", "Tekst", "Ja", {}};
            },
            true);
        QSignalSpy finished(&dialog, &QDialog::finished);
        // Shown without blocking, so the test itself can press the buttons and keys.
        dialog.show();
        switch (how) {
        case 0: dialog.confirmButton()->click(); break;
        case 1: dialog.cancelButton()->click(); break;
        case 2: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        case 3:
            // Enter presses the default button, cancel.
            QVERIFY(dialog.cancelButton()->isDefault());
            QTest::keyClick(&dialog, Qt::Key_Return);
            break;
        case 4:
        case 5:
            // Tab reaches the confirm button, and it shows that it has the focus.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QCOMPARE(dialog.focusWidget(), dialog.confirmButton());
            // Enter still means the default button; Space presses the focused one.
            QTest::keyClick(dialog.focusWidget(), how == 4 ? Qt::Key_Return : Qt::Key_Space);
            break;
        }
        // Each way must close the dialog exactly once. QCOMPARE returns from the test when it
        // fails, so the signal's arguments below are read only when there is one.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt() == QDialog::Accepted, confirmed);
    }

    void valueDialogGivesTheTextOrNothing()
    {
        const auto texts = [] {
            return TextValueDialog::Texts{QStringLiteral("Label"), QStringLiteral("Geen label"), {}};
        };
        TextValueDialog saved(root_.get(), texts, QStringLiteral("oud"));
        QSignalSpy savedFinished(&saved, &QDialog::finished);
        saved.show();
        QCOMPARE(saved.field()->text(), QStringLiteral("oud"));
        saved.field()->setText(QStringLiteral("nieuw"));
        // Return in the field accepts the dialog, with no button needed.
        QTest::keyClick(saved.field(), Qt::Key_Return);
        QCOMPARE(savedFinished.count(), 1);
        QCOMPARE(saved.result(), int(QDialog::Accepted));
        QCOMPARE(saved.value(), std::optional<QString>(QStringLiteral("nieuw")));

        TextValueDialog escaped(root_.get(), texts, QStringLiteral("oud"));
        QSignalSpy escapedFinished(&escaped, &QDialog::finished);
        escaped.show();
        escaped.field()->setText(QStringLiteral("weg"));
        QTest::keyClick(&escaped, Qt::Key_Escape);
        QCOMPARE(escapedFinished.count(), 1);
        QCOMPARE(escaped.result(), int(QDialog::Rejected));
        // The field was changed to "weg", yet after Escape there is no value: neither the new text
        // nor the old one.
        QCOMPARE(escaped.value(), std::nullopt);
    }

    void valueDialogCapitalisesTypedSentences_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first letter") << QString() << "kabel los"
                                      << "Kabel los";
        QTest::newRow("after a full stop") << QString() << "los. zie foto! en? ja"
                                           << "Los. Zie foto! En? Ja";
        // A stop without a space after it does not begin a sentence, so the x stays small; the b
        // is raised as the first letter.
        QTest::newRow("abbreviation without a space") << QString() << "bijv.x"
                                                      << "Bijv.x";
        // The n follows a space but no stop, so it is in the middle of a sentence.
        QTest::newRow("after the current label") << "oud label"
                                                 << " nieuw"
                                                 << "oud label nieuw";
        QTest::newRow("current label after a stop") << "Oud."
                                                    << " nieuw"
                                                    << "Oud. Nieuw";
        // The x was there already and stays small although it follows a stop; the y comes after a
        // letter. Deleting the y gives back "oud. x", unchanged.
        QTest::newRow("deleting leaves a lower-case start") << "oud. x"
                                                            << "y"
                                                            << "oud. xy";
    }

    // The label's caption shows, and letters typed at a sentence's start become
    // capitals; what was already there is never changed.
    void valueDialogCapitalisesTypedSentences()
    {
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const auto texts = [] {
            return TextValueDialog::Texts{QStringLiteral("Annotatie 1"), {}, {}, QStringLiteral("Label"), true};
        };
        TextValueDialog dialog(root_.get(), texts, initial);
        dialog.show();
        auto* caption = dialog.findChild<QLabel*>(QStringLiteral("TextValueCaption"));
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->text(), QStringLiteral("Label"));
        QCOMPARE(dialog.field()->text(), initial);
        // Puts the cursor at the end and drops any selection, so that typing adds to the initial
        // text and does not replace it.
        dialog.field()->end(false);
        QTest::keyClicks(dialog.field(), typed);
        QCOMPARE(dialog.field()->text(), expected);
        // Deleting takes away one character and changes no other: "Kabel los" becomes "Kabel lo".
        QTest::keyClick(dialog.field(), Qt::Key_Backspace);
        QCOMPARE(dialog.field()->text(), expected.chopped(1));
    }

    // Callers are tested through the hooks: the next question gets its answer
    // without a dialog, once, and what was asked is kept.
    void hooksAnswerTheNextQuestionOnce()
    {
        int heard = 0;
        // The callback runs when the prepared answer is used, which tells a test that the question
        // was really asked.
        ConfirmDialog::setNextAnswer(true, [&] { ++heard; });
        QVERIFY(ConfirmDialog::ask(root_.get(), ConfirmDialog::Texts{"Verwijderen", "Zeker?", "Ja", {}}, true));
        QCOMPARE(heard, 1);
        QCOMPARE(ConfirmDialog::lastAskedTitle(), QStringLiteral("Verwijderen"));
        QCOMPARE(ConfirmDialog::lastAskedText(), QStringLiteral("Zeker?"));
        ConfirmDialog::setNextAnswer(false);
        // The question can be given as ready texts, as above, or as a function that makes them.
        // heard stays at 1 below: the first callback went with its own answer.
        QVERIFY(!ConfirmDialog::ask(root_.get(), [] { return ConfirmDialog::Texts{"Afronden", {}, "Ja", {}}; }));
        QCOMPARE(ConfirmDialog::lastAskedTitle(), QStringLiteral("Afronden"));
        QCOMPARE(heard, 1);

        const auto texts = [] { return TextValueDialog::Texts{QStringLiteral("Label"), {}, {}}; };
        TextValueDialog::setNextAnswer(QStringLiteral("nieuw"));
        QCOMPARE(TextValueDialog::ask(root_.get(), texts, QStringLiteral("oud")),
                 std::optional<QString>(QStringLiteral("nieuw")));
        QCOMPARE(TextValueDialog::lastAskedTitle(), QStringLiteral("Label"));
        // For a value dialog the text kept is the initial value it was opened with, so without one
        // it is empty.
        QCOMPARE(TextValueDialog::lastAskedText(), QStringLiteral("oud"));
        // An answer of nothing stands for a cancelled dialog, which differs from an answer with an
        // empty text.
        TextValueDialog::setNextAnswer(std::nullopt);
        QCOMPARE(TextValueDialog::ask(root_.get(), texts), std::nullopt);
        QCOMPARE(TextValueDialog::lastAskedText(), QString());
    }

    void choiceListGivesTheChosenIndexOrNothing()
    {
        const std::vector<ChoiceListDialog::Entry> entries{{QStringLiteral("Jan"), QStringLiteral("Inspecteur"), {}},
                                                           {QStringLiteral("Piet"), {}, {}}};
        ChoiceListDialog dialog(
            root_.get(), [] { return QStringLiteral("Kies inspecteur"); }, entries);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        QListView* list = dialog.list();
        QCOMPARE(list->model()->rowCount(), 2);
        // Item views take the mouse on their viewport, and visualRect gives its rectangle in the
        // viewport's coordinates. Row 1 is the second entry, "Piet".
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog.chosen(), std::optional<int>(1));

        ChoiceListDialog escaped(
            root_.get(), [] { return QStringLiteral("Kies"); }, entries);
        QSignalSpy escapedFinished(&escaped, &QDialog::finished);
        escaped.show();
        QTest::keyClick(escaped.list(), Qt::Key_Escape);
        QCOMPARE(escapedFinished.count(), 1);
        QCOMPARE(escaped.chosen(), std::nullopt);

        // The hook answers once and records the question; an index past the end is no choice.
        ChoiceListDialog::setNextAnswer(0);
        QCOMPARE(ChoiceListDialog::choose(
                     root_.get(), [] { return QStringLiteral("Groep"); }, entries),
                 std::optional<int>(0));
        QCOMPARE(ChoiceListDialog::lastAskedTitle(), QStringLiteral("Groep"));
        QCOMPARE(ChoiceListDialog::lastAskedEntries(), QStringList({QStringLiteral("Jan"), QStringLiteral("Piet")}));
        // The two entries have the indexes 0 and 1, so 2 is the first one past the end.
        ChoiceListDialog::setNextAnswer(2);
        QCOMPARE(ChoiceListDialog::choose(
                     root_.get(), [] { return QStringLiteral("Groep"); }, entries),
                 std::nullopt);
    }

    // A long title is shortened, never widening the window; the whole title
    // stays in title() and the tooltip.
    void longTitleIsShortenedInANarrowBar()
    {
        AppBar bar;
        const QString title = QStringLiteral("Rapport constateringen van de hoofdverdeler en alle onderverdelers");
        bar.setTitle(title);
        for (IconKind icon : {IconKind::Search, IconKind::Folder, IconKind::Upload, IconKind::Download})
            bar.addAction(icon, QStringLiteral("Actie"), [] {});
        // The minimum width must not follow the title: a layout does not let a window get narrower
        // than its contents' minimum. The four actions are included in the limit.
        QVERIFY(bar.minimumSizeHint().width() < 400);
        bar.resize(400, 64);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QLabel* label = nullptr;
        // The bar may hold more than one label of this name, so the visible one is the one to
        // check.
        for (QLabel* candidate : bar.findChildren<QLabel*>(QStringLiteral("AppBarTitle")))
            if (candidate->isVisible())
                label = candidate;
        QVERIFY(label);
        QCOMPARE(bar.title(), title);
        QVERIFY(label->text() != title);
        // U+2026 is the single ellipsis character, not three dots.
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QCOMPARE(label->toolTip(), title);
        // With room enough the whole title returns, and the tooltip is emptied since it would say
        // nothing more.
        bar.resize(1400, 64);
        QTRY_COMPARE(label->text(), title);
        QCOMPARE(label->toolTip(), QString());
    }

    void oneBusyActionLeavesTheOthersAlone()
    {
        AppBar bar;
        int imports = 0;
        int exports = 0;
        // addAction returns the button, which then serves as the key for making that one action
        // busy.
        QToolButton* import = bar.addAction(IconKind::Upload, QStringLiteral("Import"), [&] { ++imports; });
        QToolButton* exporter = bar.addAction(IconKind::Download, QStringLiteral("Export"), [&] { ++exports; });
        bar.resize(600, 64);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.setActionBusy(import, true);
        QVERIFY(bar.isActionBusy(import));
        QVERIFY(!import->isVisible());
        // Hidden is not enough: click() works on a hidden button, but does nothing on a disabled
        // one.
        QVERIFY(!import->isEnabled());
        QVERIFY(exporter->isVisible());
        QCOMPARE(bar.findChildren<QWidget*>(QStringLiteral("AppBarActionSpinner")).size(), 1);
        import->click();
        exporter->click();
        QCOMPARE(imports, 0);
        QCOMPARE(exports, 1);
        bar.setActionBusy(import, false);
        QVERIFY(import->isVisible());
        // The spinner must be gone from the bar's children as soon as the action is free again,
        // not merely hidden or waiting to be deleted.
        QVERIFY(bar.findChildren<QWidget*>(QStringLiteral("AppBarActionSpinner")).isEmpty());
        import->click();
        QCOMPARE(imports, 1);
    }

private:
    // Destroyed in cleanup, while log_ still exists, so pages that go with the window never hold a
    // pointer to a dead list.
    std::unique_ptr<Veltrano> root_;
    QStringList log_;
};

DOVALEK_TEST_MAIN(ToolkitTest)

} // namespace toolkit_test_unit
#include "toolkit_test.moc"
