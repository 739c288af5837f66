/*
 * Checks the overview of an inspection's repairs: a list of defects beside a panel that edits the
 * repair record of the selected one, with actions that fetch or push all records through a fake
 * server. Most tests follow text typed into the panel. They make its save fail or change the data
 * behind it, then reload, pick another defect or leave, and compare the form with the stored
 * record. Defects are stored before openPage reads them, the answer to a leave question is set
 * before the step that asks it, and test::settle comes before results that depend on background
 * work.
 */
#include "app/screens/remote/herstel_form.h"
#include "app/screens/remote/herstel_overview_page.h"
#include "app/screens/remote/herstel_overview_panel.h"
#include "app/screens/remote/herstel_page.h"
#include "app/screens/remote/remote_message_dialog.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/card_delegate.h"
#include "app/ui/leave_question.h"
#include "app/ui/register_model.h"
#include "app/ui/theme.h"
#include "app/widgets/text_field.h"
#include "tests/screens/remote/remote_test_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/refused_writes.h"

#include "tests/runner/test_main.h"
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>

namespace herstel_overview_page_test_unit {

using namespace dovalek;
using test::FakeRepairProject;
using Request = test::FakeHttpServer::Request;

class HerstelOverviewPageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t inspection_ = 0;

    // The spy is made before the page opens, so a panel that loads during open is not missed. An
    // inspection without defects has no panel, so there is no signal to wait for.
    HerstelOverviewPage* openPage()
    {
        auto* page = new HerstelOverviewPage(inspection_);
        QSignalSpy panel(page, &HerstelOverviewPage::panelLoaded);
        f_->open(page);
        if (page->panel() && panel.isEmpty())
            panel.wait(10000);
        return page;
    }
    // Throws if the defect has no repair record; a test that expects none has to call getHerstel
    // itself.
    Herstel stored(std::int64_t defectId) { return DatabaseService::instance().getHerstel(defectId).value(); }
    // Sends key events instead of setting the text, so the form sees an edit by the user and
    // starts its own save.
    static void typeRemark(HerstelForm* form, const QString& text)
    {
        form->remarkField()->textEdit()->setFocus();
        QTest::keyClicks(form->remarkField()->textEdit(), text);
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
        inspection_ = DatabaseService::instance().createInspection();
    }
    void cleanup() { f_.reset(); }

    void anInspectionWithoutDefectsOffersNoRun()
    {
        HerstelOverviewPage* page = openPage();
        QCOMPARE(page->states()->state(), LoadStateView::State::Empty);
        QCOMPARE(page->states()->emptyText(), QStringLiteral("Geen gebreken voor deze inspectie"));
        // isHidden looks at the action's own flag. A check for "not visible" would also pass if
        // merely a parent were not shown.
        QVERIFY(page->pushAction()->isHidden() && page->fetchAction()->isHidden());
    }

