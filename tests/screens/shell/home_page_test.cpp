/*
 * Drives the start page with its list of inspections through the shell window: loading and
 * failing, the texts of a row, the language, and the actions that create, delete, duplicate,
 * import and export. A test puts inspections in the database, opens the page, triggers a control
 * and then waits for the `loaded` signal, the navigation or the message bar, because the work runs
 * on a queue. Dialogs that would need a user are replaced: shared documents are recorded in two
 * lists, a file choice returns a given path, and questions are answered in advance. Document
 * builders can be swapped for each kind through `EntryPoints`; where a test does not do so, the
 * program's own builder runs.
 */
#include "app/platform/photo_service.h"
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/platform/zip_archive.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/inspection_items.h"
#include "app/screens/shell/inspection_menu_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/document_jobs.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/theme.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include "tests/support/held_queue.h"
#include "tests/support/queue_settled.h"
#include "tests/support/thread_gate.h"
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <QToolButton>

namespace home_page_test_unit {

using namespace dovalek;

namespace {

// Records the documents handed to the user instead of showing a dialog.
class RecordingShareSheet : public ShareSheet {
public:
    RecordingShareSheet(QStringList* shared, QStringList* subjects)
        : shared_(shared)
        , subjects_(subjects)
    {
    }
    // Passes on to the longer overload with an empty subject, so each share adds one entry to both
    // lists and equal indexes belong to the same document.
    void share(QWidget* parent, const QString& filePath, const QStringList& leftOut) override
    {
        share(parent, filePath, leftOut, QString());
    }
    void share(QWidget*, const QString& filePath, const QStringList&, const QString& subject) override
    {
        *shared_ << filePath;
        *subjects_ << subject;
    }

private:
    // Both lists belong to the test object and are not owned here, so they have to outlive the
    // installed sheet.
    QStringList* shared_;
    QStringList* subjects_;
};

// An open dialog in which the user picks one given file.
class ChosenFile : public FileDialogs {
public:
    // The path is fixed when the object is made, so a test installs it once the file's path is
    // known.
    explicit ChosenFile(QString path)
        : path_(std::move(path))
    {
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList&) override { return path_; }
    // Gives no file, the answer that stands for a cancelled dialog.
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }

private:
    QString path_;
};

// Creates the folder first and returns the path, so that a document builder can hand the call's
// result straight on. Failure is thrown, since QVERIFY cannot be used in a function that returns a
// value.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // `write` returns the number of bytes taken, or -1 on an error, so comparing with the size
    // catches a partial write too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
    return path;
}

// Writes a title page just when a title or project is given, and general data just when an address
// is given. Without arguments the inspection has neither record, while a project alone gives a
// title page with an empty title. The two cases are tested apart.
std::int64_t addInspection(const QString& title = {}, const QString& project = {}, const QString& address = {})
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t id = db.createInspection();
    if (!title.isEmpty() || !project.isEmpty()) {
        TitlePage page;
        page.inspectionId = id;
        page.title = title;
        page.projectNumber = project;
        db.insertTitlePage(page);
    }
    if (!address.isEmpty()) {
        GeneralData general;
        general.inspectionId = id;
        general.inspectionAddressName = address;
        db.insertGeneralData(general);
    }
    return id;
}

} // namespace

class HomePageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    // Kept in the test object because the installed share sheet writes to them through pointers.
    // They are emptied before each test.
    QStringList shared_;
    QStringList subjects_;

    // Tests look at the rows or the error state straight after this call, so they rely on the
    // fixture's `open` coming back after the first load has ended.
    HomePage* openHome() { return f_->open(new HomePage); }
    static void reload(HomePage* home)
    {
        // The spy is made before the reload starts, so the signal cannot be missed. A failed
        // QVERIFY here records the failure but returns just from this helper.
        QSignalSpy loaded(home, &HomePage::loaded);
        home->reload();
        QVERIFY(loaded.wait(10000));
    }
    static std::vector<std::int64_t> ids(HomePage* home) { return home->list()->model()->ids(); }
    // An id that is not in the list gives an empty item, so the caller's comparison fails with
    // readable values and row -1 is not read from the model.
    static RegisterItem itemOf(HomePage* home, std::int64_t id)
    {
        const RegisterModel* model = home->list()->model();
        const int row = model->rowOf(id);
        return row < 0 ? RegisterItem{} : model->item(row);
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        shared_.clear();
        subjects_.clear();
        ShareSheet::install(std::make_unique<RecordingShareSheet>(&shared_, &subjects_));
    }
    void cleanup()
    {
        // The window and its page go first, and then the share sheet that they might still call.
        f_.reset();
        ShareSheet::uninstall();
    }

    void showsLoadingThenEmptyThenTheList()
    {
        auto* home = new HomePage;
        QSignalSpy loaded(home, &HomePage::loaded);
        // Puts the page in place without `openHome`, which would come back too late to see the
        // loading state. The state is read before the event loop can deliver the rows.
        f_->root->setHomePage(home);
        QCOMPARE(home->states()->state(), LoadStateView::State::Loading);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(home->states()->state(), LoadStateView::State::Content);
        // An empty list is normal content and not a state of its own: the list view itself shows
        // this text.
        auto* empty = home->list()->findChild<QLabel*>(QStringLiteral("RegisterEmptyText"));
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("Geen inspecties gevonden.\nMaak een nieuwe inspectie aan."));
        QCOMPARE(home->floatingButton()->text(), QStringLiteral("Nieuwe Inspectie"));

        const std::int64_t older = addInspection();
        QTest::qWait(5); // created_at orders the list
        const std::int64_t newer = addInspection();
        reload(home);
        QVERIFY(!empty->isVisible());
        // The newest inspection comes first, and the text for the empty list has gone.
        QCOMPARE(ids(home), (std::vector<std::int64_t>{newer, older}));
    }

    void failedLoadShowsTheErrorWithRetryAndCopy()
    {
        // A database below a plain file can never be opened.
        const QString blocker = writeFile(f_->dirs->documents() + QStringLiteral("/blocker"), "x");
        // Points the database service at a path whose parent is a file and not a folder. Opening
        // has to fail for as long as that file exists, so the retry fails as well.
        DatabaseService::resetInstance(blocker + QStringLiteral("/inspections.db"));
        HomePage* home = openHome();
        QCOMPARE(home->states()->state(), LoadStateView::State::Error);
        const QString error = home->states()->errorText();
        QVERIFY2(error.startsWith(QLatin1String("Database openen mislukt: ")), qPrintable(error));
        QCOMPARE(home->findChild<QLabel*>(QStringLiteral("LoadErrorText"))->text(), error);

        // A load that fails also emits `loaded`, which makes the end of the retry visible even
        // though the state is an error before and after it.
        QSignalSpy loaded(home, &HomePage::loaded);
        home->findChild<QPushButton*>(QStringLiteral("RetryButton"))->click();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(home->states()->state(), LoadStateView::State::Error);

        // The clipboard has to hold the complete error text, including its opening words, and the
        // user is told so in the message bar.
        home->findChild<QPushButton*>(QStringLiteral("CopyErrorButton"))->click();
        QCOMPARE(QApplication::clipboard()->text(), error);
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Foutmelding gekopieerd"));
    }

    void rowShowsHeadingsAndStatus_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QColor>("colour");
        // The chip's colour is part of the expectation: the strong warning colour for a draft, the
        // success colour for a completed and the info colour for an exported inspection.
        const ThemeColors& c = Theme::colors();
        QTest::newRow("no records") << QString() << QString() << QString() << "draft" << true << "Concept"
                                    << c.warningStrong;
        // Here a title page exists but its title is empty, which has to lead to the numbered title
        // just as a missing title page does.
        QTest::newRow("empty title, project and address") << QString() << "P-17"
                                                          << "Stadhuis"
                                                          << "completed" << true << "Afgerond" << c.success;
        QTest::newRow("titled, exported")
            << "Keuring hal" << QString() << QString() << "exported" << false << "Geëxporteerd" << c.info;
        // A status that the page does not know is shown as a draft, with the draft's colour, and
        // not as an empty chip.
        QTest::newRow("unknown status") << "X" << QString() << "Depot"
                                        << "archived" << false << "Concept" << c.warningStrong;
    }
    void rowShowsHeadingsAndStatus()
    {
        QFETCH(QString, title);
        QFETCH(QString, project);
        QFETCH(QString, address);
        QFETCH(QString, status);
        const std::int64_t id = addInspection(title, project, address);
        DatabaseService::instance().updateInspectionStatus(id, status);
        HomePage* home = openHome();
        const RegisterItem item = itemOf(home, id);
        QFETCH(bool, numbered);
        QFETCH(QString, chip);
        QFETCH(QColor, colour);
        QCOMPARE(item.id, id);
        // The id is known only after the insert, so the row says whether a numbered title is
        // expected and the text is built here.
        QCOMPARE(item.title, numbered ? QStringLiteral("Inspectie #%1").arg(id) : title);
        // Project first and address second, with empty parts left out: "P-17" and "Stadhuis" give
        // two lines, an address "Depot" alone gives one, and two empty values give none.
        QStringList overline;
        for (const QString& line : {project, address})
            if (!line.isEmpty())
                overline << line;
        QCOMPARE(item.overline, overline);
        QCOMPARE(item.chip, chip);
        QCOMPARE(item.chipColour, colour);
    }

    void clickingARowOpensThatInspection()
    {
        addInspection(QStringLiteral("Eerste"));
        // Keeps the two creation times apart, so that the second inspection is certain to be in
        // row 0.
        QTest::qWait(5);
        const std::int64_t second = addInspection(QStringLiteral("Tweede"));
        HomePage* home = openHome();
        QListView* view = home->list()->listView();
        const QModelIndex index = view->model()->index(0, 0);
        // The click goes to the viewport, which is the widget that receives the mouse in an item
        // view, and `visualRect` is given in its coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        // Depth 2 is the start page with the menu page on top of it. The menu's id then shows that
        // the clicked row was opened and not just any inspection.
        QTRY_COMPARE_WITH_TIMEOUT(f_->nav()->depth(), 2, 10000);
        auto* menu = qobject_cast<InspectionMenuPage*>(f_->nav()->top());
        QVERIFY(menu);
        QCOMPARE(menu->inspectionId(), second);
    }

    void languageSwitchRenamesNumberedTitlesAndChips()
    {
        const std::int64_t id = addInspection();
        HomePage* home = openHome();
        // The texts are compared right after the switch, with no wait in between, so the rows in
        // the list have to be renamed on the spot and not by a new load.
        home->toggleLanguage();
        QCOMPARE(itemOf(home, id).title, QStringLiteral("Inspection #%1").arg(id));
        QCOMPARE(itemOf(home, id).chip, QStringLiteral("Draft"));
        home->toggleLanguage();
        QCOMPARE(itemOf(home, id).title, QStringLiteral("Inspectie #%1").arg(id));
    }

    void aLanguageSwitchDuringAReloadIsKept()
    {
        const std::int64_t id = addInspection();
        HomePage* home = openHome();
        QSignalSpy loaded(home, &HomePage::loaded);
        // The rows are made off the window's thread in the language of the moment the reload began.
        home->reload();
        home->toggleLanguage();
        // The rows that arrive here may have been made in Dutch, before the switch. They have to
        // be put into the current language, or the list would fall back to the old one.
        QVERIFY(loaded.wait(10000));
        QCOMPARE(itemOf(home, id).title, QStringLiteral("Inspection #%1").arg(id));
        QCOMPARE(itemOf(home, id).chip, QStringLiteral("Draft"));
    }

    void newInspectionOpensTheMenuAndTheListReloadsOnReturn()
    {
        HomePage* home = openHome();
        home->floatingButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(f_->nav()->depth(), 2, 10000);
        auto* menu = qobject_cast<InspectionMenuPage*>(f_->nav()->top());
        QVERIFY(menu);
        const std::int64_t id = menu->inspectionId();
        // Attached after the menu has opened, so the signal that counts is the one from the reload
        // on return.
        QSignalSpy loaded(home, &HomePage::loaded);
        f_->nav()->pop();
        QVERIFY(loaded.wait(10000));
        // The list was last filled before the inspection existed, so finding its id here shows
        // that the page has read the database again.
        QCOMPARE(ids(home), std::vector<std::int64_t>{id});
        QCOMPARE(itemOf(home, id).title, QStringLiteral("Inspectie #%1").arg(id));
    }

    // The button stays off while its insert waits behind other work, so two
    // quick clicks make one inspection and one menu.
    void aSecondClickWhileCreatingMakesNothing()
    {
        HomePage* home = openHome();
        // Blocks the queue so that the insert cannot finish between the two clicks. Otherwise the
        // first click could be done, and the button on again, before the second one.
        test::HeldQueue held(DbQueue::of(home), home);
        home->floatingButton()->click();
        home->floatingButton()->click();
        held.release();
        QTRY_COMPARE_WITH_TIMEOUT(f_->nav()->depth(), 2, 10000);
        // A second insert might still be waiting when the first menu appears. The queue is emptied
        // before the inspections are counted, so that a late one would be noticed.
        test::settleQueue(DbQueue::of(home));
        QCOMPARE(DatabaseService::instance().getInspections().size(), std::size_t(1));
        QCOMPARE(f_->nav()->depth(), 2);
        f_->nav()->pop();
        // Back on the page, the button has to become usable again, or no further inspection could
        // be made.
        QTRY_VERIFY(home->floatingButton()->isEnabled());
    }

    void deleteAsksFirstAndRemovesOnlyThatInspection_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void deleteAsksFirstAndRemovesOnlyThatInspection()
    {
        QFETCH(bool, confirm);
        const std::int64_t keep = addInspection(QStringLiteral("Blijft"));
        const std::int64_t gone = addInspection(QStringLiteral("Weg"), {}, QStringLiteral("Stadhuis"));
        HomePage* home = openHome();
        QString asked;
        // The answer has to be arranged before the action is triggered, as the question comes up
        // during `trigger()`.
        test::answerNextQuestion(this, confirm, &asked);
        QSignalSpy loaded(home, &HomePage::loaded);
        home->menuAction(gone, TileAction::Delete)->trigger();
        QCOMPARE(asked, QStringLiteral("Inspectie verwijderen"));
        // The question names the inspection it deletes.
        QCOMPARE(ConfirmDialog::lastAskedText(),
                 QStringLiteral("Weet u zeker dat u deze inspectie wilt verwijderen?\n\nWeg\nStadhuis"));
        // Just a confirmed deletion reloads the list. After a cancelled one no signal comes, so
        // the queue is drained instead, and a deletion that was started anyway would have been
        // carried out before the checks.
        if (confirm)
            QVERIFY(loaded.wait(10000));
        else
            QVERIFY(test::queueSettled(DbQueue::of(home)));
        QCOMPARE(DatabaseService::instance().getInspection(gone).has_value(), !confirm);
        QVERIFY(DatabaseService::instance().getInspection(keep).has_value());
        QCOMPARE(ids(home).size(), std::size_t(confirm ? 1 : 2));
    }

    void duplicateAddsACopyWithTheSuffix()
    {
        addInspection(QStringLiteral("Keuring"));
        HomePage* home = openHome();
        QSignalSpy loaded(home, &HomePage::loaded);
        home->menuAction(ids(home).front(), TileAction::Duplicate)->trigger();
        QVERIFY(loaded.wait(10000));
        QStringList titles;
        for (std::int64_t id : ids(home))
            titles << itemOf(home, id).title;
        // Sorted, so the test does not depend on which of the two rows comes first.
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("Keuring"), QStringLiteral("Keuring (kopie)")}));
    }

    void copySectionsNeedsAnotherInspection()
    {
        addInspection();
        HomePage* home = openHome();
        home->menuAction(ids(home).front(), TileAction::CopySections)->trigger();
        // With a single inspection there is no source to offer, so the action ends in a message
        // and no dialog is opened.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(f_->messenger()->currentText(),
                 QStringLiteral("Er is geen andere inspectie om onderdelen van over te nemen"));
    }

    void zipPackageHoldsThePdfThenTheXml_data()
    {
        QTest::addColumn<QString>("title");
        // The expected file name. Where the title is empty it holds %1 for the id, which is not
        // known before the inspection is inserted.
        QTest::addColumn<QString>("package");
        // The characters ':', '/' and '?' each become an underscore and spaces stay, so "Hal 3:
        // A/B?" gives "Hal 3_ A_B_".
        QTest::newRow("title with reserved characters") << "Hal 3: A/B?"
                                                        << "Hal 3_ A_B_.zip";
        QTest::newRow("no title") << QString() << "inspectie_%1.zip";
    }
    void zipPackageHoldsThePdfThenTheXml()
    {
        QFETCH(QString, title);
        const std::int64_t id = addInspection(title);
        const QString exports = PhotoService::instance().getExportsDir();
        // Small files with known bytes take the place of the real documents, so the entries of the
        // package can be compared exactly. The folder is captured by value because the builder
        // runs later, outside this scope.
        EntryPoints::instance().setDocument(DocumentEntry::ReportPdf, [exports](std::int64_t i) {
            return writeFile(exports + QStringLiteral("/rapport_%1_1.pdf").arg(i), "%PDF-1.4 test");
        });
        EntryPoints::instance().setDocument(DocumentEntry::XmlExport, [exports](std::int64_t i) {
            return writeFile(exports + QStringLiteral("/%1_1.xml").arg(i), "<inspection/>");
        });
        HomePage* home = openHome();
        home->menuAction(id, TileAction::Zip)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shared_.size(), 1, 10000);
        QFETCH(QString, package);
        // The id is filled in just where the name has a place for it; `arg` on a text without a
        // marker gives a warning.
        const QString expected = package.contains(QLatin1String("%1")) ? package.arg(id) : package;
        QCOMPARE(QFileInfo(shared_[0]).fileName(), expected);
        QCOMPARE(QFileInfo(shared_[0]).path(), exports);
        const ZipArchive zip = ZipArchive::fromFile(shared_[0]);
        // Two entries, the PDF before the XML, each under the plain file name without the folder.
        QCOMPARE(zip.entries().size(), std::size_t(2));
        QCOMPARE(zip.entries()[0].name, QStringLiteral("rapport_%1_1.pdf").arg(id));
        QCOMPARE(zip.entries()[1].name, QStringLiteral("%1_1.xml").arg(id));
        QCOMPARE(zip.read(zip.entries()[0]), QByteArray("%PDF-1.4 test"));
        QCOMPARE(zip.read(zip.entries()[1]), QByteArray("<inspection/>"));
    }

    // Closing the window while a (slow) document is being made asks: wait
    // keeps the window until the document is ready, stop lets it close now
    // and the process no longer waits for the document.
    void closingWhileADocumentIsMadeAsksToWaitOrStop_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("wait") << false;
        QTest::newRow("stop") << true;
    }
    void closingWhileADocumentIsMadeAsksToWaitOrStop()
    {
        QFETCH(bool, stop);
        const std::int64_t id = addInspection();
        const QString exports = PhotoService::instance().getExportsDir();
        // Keeps the builder waiting until `open()` is called, so the document is certain to be
        // unfinished when the window is closed.
        test::ThreadGate release;
        EntryPoints::instance().setDocument(
            DocumentEntry::ReportPdf, [exports, wait = release.waiter()](std::int64_t i) {
                wait();
                return writeFile(exports + QStringLiteral("/rapport_%1_1.pdf").arg(i), "%PDF-1.4 test");
            });
        HomePage* home = openHome();
        home->menuAction(id, TileAction::Pdf)->trigger();
        // The job has to be counted as running before the close event is sent, otherwise there
        // would be no reason for the window to ask.
        QTRY_COMPARE(DocumentJobs::instance().running(), 1);

        // True is the answer that stops the work, so the close is accepted in that row and refused
        // in the other.
        ConfirmDialog::setNextAnswer(stop);
        // The event is sent directly so that its outcome can be read afterwards. A close event
        // starts out accepted, so a refusal has to come from the window.
        QCloseEvent close;
        QCoreApplication::sendEvent(f_->root.get(), &close);
        QCOMPARE(ConfirmDialog::lastAskedTitle(), QStringLiteral("Document wordt nog gemaakt"));
        QCOMPARE(close.isAccepted(), stop);
        QCOMPARE(DocumentJobs::instance().abandoned(), stop);
        if (!stop) {
            QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Dovalek sluit zodra het document klaar is."));
            QVERIFY(f_->root->isVisible());
        }
        // Opened in both rows: an abandoned document still has a builder waiting at the gate, and
        // it has to be let go before the test ends.
        release.open();
        QTRY_COMPARE(DocumentJobs::instance().running(), 0);
        // No second close is sent. The window has to close by itself once the document is ready.
        if (!stop)
            QTRY_VERIFY(!f_->root->isVisible());
    }

    void failingDocumentsAreShown_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("message");
        QTest::newRow("report") << int(TileAction::Pdf) << int(DocumentEntry::ReportPdf)
                                << "PDF generatie mislukt: Exception: kapot";
        QTest::newRow("xml") << int(TileAction::Xml) << int(DocumentEntry::XmlExport)
                             << "Export mislukt: Exception: kapot";
        // The package contains the XML, so a failing XML builder makes the whole package fail,
        // with the same message as the XML export.
        QTest::newRow("zip") << int(TileAction::Zip) << int(DocumentEntry::XmlExport)
                             << "Export mislukt: Exception: kapot";
    }
    void failingDocumentsAreShown()
    {
        // The enum values travel as plain integers, which Qt Test can store and print in a row,
        // and are cast back where they are used.
        QFETCH(int, action);
        QFETCH(int, failing);
        QFETCH(QString, message);
        // Replaces just the builder that has to fail. The text of the exception must reach the
        // user after the words that belong to the chosen action.
        EntryPoints::instance().setDocument(
            DocumentEntry(failing), [](std::int64_t) -> BuiltDocument { throw AppException(QStringLiteral("kapot")); });
        addInspection();
        HomePage* home = openHome();
        home->menuAction(ids(home).front(), TileAction(action))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f_->messenger()->isShowing(), 30000);
        QCOMPARE(f_->messenger()->currentText(), message);
        // Nothing may be handed to the share sheet after a failure, not even a part that was made.
        QVERIFY(shared_.isEmpty());
    }

    void ownZipPackageImportsAndOpensTheNewInspection()
    {
        const std::int64_t id = addInspection(QStringLiteral("Keuring"));
        HomePage* home = openHome();
        // No builder is replaced here, so the package holds documents as the program makes them,
        // and the import is tested on the program's own output.
        home->menuAction(id, TileAction::Zip)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shared_.size(), 1, 30000);

        // The package that was just shared becomes the file that the user picks.
        FileDialogs::install(std::make_unique<ChosenFile>(shared_[0]));
        home->importZip();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<InspectionMenuPage*>(f_->nav()->top()), 30000);
        const std::vector<Inspection> all = DatabaseService::instance().getInspections();
        QCOMPARE(all.size(), std::size_t(2));
        // Takes the inspection that is not the original, whichever place it has in the list. An
        // equal title on a different id shows that the import made a new inspection.
        const auto imported = DatabaseService::instance().getTitlePage(*(all[0].id == id ? all[1].id : all[0].id));
        QVERIFY(imported);
        QCOMPARE(imported->title, QStringLiteral("Keuring"));
    }

    // A package that another program packed with one name twice is refused in
    // the import's words, naming the entry, and adds nothing.
    void packageWithOneNameTwiceIsRefusedInTheImportsWords()
    {
        // One inspection is there beforehand, so that the count at the end shows that the refused
        // import added none.
        addInspection();
        const QString path = QDir(PhotoService::instance().getExportsDir()).filePath(QStringLiteral("dubbel.zip"));
        QProcess python;
        // Python's zipfile module writes a repeated name and merely warns about it, and the -W
        // option silences the warning. The path is passed as an argument, so it needs no quoting
        // inside the script.
        python.start(QStringLiteral("python3"), {QStringLiteral("-W"), QStringLiteral("ignore"), QStringLiteral("-c"),
                                                 QStringLiteral("import zipfile,sys\n"
                                                                "with zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                                                                "  z.writestr('7_keuring.xml', '<inspection/>')\n"
                                                                "  z.writestr('7_keuring.xml', '<inspection/>')"),
                                                 path});
        // Also false when python3 could not be started, so the test stops here and does not go on
        // without a package.
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        FileDialogs::install(std::make_unique<ChosenFile>(path));
        HomePage* home = openHome();
        home->importZip();
        QTRY_VERIFY_WITH_TIMEOUT(f_->messenger()->isShowing(), 30000);
        // The message names the entry that occurs twice, so the user can find it in the package.
        QCOMPARE(f_->messenger()->currentText(),
                 QStringLiteral("Importeren mislukt: Exception: Het ZIP-bestand bevat twee onderdelen met dezelfde "
                                "naam: \"7_keuring.xml\""));
        QCOMPARE(DatabaseService::instance().getInspections().size(), std::size_t(1));
    }

    // Each document goes to the share sheet with its share text.
    void documentsAreSharedWithTheirText_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");
        QTest::newRow("report") << int(TileAction::Pdf) << "Inspectie PDF";
        QTest::newRow("findings report") << int(TileAction::PdfConstatering) << "Inspectie PDF";
        QTest::newRow("repair report") << int(TileAction::PdfHerstel) << "Inspectie PDF";
        // A package is shared with the same text as a report; in these rows just the sample has a
        // text of its own.
        QTest::newRow("package") << int(TileAction::Zip) << "Inspectie PDF";
        QTest::newRow("sample") << int(TileAction::SamplePdf) << "Voorbeeld Inspectie PDF";
    }
    void documentsAreSharedWithTheirText()
    {
        QFETCH(int, action);
        QFETCH(QString, text);
        const std::int64_t id = addInspection();
        const QString exports = PhotoService::instance().getExportsDir();
        // The builders are replaced for the rows as a whole, so that each action finds its own.
        // The XML builder below is needed for the package, which holds both kinds.
        for (DocumentEntry entry : {DocumentEntry::ReportPdf, DocumentEntry::ConstateringPdf, DocumentEntry::HerstelPdf,
                                    DocumentEntry::SamplePdf}) {
            EntryPoints::instance().setDocument(entry, [exports, entry](std::int64_t i) {
                // The number of the document kind in the name keeps the files of different
                // builders apart.
                return writeFile(exports + QStringLiteral("/doc_%1_%2.pdf").arg(int(entry)).arg(i), "%PDF-1.4 test");
            });
        }
        EntryPoints::instance().setDocument(DocumentEntry::XmlExport, [exports](std::int64_t i) {
            return writeFile(exports + QStringLiteral("/%1_1.xml").arg(i), "<inspection/>");
        });
        HomePage* home = openHome();
        home->menuAction(id, TileAction(action))->trigger();
        // The subjects are filled together with the paths, so one entry means that one document
        // was shared.
        QTRY_COMPARE_WITH_TIMEOUT(subjects_.size(), 1, 10000);
        QCOMPARE(subjects_.front(), text);
    }

    void reportActionWritesAndSharesTheReport()
    {
        const std::int64_t id = addInspection();
        HomePage* home = openHome();
        home->menuAction(ids(home).front(), TileAction::Pdf)->trigger();
        // The program's own report builder runs here, hence the longer time limit.
        QTRY_VERIFY_WITH_TIMEOUT(!shared_.isEmpty(), 30000);
        const QFileInfo report(shared_.front());
        QVERIFY(report.exists());
        // The name starts with the id; what follows is left open, so just the beginning is
        // compared.
        QVERIFY2(report.fileName().startsWith(QStringLiteral("rapport_%1_").arg(id)), qPrintable(report.fileName()));
        // Making the report also changes the inspection's status, in the database first and then
        // in the row that is already on screen.
        QCOMPARE(DatabaseService::instance().getInspection(id)->status, QStringLiteral("exported"));
        // The row shows the new status without a reload.
        QTRY_COMPARE_WITH_TIMEOUT(itemOf(home, id).chip, QStringLiteral("Geëxporteerd"), 10000);
    }

    void documentsWithNothingToReportWriteNothing_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        // The three kinds of defect reports share one message, and the two kinds for emergency
        // lighting share another.
        const QString noDefects = QStringLiteral("Deze inspectie heeft geen gebreken; er is niets te rapporteren.");
        const QString noFittings = QStringLiteral(
            "Deze inspectie heeft geen noodverlichtingsarmaturen; er is niets te rapporteren.");
        QTest::newRow("findings") << int(TileAction::PdfConstatering) << noDefects;
        QTest::newRow("switchboard findings") << int(TileAction::PdfSchakelv) << noDefects;
        QTest::newRow("repair") << int(TileAction::PdfHerstel) << noDefects;
        QTest::newRow("emergency lighting") << int(TileAction::PdfNoodverlichting) << noFittings;
        QTest::newRow("emergency lighting, internal") << int(TileAction::PdfNoodverlichtingIntern) << noFittings;
    }
    void documentsWithNothingToReportWriteNothing()
    {
        QFETCH(int, action);
        const std::int64_t id = addInspection();
        // Kept for the end of the test: a document that was not made must not mark the inspection
        // as exported.
        const QString statusBefore = DatabaseService::instance().getInspection(id)->status;
        HomePage* home = openHome();
        home->menuAction(ids(home).front(), TileAction(action))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f_->messenger()->isShowing(), 30000);
        QFETCH(QString, message);
        QCOMPARE(f_->messenger()->currentText(), message);
        QVERIFY(shared_.isEmpty());
        // The exports folder has to be empty, so a file that was begun and left behind would be
        // noticed too.
        QVERIFY(QDir(PhotoService::instance().getExportsDir()).entryList(QDir::Files).isEmpty());
        QCOMPARE(DatabaseService::instance().getInspection(id)->status, statusBefore);
    }

    void versionLabel_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("label");
        // The label is "v", the part before the first plus sign, a plus sign, and the part after
        // it.
        QTest::newRow("program version") << "1.0.5+1"
                                         << "v1.0.5+1";
        // Without a build number the second part is empty but the plus sign stays, so "1.0.5"
        // gives "v1.0.5+".
        QTest::newRow("no build number") << "1.0.5"
                                         << "v1.0.5+";
        QTest::newRow("further pieces ignored") << "1.0+2+3"
                                                << "v1.0+2";
        // No version gives no label at all, not a lone "v+".
        QTest::newRow("no version") << QString() << QString();
    }
    void versionLabel()
    {
        QFETCH(QString, version);
        QFETCH(QString, label);
        QCOMPARE(HomePage::versionLabel(version), label);
    }

    void floatingButtonFitsItsLabelAfterALanguageSwitch()
    {
        HomePage* home = openHome();
        f_->root->resize(600, 700);
        QTRY_COMPARE(f_->root->width(), 600);
        FloatingActionButton* fab = home->floatingButton();
        // Two switches, to English and back, so the button has to follow its label in both
        // directions. The width is polled because the new layout may come after the switch.
        for (int i = 0; i < 2; ++i) {
            home->toggleLanguage();
            QTRY_COMPARE(fab->width(), fab->sizeHint().width());
            QVERIFY(home->rect().contains(fab->geometry()));
        }
    }

    void languageButtonSwitchesTheTexts()
    {
        HomePage* home = openHome();
        auto* button = home->findChild<QPushButton*>(QStringLiteral("LanguageButton"));
        // The button names the language that a click leads to, so it reads EN while the page is in
        // Dutch.
        QCOMPARE(button->text(), QStringLiteral("EN"));
        button->click();
        QCOMPARE(button->text(), QStringLiteral("NL"));
        QCOMPARE(home->appBar()->title(), QStringLiteral("Inspections"));
        QCOMPARE(home->findChild<QToolButton*>(QStringLiteral("GuideButton"))->toolTip(), QStringLiteral("User guide"));
        // This tooltip is expected to read the same while the page is in English.
        QCOMPARE(home->findChild<QToolButton*>(QStringLiteral("ImportZipButton"))->toolTip(),
                 QStringLiteral("ZIP importeren"));
        button->click();
        QCOMPARE(home->appBar()->title(), QStringLiteral("Inspecties"));
    }
};

DOVALEK_TEST_MAIN(HomePageTest)

} // namespace home_page_test_unit
#include "home_page_test.moc"
