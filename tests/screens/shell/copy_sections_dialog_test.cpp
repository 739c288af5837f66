/*
 * Drives the dialog that copies sections from one inspection into another, and checks its result
 * by reading the target's rows back from the database service. A test inserts rows, opens the
 * dialog on a source and a target, and then clicks its buttons as a user would. Step 1 holds the
 * source and the sections, and its confirm button starts a check for duplicates. Found duplicates
 * lead to step 2, where each record has an action, while without duplicates the copy starts at
 * once. Loads, checks and failed copies end in the `settled` signal and a finished copy in
 * `finished`, so a spy has to exist before the click that starts the work.
 */
#include "app/screens/shell/copy_sections_dialog.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/db_queue.h"
#include "app/ui/language_scope.h"
#include "app/ui/load_state_view.h"
#include "app/ui/spinner.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"

#include "tests/runner/test_main.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSemaphore>

namespace copy_sections_dialog_test_unit {

using namespace dovalek;

namespace {

using Section = CopySectionsDialog::Section;

// Returns the new row's id, which a test needs to tell a replaced row from the old one. A
// duplicate is set up by calling this for both inspections with the same name and location.
std::int64_t addSwitchboard(std::int64_t inspection, const QString& name, const QString& location)
{
    Switchboard s;
    s.inspectionId = inspection;
    s.name = name;
    s.location = location;
    return DatabaseService::instance().insertSwitchboard(s);
}

// The location is fixed, so defects made here differ just in inspection, code and description. Two
// defects with equal code and description in source and target count as duplicates in these tests.
std::int64_t addDefect(std::int64_t inspection, const QString& code, const QString& description)
{
    Defect d;
    d.inspectionId = inspection;
    d.naamCode = code;
    d.location = QStringLiteral("Kelder");
    d.description = description;
    return DatabaseService::instance().insertDefect(d);
}

// Sorted, so that a comparison does not depend on the order in which rows come back. Repeats are
// kept: a switchboard copied twice shows up as an extra name.
QStringList switchboardNames(std::int64_t inspection)
{
    QStringList names;
    for (const Switchboard& s : DatabaseService::instance().getSwitchboards(inspection))
        names << s.name;
    names.sort();
    return names;
}

// Sorted and with repeats kept, as for the switchboards. The repeats matter for marked copies,
// where {"d1", "d1", "d2"} is the expected outcome and a set would hide the second "d1".
QStringList defectDescriptions(std::int64_t inspection)
{
    QStringList list;
    for (const Defect& d : DatabaseService::instance().getDefects(inspection))
        list << d.description;
    list.sort();
    return list;
}

} // namespace

// Each test holds its dialog in a local variable, so the dialog is destroyed before `cleanup`
// drops the fixture. That order is needed because the dialog is given `home_` as its parent: a
// page destroyed first would delete the dialog, and the local owner would delete it again.
class CopySectionsDialogTest : public QObject {
    Q_OBJECT
private:
    // Owns the shell window. `home_` is a plain pointer to the page opened in it and may be used
    // just between `init` and `cleanup`.
    std::unique_ptr<test::ShellFixture> f_;
    HomePage* home_ = nullptr;

    // Runs a statement on the program's connection once the window's queue is idle.
    void execute(const QString& sql)
    {
        // The statement runs on the test's own thread, so waiting first keeps it from meeting a
        // queued job on the same connection.
        f_->root->queue()->waitForIdle();
        DatabaseServiceTestAccess::database(DatabaseService::instance()).execute(sql);
    }

