/*
 * Runs a DownloadPage against a local TLS server that answers as a FileMaker Data API does, and
 * checks what reaches the report picker, the error dialog, the page and the database. Each test
 * starts from an inspection that already holds one defect and one switchboard, so that a replaced
 * inspection can be told from a kept one. The dialogs take their answers from static setNext
 * calls, which have to come before startRun. A run is over when runEnded comes, but its logout is
 * awaited apart from that.
 */
#include "app/models/switchboard.h"
#include "app/remote/filemaker_service.h"
#include "app/screens/remote/download_page.h"
#include "app/screens/remote/remote_message_dialog.h"
#include "app/screens/remote/report_picker_dialog.h"
#include "app/screens/shell/home_page.h"
#include "app/widgets/credentials_dialog.h"
#include "app/widgets/text_field.h"
#include "tests/screens/remote/remote_test_support.h"
#include "tests/support/database_service_test_access.h"

#include "tests/runner/test_main.h"
#include "tests/support/queue_settled.h"
#include <QLabel>
#include <QToolButton>

namespace download_page_test_unit {

using namespace dovalek;
using test::FakeHttpServer;
using Request = FakeHttpServer::Request;

namespace {

FakeHttpServer::Response answer(int status, const QByteArray& body)
{
    return test::FakeRepairProject::answer(status, body);
}

// Code 401 here is FileMaker's own "no records match" and not an HTTP status. The handlers send it
// with HTTP 500, and the page has to read that as an empty result, not as a failed request.
const QByteArray kNoRecords = R"({"messages":[{"code":"401","message":"No records match"}]})";

// The three fields are put in even when their text is empty, so a picker row sees an empty value
// and not a missing key.
FileMakerRecord record(const QString& datum, const QString& id, const QString& maker)
{
    FileMakerRecord r;
    r.fieldData = {
        {"Datum", datum.toStdString()}, {"ID_rapport", id.toStdString()}, {"Gemaakt door_Naam", maker.toStdString()}};
    return r;
}

} // namespace

// Qt Test calls init and cleanup around each test function, and for a data-driven one around each
// of its rows, so no row sees what another stored. Q_OBJECT in a .cpp needs the .moc include at
// the end of the file.
class DownloadPageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    std::unique_ptr<FakeHttpServer> server_;
    std::int64_t inspection_ = 0;
    // Read by the default handler when a request for moduleRapport comes in, so a test can change
    // it after init. Empty stands for an owner without reports.
    QByteArray reports_;
    QByteArray loginStatus_;

