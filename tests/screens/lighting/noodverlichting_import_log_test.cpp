/*
 * Runs the import of emergency lighting from a remote FileMaker server end to end: register page,
 * import page and database are the program's own, while a local TLS server plays the remote. A
 * test fills the remote's component lists, queues the answers to the dialogs, opens the import
 * from the register and waits for the run to end. It then compares log lines, stored rows, photo
 * files and the requests the server received. Answers and records have to be in place before the
 * import is opened, because the run asks for them by itself.
 */
#include "app/platform/app_paths.h"
#include "app/remote/filemaker_service.h"
#include "app/screens/lighting/noodverlichting_import_log_page.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"
#include "app/widgets/credentials_dialog.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/fake_http_server.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <mutex>

namespace noodverlichting_import_log_test_unit {

using namespace dovalek;
using test::FakeHttpServer;

namespace {

// The length is given by hand: four bytes written as escapes plus the eight letters of "jpegdata"
// make 12. The log line "opgeslagen (12 bytes)" checked below depends on it.
const QByteArray kJpeg("\xFF\xD8\xFF\xE0jpegdata", 12);
// An unusual text, so that a plain substring search through log lines and settings cannot hit it
// by chance.
const QString kPassword = QStringLiteral("zeer-geheim-42");

FakeHttpServer::Response answer(int status, const QByteArray& body, const QByteArray& type = "application/json")
{
    FakeHttpServer::Response r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}

// The remote system as far as the import sees it: a login, the component
// finds (with and without the object id), photos and the session's end.
struct Quarvelo {
    // The server speaks TLS, so a client has to be given its CA file; init() hands that over
    // through the client factory.
    FakeHttpServer server{FakeHttpServer::Mode::Tls};
    // Records for a find that names the object; ownerComponents below serves the find on the owner
    // alone. Both start empty, which the handler answers with "no records".
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    nlohmann::ordered_json ownerComponents = nlohmann::ordered_json::array();

    Quarvelo()
    {
        // The handler keeps a pointer to this object and reads the lists when a request comes in.
        // Records pushed after construction are therefore served, but the object must stay at its
        // address, which the unique_ptr in the test class takes care of.
        server.setHandler([this](const FakeHttpServer::Request& r) {
            // The token given out here comes back in the path of the DELETE, where sawSessionEnd()
            // looks for it.
            if (r.method == "POST" && r.path.endsWith("/sessions"))
                return answer(200, R"({"response":{"token":"tok-9"},"messages":[{"code":"0"}]})");
            if (r.method == "DELETE")
                return answer(200, R"({"messages":[{"code":"0"}]})");
            if (r.path.endsWith("/_find")) {
                // The two finds are told apart by the field name in the request body alone. The
                // values searched for are not compared, so the records served do not depend on the
                // ids in the credentials.
                const bool withObject = r.body.contains("UUID_Object");
                const nlohmann::ordered_json& data = withObject ? components : ownerComponents;
                // An empty find comes back as HTTP 500 with code 401 in the body, not as an empty
                // list. The import has to read that code to log "0 component(en) gevonden" instead
                // of a failed request.
                if (data.empty())
                    return answer(500, R"({"messages":[{"code":"401","message":"No records match the request"}]})");
                // The innermost braces make the code an object and the pair around them an array
                // of one, the same shape as the messages in the literal answers above.
                nlohmann::ordered_json body = {{"response", {{"data", data}}}, {"messages", {{{"code", "0"}}}}};
                return answer(200, QByteArray::fromStdString(body.dump()));
            }
            // Paths outside /foto/ fall through to the 404 below; "/ontbreekt.jpg" uses that to
            // play a photo the remote cannot deliver.
            if (r.path.startsWith("/foto/"))
                return answer(200, kJpeg, "image/jpeg");
            return answer(404, "{}");
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }
    bool sawLogin() const
    {
        for (const auto& r : server.requests()) {
            if (r.method == "POST" && r.path.endsWith("/sessions"))
                return true;
        }
        return false;
    }
    // Looks for the token from the login, so ending some other session would not count.
    bool sawSessionEnd() const
    {
        for (const auto& r : server.requests()) {
            if (r.method == "DELETE" && r.path.endsWith("/sessions/tok-9"))
                return true;
        }
        return false;
    }
};

// One record in the shape the find returns. The component number is the text "3" here and is
// expected as the number 3 in the database; an empty name or photo stands for a field left blank
// on the remote.
nlohmann::ordered_json component(const char* name, const char* photo = "")
{
    return {{"fieldData",
             {{"Component_Naam", name}, {"UUID_Object", "OBJ-1"}, {"ID_Component", "3"}, {"Afbeelding 1", photo}}}};
}

} // namespace

// Each test gets a fresh shell, remote and inspection from init(). The client factory is static
// state of the import page, so cleanup() has to take it away again.
class NoodverlichtingImportLogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;
    std::unique_ptr<Quarvelo> remote_;
    std::int64_t insp_ = 0;