    // The dialog after its first load (the target's and the source's counts).
    std::unique_ptr<CopySectionsDialog> open(std::int64_t target, std::int64_t source)
    {
        // One source with just its id; the three empty fields make the dialog fall back to the
        // numbered name, such as "Inspectie #1" for id 1.
        auto dialog = std::make_unique<CopySectionsDialog>(
            home_, target, std::vector<CopySectionsDialog::CopySource>{{source, {}, {}, {}}});
        // Attached before `show()`, so a load that ends while the dialog is being shown is still
        // counted. Waiting without looking at the spy first would then sit out the full ten
        // seconds.
        QSignalSpy settled(dialog.get(), &CopySectionsDialog::settled);
        dialog->show();
        // A timeout gives a warning instead of a failed check, because QVERIFY returns without a
        // value and cannot stand in a function that returns the dialog. The test's own comparisons
        // fail afterwards.
        if (settled.isEmpty() && !settled.wait(10000))
            qWarning("the dialog did not finish loading");
        return dialog;
    }

    // Clicks `button` and waits for the check or copy that it starts.
    static bool clickAndSettle(CopySectionsDialog* dialog, QPushButton* button)
    {
        // Exactly one signal has to have arrived by the time of the check, so a click that settles
        // twice in that span gives false. Callers wrap the result in QVERIFY, which a function
        // returning bool cannot use itself.
        QSignalSpy settled(dialog, &CopySectionsDialog::settled);
        button->click();
        // The work may already have ended while the click was delivered.
        return (!settled.isEmpty() || settled.wait(10000)) && settled.count() == 1;
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        home_ = f_->open(new HomePage);
    }
    void cleanup() { f_.reset(); }

