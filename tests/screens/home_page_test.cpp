/*
 * Runs the home page, with its list of inspection tiles, inside a real shell window and checks
 * what the user would see, store or be handed. A test usually writes its inspections straight to
 * the database, opens the page and waits for its loaded signal. It then triggers a tile action or
 * button and compares tiles, messages, database rows or shared files. Documents leave through a
 * share sheet that only notes their paths, so no dialog blocks the run. Database rows and replaced
 * document builders have to be in place before the step that reads them, since the page shows what
 * it last loaded.
 */
#include "app/platform/widgets/file_dialogs.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/platform/zip_archive.h"
#include "app/screens/home_page.h"
#include "app/screens/inspection_menu_page.h"
#include "app/services/photo_service.h"
#include "app/ui/app_bar.h"
#include "app/ui/floating_action_button.h"
#include "app/widgets/status_chip.h"
#include "tests/screens/shell_test_support.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>

using namespace dovalek;

namespace {

// Records the documents handed to the user instead of showing a dialog.
class RecordingShareSheet : public ShareSheet {
public:
    // The list stays the caller's and must outlive the sheet, which writes to it on each share.
    explicit RecordingShareSheet(QStringList* shared) : shared_(shared) {}
    void share(QWidget*, const QString& filePath) override { *shared_ << filePath; }

private:
    QStringList* shared_;
};

// An open dialog in which the user picks one given file.
class ChosenFile : public FileDialogs {
public:
    explicit ChosenFile(QString path) : path_(std::move(path)) {}
    // Answers at once with the stored path, whatever title or filters are asked for, so an import
    // runs without a dialog.
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList&) override { return path_; }
    // An empty optional means no file was picked; the tests here only open files.
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }

private:
    QString path_;
};

// Creates missing parent folders, replaces an older file and returns the path, so a call can serve
// directly as a document builder's result. It throws on failure because QVERIFY, which returns
// nothing, cannot be used in a function that returns a value. The file is closed on return, so the
// caller can read it at once.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
    return path;
}