    DatabaseService& db() { return DatabaseService::instance(); }
    std::int64_t insert(const QString& name, std::optional<QString> photo = {})
    {
        NoodverlichtingInstallation f;
        f.inspectionId = insp_;
        f.name = name;
        f.photoAccuPath = std::move(photo);
        return db().insertNoodverlichtingInstallation(f);
    }
    // Queues the answer for the next credentials dialog, so it has to be called before the import
    // is opened.
    void answerCredentials()
    {
        NoodverlichtingFmCredentials c;
        c.server = remote_->host();
        c.database = QStringLiteral("Quarvelo-ZOK");
        // The spaces are there on purpose: the diagnosis line is expected to show "EIG-1" without
        // them.
        c.idEigenaar = QStringLiteral(" EIG-1 ");
        c.uuidObject = QStringLiteral("OBJ-1");
        c.userName = QStringLiteral("inspecteur");
        c.password = kPassword;
        CredentialsDialog::setNextNoodverlichtingAnswer(c);
    }
    // Opens the register and from it the import; waits until the run has ended.
    NoodverlichtingImportLogPage* runImport(NoodverlichtingListPage** registerPage = nullptr)
    {
        auto* list = f_->open(new NoodverlichtingListPage(insp_));
        if (registerPage)
            *registerPage = list;
        list->openImportLog();
        // The import page is whatever openImportLog() put on top of the navigation; another page
        // there gives null, which the callers check.
        auto* page = qobject_cast<NoodverlichtingImportLogPage*>(f_->nav()->top());
        if (!page)
            return nullptr;
        // A run that takes longer than 20 seconds gives a warning only; the page is still returned
        // and the caller's own checks have to catch it.
        if (!QTest::qWaitFor([page] { return !page->isRunning(); }, 20000))
            qWarning("the run did not end");
        // Waits for the thread pool too, so that the checks on files, rows and the session's end
        // do not race with work still going on there.
        test::poolSettled();
        return page;
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        remote_ = std::make_unique<Quarvelo>();
        insp_ = db().createInspection();
        // Copied into the factory by value, so the factory holds no reference to the remote.
        const QString ca = remote_->server.caFile();
        NoodverlichtingImportLogPage::setClientFactory([ca](const QString& server, const QString& database) {
            return std::make_unique<FileMakerService>(server, database, HttpClient({ca}));
        });
    }
    void cleanup()
    {
        // Without this the factory would go on handing out clients that trust the CA file of a
        // server that is gone.
        NoodverlichtingImportLogPage::setClientFactory({});
        // The shell with its pages goes first, while the server they may still talk to is
        // standing.
        f_.reset();
        remote_.reset();
    }

    void cancellingTheCredentialsEndsAtOnce()
    {
        // An empty optional means the dialog was cancelled. The run has to stop there, before the
        // login, so the remote must not have seen a single request.
        CredentialsDialog::setNextNoodverlichtingAnswer(std::nullopt);
        auto* list = f_->open(new NoodverlichtingListPage(insp_));
        list->openImportLog();
        auto* page = qobject_cast<NoodverlichtingImportLogPage*>(f_->nav()->top());
        QVERIFY(page);
        QTRY_VERIFY(page->isCancelled());
        QVERIFY(!page->isRunning());
        QVERIFY(page->logLines().isEmpty());
        QCOMPARE(page->closeButton()->text(), QStringLiteral("Sluiten"));
        QVERIFY(page->closeButton()->isEnabled());
        QVERIFY(remote_->server.requests().empty());
    }