    FmCredentials credentials(const QString& host) const
    {
        FmCredentials c;
        c.server = host;
        c.database = QStringLiteral("Quarvelo-ZOK");
        c.idEigenaar = QStringLiteral("7");
        c.userName = QStringLiteral("inspecteur");
        // A word that the fake answers do not contain: finding it in a dialog or in a request body
        // means that the page put the password there.
        c.password = QStringLiteral("geheim");
        c.useContainer = false;
        return c;
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_->port()); }
    // Waits for the DELETE of the session whose token the login answer gave, so it also shows that
    // this token was taken over. It polls for up to 10 seconds because the request may reach the
    // server after the run has ended.
    bool sessionEnded() const
    {
        return QTest::qWaitFor(
            [this] {
                const auto requests = server_->requests();
                return std::any_of(requests.begin(), requests.end(), [](const Request& r) {
                    return r.method == "DELETE" && r.path.endsWith("/sessions/tok-1");
                });
            },
            10000);
    }
    // For runs that end in an error dialog: that dialog is skipped, and its text is read
    // afterwards through lastMessage. A test that gets as far as the picker has to set the
    // picker's answer before it calls this.
    DownloadPage* runWith(const FmCredentials& c)
    {
        auto* page = f_->open(new DownloadPage(inspection_));
        CredentialsDialog::setNextDownloadAnswer(c);
        RemoteMessageDialog::setNextSkipped();
        QSignalSpy ended(page, &DownloadPage::runEnded);
        page->startRun();
        // QVERIFY returns without a value, which a function returning a pointer cannot do, hence
        // the lambda. A timeout is recorded as a failure, but the page is still returned and the
        // caller goes on.
        [&] { QVERIFY(ended.wait(15000)); }();
        return page;
    }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        // Lies below the page under test, so that popping that page leaves a depth of 1.
        f_->open(new HomePage);
        inspection_ = DatabaseService::instance().createInspection();
        server_ = std::make_unique<FakeHttpServer>(FakeHttpServer::Mode::Tls);
        // The empty date makes the picker fall back to the report's ID, which gives the title
        // "Rapport #R1" in the full run.
        reports_ =
            R"({"response":{"data":[{"recordId":"1","fieldData":{"ID_rapport":"R1","Datum":"","ID_Klant":"","ID_Object":"","ID_Inspectieplan":""}}]}})";
        // Plays the whole session: login, the reports, their defects and photos, logout. Whatever
        // it does not know gets "no records", so a query for another table comes back empty.
        server_->setHandler([this](const Request& r) {
            if (r.method == "POST" && r.path.endsWith("/sessions"))
                return answer(200, R"({"response":{"token":"tok-1"},"messages":[{"code":"0"}]})");
            if (r.method == "DELETE")
                return answer(200, R"({"messages":[{"code":"0"}]})");
            if (r.path.contains("moduleRapport"))
                return reports_.isEmpty() ? answer(500, kNoRecords) : answer(200, reports_);
            if (r.path.contains("moduleConstatering"))
                return answer(
                    200,
                    R"({"response":{"data":[{"recordId":"c1","fieldData":{"Omschrijving":"Geen aardlek","foto_base64":""}}]}})");
            if (r.path.contains("moduleSVI"))
                return answer(200, R"({"response":{"data":[{"recordId":"s1","fieldData":{"foto_base64":""}}]}})");
            return answer(500, kNoRecords);
        });
        // The CA file's path is copied into the lambda, so the factory does not reach back into
        // server_. The client needs that file to accept the fake server's certificate.
        RemoteClients::setFileMakerFactory([ca = server_->caFile()](const QString& h, const QString& db) {
            return std::make_unique<FileMakerService>(h, db, HttpClient({ca}));
        });
        // The location marks this defect as the one from before the run: an import replaces it, a
        // failed one must leave it.
        Defect kept;
        kept.inspectionId = inspection_;
        kept.location = QStringLiteral("Bestaand");
        DatabaseService::instance().insertDefect(kept);
        Switchboard board;
        board.inspectionId = inspection_;
        DatabaseService::instance().insertSwitchboard(board);
    }
    // The pages go before the server they talk to. The factory is held outside the fixture, so it
    // has to be cleared by hand.
    void cleanup()
    {
        f_.reset();
        server_.reset();
        RemoteClients::setFileMakerFactory({});
    }

    // A row's title is the date or, without one, "Rapport #" and the ID, even if that is empty
    // too. The subtitle joins only the parts that are there: ID "R1" and maker "Jan" give both
    // with a bullet between them, "Jan" alone stands without a bullet.
    void pickerRowsName_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("all") << "01-02-2026"
                             << "R1"
                             << "Jan"
                             << "01-02-2026"
                             << "ID: R1  •  Jan";
        QTest::newRow("no date") << ""
                                 << "R1"
                                 << ""
                                 << "Rapport #R1"
                                 << "ID: R1";
        QTest::newRow("no date, id or maker") << ""
                                              << ""
                                              << ""
                                              << "Rapport #"
                                              << "";
        QTest::newRow("maker only") << ""
                                    << ""
                                    << "Jan"
                                    << "Rapport #"
                                    << "Jan";
    }
    void pickerRowsName()
    {
        QFETCH(QString, datum);
        QFETCH(QString, id);
        QFETCH(QString, maker);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const std::vector<RegisterItem> rows = ReportPickerDialog::items({record(datum, id, maker)});
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].title, title);
        QCOMPARE(rows[0].subtitle, subtitle);
    }

    void failuresShowTheirText_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("no reports") << "empty"
                                    << "Geen rapporten gevonden voor ID_Eigenaar \"7\".";
        QTest::newRow("refused login") << "login"
                                       << "Invalid user account";
        QTest::newRow("refused port") << "port"
                                      << "Verbindingsfout: ";
        // What this computer cannot keep is no connection failure.
        QTest::newRow("photos over the cap")
            << "cap"
            << "De foto's van dit rapport zijn samen groter dan 4 bytes; het rapport is niet geïmporteerd.";
    }
    // Each row breaks the run at another point: no connection, a refused login, an empty report
    // list, or photos that are too large. The dialog's title is the same for all four; only the
    // text tells them apart.
    void failuresShowTheirText()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        if (what == QStringLiteral("empty"))
            reports_.clear();
        if (what == QStringLiteral("login"))
            server_->setHandler([](const Request&) {
                return answer(401, R"({"messages":[{"code":"212","message":"Invalid user account"}]})");
            });
        if (what == QStringLiteral("cap")) {
            RemoteClients::setFileMakerFactory([ca = server_->caFile()](const QString& h, const QString& db) {
                FileMakerService::Options options;
                // The fake photo below decodes to the 5 bytes "12345", one more than this cap
                // allows.
                options.maxImportBytes = 4;
                return std::make_unique<FileMakerService>(h, db, HttpClient({ca}), options);
            });
            server_->setHandler([](const Request& r) {
                if (r.method == "POST" && r.path.endsWith("/sessions"))
                    return answer(200, R"({"response":{"token":"tok-1"},"messages":[{"code":"0"}]})");
                if (r.path.contains("moduleRapport"))
                    return answer(200, R"({"response":{"data":[{"recordId":"1","fieldData":{"ID_rapport":"R1"}}]}})");
                if (r.path.contains("moduleConstatering"))
                    return answer(200, R"({"response":{"data":[{"recordId":"c1","fieldData":{"foto_base64":")"
                                           + QByteArray("12345").toBase64() + R"("}}]}})");
                return answer(r.method == "DELETE" ? 200 : 500, kNoRecords);
            });
            // Only this row gets as far as the picker; the other three end before there is a
            // report to choose.
            ReportPickerDialog::setNextAnswer(0);
        }
        const QString target = what == QStringLiteral("port") ? QStringLiteral("127.0.0.1:1") : host();
        DownloadPage* page = runWith(credentials(target));
        const RemoteMessageDialog::Message shown = RemoteMessageDialog::lastMessage();
        QCOMPARE(shown.title, QStringLiteral("Importfout"));
        // What follows the prefix comes from the network layer and may differ between systems, so
        // the test only asks that something follows it.
        if (what == QStringLiteral("port"))
            QVERIFY2(shown.text.startsWith(message) && shown.text.size() > message.size(), qPrintable(shown.text));
        else
            QCOMPARE(shown.text, message);
        QVERIFY(!shown.text.contains(QStringLiteral("geheim")));
        QVERIFY(page->importButton()->isEnabled());
        // A refused login or port yields no token, so in those rows there is no session to end.
        if (what == QStringLiteral("empty"))
            QVERIFY(sessionEnded());
        QCOMPARE(DatabaseService::instance().getDefects(inspection_).size(), std::size_t(1));
    }

    // Does not use runWith, because the import button has to be looked at between startRun and the
    // end of the run.
    void aFullRunTakesTheReportOver()
    {
        auto* page = f_->open(new DownloadPage(inspection_));
        CredentialsDialog::setNextDownloadAnswer(credentials(host()));
        ReportPickerDialog::setNextAnswer(0);
        QSignalSpy ended(page, &DownloadPage::runEnded);
        page->startRun();
        QVERIFY(!page->importButton()->isEnabled());
        QVERIFY(ended.wait(15000));
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ReportPickerDialog::lastAskedItems().at(0).title, QStringLiteral("Rapport #R1"));
        QVERIFY(page->recordField()->text().contains(QStringLiteral("R1")));
        QVERIFY(page->photoLog()->isVisible());
        // The photo log names the moduleSVI record although its photo field is empty.
        QVERIFY(page->photoLog()->text().contains(QStringLiteral("moduleSVI rec=s1")));
        QCOMPARE(f_->messenger()->currentText(), QStringLiteral("Gegevens gedownload en opgeslagen"));
        QVERIFY(page->importButton()->isEnabled());
        QVERIFY(sessionEnded());
        const auto defects = DatabaseService::instance().getDefects(inspection_);
        // There was one defect before the run and the server sends one, so the count alone would
        // also fit an untouched inspection. The location checked next shows that the old defect
        // was replaced.
        QCOMPARE(defects.size(), std::size_t(1));
        QVERIFY(defects[0].location != QStringLiteral("Bestaand"));
        for (const Request& r : server_->requests())
            QVERIFY(!r.body.contains("geheim"));
    }

    // The trigger makes the import fail at its first new defect, after a successful download.
    // RAISE(ABORT) undoes only the statement that hit it, so the old defect and switchboard
    // survive only if the import as a whole is undone or had not yet removed them.
    void aFailedApplyKeepsTheInspection()
    {
        SqlDatabase& sql = DatabaseServiceTestAccess::database(DatabaseService::instance());
        sql.execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON defects BEGIN SELECT RAISE(ABORT, 'geweigerd'); END"));
        ReportPickerDialog::setNextAnswer(0);
        runWith(credentials(host()));
        const RemoteMessageDialog::Message shown = RemoteMessageDialog::lastMessage();
        QCOMPARE(shown.title, QStringLiteral("Importfout"));
        QVERIFY2(shown.text.contains(QStringLiteral("geweigerd")), qPrintable(shown.text));
        const auto defects = DatabaseService::instance().getDefects(inspection_);
        QCOMPARE(defects.size(), std::size_t(1));
        QCOMPARE(defects[0].location, QStringLiteral("Bestaand"));
        QCOMPARE(DatabaseService::instance().getSwitchboards(inspection_).size(), std::size_t(1));
        QVERIFY(sessionEnded());
    }

    // Leaves the page while the login is still unanswered. The run must still end the session it
    // opened, but may no longer show a dialog.
    void closingThePageMidRunShowsNothing()
    {
        server_->setHandler([](const Request& r) {
            FakeHttpServer::Response a = answer(200, R"({"response":{"token":"tok-1"},"messages":[{"code":"0"}]})");
            // Holds the login answer back long enough for the pop below to come first.
            if (r.method == "POST" && r.path.endsWith("/sessions"))
                a.delay = std::chrono::milliseconds(300);
            return a;
        });
        auto* page = f_->open(new DownloadPage(inspection_));
        CredentialsDialog::setNextDownloadAnswer(credentials(host()));
        // The last message is static and may stem from an earlier test, so it is compared with its
        // value before the run and not with an empty text.
        const QString before = RemoteMessageDialog::lastMessage().text;
        RemoteMessageDialog::setNextSkipped();
        page->startRun();
        f_->nav()->pop();
        QVERIFY(sessionEnded());
        // Lets the remaining background work and queued calls finish, so that a late dialog would
        // have changed lastMessage before it is compared.
        test::poolSettled();
        test::settleQueue(*f_->root->queue());
        QCOMPARE(RemoteMessageDialog::lastMessage().text, before);
        QCOMPARE(f_->nav()->depth(), 1);
    }
};

DOVALEK_TEST_MAIN(DownloadPageTest)

} // namespace download_page_test_unit
#include "download_page_test.moc"
