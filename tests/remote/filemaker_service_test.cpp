/*
 * Runs FileMakerService against scripted HTTP servers on the loopback address and checks two
 * things: what the service returns or throws, and which requests reached the wire. A test that
 * talks to a server builds a Remote, queues answers or installs a handler, makes its calls, and
 * then reads the recorded requests back. Answers have to be in place before the call that consumes
 * them, and the request list grows until it is cleared, so indexes into it depend on the order of
 * calls within a test. Login, finds, photo downloads, complete imports and logout are covered, and
 * expected bodies, messages and log lines are compared literally, down to key order and wording.
 */
#include "app/remote/filemaker_service.h"

#include "tests/support/fake_http_server.h"
#include "tests/support/full_disk_child.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <algorithm>
#include <functional>

namespace filemaker_service_test_unit {

using namespace dovalek;
using dovalek::test::FakeHttpServer;
using namespace std::chrono_literals;

namespace {

using Response = FakeHttpServer::Response;
using Request = FakeHttpServer::Request;

// The length is given explicitly: four marker bytes plus eight letters make the 12 that the import
// log lines report. The marker also lets the service accept this body when it is labelled
// text/html, which the test of the three login attempts relies on.
const QByteArray kJpeg("\xFF\xD8\xFF\xE0jpegdata", 12);

// Builds a scripted answer. Everything not set here keeps the Response defaults, so a test that
// needs a delay or extra headers adds them to the returned copy before queueing it.
Response answer(int status, const QByteArray& body, const QByteArray& type = "application/json")
{
    Response r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}

// The body is empty and the type is text/html on purpose: the redirect limit test expects to see
// "bytes=0" and that type in its log line.
Response redirect(const QByteArray& location, int status = 302)
{
    Response r = answer(status, {}, "text/html");
    r.headers.emplace_back("Location", location);
    return r;
}

// Host and port without a scheme, the form the service constructor takes. The service's own
// messages and log lines carry the same text, so expected strings are built from it as well.
QString hostOf(const FakeHttpServer& server)
{
    return QStringLiteral("127.0.0.1:%1").arg(server.port());
}

// One TLS server standing in for the remote system, and a client trusting it
// (and any other TLS server of the test).
struct Remote {
    FakeHttpServer server{FakeHttpServer::Mode::Tls};
    FakeHttpServer other{FakeHttpServer::Mode::Tls};
    QTemporaryDir dir;
    QString caFile;

    // Joins the CA certificates of both servers into one PEM file, so that a refusal to talk to
    // the second server cannot be blamed on its certificate. The added newline keeps the end
    // marker of one certificate and the begin marker of the next on separate lines, even when a
    // file lacks a final newline.
    Remote()
    {
        caFile = dir.filePath(QStringLiteral("ca.pem"));
        // Closed and flushed when the constructor ends, so the file is complete before service()
        // can hand its path to a client.
        QFile out(caFile);
        out.open(QIODevice::WriteOnly);
        for (const QString& file : {server.caFile(), other.caFile()}) {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            out.write(in.readAll() + '\n');
        }
    }
    // Makes an independent service on each call, aimed at `server` and accepting the certificates
    // of both servers. The default options suit most tests; the timeout and photo cap tests pass
    // their own.
    FileMakerService service(FileMakerService::Options options = {}) const
    {
        return FileMakerService(hostOf(server), QStringLiteral("Quarvelo-ZOK"), HttpClient({caFile}), options);
    }
    // Logs in with fixed credentials and returns the token "tok-1". The service keeps what it
    // needs from this login: later tests expect the name and password back in a Basic header and
    // the cookies on photo requests. The recorded login request is cleared, so the first request a
    // test makes afterwards has index 0.
    QString login(FileMakerService& fm, const QByteArray& setCookie = {})
    {
        Response r = answer(200, R"({"response":{"token":"tok-1"},"messages":[{"code":"0","message":"OK"}]})");
        // The header is left out for an empty argument, because some tests check that no cookie is
        // sent after a login that set none.
        if (!setCookie.isEmpty())
            r.headers.emplace_back("Set-Cookie", setCookie);
        server.enqueue(r);
        const QString token = fm.authenticate(QStringLiteral("inspecteur"), QStringLiteral("geheim wachtwoord"));
        server.clearRequests();
        return token;
    }
};

// Turns the outcome of an action into text that can be compared: the message of an E, "wrong type:
// " plus what() for another std::exception, or "no failure". A wrong exception type therefore
// shows up as a readable mismatch and does not abort the test. The E handler has to come first,
// since a handler for std::exception would also take any E derived from it. E must offer
// message().
template <typename E>
QString failure(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("wrong type: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("no failure");
}

// `levels` arrays, one inside the other, around a zero.
QByteArray nested(int levels)
{
    // nested(2) gives "[[0]]". The text is 2 * levels + 1 bytes long, so a million levels take
    // about 2 MB.
    return QByteArray(levels, '[') + '0' + QByteArray(levels, ']');
}

// A find answer of `count` empty records.
QByteArray records(int count)
{
    // The comma goes in front of each record but the first, so records(2) gives two objects with
    // one comma between them and records(0) an empty list. The records carry no recordId, which
    // makes their ids read as empty strings.
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data += QByteArray(i ? "," : "") + R"({"fieldData":{}})";
    return R"({"response":{"data":[)" + data + "]}}";
}

// A missing path and a file that cannot be opened both give an empty array. Compared with a
// non-empty photo, either one fails the check, so callers need not test the optional first.
QByteArray fileBytes(const std::optional<QString>& path)
{
    QFile file(path.value_or(QString()));
    return path && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything in a folder, hidden entries too.
QStringList entriesOf(const QString& folder)
{
    // Without the dot entries an empty folder gives an empty list, which the tests compare with
    // QStringList(). A folder that does not exist gives the same result, so a check that a folder
    // is gone needs QFileInfo::exists instead.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The report record handed to fetchImportData. Its ID fields decide which lookups the import
// makes: a field left out here means no lookup with that key.
FileMakerRecord record(const char* id, const nlohmann::ordered_json& fields)
{
    FileMakerRecord r;
    r.recordId = QString::fromLatin1(id);
    r.fieldData = fields;
    return r;
}

} // namespace

// Functions ending in _data supply the rows for the test of the same name. Qt Test runs init() and
// cleanup() around each row, not just around each function, so folders and files do not carry over
// from one row to the next.
class FileMakerServiceTest : public QObject {
    Q_OBJECT

    // Downloaded photos go to temporary files below the Documents folder.
    std::unique_ptr<test::TempAppDirs> dirs_;

private slots:
    // Must run before the service stores a photo, because the photo files are created below the
    // Documents folder that this object sets up.
    void init() { dirs_ = std::make_unique<test::TempAppDirs>(); }
    // Qt Test also calls this after a failed check, so the folders are released on that path too.
    void cleanup() { dirs_.reset(); }

    // The password holds a non-ASCII letter and a colon. The expected header encodes the UTF-8
    // bytes of "name:password", and a colon in the password is harmless because Basic
    // authentication splits at the first one. The credential travels in the header alone: the body
    // is an empty JSON object, which the endpoint expects along with the JSON content type.
    void loginSendsTheCredentialOnceAndYieldsTheToken()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        remote.server.enqueue(answer(200, R"({"response":{"token":"abc"},"messages":[{"code":"0"}]})"));
        QCOMPARE(fm.authenticate(QStringLiteral("jan"), QStringLiteral("wïw:1")), QStringLiteral("abc"));
        const auto requests = remote.server.requests();
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].target, QByteArray("/fmi/data/v1/databases/Quarvelo-ZOK/sessions"));
        QCOMPARE(requests[0].header("authorization"), "Basic " + QByteArray("jan:wïw:1").toBase64());
        QCOMPARE(requests[0].header("content-type"), QByteArray("application/json"));
        QCOMPARE(requests[0].body, QByteArray("{}"));
    }