// Stores an inspection with only the records its arguments call for and returns its id. Without
// arguments there is neither a title page nor general data, which is the state of a newly made
// inspection with nothing filled in.
std::int64_t addInspection(const QString& title = {}, const QString& project = {}, const QString& address = {})
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t id = db.createInspection();
    // A project number alone is enough for a title page: project "P-17" without a title stores a
    // page whose title is empty, which differs from having no page at all.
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
    // Qt Test calls init() and cleanup() around every test function and every data row, so each
    // row gets a new fixture.
    std::unique_ptr<test::ShellFixture> f_;
    // Paths shared during the current row, in order. The installed share sheet holds a pointer to
    // this list.
    QStringList shared_;

    // Shows a new home page and returns once its first load has ended, in whatever state that left
    // it; a failed load comes back here too, so callers check the state themselves.
    HomePage* openHome()
    {
        auto* home = new HomePage;
        // The spy is connected before the page is shown so that an early signal is counted.
        // QSignalSpy::wait() waits for a further signal, so calling it after the load had already
        // ended would sit out the full 10 seconds.
        QSignalSpy loaded(home, &HomePage::loaded);
        f_->root->setHomePage(home);
        if (loaded.isEmpty())
            loaded.wait(10000);
        return home;
    }
    // Needed after a test writes to the database behind an open page, which keeps its old tiles
    // until it loads again.
    static void reload(HomePage* home)
    {
        QSignalSpy loaded(home, &HomePage::loaded);
        home->loadInspections();
        QVERIFY(loaded.wait(10000));
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        shared_.clear();
        ShareSheet::install(std::make_unique<RecordingShareSheet>(&shared_));
    }
    void cleanup()
    {
        // The fixture goes first, so its window and pages are gone before the share sheet they may
        // call is removed.
        f_.reset();
        ShareSheet::uninstall();
    }

    void showsLoadingThenEmptyThenTheList()
    {
        // Built by hand because openHome() returns only after the load, when the Loading state is
        // already over. The check below also requires that the load does not finish within
        // setHomePage().
        auto* home = new HomePage;
        QSignalSpy loaded(home, &HomePage::loaded);
        f_->root->setHomePage(home);
        QCOMPARE(home->state(), HomePage::State::Loading);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(home->state(), HomePage::State::Empty);
        QCOMPARE(home->findChild<QLabel*>(QStringLiteral("HomeEmptyText"))->text(),
                 QStringLiteral("Geen inspecties gevonden.\nMaak een nieuwe inspectie aan."));
        QCOMPARE(home->floatingButton()->text(), QStringLiteral("Nieuwe Inspectie"));

        const std::int64_t older = addInspection();
        QTest::qWait(5); // created_at orders the list
        const std::int64_t newer = addInspection();
        reload(home);
        QCOMPARE(home->state(), HomePage::State::List);
        QCOMPARE(home->tiles().size(), std::size_t(2));
        // Newest first: the inspection made second is the first tile.
        QCOMPARE(home->tiles()[0]->inspectionId(), newer);
        QCOMPARE(home->tiles()[1]->inspectionId(), older);
    }

    void failedLoadShowsTheErrorWithRetryAndCopy()
    {
        // A database below a plain file can never be opened.
        const QString blocker = writeFile(f_->dirs->documents() + QStringLiteral("/blocker"), "x");
        // Must come before openHome(), whose first load would otherwise read the fixture's working
        // database.
        DatabaseService::resetInstance(blocker + QStringLiteral("/inspections.db"));
        HomePage* home = openHome();
        QCOMPARE(home->state(), HomePage::State::Error);
        // Only the prefix is fixed; what follows it is the detail of the failed open.
        QVERIFY2(home->errorMessage().startsWith(QLatin1String("Database openen mislukt: ")),
                 qPrintable(home->errorMessage()));
        QCOMPARE(home->findChild<QLabel*>(QStringLiteral("HomeErrorText"))->text(), home->errorMessage());

        // A new spy counts the retry alone. The blocking file is still there, so the retry must
        // end in Error again, and a failed load has to emit loaded as well.
        QSignalSpy loaded(home, &HomePage::loaded);
        home->findChild<QPushButton*>(QStringLiteral("RetryButton"))->click();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(home->state(), HomePage::State::Error);

        home->findChild<QPushButton*>(QStringLiteral("CopyErrorButton"))->click();
        QCOMPARE(QApplication::clipboard()->text(), home->errorMessage());
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Foutmelding gekopieerd"));
    }

    void tileShowsHeadingsAndStatus_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("status");
        // True when the heading falls back to the inspection's number; the text itself cannot
        // stand in the row because the id is known only once the inspection is stored.
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("tone");
        const int success = int(StatusChip::Tone::Success), info = int(StatusChip::Tone::Info),
                  warning = int(StatusChip::Tone::Warning);
        QTest::newRow("no records") << QString() << QString() << QString() << "draft" << true << "Concept" << warning;
        // A title page exists here but its title is empty, so the tile shows the number as its
        // heading and still shows "P-17" and "Stadhuis" below it.
        QTest::newRow("empty title, project and address")
            << QString() << "P-17" << "Stadhuis" << "completed" << true << "Afgerond" << success;
        QTest::newRow("titled, exported") << "Keuring hal" << QString() << QString() << "exported" << false
                                          << "Geëxporteerd" << info;
        // A status the page does not know must look like a draft: "archived" gives the chip
        // "Concept" in the warning tone.
        QTest::newRow("unknown status") << "X" << QString() << "Depot" << "archived" << false << "Concept" << warning;
    }
    void tileShowsHeadingsAndStatus()
    {
        QFETCH(QString, title);
        QFETCH(QString, project);
        QFETCH(QString, address);
        QFETCH(QString, status);
        const std::int64_t id = addInspection(title, project, address);
        // Set before the page opens, so the first load already reads it.
        DatabaseService::instance().updateInspectionStatus(id, status);
        HomePage* home = openHome();
        InspectionTile* tile = home->tileOf(id);
        QVERIFY(tile);
        QFETCH(bool, numbered);
        QFETCH(QString, chip);
        QFETCH(int, tone);
        QCOMPARE(tile->shownTitle(), numbered ? QStringLiteral("Inspectie #%1").arg(id) : title);
        auto* projectLine = tile->findChild<QLabel*>(QStringLiteral("TileProjectNumber"));
        auto* addressLine = tile->findChild<QLabel*>(QStringLiteral("TileAddressName"));
        // isHidden() tells whether the label itself was hidden, while isVisible() would also
        // depend on its parents being shown.
        QCOMPARE(projectLine->isHidden(), project.isEmpty());
        QCOMPARE(projectLine->text(), project);
        QCOMPARE(addressLine->isHidden(), address.isEmpty());
        QCOMPARE(addressLine->text(), address);
        QCOMPARE(tile->statusChip()->text(), chip);
        QCOMPARE(int(tile->statusChip()->tone()), tone);
    }

    void newInspectionOpensTheMenuAndTheListReloadsOnReturn()
    {
        HomePage* home = openHome();
        home->floatingButton()->click();
        // Depth 2 is the home page with the new inspection's menu on top of it.
        QTRY_COMPARE_WITH_TIMEOUT(f_->nav()->depth(), 2, 10000);
        auto* menu = qobject_cast<InspectionMenuPage*>(f_->nav()->top());
        QVERIFY(menu);
        // Read before the pop, after which the menu page may no longer exist.
        const std::int64_t id = menu->inspectionId();
        // Connected before the pop, so the reload that the return sets off cannot be missed.
        QSignalSpy loaded(home, &HomePage::loaded);
        f_->nav()->pop();
        QVERIFY(loaded.wait(10000));
        QCOMPARE(home->tiles().size(), std::size_t(1));
        QCOMPARE(home->tiles()[0]->inspectionId(), id);
        QCOMPARE(home->tiles()[0]->shownTitle(), QStringLiteral("Inspectie #%1").arg(id));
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
        const std::int64_t gone = addInspection(QStringLiteral("Weg"));
        HomePage* home = openHome();
        QString asked;
        // The answer is arranged before the action is triggered, because the question opens during
        // trigger(). The title is compared right after it, so the question must have been asked
        // and answered by then.
        test::answerNextQuestion(this, confirm, &asked);
        QSignalSpy loaded(home, &HomePage::loaded);
        home->tileOf(gone)->menuAction(TileAction::Delete)->trigger();
        QCOMPARE(asked, QStringLiteral("Inspectie verwijderen"));
        // A cancelled delete gives no signal to wait for; the short wait gives a delete started by
        // mistake time to show up in the checks below.
        if (confirm)
            QVERIFY(loaded.wait(10000));
        else
            QTest::qWait(50);
        QCOMPARE(DatabaseService::instance().getInspection(gone).has_value(), !confirm);
        QVERIFY(DatabaseService::instance().getInspection(keep).has_value());
        QCOMPARE(home->tiles().size(), std::size_t(confirm ? 1 : 2));
    }

    void duplicateAddsACopyWithTheSuffix()
    {
        addInspection(QStringLiteral("Keuring"));
        HomePage* home = openHome();
        QSignalSpy loaded(home, &HomePage::loaded);
        home->tiles()[0]->menuAction(TileAction::Duplicate)->trigger();
        QVERIFY(loaded.wait(10000));
        QStringList titles;
        for (InspectionTile* tile : home->tiles())
            titles << tile->shownTitle();
        // Sorted so that the check does not depend on where the copy lands in the list.
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("Keuring"), QStringLiteral("Keuring (kopie)")}));
    }

    void copySectionsNeedsAnotherInspection()
    {
        addInspection();
        HomePage* home = openHome();
        home->tiles()[0]->menuAction(TileAction::CopySections)->trigger();
        // With a single inspection there is nothing to copy from, so a message must appear at once
        // in place of a dialog.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(f_->messenger()->currentText(),
                 QStringLiteral("Er is geen andere inspectie om onderdelen van over te nemen"));
    }

    void zipPackageHoldsThePdfThenTheXml_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("package");
        // The colon, the slash and the question mark each become an underscore and the spaces
        // stay: "Hal 3: A/B?" gives "Hal 3_ A_B_.zip".
        QTest::newRow("title with reserved characters") << "Hal 3: A/B?" << "Hal 3_ A_B_.zip";
        QTest::newRow("no title") << QString() << "inspectie_%1.zip";
    }
    void zipPackageHoldsThePdfThenTheXml()
    {
        QFETCH(QString, title);
        const std::int64_t id = addInspection(title);
        const QString exports = PhotoService::instance().getExportsDir();
        // Builders with fixed names and bytes replace the report and the XML export, so the
        // package's contents can be compared exactly. The folder is captured by value, as the
        // builders run later, when the action asks for them.
        EntryPoints::instance().setDocument(DocumentEntry::ReportPdf, [exports](std::int64_t i) {
            return writeFile(exports + QStringLiteral("/rapport_%1_1.pdf").arg(i), "%PDF-1.4 test");
        });
        EntryPoints::instance().setDocument(DocumentEntry::XmlExport, [exports](std::int64_t i) {
            return writeFile(exports + QStringLiteral("/%1_1.xml").arg(i), "<inspection/>");
        });
        HomePage* home = openHome();
        home->tileOf(id)->menuAction(TileAction::Zip)->trigger();
        // A size of exactly 1 also shows that the package is shared alone, without its two
        // documents beside it.
        QTRY_COMPARE_WITH_TIMEOUT(shared_.size(), 1, 10000);
        QFETCH(QString, package);
        // QString::arg() warns when the text has no place marker, so the id is filled in only for
        // the untitled row: id 1 gives "inspectie_1.zip".
        const QString expected = package.contains(QLatin1String("%1")) ? package.arg(id) : package;
        QCOMPARE(QFileInfo(shared_[0]).fileName(), expected);
        QCOMPARE(QFileInfo(shared_[0]).path(), exports);
        const ZipArchive zip = ZipArchive::fromFile(shared_[0]);
        QCOMPARE(zip.entries().size(), std::size_t(2));
        QCOMPARE(zip.entries()[0].name, QStringLiteral("rapport_%1_1.pdf").arg(id));
        QCOMPARE(zip.entries()[1].name, QStringLiteral("%1_1.xml").arg(id));
        QCOMPARE(zip.read(zip.entries()[0]), QByteArray("%PDF-1.4 test"));
        QCOMPARE(zip.read(zip.entries()[1]), QByteArray("<inspection/>"));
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
        // Only the XML builder fails here, and the package must then report the same text as a
        // plain XML export.
        QTest::newRow("zip") << int(TileAction::Zip) << int(DocumentEntry::XmlExport)
                             << "Export mislukt: Exception: kapot";
    }
    void failingDocumentsAreShown()
    {
        QFETCH(int, action);
        QFETCH(int, failing);
        QFETCH(QString, message);
        // The return type is written out because a body that only throws would be deduced as
        // returning void.
        EntryPoints::instance().setDocument(DocumentEntry(failing), [](std::int64_t) -> BuiltDocument {
            throw AppException(QStringLiteral("kapot"));
        });
        addInspection();
        HomePage* home = openHome();
        home->tiles()[0]->menuAction(TileAction(action))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f_->messenger()->isShowing(), 30000);
        QCOMPARE(f_->messenger()->currentText(), message);
        // A failed document must not reach the user, not even as a partial package.
        QVERIFY(shared_.isEmpty());
    }

    void ownZipPackageImportsAndOpensTheNewInspection()
    {
        const std::int64_t id = addInspection(QStringLiteral("Keuring"));
        HomePage* home = openHome();
        home->tileOf(id)->menuAction(TileAction::Zip)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shared_.size(), 1, 30000);

        // Installed only now because the path to pick is that of the package just shared.
        FileDialogs::install(std::make_unique<ChosenFile>(shared_[0]));
        home->importZip();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<InspectionMenuPage*>(f_->nav()->top()), 30000);
        const std::vector<Inspection> all = DatabaseService::instance().getInspections();
        QCOMPARE(all.size(), std::size_t(2));
        // Picks the inspection that is not the exported one, without relying on the list's order:
        // if the first has the original id, the second is the import.
        const auto imported = DatabaseService::instance().getTitlePage(*(all[0].id == id ? all[1].id : all[0].id));
        QVERIFY(imported);
        QCOMPARE(imported->title, QStringLiteral("Keuring"));
    }

    void reportActionWritesAndSharesTheReport()
    {
        const std::int64_t id = addInspection();
        HomePage* home = openHome();
        home->tiles()[0]->menuAction(TileAction::Pdf)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!shared_.isEmpty(), 30000);
        const QFileInfo report(shared_.front());
        QVERIFY(report.exists());
        QVERIFY2(report.fileName().startsWith(QStringLiteral("rapport_%1_").arg(id)), qPrintable(report.fileName()));
        // Read as soon as the share is seen, so the new status has to be stored by then.
        QCOMPARE(DatabaseService::instance().getInspection(id)->status, QStringLiteral("exported"));
    }

    void findingsOfAnInspectionWithoutDefectsWriteNothing_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("findings") << int(TileAction::PdfConstatering);
        QTest::newRow("switchboard findings") << int(TileAction::PdfSchakelv);
        QTest::newRow("repair") << int(TileAction::PdfHerstel);
    }
    void findingsOfAnInspectionWithoutDefectsWriteNothing()
    {
        QFETCH(int, action);
        const std::int64_t id = addInspection();
        // Kept to show that a report that was refused leaves the status as it was, unlike a
        // written one, which makes it "exported".
        const QString statusBefore = DatabaseService::instance().getInspection(id)->status;
        HomePage* home = openHome();
        home->tiles()[0]->menuAction(TileAction(action))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f_->messenger()->isShowing(), 30000);
        QCOMPARE(f_->messenger()->currentText(),
                 QStringLiteral("Deze inspectie heeft geen gebreken; er is niets te rapporteren."));
        QVERIFY(shared_.isEmpty());
        QVERIFY(QDir(PhotoService::instance().getExportsDir()).entryList(QDir::Files).isEmpty());
        QCOMPARE(DatabaseService::instance().getInspection(id)->status, statusBefore);
    }

    void versionLabel_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("label");
        QTest::newRow("program version") << "1.0.5+1" << "v1.0.5+1";
        // Without a build number the plus sign stays, with nothing after it.
        QTest::newRow("no build number") << "1.0.5" << "v1.0.5+";
        // The version is cut at its plus signs and the first two pieces are shown, so "1.0+2+3"
        // loses the 3.
        QTest::newRow("further pieces ignored") << "1.0+2+3" << "v1.0+2";
        QTest::newRow("no version") << QString() << QString();
    }
    void versionLabel()
    {
        QFETCH(QString, version);
        QFETCH(QString, label);
        QCOMPARE(HomePage::versionLabel(version), label);
    }

    void languageButtonSwitchesTheTexts()
    {
        HomePage* home = openHome();
        auto* button = home->findChild<QPushButton*>(QStringLiteral("LanguageButton"));
        // The button names the language it switches to, so it reads EN while the page is Dutch.
        QCOMPARE(button->text(), QStringLiteral("EN"));
        button->click();
        QCOMPARE(button->text(), QStringLiteral("NL"));
        QCOMPARE(home->appBar()->title(), QStringLiteral("Inspections"));
        QCOMPARE(home->findChild<QToolButton*>(QStringLiteral("GuideButton"))->toolTip(), QStringLiteral("User guide"));
        // This tooltip is expected to read the same in both languages.
        QCOMPARE(home->findChild<QToolButton*>(QStringLiteral("ImportZipButton"))->toolTip(),
                 QStringLiteral("ZIP importeren"));
        // The second click checks the way back and leaves the program in Dutch for the tests that
        // follow.
        button->click();
        QCOMPARE(home->appBar()->title(), QStringLiteral("Inspecties"));
    }
};

// With Qt Widgets linked, QTEST_MAIN creates the QApplication that the pages and the clipboard
// need. The moc file is included below because the Q_OBJECT class is declared in a source file,
// not a header.
QTEST_MAIN(HomePageTest)
#include "home_page_test.moc"