    // A row's badge is the code in white on the code's colour, "Ge" a dark
    // yellow, any other code grey: inside the badge no dark stroke at all.
    void badgesAreWhiteOnTheirColour_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("Rd") << "Rd" << QColor(0xF4, 0x43, 0x36);
        QTest::newRow("Ge") << "Ge" << QColor(0xF9, 0xA8, 0x25);
        QTest::newRow("an unknown code") << "Xx" << QColor(0x9E, 0x9E, 0x9E);
    }
    // Finds the badge in a picture of the row by its exact fill colour, then counts light and dark
    // pixels inside it.
    void badgesAreWhiteOnTheirColour()
    {
        QFETCH(QString, code);
        QFETCH(QColor, fill);
        Defect defect;
        defect.inspectionId = inspection_;
        defect.classification = code;
        defect.location = QStringLiteral("Kelder");
        DatabaseService::instance().insertDefect(defect);
        HerstelOverviewPage* page = openPage();
        QListView* list = page->list();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QVERIFY(!row.isEmpty());
        const QImage image = list->viewport()->grab(row).toImage();
        QRect badge;
        // Grows the rectangle by each pixel that has exactly the fill colour. Blended pixels along
        // the edge do not match, so the result lies within the badge.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).rgb() == fill.rgb())
                    badge |= QRect(x, y, 1, 1);
        // A few scattered pixels of the same colour, or a badge in another colour, fail here and
        // not in the counts below.
        QVERIFY2(badge.width() >= 20 && badge.height() >= 20, qPrintable(code));
        // Inside the rounded corners, where only the fill and the code are.
        const QRect inner = badge.adjusted(6, 6, -6, -6);
        // Light is a grey value over 240, dark is more than 60 below that of the fill. For "Ge"
        // the fill's grey is 175, so only pixels under 115 count as dark, and the blends between
        // fill and white letters are not taken for dark strokes.
        int white = 0;
        int dark = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qGray(c.rgb()) > 240)
                    ++white;
                else if (qGray(c.rgb()) < qGray(fill.rgb()) - 60)
                    ++dark;
            }
        }
        QVERIFY2(white > 10, qPrintable(code));
        QCOMPARE(dark, 0);
    }

    // A location too long for the list stands on one line, cut off, and the
    // repair state below it stays inside its card: every row is as high as
    // the first.
    void aLongLocationKeepsToOneLine_data()
    {
        QTest::addColumn<bool>("repaired");
        QTest::addColumn<QColor>("state");
        QTest::newRow("Nog niet hersteld") << false << Theme::colors().warningStrong;
        QTest::newRow("Hersteld") << true << Theme::colors().success;
    }
    // Measures the texts in a picture of the row, since a title that wraps or a state that slips
    // out of the card shows only in the painting.
    void aLongLocationKeepsToOneLine()
    {
        QFETCH(bool, repaired);
        QFETCH(QColor, state);
        test::addDefect(inspection_, QStringLiteral("Kelder"));
        // Stored second, so it is row 1 of the list; the short location before it takes row 0.
        const std::int64_t long_ = test::addDefect(
            inspection_, QStringLiteral("Hoofdgebouw tweede verdieping technische ruimte achter de liftschacht"));
        test::addHerstel(long_, repaired, std::nullopt);
        HerstelOverviewPage* page = openPage();
        QListView* list = page->list();
        const QRect row = list->visualRect(list->model()->index(1, 0));
        const QImage image = list->viewport()->grab(row).toImage();
        // The picture starts at 0,0, so the card is worked out for a row moved there and not for
        // the row's place in the list.
        const QRect card = CardDelegate::cardRect(QRect(QPoint(), row.size()));
        // Beyond the badge: the title's dark text and the state's coloured text.
        QRect title;
        QRect status;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 68; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The state's text is strongly coloured and within 12 degrees of the theme's hue,
                // the title is dark and nearly grey. The saturation test also keeps out grey
                // pixels, which have no hue and report -1.
                if (c.hsvSaturation() > 150 && std::abs(c.hsvHue() - state.hsvHue()) < 12)
                    status |= QRect(x, y, 1, 1);
                else if (c.hsvSaturation() < 60 && qGray(c.rgb()) < 100)
                    title |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!title.isEmpty() && !status.isEmpty());
        // Room for one line of the title; a second line would make the rectangle higher than this.
        QVERIFY2(title.height() <= 20, qPrintable(QStringLiteral("title %1 high").arg(title.height())));
        QVERIFY2(status.bottom() < card.bottom() - 2 && status.top() > title.bottom(),
                 qPrintable(QStringLiteral("state %1..%2 in a card ending at %3")
                                .arg(status.top())
                                .arg(status.bottom())
                                .arg(card.bottom())));
    }

    // Fetches four records with a different outcome for each kind of answer, while the panel holds
    // an edit of the first. The panel is then replaced, and the old one must not write its older
    // text over what was fetched.
    void fetchAllCountsAndTheReplacedPanelUndoesNothing()
    {
        FakeRepairProject project;
        // t1 and t2 get a submitted form, t3 a 404 that counts as "not submitted yet", and t4 a
        // 500 that counts as failed. That gives the 2, 1 and 1 of the message checked below.
        project.server.setHandler([](const Request& r) {
            if (r.path.endsWith(".jpg"))
                return FakeRepairProject::answer(404);
            // The last two characters of the path go into the document as the remark, so each
            // record shows which answer it got: the first defect ends with "t1".
            if (r.path.endsWith("/t1") || r.path.endsWith("/t2"))
                return FakeRepairProject::answer(
                    200, FakeRepairProject::document(true, QStringLiteral("Piet"), QStringLiteral("01-02-2026"),
                                                     QString::fromLatin1(r.path.right(2))));
            return FakeRepairProject::answer(r.path.endsWith("/t3") ? 404 : 500);
        });
        std::vector<std::int64_t> defects;
        for (int i = 1; i <= 4; ++i) {
            defects.push_back(test::addDefect(inspection_, QStringLiteral("Kast %1").arg(i)));
            test::addHerstel(defects.back(), false, QStringLiteral("t%1").arg(i));
        }
        HerstelOverviewPage* page = openPage();
        // Keeps checking the model's signals and indexes for consistency while the run changes the
        // rows.
        QAbstractItemModelTester tester(page->model());
        QCOMPARE(page->model()->rowCount(), 4);
        QCOMPARE(page->selectedId(), std::optional(defects[0]));
        QVERIFY(page->fetchAction()->isVisible() && page->pushAction()->isHidden());
        // Typed and saved before the run: the run's answer replaces it.
        QTest::keyClicks(page->panel()->form()->nameField()->lineEdit(), QStringLiteral(" X"));

        QSignalSpy ended(page, &HerstelOverviewPage::syncEnded);
        QSignalSpy panel(page, &HerstelOverviewPage::panelLoaded);
        QTest::mouseClick(page->fetchAction(), Qt::LeftButton);
        // Disabled at once, before the event loop runs again, so a second click cannot start
        // another run.
        QVERIFY(!page->fetchAction()->isEnabled());
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.count(), 1);
        // The panel may be loaded before or after the run's end signal; waiting for a signal that
        // has already come would time out.
        if (panel.isEmpty())
            QVERIFY(panel.wait(10000));
        QCOMPARE(panel.count(), 1);
        // Gives the replaced panel time for a late save, which would then show in the stored
        // values below.
        test::settle(*f_);
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("2 bijgewerkt, 1 nog geen inzending, 1 mislukt"));
        QCOMPARE(stored(defects[0]).naam, QStringLiteral("Piet"));
        QCOMPARE(stored(defects[0]).toelichting, QStringLiteral("t1"));
        QVERIFY(stored(defects[0]).isHersteld);
        // A 404 leaves the local record as it was.
        QCOMPARE(stored(defects[2]).naam, QStringLiteral("Lokaal"));
        QCOMPARE(page->panel()->form()->nameField()->text(), QStringLiteral("Piet"));
        QCOMPARE(page->records().at(defects[0]).naam, QStringLiteral("Piet"));
        // Hidden before the run, as no record was repaired; the two fetched ones are, so there is
        // now something to push.
        QVERIFY(page->pushAction()->isVisible());
        QVERIFY(page->fetchAction()->isEnabled());
    }

    void pushAllReportsEachOutcome()
    {
        FakeRepairProject project;
        // p1 is accepted. p2 is refused with 403, but a GET then finds its document, so it counts
        // as already submitted and not as failed. p3 gets a 500 for everything and is the one real
        // failure.
        project.server.setHandler([](const Request& r) {
            if (r.method == "POST" && r.target.contains("documentId=p1"))
                return FakeRepairProject::answer(200);
            if (r.method == "POST" && r.target.contains("documentId=p2"))
                return FakeRepairProject::answer(403);
            if (r.method == "GET" && r.path.endsWith("/p2"))
                return FakeRepairProject::answer(200, FakeRepairProject::document(true, {}, {}, {}));
            return FakeRepairProject::answer(500);
        });
        std::vector<std::int64_t> defects;
        for (int i = 1; i <= 3; ++i) {
            defects.push_back(test::addDefect(inspection_, QStringLiteral("Kast %1").arg(i)));
            test::addHerstel(defects.back(), true, QStringLiteral("p%1").arg(i));
        }
        // Not repaired: never pushed.
        test::addHerstel(test::addDefect(inspection_, QStringLiteral("Kast 4")), false, QStringLiteral("p4"));
        HerstelOverviewPage* page = openPage();
        QVERIFY(page->pushAction()->isVisible());

        RemoteMessageDialog::setNextSkipped();
        QSignalSpy ended(page, &HerstelOverviewPage::pushEnded);
        QTest::mouseClick(page->pushAction(), Qt::LeftButton);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.count(), 1);
        QCOMPARE(f_->messenger()->currentText(),
                 QStringLiteral("1 verstuurd, 1 al ingezonden overgeslagen, 1 mislukt."));
        const RemoteMessageDialog::Message failures = RemoteMessageDialog::lastMessage();
        QCOMPARE(failures.title, QStringLiteral("Mislukte uploads"));
        // Only the failed defect is listed, by its location. One failure means one line, so a line
        // break would mean that the skipped one is listed too.
        QVERIFY(failures.text.startsWith(QStringLiteral("Kast 3: ")));
        QVERIFY(!failures.text.contains(QLatin1Char('\n')));
        // Looks at every request, reads included: a record that is not repaired may not be asked
        // for either.
        for (const Request& r : project.server.requests())
            QVERIFY(!r.target.contains("p4"));
    }

    // Another defect picked a moment after typing, while the database refuses
    // the panel's save: the question comes once the save failed, and staying
    // keeps the panel with the text; "Opnieuw proberen" once the refusal is
    // lifted stores it and shows the defect picked.
    void anotherDefectPickedWhileThePanelsSaveFailsAsks()
    {
        const std::int64_t first = test::addDefect(inspection_, QStringLiteral("Kast 1"));
        const std::int64_t second = test::addDefect(inspection_, QStringLiteral("Kast 2"));
        test::addHerstel(first, false, std::nullopt);
        test::addHerstel(second, false, std::nullopt);
        HerstelOverviewPage* page = openPage();
        QCOMPARE(page->selectedId(), std::optional(first));
        auto* rows = page->findChild<QListView*>();
        QVERIFY(rows);
        // A real click on the viewport, so that the selection changes by the same path as for a
        // user.
        const auto clickRow = [rows](int row) {
            const QRect rect = rows->visualRect(rows->model()->index(row, 0));
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rect.center() - QPoint(rect.width() / 4, 0));
        };
        HerstelForm* form = page->panel()->form();
        const QString before = form->nameField()->text();
        // Refuses writes for as long as the object lives; reset lifts the refusal.
        auto refused = std::make_unique<test::RefusedWrites>(DatabaseService::instance());
        QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral(" getypt"));
        // The count runs on through the whole program, so the tests compare with its value at this
        // point and not with zero.
        const int asked = LeaveQuestion::askedCount();

        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        clickRow(1);
        // The question comes only once the save has been tried and has failed, which happens after
        // the click returns.
        QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
        test::settle(*f_);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        QCOMPARE(page->selectedId(), std::optional(first));
        // The same form object, so the panel was kept and not built again with the text put back.
        QCOMPARE(page->panel()->form(), form);
        QCOMPARE(rows->currentIndex().row(), 0);
        QCOMPARE(form->nameField()->text(), before + QStringLiteral(" getypt"));

        refused.reset();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        clickRow(1);
        QTRY_COMPARE(page->selectedId(), std::optional(second));
        test::settle(*f_);
        // The second click asks again although writes work by now, because the last save is still
        // marked as failed.
        QCOMPARE(LeaveQuestion::askedCount(), asked + 2);
        QCOMPARE(stored(first).naam, before + QStringLiteral(" getypt"));
    }

    // A remark whose save the database refused, then a read of the list (back
    // from a page above, "Ophalen", the load view's "Opnieuw proberen"): the
    // panel stays with the remark and nothing asks; once the refusal is lifted,
    // leaving asks and "Opnieuw proberen" stores it.
    void aRefusedRemarkSurvivesEveryReload_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("a page above and back") << QStringLiteral("above");
        QTest::newRow("Ophalen") << QStringLiteral("fetch");
        QTest::newRow("Opnieuw proberen") << QStringLiteral("retry");
    }
    // Takes one unsaved remark through three ways of reading the list again. None of them may ask,
    // replace the panel or store the remark while the refusal lasts.
    void aRefusedRemarkSurvivesEveryReload()
    {
        QFETCH(QString, route);
        FakeRepairProject project;
        // With 404 for every request the fetch brings no new data, so a changed panel could only
        // come from the reload itself.
        project.server.setHandler([](const Request&) { return FakeRepairProject::answer(404); });
        const std::int64_t first = test::addDefect(inspection_, QStringLiteral("Kast 1"));
        test::addHerstel(first, false, QStringLiteral("t1"));
        test::addHerstel(test::addDefect(inspection_, QStringLiteral("Kast 2")), false, std::nullopt);
        HerstelOverviewPage* page = openPage();
        // Becomes null when the panel is deleted, so a new panel that happens to get the same
        // address cannot pass for the old one.
        const QPointer<HerstelOverviewPanel> panel(page->panel());
        QVERIFY(panel);
        HerstelForm* form = panel->form();
        auto refused = std::make_unique<test::RefusedWrites>(DatabaseService::instance());
        QTest::keyClicks(form->remarkField()->textEdit(), QStringLiteral("Niet kwijt"));
        // Waits for the form's own save to be tried and refused. Reloading before that would test
        // a pending edit and not a failed one.
        QTRY_COMPARE_WITH_TIMEOUT(form->binder().lastSaveFailed(), true, 10000);
        const int asked = LeaveQuestion::askedCount();

        if (route == u"above") {
            f_->open(new Page);
            f_->nav()->pop();
        } else if (route == u"fetch") {
            QSignalSpy ended(page, &HerstelOverviewPage::syncEnded);
            QTest::mouseClick(page->fetchAction(), Qt::LeftButton);
            QVERIFY(ended.wait(10000));
        } else {
            // Emits the load view's signal directly, since its retry button need not be on show
            // while the list is loaded.
            Q_EMIT page->states()->retryRequested();
        }
        test::settle(*f_);
        QCOMPARE(LeaveQuestion::askedCount(), asked);
        QCOMPARE(page->panel(), panel.data());
        QCOMPARE(page->selectedId(), std::optional(first));
        QCOMPARE(form->remarkField()->text(), QStringLiteral("Niet kwijt"));
        // Shows that the refusal held: the remark exists only in the form until the refusal is
        // lifted.
        QCOMPARE(stored(first).toelichting, QString());

        // Working writes alone do not end the failed state; the question on leaving does, by its
        // answer to try again.
        refused.reset();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        f_->nav()->pop();
        test::settle(*f_);
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(stored(first).toelichting, QStringLiteral("Niet kwijt"));
    }

    // A panel kept with a refused remark while the same remark is changed
    // elsewhere (on the repair page, by an import): the panel's next save
    // reads the record first and leaves the other change stored, says so, and
    // keeps its own text as not stored. Leaving asks, and "Opnieuw proberen"
    // then writes the panel's text knowingly.
    void aRemarkChangedElsewhereIsNotWrittenOver_data()
    {
        QTest::addColumn<bool>("onRepairPage");
        QTest::newRow("on the repair page") << true;
        QTest::newRow("by an import") << false;
    }
    // The panel holds a remark that was never stored while another one reaches the database. The
    // stored one must stay until the user chooses to try again on leaving.
    void aRemarkChangedElsewhereIsNotWrittenOver()
    {
        QFETCH(bool, onRepairPage);
        const std::int64_t defect = test::addDefect(inspection_, QStringLiteral("Kast 1"));
        test::addHerstel(defect, false, std::nullopt);
        HerstelOverviewPage* page = openPage();
        const QPointer<HerstelOverviewPanel> panel(page->panel());
        QVERIFY(panel);
        HerstelForm* form = panel->form();
        auto refused = std::make_unique<test::RefusedWrites>(DatabaseService::instance());
        typeRemark(form, QStringLiteral("Uit het paneel"));
        QTRY_COMPARE_WITH_TIMEOUT(form->binder().lastSaveFailed(), true, 10000);
        // Lifted before the other change is made, as that change has to be stored.
        refused.reset();

        if (onRepairPage) {
            auto* repair = new HerstelPage(defect, inspection_, QStringLiteral("Kast 1"));
            f_->open(repair);
            // The repair page loads its record after opening; text typed before that would have no
            // record to go into.
            QTRY_VERIFY(repair->form()->hasRecord());
            typeRemark(repair->form(), QStringLiteral("Van de herstelpagina"));
            // Leaving the repair page stores its remark and brings the overview back, which reads
            // its list again.
            f_->nav()->pop();
        } else {
            // Writes the record past all pages, then asks for a reload, as the overview has no
            // other sign here that something changed.
            Herstel imported = stored(defect);
            imported.toelichting = QStringLiteral("Van de herstelpagina");
            DatabaseService::instance().updateHerstel(imported);
            Q_EMIT page->states()->retryRequested();
        }
        test::settle(*f_);
        QCOMPARE(page->panel(), panel.data());
        QCOMPARE(stored(defect).toelichting, QStringLiteral("Van de herstelpagina"));
        QCOMPARE(form->remarkField()->text(), QStringLiteral("Uit het paneel"));
        // Still marked as failed although the database accepts writes again: the panel's text
        // differs from the stored one, and leaving must not drop it silently.
        QVERIFY(form->binder().lastSaveFailed());

        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        f_->nav()->pop();
        test::settle(*f_);
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        // The answer given on leaving is the consent to overwrite, so now the panel's text wins.
        QCOMPARE(stored(defect).toelichting, QStringLiteral("Uit het paneel"));
    }

    // The panel's repair record deleted behind it while its defect is still
    // listed: the save says the record is gone and the remark stays unsaved,
    // so leaving asks; "Opnieuw proberen" makes the record anew with it.
    void aRecordDeletedBehindThePanelKeepsTheRemark()
    {
        const std::int64_t defect = test::addDefect(inspection_, QStringLiteral("Kast 1"));
        test::addHerstel(defect, false, std::nullopt);
        HerstelOverviewPage* page = openPage();
        HerstelForm* form = page->panel()->form();
        // Deletes the row directly, so the page and its form still hold a record that no longer
        // exists.
        DatabaseServiceTestAccess::transaction(DatabaseService::instance(), [&](SqlDatabase& db) {
            db.execute(QStringLiteral("DELETE FROM herstel WHERE defect_id = ?"), {SqlValue(defect)});
        });
        typeRemark(form, QStringLiteral("Niet kwijt"));
        QTRY_COMPARE_WITH_TIMEOUT(form->binder().lastSaveFailed(), true, 10000);
        test::settle(*f_);
        QCOMPARE(page->unsavedChanges(), Page::Unsaved::SaveFailed);
        // The failed save must not bring the record back by itself; that waits for the answer on
        // leaving.
        QVERIFY(!DatabaseService::instance().getHerstel(defect));

        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Save);
        f_->nav()->pop();
        test::settle(*f_);
        QCOMPARE(LeaveQuestion::askedCount(), asked + 1);
        // The page did close after trying again, which it does not do while a save keeps failing.
        QCOMPARE(f_->nav()->depth(), 1);
        QCOMPARE(stored(defect).toelichting, QStringLiteral("Niet kwijt"));
    }

    // A remark typed a moment before its defect is deleted elsewhere: the
    // remark cannot be stored any more, so the page asks before it lets the
    // text go, when it is left and when a read of the list no longer has the
    // defect; "Annuleren" keeps the panel with the text.
    void aPanelWhoseDefectWentAsks_data()
    {
        QTest::addColumn<bool>("leaving");
        QTest::newRow("Back") << true;
        QTest::newRow("a read of the list") << false;
    }
    void aPanelWhoseDefectWentAsks()
    {
        QFETCH(bool, leaving);
        const std::int64_t defect = test::addDefect(inspection_, QStringLiteral("Kast 1"));
        test::addHerstel(defect, false, std::nullopt);
        // A second defect keeps the list filled after the first is deleted, so the reload could
        // move on to another panel and take the text with it.
        test::addHerstel(test::addDefect(inspection_, QStringLiteral("Kast 2")), false, std::nullopt);
        HerstelOverviewPage* page = openPage();
        const QPointer<HerstelOverviewPanel> panel(page->panel());
        HerstelForm* form = panel->form();
        typeRemark(form, QStringLiteral("Niet kwijt"));
        DatabaseService::instance().deleteDefect(defect);

        const int asked = LeaveQuestion::askedCount();
        LeaveQuestion::setNextAnswer(LeaveQuestion::Answer::Stay);
        // Both ways must lead to the same question: going back, and a reload whose list lacks the
        // panel's defect.
        if (leaving)
            f_->nav()->back();
        else
            Q_EMIT page->states()->retryRequested();
        QTRY_COMPARE(LeaveQuestion::askedCount(), asked + 1);
        test::settle(*f_);
        QCOMPARE(LeaveQuestion::lastAskedKind(), LeaveQuestion::Kind::SaveFailed);
        // Staying cancels the step as a whole: the page stays on top and the panel stays, even
        // though its defect is no longer stored.
        QCOMPARE(f_->nav()->top(), page);
        QCOMPARE(page->panel(), panel.data());
        QCOMPARE(form->remarkField()->text(), QStringLiteral("Niet kwijt"));
    }

    // A panel kept over a read shows the defect as read again, not as it was
    // when the panel was made.
    void aKeptPanelShowsTheDefectAsReadAgain()
    {
        const std::int64_t defect = test::addDefect(inspection_, QStringLiteral("Kast 1"));
        test::addHerstel(defect, false, std::nullopt);
        HerstelOverviewPage* page = openPage();
        const QPointer<HerstelOverviewPanel> panel(page->panel());
        // Refuses only updates of repair records. The defect itself has to stay writable, because
        // its description is changed below while the remark is still unsaved.
        DatabaseServiceTestAccess::transaction(DatabaseService::instance(), [](SqlDatabase& db) {
            db.execute(QStringLiteral("CREATE TRIGGER refuse_herstel BEFORE UPDATE ON herstel "
                                      "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        });
        typeRemark(panel->form(), QStringLiteral("Niet kwijt"));
        QTRY_COMPARE_WITH_TIMEOUT(panel->form()->binder().lastSaveFailed(), true, 10000);
        Defect changed = DatabaseService::instance().getDefect(defect).value();
        changed.description = QStringLiteral("Elders bijgewerkt");
        DatabaseService::instance().updateDefect(changed);
        // The failed remark makes the page keep its panel over this read, so the new description
        // has to reach the existing label.
        Q_EMIT page->states()->retryRequested();
        test::settle(*f_);
        QCOMPARE(page->panel(), panel.data());
        auto* description = panel->findChild<QLabel*>(QStringLiteral("HerstelDefectDescription"));
        QVERIFY(description);
        QCOMPARE(description->text(), QStringLiteral("Elders bijgewerkt"));
    }

    // The record starts without a token and the push gives it one. The panel has to take over the
    // pushed record; if it kept its older copy, the next edit could store the record without the
    // token again.
    void aPushedTokenSurvivesTheNextEdit()
    {
        FakeRepairProject project;
        project.server.setHandler([](const Request&) { return FakeRepairProject::answer(200); });
        const std::int64_t defect = test::addDefect(inspection_, QStringLiteral("Kelder"));
        test::addHerstel(defect, true, std::nullopt);
        HerstelOverviewPage* page = openPage();

        QSignalSpy ended(page, &HerstelOverviewPage::pushEnded);
        QSignalSpy reloaded(page, &HerstelOverviewPage::panelLoaded);
        page->pushAll();
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.count(), 1);
        // As with the fetch, the reload may come before or after the end of the run, so it is
        // awaited only if it has not been seen.
        if (reloaded.isEmpty())
            QVERIFY(reloaded.wait(10000));
        QCOMPARE(reloaded.count(), 1);
        const std::optional<QString> token = stored(defect).herstelToken;
        QVERIFY(token && !token->isEmpty());
        // Checked in the form as well as in the database, since it is the form's record that the
        // next save starts from.
        QCOMPARE(page->panel()->form()->record().herstelToken, token);

        QTest::keyClicks(page->panel()->form()->remarkField()->textEdit(), QStringLiteral("Na de push"));
        // Leaving the page brings the typed remark into the database; the token must be the same
        // before and after that save.
        f_->nav()->pop();
        test::settle(*f_);
        QCOMPARE(stored(defect).toelichting, QStringLiteral("Na de push"));
        QCOMPARE(stored(defect).herstelToken, token);
    }
};

DOVALEK_TEST_MAIN(HerstelOverviewPageTest)

} // namespace herstel_overview_page_test_unit
#include "herstel_overview_page_test.moc"