    // Three rules are covered. A 200 answer without a usable token is still a failure, whether the
    // token is absent or empty. A message from the server is passed on unchanged. If the body is
    // not JSON or its message list is empty, the text falls back to one that names the HTTP
    // status.
    void refusedLogin_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("no token") << 200 << QByteArray(R"({"response":{}})") << "Geen token ontvangen";
        QTest::newRow("empty token") << 200 << QByteArray(R"({"response":{"token":""}})") << "Geen token ontvangen";
        QTest::newRow("server message") << 401
                                        << QByteArray(
                                               R"({"messages":[{"code":"212","message":"Invalid user account"}]})")
                                        << "Invalid user account";
        QTest::newRow("not JSON") << 500 << QByteArray("<html>fout</html>") << "Authenticatie mislukt (500)";
        QTest::newRow("no messages") << 403 << QByteArray(R"({"messages":[]})") << "Authenticatie mislukt (403)";
    }
    void refusedLogin()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Remote remote;
        FileMakerService fm = remote.service();
        remote.server.enqueue(answer(status, body));
        QCOMPARE(failure<FileMakerException>([&] { fm.authenticate(QStringLiteral("u"), QStringLiteral("p")); }),
                 message);
    }

    // Network trouble has to surface as HttpException and not be rewritten as a refused login. Two
    // cases are made: an answer that comes later than the login timeout, and a port on which
    // nothing listens any more.
    void transportFailuresPassThroughAsTheirOwnKind()
    {
        Remote remote;
        FileMakerService::Options quick;
        // The answer is held back for 1500 ms against a limit of 300 ms. That gap keeps the
        // outcome the same on a slow machine while the wait stays short.
        quick.loginTimeout = 300ms;
        FileMakerService fm = remote.service(quick);
        Response slow = answer(200, "{}");
        slow.delay = 1500ms;
        remote.server.enqueue(slow);
        QVERIFY(failure<HttpException>([&] {
                    fm.authenticate(QStringLiteral("u"), QStringLiteral("p"));
                }).startsWith(QStringLiteral("Geen antwoord van")));

        QString closedHost;
        {
            // The address is read while this server is listening. The server is destroyed at the
            // end of the block, which leaves a port number that was valid a moment ago and now has
            // no listener.
            const FakeHttpServer gone(FakeHttpServer::Mode::Tls);
            closedHost = hostOf(gone);
        }
        FileMakerService nowhere(closedHost, QStringLiteral("db"));
        QVERIFY(failure<HttpException>([&] {
                    nowhere.authenticate(QStringLiteral("u"), QStringLiteral("p"));
                }).startsWith(QStringLiteral("Geen verbinding met")));
    }

    void untrustedCertificateIsRefusedWithAClearMessage()
    {
        Remote remote;
        FileMakerService fm(hostOf(remote.server), QStringLiteral("db")); // the system's trust only
        const QString message = failure<HttpException>(
            [&] { fm.authenticate(QStringLiteral("u"), QStringLiteral("p")); });
        QVERIFY2(message.startsWith(QStringLiteral("Beveiligde verbinding met ") + hostOf(remote.server)
                                    + QStringLiteral(" geweigerd")),
                 qPrintable(message));
        // An empty request list shows that the handshake was broken off before any HTTP data was
        // sent, so the credentials did not leave the client. The message must not contain a piece
        // of a URL with the password in front of an "@" either.
        QVERIFY(!message.contains(QStringLiteral("p@")) && remote.server.requests().empty());
    }

    void hostThatWouldPointElsewhereIsRefused_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("user part") << "fm.example.nl@127.0.0.1";
        QTest::newRow("path") << "127.0.0.1/elders";
        QTest::newRow("blank") << "fm example.nl";
        QTest::newRow("empty") << "";
    }
    void hostThatWouldPointElsewhereIsRefused()
    {
        QFETCH(QString, host);
        // Construction accepts any text. The name is checked when a request is about to be made,
        // which is why just the call below is wrapped in failure().
        FileMakerService fm(host, QStringLiteral("db"));
        QVERIFY(failure<FileMakerException>([&] {
                    fm.authenticate(QStringLiteral("u"), QStringLiteral("p"));
                }).startsWith(QStringLiteral("Ongeldige servernaam")));
    }

    // The rows separate "nothing found" from "something went wrong". No data list, HTTP 404 and
    // message code 401 each give an empty result without an error; other failures throw, with the
    // server's message if there is one. A row has either expected ids or an expected error, and an
    // empty error means the call must succeed.
    void findOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("error");
        // One recordId is a string and the other a number; both have to come out as text, "7" and
        // "8".
        QTest::newRow("records")
            << 200
            << QByteArray(
                   R"({"response":{"data":[{"recordId":"7","fieldData":{"a":1}},{"recordId":8,"fieldData":{}}]}})")
            << QStringList{"7", "8"} << QString();
        QTest::newRow("no data list") << 200 << QByteArray(R"({"response":{}})") << QStringList() << QString();
        QTest::newRow("not found") << 404 << QByteArray("nope") << QStringList() << QString();
        // The 401 is a code inside the message list, while the HTTP status is 500. The service
        // therefore has to read the body before it treats a failing status as an error.
        QTest::newRow("no matches, code 401")
            << 500 << QByteArray(R"({"messages":[{"code":"401","message":"No records match"}]})") << QStringList()
            << QString();
        QTest::newRow("server message") << 500
                                        << QByteArray(R"({"messages":[{"code":"952","message":"Invalid token"}]})")
                                        << QStringList() << "Invalid token";
        const QString shape = QStringLiteral(
            "Onverwacht antwoord op de zoekvraag in moduleSVI: een record zonder veldgegevens.");
        QTest::newRow("record without field data")
            << 200 << QByteArray(R"({"response":{"data":[{"recordId":"7"}]}})") << QStringList() << shape;
        QTest::newRow("field data not an object")
            << 200 << QByteArray(R"({"response":{"data":[{"recordId":"7","fieldData":[1]}]}})") << QStringList()
            << shape;
        // The first record is valid and the second is not. The whole answer is refused; the caller
        // does not get the records that preceded the bad one.
        QTest::newRow("a number for a record")
            << 200 << QByteArray(R"({"response":{"data":[{"fieldData":{}},0]}})") << QStringList() << shape;
        QTest::newRow("a list for a record")
            << 200 << QByteArray(R"({"response":{"data":[[]]}})") << QStringList() << shape;
        // records() writes no ids, so 5000 empty strings are expected and the comparison comes
        // down to the count. Together with the next row it fixes the limit exactly: 5000 records
        // are accepted and 5001 are refused.
        QStringList ids(5000, QString());
        QTest::newRow("records up to the cap") << 200 << records(5000) << ids << QString();
        QTest::newRow("one record past the cap")
            << 200 << records(5001) << QStringList()
            << QStringLiteral("Het antwoord op de zoekvraag in moduleSVI bevat meer dan 5000 records.");
        QTest::newRow("not JSON") << 502 << QByteArray("<html>") << QStringList() << "Fout bij ophalen moduleSVI (502)";
    }
    void findOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QFETCH(QString, error);
        Remote remote;
        const FileMakerService fm = remote.service();
        remote.server.enqueue(answer(status, body));
        auto find = [&] {
            return fm.findRecords(QStringLiteral("tok"), QStringLiteral("moduleSVI"), {{"ID_rapport", "12"}});
        };
        // failure() takes a function returning void, so the list that `find` returns is dropped
        // there. The checks on the sent request below apply to the rows that succeed.
        if (!error.isEmpty()) {
            QCOMPARE(failure<FileMakerException>(find), error);
            return;
        }
        QStringList found;
        for (const FileMakerRecord& r : find())
            found << r.recordId;
        QCOMPARE(found, ids);
        const Request sent = remote.server.requests().at(0);
        QCOMPARE(sent.target, QByteArray("/fmi/data/v1/databases/Quarvelo-ZOK/layouts/moduleSVI/_find"));
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
        QVERIFY(sent.header("cookie").isEmpty());
        // The limit goes out as a string, not a number. It is a separate thing from the cap of
        // 5000 above, which is applied to what actually comes back, whatever number was asked for.
        QCOMPARE(sent.body, QByteArray(R"({"query":[{"ID_rapport":"12"}],"limit":"1000"})"));
    }

    // Far deeper than anything the server sends, well under the size caps.
    void deeplyNestedAnswersAreRefused_data()
    {
        // Each row puts the nest in a place that is read differently: the message of a refused
        // login, the code of a find answer, and a field value inside a record. Code that handles
        // nested values by recursion can run out of stack at such depths, so the refusal has to
        // come while reading. In the last row a further key follows the nest, so there is still
        // input left after the value closes.
        QTest::addColumn<bool>("login");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("login message") << true << 401
                                       << R"({"messages":[{"code":"212","message":)" + nested(400'000) + "}]}";
        QTest::newRow("find code") << false << 200 << R"({"messages":[{"code":)" + nested(1'000'000) + "}]}";
        QTest::newRow("field value, then a key")
            << false << 200 << R"({"response":{"data":[{"fieldData":{"a":)" + nested(100'000) + R"(,"b":1}}]}})";
    }
    void deeplyNestedAnswersAreRefused()
    {
        QFETCH(bool, login);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Remote remote;
        FileMakerService fm = remote.service();
        remote.server.enqueue(answer(status, body));
        const QString error = failure<FileMakerException>([&] {
            if (login)
                fm.authenticate(QStringLiteral("inspecteur"), QStringLiteral("geheim"));
            else
                fm.findRecords(QStringLiteral("tok"), QStringLiteral("moduleSVI"), {{"ID_rapport", "12"}});
        });
        // The text is the same for each row, whatever the status. A refused login with status 401
        // does not fall back to its usual message when the body is nested this deeply.
        QCOMPARE(error, QStringLiteral("Het antwoord van de server is te diep genest."));
    }

    // The first half covers lookups that need no request: an empty query, an empty key value and
    // the key "0", which stands for "no linked record". The second half compares request bodies
    // byte for byte, so the order of the JSON keys matters as well.
    void findsSendExactlyTheAskedQuery()
    {
        Remote remote;
        const FileMakerService fm = remote.service();
        QVERIFY(fm.findRecords(QStringLiteral("tok"), QStringLiteral("x"), {}).empty());
        QVERIFY(
            !fm.findOne(QStringLiteral("tok"), QStringLiteral("moduleKlant"), QStringLiteral("ID_Klant"), QString()));
        QVERIFY(!fm.findOne(QStringLiteral("tok"), QStringLiteral("moduleKlant"), QStringLiteral("ID_Klant"),
                            QStringLiteral("0")));
        // Has to be checked before the first answer is queued and used, because the list is not
        // cleared in this test.
        QVERIFY(remote.server.requests().empty());

        // The value " 5*" is followed through to the wire. Matching exactly turns it into "==
        // 5\*", with the space kept and the asterisk escaped; JSON then doubles the backslash. The
        // expected body is a raw string, so both backslashes in it are really sent.
        remote.server.enqueue(answer(200, R"({"response":{"data":[{"recordId":"3","fieldData":{"Naam":"Klant"}}]}})"));
        const auto klant = fm.findOne(QStringLiteral("tok"), QStringLiteral("moduleKlant"), QStringLiteral("ID_Klant"),
                                      QStringLiteral(" 5*"));
        QVERIFY(klant);
        QCOMPARE(klant->field(QStringLiteral("Naam")), QStringLiteral("Klant"));
        remote.server.enqueue(answer(200, R"({"response":{"data":[]}})"));
        // An empty report id leaves just the owner criterion in the query. The second call adds
        // the id as another key in the same query object, so a record has to meet both criteria; a
        // second object in the list would widen the search instead.
        fm.findByEigenaar(QStringLiteral("tok"), QStringLiteral("42"), QString());
        remote.server.enqueue(answer(200, R"({"response":{"data":[]}})"));
        fm.findByEigenaar(QStringLiteral("tok"), QStringLiteral("42"), QStringLiteral("9..12"));

        const auto requests = remote.server.requests();
        QCOMPARE(requests.size(), std::size_t(3));
        QCOMPARE(requests[0].target, QByteArray("/fmi/data/v1/databases/Quarvelo-ZOK/layouts/moduleKlant/_find"));
        QCOMPARE(requests[0].body, QByteArray(R"({"query":[{"ID_Klant":"== 5\\*"}],"limit":"1"})"));
        QCOMPARE(requests[1].target, QByteArray("/fmi/data/v1/databases/Quarvelo-ZOK/layouts/moduleRapport/_find"));
        QCOMPARE(requests[1].body, QByteArray(R"({"query":[{"ID_Eigenaar":"==42"}],"limit":"100",)"
                                              R"("sort":[{"fieldName":"Datum","sortOrder":"descend"}]})"));
        QCOMPARE(requests[2].body,
                 QByteArray(R"({"query":[{"ID_Eigenaar":"==42","ID_rapport":"==9\\.\\.12"}],)"
                            R"("limit":"100","sort":[{"fieldName":"Datum","sortOrder":"descend"}]})"));
    }

    // Both answers have status 500 and differ only in the message code. Code 401 means there is no
    // such record and gives an empty optional; any other code must throw. Otherwise an expired
    // session would look like a report without a linked plan.
    void refusedSingleLookupIsReportedNotReadAsNothing()
    {
        Remote remote;
        const FileMakerService fm = remote.service();
        remote.server.enqueue(answer(500, R"({"messages":[{"code":"401","message":"No records match"}]})"));
        QVERIFY(
            !fm.findOne(QStringLiteral("t"), QStringLiteral("modulePlan"), QStringLiteral("ID"), QStringLiteral("4")));
        remote.server.enqueue(
            answer(500, R"({"messages":[{"code":"952","message":"Invalid FileMaker Data API token"}]})"));
        QCOMPARE(failure<FileMakerException>([&] {
                     fm.findOne(QStringLiteral("t"), QStringLiteral("modulePlan"), QStringLiteral("ID"),
                                QStringLiteral("4"));
                 }),
                 QStringLiteral("Invalid FileMaker Data API token"));
    }

    // The result is "==" followed by the value, with a backslash in front of each character that
    // is a find operator. The literals here are escaped once more for C++: for "<3...5>" the
    // string really sent on is ==\<3\.\.\.5\>. Spaces are neither trimmed nor escaped, and the
    // backslash and the quote are escaped like the operators.
    void exactMatchEscapesFindOperators_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sent");
        QTest::newRow("plain") << "12"
                               << "==12";
        QTest::newRow("leading space kept") << " 12"
                                            << "== 12";
        QTest::newRow("wildcards") << "1*2@#?"
                                   << "==1\\*2\\@\\#\\?";
        QTest::newRow("range and compare") << "<3...5>"
                                           << "==\\<3\\.\\.\\.5\\>";
        QTest::newRow("quotes and escapes") << "\"a\\b\"~"
                                            << "==\\\"a\\\\b\\\"\\~";
        QTest::newRow("other operators") << "=!//"
                                         << "==\\=\\!\\/\\/";
    }
    void exactMatchEscapesFindOperators()
    {
        QFETCH(QString, value);
        QFETCH(QString, sent);
        QCOMPARE(FileMakerService::exactMatch(value), sent);
    }

    // Numbers become the text JSON would show, so 3.0 keeps its decimal and does not turn into
    // "3". A null value and a missing field both read as an empty string, so callers cannot tell
    // them apart through field(). A record without an id is accepted here and gets an empty one.
    void recordFieldsReadAsText()
    {
        const FileMakerRecord r = FileMakerRecord::fromJson(
            nlohmann::ordered_json::parse(R"({"recordId":17,"fieldData":{"t":"x","i":3,"f":2.5,"w":3.0,"n":null}})"));
        QCOMPARE(r.recordId, QStringLiteral("17"));
        QCOMPARE(r.field(QStringLiteral("t")), QStringLiteral("x"));
        QCOMPARE(r.field(QStringLiteral("i")), QStringLiteral("3"));
        QCOMPARE(r.field(QStringLiteral("f")), QStringLiteral("2.5"));
        QCOMPARE(r.field(QStringLiteral("w")), QStringLiteral("3.0"));
        QCOMPARE(r.field(QStringLiteral("n")), QString());
        QCOMPARE(r.field(QStringLiteral("missing")), QString());
        QCOMPARE(FileMakerRecord::fromJson(nlohmann::ordered_json::parse("{}")).recordId, QString());
    }

    // A body is accepted on its content type or on its first bytes. An image type, in any letter
    // case, or octet-stream is enough for a body of a single byte; with another type or none the
    // body must start with a full JPEG or PNG signature. The short rows stop just before the
    // signature is complete, and an empty body is refused even with an image type.
    void containerBytesRecognised_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QByteArray() << QByteArray("image/jpeg") << false;
        QTest::newRow("image type") << QByteArray("x") << QByteArray("IMAGE/png") << true;
        QTest::newRow("octet stream") << QByteArray("x") << QByteArray("application/octet-stream") << true;
        QTest::newRow("jpeg in html") << QByteArray("\xFF\xD8\xFF", 3) << QByteArray("text/html") << true;
        QTest::newRow("two jpeg bytes") << QByteArray("\xFF\xD8", 2) << QByteArray("text/html") << false;
        QTest::newRow("png of eight") << QByteArray("\x89PNG\r\n\x1a\n", 8) << QByteArray() << true;
        QTest::newRow("short png") << QByteArray("\x89PNG\r\n", 6) << QByteArray("text/html") << false;
        QTest::newRow("html page") << QByteArray("<html>") << QByteArray("text/html") << false;
    }
    void containerBytesRecognised()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, type);
        QFETCH(bool, accepted);
        QCOMPARE(FileMakerService::looksLikeContainerBytes(bytes, type), accepted);
    }

    // The server answers the first request with a redirect that also sets a cookie. The cookie has
    // to be stored before the redirect is followed, because the second request must already carry
    // it. Only name and value go back, not Path, Secure or HttpOnly. The Bearer header stays on
    // the second request, since the target is on the same server.
    void containerRedirectWithCookieThenPhoto()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        const QString token = remote.login(fm);
        Response first = redirect("/Streaming_SSL/MainDB/foto.jpg?RCType=EmbeddedRCFileProcessor");
        first.headers.emplace_back("Set-Cookie", "X-FMS-Session-Key=k1; Path=/; Secure; HttpOnly");
        remote.server.enqueue(first);
        remote.server.enqueue(answer(200, kJpeg, "image/jpeg"));
        QCOMPARE(fm.fetchContainerBytes(token, QStringLiteral("/Streaming_SSL/MainDB/foto.jpg")),
                 std::optional<QByteArray>(kJpeg));
        const auto requests = remote.server.requests();
        QCOMPARE(requests.size(), std::size_t(2));
        QCOMPARE(requests[0].target, QByteArray("/Streaming_SSL/MainDB/foto.jpg"));
        QCOMPARE(requests[0].header("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(requests[0].header("accept"), QByteArray("image/*,*/*"));
        QVERIFY(requests[0].header("cookie").isEmpty());
        QCOMPARE(requests[1].target, QByteArray("/Streaming_SSL/MainDB/foto.jpg?RCType=EmbeddedRCFileProcessor"));
        QCOMPARE(requests[1].header("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(requests[1].header("cookie"), QByteArray("X-FMS-Session-Key=k1"));
    }

    // A cookie's value runs to its ";", commas and all; an attribute's date
    // with a comma never starts a cookie.
    void loginCookiesGoBackAsSet_data()
    {
        QTest::addColumn<QByteArray>("setCookie");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("a value with commas") << QByteArray("lijst=a,b,c; Path=/; Secure") << QByteArray("lijst=a,b,c");
        // This header holds three commas with different meanings. The one after "Wed" belongs to
        // the date, the one before "b=" starts a second cookie, and the one in "x,y" is part of a
        // value. Splitting at each comma, or at none, would give a wrong Cookie header.
        QTest::newRow("an Expires date, then a second cookie")
            << QByteArray("a=1; Expires=Wed, 21 Oct 2026 07:28:00 GMT, b=x,y; HttpOnly") << QByteArray("a=1; b=x,y");
    }
    void loginCookiesGoBackAsSet()
    {
        QFETCH(QByteArray, setCookie);
        QFETCH(QByteArray, sent);
        Remote remote;
        FileMakerService fm = remote.service();
        const QString token = remote.login(fm, setCookie);
        remote.server.enqueue(answer(200, kJpeg, "image/jpeg"));
        QVERIFY(fm.fetchContainerBytes(token, QStringLiteral("/f.jpg")));
        QCOMPARE(remote.server.requests().at(0).header("cookie"), sent);
    }

    // Answers 401 and 403 each move the download on to the next way of authenticating: the token,
    // then the name and password from the login, then no Authorization header at all. The cookies
    // go along each time. The address is absolute but names the configured server, so the
    // credentials may be sent, and the last answer is accepted for its JPEG bytes despite its
    // text/html type.
    void refusedContainerTriesBearerThenBasicThenCookie()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        const QString token = remote.login(fm, "a=1; Path=/; Expires=Wed, 21 Oct 2026 07:28:00 GMT, b=2; HttpOnly");
        remote.server.enqueue(answer(401, "{}"));
        remote.server.enqueue(answer(403, "{}"));
        remote.server.enqueue(answer(200, kJpeg, "text/html"));
        QCOMPARE(fm.fetchContainerBytes(token,
                                        QStringLiteral("https://") + hostOf(remote.server) + QStringLiteral("/f.jpg")),
                 std::optional<QByteArray>(kJpeg));
        const auto requests = remote.server.requests();
        QCOMPARE(requests.size(), std::size_t(3));
        QCOMPARE(requests[0].header("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(requests[1].header("authorization"), "Basic " + QByteArray("inspecteur:geheim wachtwoord").toBase64());
        QVERIFY(requests[2].header("authorization").isEmpty());
        for (const Request& r : requests)
            QCOMPARE(r.header("cookie"), QByteArray("a=1; b=2"));
    }

    // A 404 says nothing about the credentials, so the other two ways are not tried and the count
    // stays at one. An empty address gives no photo and makes no request, which is why the count
    // is still one after the second call.
    void otherFailuresEndTheAttempts()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        const QString token = remote.login(fm, "a=1");
        remote.server.enqueue(answer(404, "{}"));
        QVERIFY(!fm.fetchContainerBytes(token, QStringLiteral("/x.jpg")));
        QCOMPARE(remote.server.requests().size(), std::size_t(1));
        QVERIFY(!fm.fetchContainerBytes(token, QString()));
        QCOMPARE(remote.server.requests().size(), std::size_t(1));
    }

    void sixthRedirectIsNotFollowed()
    {
        Remote remote;
        FileMakerService fm = remote.service(); // no login: the Bearer header set only
        remote.server.setHandler(
            [](const Request& r) { return redirect("/r" + QByteArray::number(r.path.mid(2).toInt() + 1)); });
        const nlohmann::ordered_json fields = {{"ID_rapport", "R1"}};
        // Finds are answered by layout. Any other path is sent on to the next number: mid(2) cuts
        // off "/r", so "/r0" leads to "/r1" and so on. The chain has no end of its own, which
        // means the service has to be the one to stop.
        remote.server.setHandler([](const Request& r) {
            if (r.path.endsWith("/_find")) {
                if (r.path.contains("moduleConstatering"))
                    return answer(
                        200,
                        R"({"response":{"data":[{"recordId":"5","fieldData":{"foto":"/r0","foto detail":" "}}]}})");
                return answer(404, "{}");
            }
            return redirect("/r" + QByteArray::number(r.path.mid(2).toInt() + 1));
        });
        // The import itself succeeds although its one photo could not be fetched. The photo slot
        // stays empty and the reason is found in the container log.
        const FileMakerImportResult result = fm.fetchImportData(QStringLiteral("t"), record("1", fields), true);
        QCOMPARE(result.constateringFotos.size(), std::size_t(1));
        QVERIFY(!result.constateringFotos[0] && !result.constateringDetailFotos[0]);
        std::vector<QByteArray> photoPaths;
        for (const Request& r : remote.server.requests()) {
            if (!r.path.endsWith("/_find"))
                photoPaths.push_back(r.path);
        }
        // Six requests: the first address plus five followed redirects. The answer to "/r5" is a
        // redirect as well, but "/r6" is not requested.
        QCOMPARE(photoPaths, (std::vector<QByteArray>{"/r0", "/r1", "/r2", "/r3", "/r4", "/r5"}));
        const QString host = hostOf(remote.server);
        // The log shows the last status, the five redirects taken and the address where the
        // download stopped. The second field holds a single space, which counts as empty: it gets
        // a NIL line and causes no request.
        QCOMPARE(
            result.containerLog,
            (QStringList{
                "TRY  moduleConstatering rec=5  \"foto\"  fieldData=\"/r0\"",
                "HTTP 302  moduleConstatering rec=5  \"foto\"  auth=Bearer  redirects=5  bytes=0  type=\"text/html\"  https://"
                    + host + "/r5",
                "NIL  moduleConstatering rec=5  \"foto detail\"  (leeg veld)"}));
    }

    // Four downloads in one test, so the order in which answers are queued matters. The token, the
    // cookies and the password may go to the configured origin alone, however an address or a
    // redirect is worded.
    void credentialsNeverLeaveTheConfiguredServer()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        const QString token = remote.login(fm, "sessie=s1");
        // Same IP address as the configured server but another port. The comparison must therefore
        // include the port; one on the host name alone would treat this server as the service's
        // own.
        const QByteArray foreign = "https://" + hostOf(remote.other).toLatin1();
        FakeHttpServer plain;
        remote.other.setHandler([](const Request&) { return answer(200, kJpeg, "image/jpeg"); });
        plain.setHandler([](const Request&) { return answer(200, kJpeg, "image/jpeg"); });

        // A foreign photo address is fetched, but bare.
        QVERIFY(fm.fetchContainerBytes(token, QString::fromLatin1(foreign + "/foto.jpg")));
        // A redirect from the configured server to another origin drops the login and the cookies.
        remote.server.enqueue(redirect(foreign + "/verder.jpg"));
        QVERIFY(fm.fetchContainerBytes(token, QStringLiteral("/foto.jpg")));
        // A step down from https to http is not taken.
        remote.server.enqueue(redirect(plain.baseUrl().toLatin1() + "/open.jpg"));
        QVERIFY(!fm.fetchContainerBytes(token, QStringLiteral("/foto2.jpg")));
        QVERIFY(plain.requests().empty());
        // A value that would read as a user part stays a path on the configured server.
        remote.server.enqueue(answer(200, kJpeg, "image/jpeg"));
        QVERIFY(fm.fetchContainerBytes(token, QStringLiteral("@") + hostOf(remote.other) + QStringLiteral("/x.jpg")));

        const auto others = remote.other.requests();
        QCOMPARE(others.size(), std::size_t(2));
        QCOMPARE(others[0].path, QByteArray("/foto.jpg"));
        QCOMPARE(others[1].path, QByteArray("/verder.jpg"));
        for (const Request& r : others) {
            QVERIFY(r.header("authorization").isEmpty());
            QVERIFY(r.header("cookie").isEmpty());
        }
        const auto own = remote.server.requests();
        // The login was cleared from the list, so these are /foto.jpg, /foto2.jpg and the path
        // starting with "/@". The first two were answered with a redirect, and the last was queued
        // as a photo and carries the full login because it stayed on the configured server.
        QCOMPARE(own.size(), std::size_t(3));
        QCOMPARE(own[2].path, "/@" + hostOf(remote.other).toLatin1() + "/x.jpg");
        QCOMPARE(own[2].header("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(own[2].header("cookie"), QByteArray("sessie=s1"));
    }

    // Cookies are kept per origin. The first foreign answer sets one, and the second foreign
    // request returns just that one without the login's cookie. The last request goes to the
    // configured server and must carry the login cookie without the foreign one.
    void cookiesStayWithTheOriginThatSetThem()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        const QString token = remote.login(fm, "eigen=1");
        Response foreignAnswer = answer(200, kJpeg, "image/jpeg");
        foreignAnswer.headers.emplace_back("Set-Cookie", "vreemd=2");
        remote.other.enqueue(foreignAnswer);
        remote.other.enqueue(answer(200, kJpeg, "image/jpeg"));
        const QString foreign = QStringLiteral("https://") + hostOf(remote.other);
        fm.fetchContainerBytes(token, foreign + QStringLiteral("/a.jpg"));
        fm.fetchContainerBytes(token, foreign + QStringLiteral("/b.jpg"));
        remote.server.enqueue(answer(200, kJpeg, "image/jpeg"));
        fm.fetchContainerBytes(token, QStringLiteral("/c.jpg"));
        QCOMPARE(remote.other.requests().at(1).header("cookie"), QByteArray("vreemd=2"));
        QCOMPARE(remote.server.requests().at(0).header("cookie"), QByteArray("eigen=1"));
    }

    // The last argument of fetchImportData is false here, so the photos are read from the
    // "_base64" fields of the records and not downloaded. A handler that looks at the path is used
    // instead of a queue, so the test does not depend on the order of the lookups.
    void importDataWithBase64Photos()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        const QByteArray photo = QByteArray("\x89PNG\r\n\x1a\nrest", 12);
        remote.server.setHandler([&](const Request& r) {
            if (r.path.contains("moduleKlant"))
                return answer(200, R"({"response":{"data":[{"recordId":"k","fieldData":{"Naam":"Klant"}}]}})");
            if (r.path.contains("moduleObject"))
                return answer(500, R"({"messages":[{"code":"401","message":"No records match"}]})");
            if (r.path.contains("moduleConstatering"))
                return answer(200, R"({"response":{"data":[{"recordId":"c1","fieldData":{"foto_base64":")"
                                       + photo.toBase64() + R"(","foto detail_base64":"@@niet base64@@"}}]}})");
            if (r.path.contains("moduleSVI"))
                return answer(200, R"({"response":{"data":[{"recordId":"s1","fieldData":{"foto_base64":""}}]}})");
            return answer(404, "{}");
        });
        // The plan id "0" means there is no plan, so no request for it appears in the list at the
        // end. The asterisk in the report id shows that the import escapes its criteria in the
        // same way as a direct lookup.
        const nlohmann::ordered_json fields = {
            {"ID_Klant", "3"}, {"ID_Object", "4"}, {"ID_Inspectieplan", "0"}, {"ID_rapport", "R*1"}};
        const FileMakerImportResult result = fm.fetchImportData(QStringLiteral("t"), record("1", fields), false);
        // The object lookup is answered with code 401, "no match", and leaves the object empty
        // without failing the import. Without that record there is no object photo either.
        QVERIFY(result.klant && !result.object && !result.plan);
        QCOMPARE(result.constateringen.size(), std::size_t(1));
        QCOMPARE(fileBytes(result.constateringFotos[0]), photo);
        // Text that is not valid Base64 costs just this one photo: the slot stays empty, the log
        // gets an ERR line and the import goes on.
        QVERIFY(!result.constateringDetailFotos[0]);
        QCOMPARE(result.svi.size(), std::size_t(1));
        QVERIFY(!result.sviFotos[0] && !result.sviDetailFotos[0]);
        QVERIFY(!result.objectfoto);
        // The 12 bytes are the decoded size, eight of PNG signature plus "rest", not the length of
        // the Base64 text. An empty field and an absent one are logged alike as NIL.
        QCOMPARE(result.containerLog, (QStringList{"OK   rec=c1  \"foto_base64\"  12 bytes",
                                                   "ERR  rec=c1  \"foto detail_base64\"  Ongeldige Base64-tekst",
                                                   "NIL  moduleSVI rec=s1  \"foto_base64\"  (leeg veld)",
                                                   "NIL  moduleSVI rec=s1  \"foto detail_base64\"  (leeg veld)"}));
        QByteArrayList bodies;
        // Splitting the path at "/" gives an empty first part, so the layout name is part 7 of
        // /fmi/data/v1/databases/<name>/layouts/<layout>/_find. The lines are sorted before
        // comparing, because the order of the lookups is not part of what is checked.
        for (const Request& r : remote.server.requests())
            bodies << r.path.split('/').at(7) + ' ' + r.body;
        std::sort(bodies.begin(), bodies.end());
        QCOMPARE(bodies, (QByteArrayList{R"(moduleConstatering {"query":[{"ID_rapport":"==R\\*1"}],"limit":"1000"})",
                                         R"(moduleKlant {"query":[{"ID_Klant":"==3"}],"limit":"1"})",
                                         R"(moduleObject {"query":[{"ID_Object":"==4"}],"limit":"1"})",
                                         R"(moduleSVI {"query":[{"ID_rapport":"==R\\*1"}],"limit":"1000"})"}));
    }

    // With the last argument true the fields hold addresses to download. The address " /s.jpg " is
    // used and logged without its spaces. The detail photo is answered with status 200 but with
    // HTML, so it is not taken as a photo, and the log shows its status, size and type.
    void importDataWithContainerPhotosAndObjectPhoto()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        remote.server.setHandler([&](const Request& r) {
            if (r.path.contains("moduleObject"))
                return answer(200, R"({"response":{"data":[{"recordId":"o","fieldData":{"Objectfoto":"/obj.jpg"}}]}})");
            if (r.path.contains("moduleSVI"))
                return answer(
                    200,
                    R"({"response":{"data":[{"recordId":"s1","fieldData":{"foto":" /s.jpg ","foto detail":"/d.jpg"}}]}})");
            if (r.path == "/obj.jpg" || r.path == "/s.jpg")
                return answer(200, kJpeg, "image/jpeg");
            if (r.path == "/d.jpg")
                return answer(200, "<html>", "text/html");
            return answer(404, "{}");
        });
        const nlohmann::ordered_json fields = {{"ID_Object", "4"}, {"ID_rapport", "R1"}};
        const FileMakerImportResult result = fm.fetchImportData(QStringLiteral("t"), record("1", fields), true);
        QCOMPARE(fileBytes(result.objectfoto), kJpeg);
        QVERIFY(result.constateringen.empty());
        QCOMPARE(fileBytes(result.sviFotos[0]), kJpeg);
        // Both photos have the same bytes, yet each has to get a file of its own.
        QVERIFY(*result.objectfoto != *result.sviFotos[0]);
        QVERIFY(!result.sviDetailFotos[0]);
        const QString host = hostOf(remote.server);
        // The object photo was fetched but leaves no line here; the log covers the photos of the
        // finding records.
        QCOMPARE(
            result.containerLog,
            (QStringList{
                "TRY  moduleSVI rec=s1  \"foto\"  fieldData=\"/s.jpg\"",
                "OK   moduleSVI rec=s1  \"foto\"  12 bytes  auth=Bearer  redirects=0  type=\"image/jpeg\"",
                "TRY  moduleSVI rec=s1  \"foto detail\"  fieldData=\"/d.jpg\"",
                "HTTP 200  moduleSVI rec=s1  \"foto detail\"  auth=Bearer  redirects=0  bytes=6  type=\"text/html\"  https://"
                    + host + "/d.jpg"}));
    }

    // The photos of one download are written to their files as they arrive
    // and capped together: at the cap the download stands, one byte over it
    // is refused with a clear message and leaves no file behind.
    void photosOfOneDownloadAreCappedTogether_data()
    {
        QTest::addColumn<qint64>("overCap");
        QTest::addColumn<bool>("container");
        QTest::newRow("at the cap") << qint64(0) << true;
        QTest::newRow("one byte over the cap") << qint64(1) << true;
        QTest::newRow("Base64 photos, one byte over") << qint64(1) << false;
    }
    void photosOfOneDownloadAreCappedTogether()
    {
        QFETCH(qint64, overCap);
        QFETCH(bool, container);
        Remote remote;
        const QByteArray photo = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(996, 'j');
        // The object photo (always a container) and two findings' photos: 3 000 bytes together.
        FileMakerService::Options options;
        // Each photo is 4 + 996 = 1000 bytes, so the cap is 3000 at the limit and 2999 for one
        // byte over. The 2999 comes back in the message expected below.
        options.maxImportBytes = 3 * photo.size() - overCap;
        FileMakerService fm = remote.service(options);
        // The records carry each photo both as an address and as Base64, so one handler serves
        // both modes. The first record has just a main photo and the second just a detail photo,
        // which is why the checks below look at different slots.
        remote.server.setHandler([&](const Request& r) {
            if (r.path.contains("moduleObject"))
                return answer(200, R"({"response":{"data":[{"recordId":"o","fieldData":{"Objectfoto":"/obj.jpg"}}]}})");
            if (r.path.contains("moduleConstatering"))
                return answer(200,
                              R"({"response":{"data":[{"recordId":"c1","fieldData":{"foto":"/a.jpg","foto_base64":")"
                                  + photo.toBase64()
                                  + R"("}},{"recordId":"c2","fieldData":{"foto detail":"/b.jpg","foto detail_base64":")"
                                  + photo.toBase64() + R"("}}]}})");
            if (r.path.endsWith(".jpg"))
                return answer(200, photo, "image/jpeg");
            return answer(404, "{}");
        });
        const nlohmann::ordered_json fields = {{"ID_Object", "4"}, {"ID_rapport", "R1"}};
        const QString documents = dirs_->documents();

        if (overCap == 0) {
            // The path is copied out of the inner block because the files belong to the result and
            // disappear with it. The photos have to be read inside the block; after it the folder
            // itself must be gone.
            QString folder;
            {
                const FileMakerImportResult result = fm.fetchImportData(QStringLiteral("t"), record("1", fields),
                                                                        container);
                QCOMPARE(fileBytes(result.objectfoto), photo);
                QCOMPARE(fileBytes(result.constateringFotos[0]), photo);
                QCOMPARE(fileBytes(result.constateringDetailFotos[1]), photo);
                QCOMPARE(result.photos->totalBytes(), options.maxImportBytes);
                folder = result.photos->folder();
                QCOMPARE(entriesOf(folder).size(), 3);
            }
            // The temporary files go with the result.
            QVERIFY(!QFileInfo::exists(folder));
        } else {
            const QString message = failure<AppException>(
                [&] { fm.fetchImportData(QStringLiteral("t"), record("1", fields), container); });
            QCOMPARE(message, QStringLiteral("De foto's van dit rapport zijn samen groter dan 2999 bytes; "
                                             "het rapport is niet geïmporteerd."));
        }
        // Holds for both branches. After a refused import the photos that had already been written
        // are removed too, along with their folder.
        QCOMPARE(entriesOf(documents), QStringList());
    }