    void showsTheCountsOfSourceAndTarget()
    {
        // The source gets two switchboards and the target one defect, so the counts on the boxes
        // (source) and in the notes (target) cannot be mistaken for each other.
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        addSwitchboard(source, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        addSwitchboard(source, QStringLiteral("OV2"), QStringLiteral("Zolder"));
        addDefect(target, QStringLiteral("C1"), QStringLiteral("Los"));
        auto dialog = open(target, source);
        QCOMPARE(dialog->loadState()->state(), LoadStateView::State::Content);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Onderdelen overnemen"));
        // The source has no title, so the choice shows its number.
        QCOMPARE(dialog->sourceChoice()->currentText(), QStringLiteral("Inspectie #") + QString::number(source));
        QCOMPARE(dialog->sectionBox(Section::Switchboards)->text(), QStringLiteral("Verdelers (2)"));
        QCOMPARE(dialog->sectionBox(Section::Solar)->text(), QStringLiteral("Zonnestroom (0)"));
        // A source without defects: count 0, still ticked, not changeable.
        QCheckBox* defects = dialog->sectionBox(Section::Defects);
        QCOMPARE(defects->text(), QStringLiteral("Constateringen (0)"));
        QVERIFY(defects->isChecked());
        QVERIFY(!defects->isEnabled());
        // The notes come in the order in which the dialog holds them. The last one reads 1 because
        // of the target's single defect; the target has nothing in the other two sections.
        QStringList notes;
        for (QLabel* note : dialog->findChildren<QLabel*>(QStringLiteral("CopySectionNote")))
            notes << note->text();
        QCOMPARE(notes, (QStringList{"Doel heeft al: 0", "Doel heeft al: 0", "Doel heeft al: 1"}));
        QVERIFY(dialog->confirmButton()->isEnabled());

        // Without any section there is nothing to confirm.
        for (Section s : SectionCopyService::kSections)
            dialog->sectionBox(s)->setChecked(false);
        // The switchboards were the one section with something to copy, so clearing the boxes
        // leaves no choice to confirm.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // Only the sections the source has count: unticking switchboards leaves
        // the ticked but empty ones, which choose nothing.
        dialog->sectionBox(Section::Solar)->setChecked(true);
        // The box is disabled at this point, since the source has no defects, but a disabled box
        // can still be ticked from code. That gives a state with ticks and yet nothing to copy.
        dialog->sectionBox(Section::Defects)->setChecked(true);
        QVERIFY(!dialog->confirmButton()->isEnabled());
    }

    // The source list opens whole, as every choice list does.
    void theSourceListOpensWhole()
    {
        test::applyProgramLook();
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t target = db.createInspection();
        std::vector<CopySectionsDialog::CopySource> sources;
        // Six sources give rows 0 to 5, and each of them has to be visible without scrolling.
        for (int i = 0; i < 6; ++i)
            sources.push_back({db.createInspection(), {}, {}, {}});
        CopySectionsDialog dialog(home_, target, sources);
        QSignalSpy settled(&dialog, &CopySectionsDialog::settled);
        dialog.show();
        QVERIFY(settled.wait(10000));
        dialog.sourceChoice()->showPopup();
        QAbstractItemView* list = dialog.sourceChoice()->view();
        // The popup may need some turns of the event loop before it is on screen, so its
        // visibility is polled before anything is measured.
        QTRY_VERIFY(list->isVisible());
        // Two checks, because a missing scroll bar alone does not prove that the list is whole: a
        // row could still be cut off at the edge. The loop therefore compares each row's rectangle
        // with the viewport.
        QVERIFY(!list->verticalScrollBar()->isVisible());
        for (int row = 0; row < dialog.sourceChoice()->count(); ++row)
            QVERIFY2(list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0))),
                     qPrintable(QString::number(row)));
        dialog.sourceChoice()->hidePopup();
    }

    // Neither inspection has any records. The boxes stay ticked, which shows that the confirm
    // button follows the counts of the ticked sections and not the ticks themselves.
    void aSourceWithNothingToCopyCannotBeConfirmed()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        auto dialog = open(target, source);
        for (Section s : SectionCopyService::kSections)
            QVERIFY(dialog->sectionBox(s)->isChecked());
        QVERIFY(!dialog->confirmButton()->isEnabled());
    }

    void aFailedLoadShowsTheErrorAndRetries()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        addSwitchboard(source, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        // With the table under another name, counting switchboards fails while the inspections can
        // still be read. The row HV1 stays in the renamed table and is there again for the retry.
        execute(QStringLiteral("ALTER TABLE switchboards RENAME TO switchboards_weg"));
        auto dialog = open(target, source);
        LoadStateView* view = dialog->loadState();
        QCOMPARE(view->state(), LoadStateView::State::Error);
        QVERIFY2(view->errorText().startsWith(QLatin1String("Laden mislukt: ")), qPrintable(view->errorText()));
        // `isLoading()` stays true after the failure, because the dialog still has no counts to
        // work with. Confirming is blocked for that reason, while cancelling stays possible so
        // that the user can leave.
        QVERIFY(dialog->isLoading());
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(dialog->cancelButton()->isEnabled());

        // The table has to be back before the retry is clicked. The same dialog then recovers,
        // without being opened again.
        execute(QStringLiteral("ALTER TABLE switchboards_weg RENAME TO switchboards"));
        // A retry ends in `settled` just as a check does, so the same helper serves for it.
        QVERIFY(clickAndSettle(dialog.get(), view->retryButton()));
        QCOMPARE(view->state(), LoadStateView::State::Content);
        QCOMPARE(dialog->sectionBox(Section::Switchboards)->text(), QStringLiteral("Verdelers (1)"));
        QVERIFY(dialog->confirmButton()->isEnabled());
    }

    void withoutDuplicatesItCopiesAtOnce()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        addSwitchboard(source, QStringLiteral("HV1"), QStringLiteral("Kelder"));
        addSwitchboard(source, QStringLiteral("OV2"), QStringLiteral("Zolder"));
        auto dialog = open(target, source);

        // Watches for the dialog to close and not for `settled`, because this click is expected to
        // run the check and the copy in one go.
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->confirmButton()->click();
        // The outcome of the work arrives through the event loop, so right after the click the
        // dialog still has to be busy. The disabled button keeps a second click from starting the
        // work again.
        QVERIFY(dialog->isBusy());
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        // The first index picks the emission and the second its argument. The dialog code is read
        // from the signal because `result()` of this dialog gives the summary text instead of
        // QDialog's number.
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        // Still on step 1: with no duplicates there was nothing to ask, so step 2 was passed over.
        QCOMPARE(dialog->step(), 1);
        QCOMPARE(dialog->result(), std::optional<QString>(QStringLiteral("Onderdelen overgenomen")));
        QCOMPARE(switchboardNames(target), (QStringList{"HV1", "OV2"}));
    }

    // The button whose work runs turns a small ring in place of its text,
    // at its own size; no ring stands beside the buttons. Done, it reads as before.
    void theRunningButtonTurnsInPlaceOfItsText_data()
    {
        // False takes the button of step 1, which starts the check, and true the button of step 2,
        // which starts the copy.
        QTest::addColumn<bool>("stepTwo");
        QTest::newRow("Overnemen: the duplicate check") << false;
        QTest::newRow("Bevestigen: the copy") << true;
    }
    void theRunningButtonTurnsInPlaceOfItsText()
    {
        QFETCH(bool, stepTwo);
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        // The same switchboard on both sides makes the check find a duplicate. The first row
        // therefore ends on step 2, and the second row can reach the button that it tests.
        addSwitchboard(source, QStringLiteral("A"), QStringLiteral("Kelder"));
        addSwitchboard(target, QStringLiteral("A"), QStringLiteral("Kelder"));
        auto dialog = open(target, source);
        if (stepTwo)
            QVERIFY(clickAndSettle(dialog.get(), dialog->confirmButton()));
        QPushButton* button = stepTwo ? dialog->executeButton() : dialog->confirmButton();
        // Taken before the click, as the values that the button has to keep (its size) or get back
        // (its text).
        const QString text = button->text();
        const QSize size = button->size();
        QVERIFY(!text.isEmpty() && !Spinner::isButtonBusy(button));

        QSignalSpy settled(dialog.get(), &CopySectionsDialog::settled);
        button->click();
        QVERIFY(dialog->isBusy());
        QVERIFY(Spinner::isButtonBusy(button));
        QVERIFY(button->text().isEmpty());
        // Emptying the text can ask for a new layout, which is carried out when events are
        // processed. Without this call the size would be compared before a shrinking button had
        // the chance to shrink.
        QCoreApplication::processEvents();
        QCOMPARE(button->size(), size);
        const QList<Spinner*> rings = dialog->findChildren<Spinner*>();
        // The search also returns spinners that are hidden, so their visibility is tested and not
        // their number.
        QVERIFY(std::none_of(rings.begin(), rings.end(), [](const Spinner* ring) { return ring->isVisible(); }));

        // The work may already have ended during the events processed above.
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 10000);
        QVERIFY(!Spinner::isButtonBusy(button));
        QCOMPARE(button->text(), text);
        // Holds for both rows: the check has moved on to step 2, and a copy started there leaves
        // the step as it is.
        QCOMPARE(dialog->step(), 2);
    }

    void skippedDuplicatesStayOutAndTheRestIsCopied()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        // Three switchboards exist on both sides and "Nieuw" just in the source, so the check has
        // to report three of the four.
        for (const char* name : {"A", "B", "C"}) {
            addSwitchboard(source, QString::fromLatin1(name), QStringLiteral("Kelder"));
            addSwitchboard(target, QString::fromLatin1(name), QStringLiteral("Kelder"));
        }
        addSwitchboard(source, QStringLiteral("Nieuw"), QStringLiteral("Zolder"));
        auto dialog = open(target, source);
        QVERIFY(clickAndSettle(dialog.get(), dialog->confirmButton()));
        QCOMPARE(dialog->step(), 2);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Duplicaten gevonden"));
        QCOMPARE(dialog->entries().size(), std::size_t(3));
        QVERIFY(dialog->findChild<QComboBox*>(QStringLiteral("CopyEntryAction2")));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("CopyDuplicatesText"))->text(),
                 QStringLiteral("3 record(en) komen mogelijk al voor in de doelinspectie. Kies een actie voor alle "
                                "duplicaten, of stel per record hieronder iets anders in:"));
        QStringList titles;
        for (QLabel* title : dialog->findChildren<QLabel*>(QStringLiteral("CopyEntryTitle")))
            titles << title->text();
        // A title is built from the kind, the name and the location in brackets.
        QCOMPARE(titles, (QStringList{"Verdeler: A (Kelder)", "Verdeler: B (Kelder)", "Verdeler: C (Kelder)"}));

        QSignalSpy finished(dialog.get(), &QDialog::finished);
        // No action was chosen for the three entries, so the copy uses the one they start with.
        // The summary below shows that this is skipping.
        dialog->executeButton()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog->result(), std::optional<QString>(QStringLiteral("Onderdelen overgenomen (3 overgeslagen)")));
        // A, B and C appear once each, so they were not copied again. "Nieuw" was copied although
        // it was not among the entries to decide on.
        QCOMPARE(switchboardNames(target), (QStringList{"A", "B", "C", "Nieuw"}));
    }

    // In the window, down to its least size, both steps stand inside it with
    // their buttons, however many duplicates the list holds (it scrolls).
    void bothStepsFitTheWindow_data() { test::addShotRows(); }
    void bothStepsFitTheWindow()
    {
        // The language and the width come from the shared rows for screen shots, and the window's
        // height is derived from the width.
        QFETCH(QString, language);
        QFETCH(int, width);
        test::applyProgramLook();
        LanguageScope::apply(language);
        QWidget* window = home_->window();
        window->resize(width, test::shotHeight(width));
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        // Twelve switchboards and twelve defects on both sides give 24 duplicates, with long names
        // and locations. That makes step 2 as tall and wide as the test needs to put the limits
        // under strain.
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("Verdeler %1 met een lange naam").arg(i + 1);
            addSwitchboard(source, name, QStringLiteral("Technische ruimte, tweede verdieping"));
            addSwitchboard(target, name, QStringLiteral("Technische ruimte, tweede verdieping"));
            addDefect(source, QStringLiteral("D%1").arg(i), QStringLiteral("Afdekking ontbreekt"));
            addDefect(target, QStringLiteral("D%1").arg(i), QStringLiteral("Afdekking ontbreekt"));
        }
        auto dialog = open(target, source);
        // Compares in screen coordinates, since the buttons and the dialog have different parents
        // and their own positions cannot be compared with the window's.
        const auto inside = [window](QWidget* w) {
            const QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
            return window->geometry().contains(shown);
        };
        // Pending layout work has to be done before positions are measured and the shot is taken.
        test::settle();
        QVERIFY(inside(dialog.get()));
        QVERIFY(inside(dialog->confirmButton()));
        QVERIFY(test::saveShot(dialog.get(), QStringLiteral("CopySectionsDialog") + test::shotSuffix(language, width)));
        // The check waits behind a held job while the shot shows it running.
        auto gate = std::make_shared<QSemaphore>();
        // The semaphore starts at zero, so this job blocks the queue until `release()` is called.
        // The job shares ownership of it, which keeps the semaphore alive for as long as the job
        // needs it.
        DbQueue::of(dialog.get())
            .run(
                dialog.get(), [gate] { gate->acquire(); }, [] {}, [](const QString&) {});
        QSignalSpy checked(dialog.get(), &CopySectionsDialog::settled);
        dialog->confirmButton()->click();
        const bool shot = test::saveShotWhileHeld(dialog.get(), QStringLiteral("CopySectionsDialog_checking")
                                                                    + test::shotSuffix(language, width));
        // Read before the gate opens: it proves that the check was still waiting when the shot was
        // made.
        const bool heldBack = checked.isEmpty();
        // Comes before the QVERIFY on purpose of order: a failed check returns from the test at
        // once, and the job would then hold the queue for good.
        gate->release();
        QVERIFY(shot && heldBack);
        // Before the release the check could not end, so there is no earlier signal to look for
        // and a plain wait is enough.
        QVERIFY(checked.wait(10000));
        QCOMPARE(dialog->step(), 2);
        test::settle();
        QVERIFY2(inside(dialog.get()),
                 qPrintable(QStringLiteral("%1 in %2").arg(dialog->height()).arg(window->height())));
        QVERIFY(inside(dialog->executeButton()));
        QVERIFY(test::saveShot(dialog.get(),
                               QStringLiteral("CopySectionsDialog_duplicates") + test::shotSuffix(language, width)));
        // The language applies to the whole program, and the other tests compare Dutch texts, so
        // it is set back.
        LanguageScope::apply(QStringLiteral("nl"));
    }

    void actionForAllAndBackForANewCheck()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        addSwitchboard(source, QStringLiteral("A"), QStringLiteral("Kelder"));
        const std::int64_t old = addSwitchboard(target, QStringLiteral("A"), QStringLiteral("Kelder"));
        auto dialog = open(target, source);
        QVERIFY(clickAndSettle(dialog.get(), dialog->confirmButton()));
        QCOMPARE(dialog->step(), 2);

        // Going back and confirming again runs a new check. One entry afterwards means that the
        // list was rebuilt; adding to the old one would give two.
        dialog->backButton()->click();
        QCOMPARE(dialog->step(), 1);
        QVERIFY(clickAndSettle(dialog.get(), dialog->confirmButton()));
        QCOMPARE(dialog->entries().size(), std::size_t(1));

        dialog->allActionChoice()->setCurrentIndex(int(DuplicateCopyAction::replace));
        // Setting the index from code does not emit `activated`, which Qt reserves for a choice by
        // the user, so the test emits it. The index equals the number of the action, so the order
        // of the items in the box has to match the order of `DuplicateCopyAction`.
        dialog->allActionChoice()->activated(int(DuplicateCopyAction::replace));
        dialog->applyAllButton()->click();
        // Applying to all has to reach both the stored entry, which the copy uses, and the entry's
        // own box, which the user sees.
        QCOMPARE(dialog->entries()[0].action, DuplicateCopyAction::replace);
        QCOMPARE(dialog->entryChoice(0)->currentIndex(), int(DuplicateCopyAction::replace));
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->executeButton()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog->result(), std::optional<QString>(QStringLiteral("Onderdelen overgenomen (1 vervangen)")));
        const std::vector<Switchboard> after = db.getSwitchboards(target);
        QCOMPARE(after.size(), std::size_t(1));
        // Still one switchboard, but with another id: replacing puts a new row in the place of the
        // old one instead of updating it.
        QVERIFY(after[0].id != old);
    }

    // The dialog keeps what a failed copy did: confirming again copies the rest only.
    void confirmingAgainAfterAFailureCopiesOnlyTheRest()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        // The shared switchboard is there to bring the dialog to step 2, where a copy can fail and
        // be confirmed again. The three defects exist just in the source.
        addSwitchboard(source, QStringLiteral("A"), QStringLiteral("Kelder"));
        addSwitchboard(target, QStringLiteral("A"), QStringLiteral("Kelder"));
        for (const char* d : {"d1", "d2", "d3"})
            addDefect(source, QStringLiteral("C1"), QString::fromLatin1(d));
        // A temporary trigger exists for the connection that made it, so it has to be created on
        // the program's own one. It refuses "d2": d1 is stored, d2 fails, and d3 is not reached.
        execute(QStringLiteral("CREATE TEMP TRIGGER fail BEFORE INSERT ON defects WHEN NEW.description = 'd2' "
                               "BEGIN SELECT RAISE(ABORT, 'kapot'); END"));
        auto dialog = open(target, source);
        QVERIFY(clickAndSettle(dialog.get(), dialog->confirmButton()));
        QCOMPARE(dialog->step(), 2);

        QSignalSpy finished(dialog.get(), &QDialog::finished);
        // A failed copy does settle, but it must not close the dialog. The user stays on step 2
        // with a usable button.
        QVERIFY(clickAndSettle(dialog.get(), dialog->executeButton()));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(dialog->step(), 2);
        QVERIFY(!dialog->isBusy());
        QVERIFY(dialog->executeButton()->isEnabled());
        // Said in the dialog itself, over which a snack bar would not show.
        const QString shown = dialog->failureMessage()->text();
        QVERIFY(dialog->failureMessage()->isVisible());
        QVERIFY2(shown.startsWith(QLatin1String("Overnemen mislukt: ")) && shown.contains(QLatin1String("kapot")),
                 qPrintable(shown));
        QCOMPARE(defectDescriptions(target), (QStringList{"d1"}));

        // With the trigger gone the second run can insert d2 and d3. Had it started from the
        // beginning, "d1" would be in the target twice.
        execute(QStringLiteral("DROP TRIGGER fail"));
        dialog->executeButton()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        // The skipped switchboard is counted once, although the copy was started two times.
        QCOMPARE(dialog->result(), std::optional<QString>(QStringLiteral("Onderdelen overgenomen (1 overgeslagen)")));
        QCOMPARE(defectDescriptions(target), (QStringList{"d1", "d2", "d3"}));
        QCOMPARE(switchboardNames(target), (QStringList{"A"}));
    }

    // The answer hook walks the dialog's own steps: a second source chosen,
    // one section only, and the duplicates of it copied as marked.
    void anAnswerSetInAdvanceMakesTheChoicesInTheDialog()
    {
        DatabaseService& db = DatabaseService::instance();
        const std::int64_t other = db.createInspection();
        const std::int64_t source = db.createInspection();
        const std::int64_t target = db.createInspection();
        // The first source holds a switchboard X that must not turn up in the target, which shows
        // that the second source was really chosen.
        addSwitchboard(other, QStringLiteral("X"), QStringLiteral("Kelder"));
        addSwitchboard(source, QStringLiteral("A"), QStringLiteral("Kelder"));
        addDefect(source, QStringLiteral("C1"), QStringLiteral("d1"));
        addDefect(source, QStringLiteral("C1"), QStringLiteral("d2"));
        addDefect(target, QStringLiteral("C1"), QStringLiteral("d1"));
        const std::vector<CopySectionsDialog::CopySource> sources{{other, {}, {}, {}}, {source, {}, {}, {}}};

        // Names the source, the sections and the action for duplicates. It has to be set before
        // `run`, which then needs no user to return.
        CopySectionsDialog::setNextAnswer(
            CopySectionsDialog::Answer{source, {Section::Defects}, DuplicateCopyAction::copyMarked});
        const std::optional<QString> summary = CopySectionsDialog::run(home_, target, sources);
        QCOMPARE(summary, std::optional<QString>(QStringLiteral("Onderdelen overgenomen (1 gemarkeerd)")));
        // The target had d1 and the source has d1 and d2. The duplicate is added beside the
        // existing row and d2 is copied plainly, which gives three defects.
        QCOMPARE(defectDescriptions(target), (QStringList{"d1", "d1", "d2"}));
        int marked = 0;
        for (const Defect& d : db.getDefects(target))
            marked += d.isGemarkeerd ? 1 : 0;
        // One of the three rows carries the mark, in agreement with the summary.
        QCOMPARE(marked, 1);
        // Defects were the one section chosen, so the source's switchboard A stays behind.
        QVERIFY(switchboardNames(target).isEmpty());
        QCOMPARE(defectDescriptions(source), (QStringList{"d1", "d2"}));

        // No answer: cancelled without a dialog and without a copy.
        CopySectionsDialog::setNextAnswer(std::nullopt);
        QCOMPARE(CopySectionsDialog::run(home_, target, sources), std::nullopt);
        // The same three rows as before the cancelled run.
        QCOMPARE(defectDescriptions(target), (QStringList{"d1", "d1", "d2"}));
    }
};

DOVALEK_TEST_MAIN(CopySectionsDialogTest)

} // namespace copy_sections_dialog_test_unit
#include "copy_sections_dialog_test.moc"