    // Nothing found for owner and object: the diagnosis lists the first five
    // object ids of the owner, and nothing is stored or deleted.
    void anEmptyResultDiagnosesAndChangesNothing()
    {
        const auto kept = insert(QStringLiteral("Eigen"));
        // Seven records, two more than the diagnosis may list. They go in the owner's list while
        // the list for the object stays empty, so the first find fails and the second succeeds. U2
        // has no name, so its line ends after the id.
        for (int i = 1; i <= 7; ++i) {
            nlohmann::ordered_json c = component(i == 2 ? "" : "Lamp");
            c["fieldData"]["UUID_Object"] = "U" + std::to_string(i);
            remote_->ownerComponents.push_back(c);
        }
        answerCredentials();
        NoodverlichtingImportLogPage* page = runImport();
        QVERIFY(page);
        const QStringList lines = page->logLines();
        QVERIFY(lines.contains(QStringLiteral("0 component(en) gevonden")));
        QVERIFY(lines.contains(
            QStringLiteral("Geen componenten gevonden voor deze combinatie van ID_Eigenaar + UUID_Object.")));
        QStringList ids;
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("    UUID_Object=")))
                ids << line;
        }
        QCOMPARE(ids, (QStringList{"    UUID_Object=\"U1\"  (Lamp)", "    UUID_Object=\"U2\"",
                                   "    UUID_Object=\"U3\"  (Lamp)", "    UUID_Object=\"U4\"  (Lamp)",
                                   "    UUID_Object=\"U5\"  (Lamp)"}));
        QCOMPARE(lines.last(), QStringLiteral("Import gestopt."));
        QVERIFY(lines.contains(QStringLiteral("Diagnose: componenten zoeken op alleen ID_Eigenaar=\"EIG-1\"…")));
        const auto stored = db().getNoodverlichtingInstallations(insp_);
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(*stored[0].id, kept);
        QCOMPARE(page->importedCount(), 0);
        // The session has to be ended on this path too, although nothing was imported.
        QVERIFY(remote_->sawSessionEnd());
    }

    // Confirmed: every fitting is replaced, in the found order, with the
    // photos under names of this import's own; the register reads the new list; the
    // password is in no log line and no setting, and the session is ended.
    void confirmingReplacesEveryFitting()
    {
        insert(QStringLiteral("Met de hand"));
        remote_->components.push_back(component("Eerste", "/foto/1.jpg"));
        // Blank name and a photo answered with 404: the fitting must still be stored, logged as
        // "(zonder naam)" and left without a photo path.
        remote_->components.push_back(component("", "/ontbreekt.jpg"));
        answerCredentials();
        QString asked;
        // Queues "yes" for the confirmation and keeps the question's title in asked; without an
        // answer the run would be left waiting at the dialog.
        test::answerNextQuestion(f_->root.get(), true, &asked);
        NoodverlichtingListPage* list = nullptr;
        NoodverlichtingImportLogPage* page = runImport(&list);
        QVERIFY(page);
        QCOMPARE(asked, QStringLiteral("Importeren uit Quarvelo"));
        QCOMPARE(ConfirmDialog::lastAskedText(),
                 QStringLiteral("2 component(en) gevonden. Dit vervangt de bestaande noodverlichting in deze "
                                "inspectie. Doorgaan?"));
        const auto stored = db().getNoodverlichtingInstallations(insp_);
        QCOMPARE(stored.size(), std::size_t(2));
        QCOMPARE(stored[0].name, QStringLiteral("Eerste"));
        QCOMPARE(stored[0].sortOrder, 0);
        QCOMPARE(stored[1].sortOrder, 1);
        QCOMPARE(stored[0].componentNr, std::optional<std::int64_t>(3));
        // In the inspection's photos folder, under a name of this import's own.
        QVERIFY(stored[0].photoAccuPath);
        const QString photo = *stored[0].photoAccuPath;
        // The folder is escaped because a path can hold characters with a meaning in a pattern.
        // The thirteen digits stand where the older style of name, used in the failed write test,
        // has the inspection's id.
        QVERIFY2(QRegularExpression(QStringLiteral("^%1/photos/%2/noodverlichting_\\d{13}_0_accu\\.jpg$")
                                        .arg(QRegularExpression::escape(AppPaths::documentsDir()))
                                        .arg(insp_))
                     .match(photo)
                     .hasMatch(),
                 qPrintable(photo));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kJpeg);
        QVERIFY(!stored[1].photoAccuPath);

        const QStringList lines = page->logLines();
        QVERIFY(lines.contains(QStringLiteral("Component 2/2: \"(zonder naam)\"")));
        QVERIFY(lines.contains(QStringLiteral("    Afbeelding 1 (accu): opgeslagen (12 bytes)")));
        QVERIFY(lines.contains(QStringLiteral("    Afbeelding 1 (accu): geen foto")));
        // component() sets no field of this name, so both records log it as having no photo.
        QCOMPARE(lines.count(QStringLiteral("    Component_Afbeelding: geen foto")), 2);
        QCOMPARE(lines.last(), QStringLiteral("Klaar: 2 noodverlichting(en) geïmporteerd."));
        QCOMPARE(page->importedCount(), 2);
        QCOMPARE(page->closeButton()->text(), QStringLiteral("Sluiten"));

        for (const QString& line : lines)
            QVERIFY2(!line.contains(kPassword), qPrintable(line));
        const auto& values = f_->settings().values;
        // A failure prints the setting's key and not its value.
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY2(!it.value().toString().contains(kPassword), qPrintable(it.key()));
        QVERIFY(remote_->sawSessionEnd());

        // The register was told after the commit: its list is the new one.
        QTRY_COMPARE(list->list()->model()->rowCount(), 2);
        QCOMPARE(list->list()->model()->item(0).title, QStringLiteral("Eerste"));
    }

    // A write that fails inside the replacement undoes it all: the old
    // fittings and their files stay, no downloaded file is left.
    void aFailedWriteKeepsTheOldRegister()
    {
        // Lies directly in the documents folder and not under photos/, where the import puts its
        // own files.
        const QString oldPhoto = AppPaths::documentsDir() + QStringLiteral("/noodverlichting_%1_0_accu.jpg").arg(insp_);
        QDir().mkpath(AppPaths::documentsDir());
        {
            // The inner block closes the file, so its bytes are on disk before the import runs.
            QFile old(oldPhoto);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("oud");
        }
        const auto kept = insert(QStringLiteral("Oud"), oldPhoto);
        db().getNoodverlichtingInstallations(insp_); // the table exists before the trigger is made
        // ABORT undoes just the failing statement and leaves the transaction open. "Goed" goes in
        // first and "Fout" is refused, so the old row can return and "Goed" can vanish only if the
        // import rolls the whole replacement back.
        DatabaseServiceTestAccess::database(db()).execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON noodverlichting_installations "
                           "WHEN NEW.name = 'Fout' BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        remote_->components.push_back(component("Goed", "/foto/1.jpg"));
        remote_->components.push_back(component("Fout", "/foto/2.jpg"));
        answerCredentials();
        test::answerNextQuestion(f_->root.get(), true);
        NoodverlichtingImportLogPage* page = runImport();
        QVERIFY(page);
        QVERIFY(page->logLines().last().startsWith(QStringLiteral("✗ Importeren mislukt: ")));
        QVERIFY(page->logLines().last().contains(QStringLiteral("geweigerd")));
        QVERIFY(!page->isRunning());
        QVERIFY(page->closeButton()->isEnabled());
        const auto stored = db().getNoodverlichtingInstallations(insp_);
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(*stored[0].id, kept);
        // The content is compared as well, as the file could exist and still have been
        // overwritten.
        QFile old(oldPhoto);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("oud"));
        // The photos downloaded for the failed run are gone again.
        QVERIFY(
            QDir(AppPaths::documentsDir() + QStringLiteral("/photos/%1").arg(insp_)).entryList(QDir::Files).isEmpty());
        QCOMPARE(page->importedCount(), 0);
        QVERIFY(remote_->sawSessionEnd());
    }

    // Back while the question is still to come: the run ends without asking,
    // never touches the gone page, stores nothing, and ends the session.
    void leavingDuringTheRunAsksNothing()
    {
        // No answer to the confirmation is queued in this test, since the question must not come
        // up.
        const auto kept = insert(QStringLiteral("Oud"));
        remote_->components.push_back(component("Nieuw"));
        answerCredentials();
        auto* list = f_->open(new NoodverlichtingListPage(insp_));
        list->openImportLog();
        auto* log = qobject_cast<NoodverlichtingImportLogPage*>(f_->nav()->top());
        QVERIFY(log);
        // Left once the run has a session of the remote's to end.
        QTRY_VERIFY_WITH_TIMEOUT(remote_->sawLogin(), 20000);
        // Makes sure the page is left in the middle of a run; after a finished one the checks
        // below would prove nothing.
        QVERIFY(log->isRunning());
        // From here on log may point to a deleted page and must not be used. The remote's view of
        // the session is what tells that the run has ended.
        f_->nav()->pop();
        QTRY_VERIFY_WITH_TIMEOUT(remote_->sawSessionEnd(), 20000);
        test::poolSettled();
        QCOMPARE(db().getNoodverlichtingInstallations(insp_).size(), std::size_t(1));
        QCOMPARE(*db().getNoodverlichtingInstallations(insp_)[0].id, kept);
    }
};

// The test class is declared in a source file, so the .moc included below has to bring in its
// meta-object code.
DOVALEK_TEST_MAIN(NoodverlichtingImportLogTest)

} // namespace noodverlichting_import_log_test_unit
#include "noodverlichting_import_log_test.moc"