#ifdef Q_OS_UNIX
    // A disk that fills up under a download's photo, made by a file-size
    // limit in a child process (SIGXFSZ ignored, so the write fails): the
    // failure names the full disk, and no partial file stays.
    void aFullDiskUnderADownloadedPhotoIsNamed()
    {
        // The photo of 256 KB is four times the 64 KB limit, so the write fails partway, after
        // part of the file exists. The storage object lives inside the try block: it is destroyed
        // before the handler builds the answer, so its files are cleaned up while the child is
        // still running. The parent can then inspect the same folder.
        const QString documents = dirs_->documents();
        const test::FullDiskAnswer child = test::runOnAFullDisk(64 * 1024, [&documents]() -> QByteArray {
            try {
                DownloadedPhotos photos(DownloadedPhotos::kMaxImportBytes, documents);
                photos.store(QByteArray(256 * 1024, 'j'));
            } catch (const DownloadStorageException& e) {
                return e.message().toUtf8();
            } catch (const std::exception& e) {
                return QByteArray("other: ") + e.what();
            }
            return QByteArray("stored");
        });
        QVERIFY(child.exited);
        QCOMPARE(QString::fromUtf8(child.answer),
                 QStringLiteral("Foto kon niet tijdelijk worden opgeslagen: de schijf is vol"));
        QCOMPARE(entriesOf(documents), QStringList());
    }
#endif

    // A find that fails ends the whole import with the server's message, unlike a photo that
    // cannot be fetched, which is just logged. Treating the error as an empty list would import a
    // report that silently lacks its findings.
    void failedFindFailsTheImport()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        remote.server.setHandler([](const Request& r) {
            if (r.path.contains("moduleConstatering"))
                return answer(500, R"({"messages":[{"code":"952","message":"Token verlopen"}]})");
            return answer(404, "{}");
        });
        QCOMPARE(failure<FileMakerException>([&] {
                     fm.fetchImportData(QStringLiteral("t"), record("1", {{"ID_rapport", "R1"}}), true);
                 }),
                 QStringLiteral("Token verlopen"));
    }

    // The token is part of the path here and there is no Authorization header. It has to be
    // percent-encoded: the slash in "tok/1" would otherwise split it into two path segments. For
    // an invalid host name logout returns false, where a login with such a name throws.
    void logoutClosesTheSession()
    {
        Remote remote;
        FileMakerService fm = remote.service();
        remote.server.enqueue(answer(200, R"({"response":{},"messages":[{"code":"0"}]})"));
        QVERIFY(fm.logout(QStringLiteral("tok/1")));
        const Request sent = remote.server.requests().at(0);
        QCOMPARE(sent.method, QByteArray("DELETE"));
        QCOMPARE(sent.target, QByteArray("/fmi/data/v1/databases/Quarvelo-ZOK/sessions/tok%2F1"));
        QVERIFY(sent.header("authorization").isEmpty());
        QVERIFY(!FileMakerService(QStringLiteral("a/b"), QStringLiteral("db")).logout(QStringLiteral("t")));
    }
};

// The test class is defined in this source file, so its moc output is included after it. That
// include stands outside the namespace because moc writes the qualified class name itself.
DOVALEK_TEST_GUILESS_MAIN(FileMakerServiceTest)

} // namespace filemaker_service_test_unit
#include "filemaker_service_test.moc"
