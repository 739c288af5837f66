/*
 * Checks how herstel submissions are fetched from and pushed to Firestore and Storage, with a
 * local fake HTTP server standing in for both. The Firebase fixture holds temporary folders, the
 * server and the company settings, and builds a service from them. A test scripts the server's
 * answers first, then calls fetch or push, and last inspects the result and the recorded requests.
 * Trouble in fetch surfaces as an exception, which failure() turns into text for comparison, while
 * push reports it through an outcome and an optional message.
 */
#include "app/remote/herstel_sync_service.h"

#include "app/db/database_service.h"

#include "tests/support/fake_http_server.h"
#include "tests/support/temp_app_dirs.h"

#include <QFile>
#include <QTest>

#include "tests/runner/test_main.h"
#include <functional>

namespace herstel_sync_service_test_unit {

using namespace dovalek;
using dovalek::test::FakeHttpServer;
using dovalek::test::TempAppDirs;
using namespace std::chrono_literals;

namespace {

using Response = FakeHttpServer::Response;
using Request = FakeHttpServer::Request;

// The characters - and _ need no percent-encoding, so this token appears unchanged in the expected
// addresses. Tokens that do need encoding have their own tests below.
const QString kToken = QStringLiteral("AbCdEfGhIjKlMnOpQr-_12");
const QString kNotFound = QStringLiteral("Nog geen inzending gevonden voor dit gebrek.");
const QByteArray kDocumentPath =
    "/v1/projects/proj-1/databases/(default)/documents/herstel_submissions/AbCdEfGhIjKlMnOpQr-_12";
// Firestore wraps each value in an object that names its type. The line break inside the raw
// string falls between two members, where JSON ignores it.
const QByteArray kDocument = R"({"name":"x","fields":{"isHersteld":{"booleanValue":true},"naam":{"stringValue":"Piet"},
    "datum":{"stringValue":"03-04-2026"},"toelichting":{"stringValue":"Groep vervangen"}}})";

// The default body is an empty but valid JSON object, so where a test passes just a status, the
// status decides the outcome and not a parse error.
Response answer(int status, const QByteArray& body = "{}", const QByteArray& type = "application/json")
{
    Response r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}

// Members are destroyed in reverse order, so the server stops before the temporary folders go
// away. Tests change projectId, bucket or hasDetails directly and then ask for a service.
struct Firebase {
    TempAppDirs dirs;
    FakeHttpServer server;
    QString projectId = QStringLiteral("proj-1");
    QString bucket = QStringLiteral("proj-1.appspot.com");
    bool hasDetails = true;

    // The settings callback captures this, so the fixture must outlive the service it returns.
    // Changes to the fixture's fields are visible to the callback, since it builds the details
    // when called and not when the service is made. The timeout is a parameter so that a test can
    // provoke a late answer without waiting 15 seconds.
    HerstelSyncService service(std::chrono::milliseconds timeout = 15s)
    {
        HerstelSyncService::Options options;
        options.firestore = options.storage = server.baseUrl();
        options.timeout = timeout;
        // The return type is spelled out because the body returns both std::nullopt and a
        // CompanyDetails, from which the compiler could not deduce one type.
        return HerstelSyncService(
            [this]() -> std::optional<CompanyDetails> {
                if (!hasDetails)
                    return std::nullopt;
                CompanyDetails details;
                details.herstelFirebaseProjectId = projectId;
                details.herstelFirebaseStorageBucket = bucket;
                return details;
            },
            options);
    }
    // The QFile destructor closes and flushes the file on return, so the bytes are on disk before
    // a push reads the path.
    QString photoFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dirs.documents() + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

// Runs the action and returns the message of an E. Any other std::exception yields text starting
// with "wrong type: ", and a normal return yields "no failure", so a comparison with the expected
// message fails in both cases and shows what happened instead. E has to be caught first, as it
// would otherwise be caught as a std::exception.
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

// The accented letter, the line break and the quotes are there to exercise UTF-8 output and JSON
// escaping. No photo path is set here; tests that need photos add them to the returned record.
Herstel repaired()
{
    Herstel h;
    h.defectId = 4;
    h.isHersteld = true;
    h.naam = QStringLiteral("Anne-Marié");
    h.datum = QStringLiteral("03-04-2026");
    h.toelichting = QStringLiteral("Regel 1\n\"vervangen\"");
    return h;
}

} // namespace

// The class is defined in a .cpp file, so the moc output for Q_OBJECT has to be included at the
// end of this same file. Qt Test runs each private slot as a test, and a slot with the suffix
// _data supplies the rows for the slot of the same name.
class HerstelSyncServiceTest : public QObject {
    Q_OBJECT

private slots:
    void fetchReadsTheSubmissionAndItsPhotos()
    {
        Firebase firebase;
        // One handler serves both services by looking at the end of the path. The p after \xFF is
        // not a hexadecimal digit, so the escape ends there; text starting with a to f would be
        // absorbed into it.
        firebase.server.setHandler([](const Request& r) {
            if (r.path.endsWith("photo1.jpg"))
                return answer(200, "\xFF\xD8\xFFphoto", "image/jpeg");
            if (r.path.endsWith("photo2.jpg"))
                return answer(404);
            return answer(200, kDocument);
        });
        const HerstelSubmission s = firebase.service().fetch(kToken, 12);
        QVERIFY(s.isHersteld);
        QCOMPARE(s.naam, QStringLiteral("Piet"));
        QCOMPARE(s.datum, QStringLiteral("03-04-2026"));
        QCOMPARE(s.toelichting, QStringLiteral("Groep vervangen"));
        // The 404 for the second photo leaves its path empty and does not make the fetch fail, so
        // a submission with one photo is a normal case.
        QVERIFY(s.photo1Path && !s.photo2Path);
        QVERIFY(s.photo1Path->startsWith(firebase.dirs.documents()));
        // The defect id passed to fetch, 12, becomes a folder in the path, which keeps photos of
        // different defects apart.
        QVERIFY(s.photo1Path->contains(QStringLiteral("/12/")));
        QFile saved(*s.photo1Path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("\xFF\xD8\xFFphoto"));

        const auto requests = firebase.server.requests();
        QCOMPARE(requests.size(), std::size_t(3));
        QCOMPARE(requests[0].method, QByteArray("GET"));
        // The document has to come first, followed by the two photos in order. In a photo address
        // the slashes of the object name are written as %2F, because the whole name is a single
        // path segment.
        QCOMPARE(requests[0].target, kDocumentPath);
        QCOMPARE(
            requests[1].target,
            QByteArray("/v0/b/proj-1.appspot.com/o/herstel_photos%2FAbCdEfGhIjKlMnOpQr-_12%2Fphoto1.jpg?alt=media"));
        QCOMPARE(
            requests[2].target,
            QByteArray("/v0/b/proj-1.appspot.com/o/herstel_photos%2FAbCdEfGhIjKlMnOpQr-_12%2Fphoto2.jpg?alt=media"));
        // The requests must go out without credentials.
        for (const Request& r : requests)
            QVERIFY(r.header("authorization").isEmpty());
    }

    void fetchOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("not submitted yet") << 404 << QByteArray("{}") << "notfound"
                                           << "Nog geen inzending gevonden voor dit gebrek.";
        QTest::newRow("refused") << 403 << QByteArray("{}") << "sync"
                                 << "De herstel-service gaf een onverwachte fout (403).";
        QTest::newRow("server error") << 500 << QByteArray("{}") << "sync"
                                      << "De herstel-service gaf een onverwachte fout (500).";
        // Status 200 alone is not enough: the body must parse, and its top level must be an
        // object. That is why an empty JSON list fails with the same message as HTML.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "sync"
                                  << "Onverwacht antwoord van de herstel-service ontvangen.";
        QTest::newRow("JSON list") << 200 << QByteArray("[]") << "sync"
                                   << "Onverwacht antwoord van de herstel-service ontvangen.";
    }
    void fetchOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Firebase firebase;
        firebase.server.enqueue(answer(status, body));
        // Kept as a lambda because the not-found row runs it twice, each time with a new service.
        auto fetch = [&] { firebase.service().fetch(kToken, 1); };
        if (kind == u"notfound") {
            QCOMPARE(failure<HerstelSyncNotFoundException>(fetch), message);
            // The not-found exception must not be a kind of HerstelSyncException, or a caller
            // catching the latter would also catch "not submitted yet". The first 11 characters
            // are "wrong type:" without the space that follows.
            QCOMPARE(failure<HerstelSyncException>(fetch).left(11), QStringLiteral("wrong type:"));
        } else {
            QCOMPARE(failure<HerstelSyncException>(fetch), message);
        }
        // The not-found row called fetch twice and so expects two requests. The other rows expect
        // one: after a refused or unreadable document no photo may be requested.
        QCOMPARE(firebase.server.requests().size(), std::size_t(kind == u"notfound" ? 2 : 1));
    }

    void fetchWithoutFieldsOrBucket()
    {
        Firebase firebase;
        firebase.bucket.clear();
        // isHersteld and toelichting are absent and datum has the wrong type. None of this is an
        // error: a missing flag reads as false, and a missing or non-string text as an empty
        // string.
        firebase.server.enqueue(
            answer(200, R"({"fields":{"naam":{"stringValue":"Piet"},"datum":{"integerValue":"3"}}})"));
        const HerstelSubmission s = firebase.service().fetch(kToken, 1);
        QVERIFY(!s.isHersteld);
        QCOMPARE(s.naam, QStringLiteral("Piet"));
        QCOMPARE(s.datum, QString());
        QCOMPARE(s.toelichting, QString());
        QVERIFY(!s.photo1Path && !s.photo2Path);
        // Without a bucket there is no address for photos, so just the document is requested.
        QCOMPARE(firebase.server.requests().size(), std::size_t(1));
    }

    void missingSettingsAndNoConnection()
    {
        const QString missing = QStringLiteral(
            "Firebase-projectgegevens ontbreken. Vul ze in op de pagina Bedrijfsgegevens.");
        Firebase firebase;
        firebase.hasDetails = false;
        QCOMPARE(failure<HerstelSyncException>([&] { firebase.service().fetch(kToken, 1); }), missing);
        // The same missing setting makes fetch throw, whereas push must return normally with the
        // text in its result.
        QCOMPARE(firebase.service().push(kToken, repaired()).message, std::optional<QString>(missing));
        firebase.hasDetails = true;
        firebase.projectId.clear();
        QCOMPARE(failure<HerstelSyncException>([&] { firebase.service().fetch(kToken, 1); }), missing);
        // Missing settings have to be noticed before anything is sent, in all three calls above.
        QVERIFY(firebase.server.requests().empty());

        firebase.projectId = QStringLiteral("proj-1");
        Response slow = answer(200, kDocument);
        // The answer takes 1500 ms against a timeout of 300 ms, so the client gives up well before
        // it arrives.
        slow.delay = 1500ms;
        firebase.server.setHandler([slow](const Request&) { return slow; });
        const QString prefix = QStringLiteral("Kon geen verbinding maken met de herstel-service: ");
        QVERIFY(failure<HerstelSyncException>([&] { firebase.service(300ms).fetch(kToken, 1); }).startsWith(prefix));
        const HerstelPushResult late = firebase.service(300ms).push(kToken, repaired());
        QCOMPARE(late.outcome, HerstelPushOutcome::failed);
        QVERIFY(late.message->startsWith(prefix + QStringLiteral("Geen antwoord")));

        // The inner scope starts a server only to learn its address and then destroys it. What
        // remains in the options is an address where nothing listens, which gives a refused
        // connection and not a timeout.
        HerstelSyncOptions closed;
        {
            const FakeHttpServer gone;
            closed.firestore = closed.storage = gone.baseUrl();
        }
        // No bucket is set here, which is allowed; the project id alone is enough to get as far as
        // connecting.
        const HerstelSyncService nowhere(
            [] {
                CompanyDetails d;
                d.herstelFirebaseProjectId = QStringLiteral("p");
                return std::optional(d);
            },
            closed);
        QVERIFY(failure<HerstelSyncException>([&] {
                    nowhere.fetch(kToken, 1);
                }).startsWith(prefix + QStringLiteral("Geen verbinding")));
        QVERIFY(nowhere.push(kToken, repaired()).message->startsWith(prefix + QStringLiteral("Geen verbinding")));
    }

    void addressesEscapeEveryValue()
    {
        Firebase firebase;
        firebase.projectId = QStringLiteral("p/../x?y");
        firebase.bucket = QStringLiteral("b#/c");
        // Only the document look-up succeeds. The photo requests and the later push get a 404,
        // which is harmless because this test compares addresses and not results.
        firebase.server.setHandler([](const Request& r) {
            return r.target.startsWith("/v1/") && r.method == "GET" ? answer(200, kDocument) : answer(404);
        });
        firebase.service().fetch(QStringLiteral("t/../k?#"), 1);
        firebase.service().push(QStringLiteral("t&x=1"), repaired());
        const auto requests = firebase.server.requests();
        // Reserved characters in a value must not act as separators: / becomes %2F, ? becomes %3F
        // and # becomes %23. The dots may stay, since "p%2F..%2Fx" is one segment and not a step
        // up.
        QCOMPARE(requests.at(0).target,
                 QByteArray(
                     "/v1/projects/p%2F..%2Fx%3Fy/databases/(default)/documents/herstel_submissions/t%2F..%2Fk%3F%23"));
        QCOMPARE(requests.at(1).target,
                 QByteArray("/v0/b/b%23%2Fc/o/herstel_photos%2Ft%2F..%2Fk%3F%23%2Fphoto1.jpg?alt=media"));
        // In a query, & and = need encoding too, or "t&x=1" would add a parameter x. The push is
        // the last request because its 404 leads to no further check.
        QCOMPARE(
            requests.back().target,
            QByteArray(
                "/v1/projects/p%2F..%2Fx%3Fy/databases/(default)/documents/herstel_submissions?documentId=t%26x%3D1"));
    }

    void deeplyNestedDocumentIsRefused()
    {
        Firebase firebase;
        // The brackets are balanced, 200,000 opening and as many closing, so the body is
        // well-formed and only its depth can be the reason to refuse it. A parser that recurses
        // per level could exhaust the stack on such input.
        const int levels = 200'000;
        firebase.server.enqueue(answer(200, R"({"fields":{"naam":)" + QByteArray(levels, '[') + QByteArray(levels, ']')
                                                + R"(,"datum":1}})"));
        QCOMPARE(failure<HerstelSyncException>([&] { firebase.service().fetch(kToken, 1); }),
                 QStringLiteral("Het antwoord van de herstel-service is te diep genest."));
    }

    // No token or project id may shorten the address to another resource.
    void dotSegmentsNameNoOtherResource_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("dot") << QStringLiteral(".") << QByteArray("%2E");
        QTest::newRow("dot dot") << QStringLiteral("..") << QByteArray("%2E%2E");
        // The percent sign must itself be encoded, giving %252e, so that decoding once returns the
        // literal text %2e%2e and not two dots.
        QTest::newRow("encoded dot dot") << QStringLiteral("%2e%2e") << QByteArray("%252e%252e");
    }
    // Tries the value first as token and then as project id, since both form a complete path
    // segment. The 404 shows that the request was really sent, so its address can be compared.
    void dotSegmentsNameNoOtherResource()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, encoded);
        Firebase firebase;
        firebase.server.setHandler([](const Request&) { return answer(404); });
        QCOMPARE(failure<HerstelSyncNotFoundException>([&] { firebase.service().fetch(value, 1); }), kNotFound);
        firebase.projectId = value;
        QCOMPARE(failure<HerstelSyncNotFoundException>([&] { firebase.service().fetch(kToken, 1); }), kNotFound);
        const auto requests = firebase.server.requests();
        QCOMPARE(requests.size(), std::size_t(2));
        QCOMPARE(requests.at(0).target,
                 "/v1/projects/proj-1/databases/(default)/documents/herstel_submissions/" + encoded);
        QCOMPARE(requests.at(1).target,
                 "/v1/projects/" + encoded + "/databases/(default)/documents/herstel_submissions/" + kToken.toLatin1());
    }

    void pushSendsTheDocumentThenThePhotos()
    {
        Firebase firebase;
        Herstel record = repaired();
        record.photo1Path = firebase.photoFile(QStringLiteral("a.jpg"), "een");
        // This file does not exist. The push must skip it and still report success without a
        // message, which leaves two requests: the document and one photo.
        record.photo2Path = firebase.dirs.documents() + QStringLiteral("/verwijderd.jpg");
        firebase.server.setHandler([](const Request&) { return answer(200); });
        const HerstelPushResult result = firebase.service().push(kToken, record);
        QCOMPARE(result.outcome, HerstelPushOutcome::pushed);
        QVERIFY(!result.message);

        const auto requests = firebase.server.requests();
        QCOMPARE(requests.size(), std::size_t(2));
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].target, "/v1/projects/proj-1/databases/(default)/documents/herstel_submissions?documentId="
                                         + kToken.toLatin1());
        QCOMPARE(requests[0].header("content-type"), QByteArray("application/json"));
        // The bytes are compared exactly, so the order of the fields and the absence of spaces
        // matter. The accented letter goes out as its two UTF-8 bytes, while the line break and
        // quotes are escaped. The defect id is not part of the document.
        const QByteArray body =
            "{\"fields\":{\"isHersteld\":{\"booleanValue\":true},\"naam\":{\"stringValue\":\"Anne-Mari\xc3\xa9\"},"
            "\"datum\":{\"stringValue\":\"03-04-2026\"},"
            "\"toelichting\":{\"stringValue\":\"Regel 1\\n\\\"vervangen\\\"\"}}}";
        QCOMPARE(requests[0].body, body);
        // The stored name follows from the photo's position, photo1.jpg, and not from the local
        // name a.jpg.
        QCOMPARE(requests[1].target,
                 "/v0/b/proj-1.appspot.com/o?name=herstel_photos%2F" + kToken.toLatin1() + "%2Fphoto1.jpg");
        QCOMPARE(requests[1].header("content-type"), QByteArray("image/jpeg"));
        QCOMPARE(requests[1].body, QByteArray("een"));
    }

    void pushOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("documentStatus"); // of the check after a refusal
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        // A 403 is ambiguous, so push looks the document up: if it exists, the herstel was
        // submitted earlier; if not, the refusal stands as the error. In the 404 and 500 rows the
        // zero is only what a GET would be answered with.
        QTest::newRow("already submitted") << 403 << 200 << int(HerstelPushOutcome::alreadySubmitted) << QString();
        QTest::newRow("refused without a submission")
            << 403 << 404 << int(HerstelPushOutcome::failed) << "De herstel-service gaf een onverwachte fout (403).";
        QTest::newRow("not found") << 404 << 0 << int(HerstelPushOutcome::failed)
                                   << "De herstel-service gaf een onverwachte fout (404).";
        QTest::newRow("server error") << 500 << 0 << int(HerstelPushOutcome::failed)
                                      << "De herstel-service gaf een onverwachte fout (500).";
    }
    void pushOutcomes()
    {
        QFETCH(int, status);
        QFETCH(int, documentStatus);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        Firebase firebase;
        Herstel record = repaired();
        record.photo1Path = firebase.photoFile(QStringLiteral("a.jpg"), "een");
        // The GET answer also covers the look-up of a stored photo. In the first row that is 200,
        // so the photo counts as present and nothing is uploaded. The variables captured by
        // reference are declared before firebase and therefore outlive the server.
        firebase.server.setHandler([&](const Request& r) {
            return answer(r.method == "GET" ? documentStatus : status, r.method == "GET" ? kDocument : "{}");
        });
        const HerstelPushResult result = firebase.service().push(kToken, record);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.message.value_or(QString()), message);
        for (const Request& r : firebase.server.requests())
            QVERIFY(r.method != "POST" || !r.target.startsWith("/v0/")); // no photo goes up
    }

    void aRefusedPushSendsThePhotosStillMissing_data()
    {
        QTest::addColumn<int>("heldStatus"); // of the look-up of the stored photo
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("uploaded");
        // The upload status is 0 because no upload may take place when the photo is already there.
        QTest::newRow("photo already held")
            << 200 << 0 << int(HerstelPushOutcome::alreadySubmitted) << QString() << false;
        // The outcome is pushed and not alreadySubmitted, since something was sent after all; the
        // message explains what.
        QTest::newRow("photo missing, sent now")
            << 404 << 200 << int(HerstelPushOutcome::pushed)
            << "Het herstel was al ingezonden; de ontbrekende foto's zijn nagestuurd." << true;
        QTest::newRow("photo missing, not sent")
            << 404 << 500 << int(HerstelPushOutcome::failed)
            << "Het herstel was al ingezonden, maar een foto niet: De herstel-service gaf een onverwachte fout (500). (photo1.jpg)"
            << true;
    }
    void aRefusedPushSendsThePhotosStillMissing()
    {
        QFETCH(int, heldStatus);
        QFETCH(int, uploadStatus);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(bool, uploaded);
        Firebase firebase;
        Herstel record = repaired();
        record.photo1Path = firebase.photoFile(QStringLiteral("a.jpg"), "een");
        // The steps to expect are a POST of the document (403), a GET of the document (200), a GET
        // of the photo (heldStatus) and, if that gives 404, a POST of the photo (uploadStatus).
        firebase.server.setHandler([&](const Request& r) {
            if (r.target.startsWith("/v0/"))
                return answer(r.method == "GET" ? heldStatus : uploadStatus);
            return r.method == "GET" ? answer(200, kDocument) : answer(403);
        });
        const HerstelPushResult result = firebase.service().push(kToken, record);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.message.value_or(QString()), message);
        const auto requests = firebase.server.requests();
        // Counts an attempt, whatever its answer, so the row whose upload ends in 500 also expects
        // true.
        const bool sent = std::any_of(requests.begin(), requests.end(), [](const Request& r) {
            return r.method == "POST" && r.target.startsWith("/v0/");
        });
        QCOMPARE(sent, uploaded);
    }

    void failedPhotoUploadIsReported()
    {
        Firebase firebase;
        Herstel record = repaired();
        record.photo1Path = firebase.photoFile(QStringLiteral("a.jpg"), "een");
        record.photo2Path = firebase.photoFile(QStringLiteral("b.jpg"), "twee");
        // Matches the name in storage, photo2.jpg, and not the local name b.jpg. The error message
        // below uses that stored name too.
        firebase.server.setHandler([](const Request& r) { return answer(r.target.contains("photo2") ? 403 : 200); });
        const HerstelPushResult result = firebase.service().push(kToken, record);
        QCOMPARE(result.outcome, HerstelPushOutcome::failed);
        QCOMPARE(result.message, std::optional<QString>(QStringLiteral(
                                     "Het herstel is verzonden, maar een foto niet: "
                                     "De herstel-service gaf een onverwachte fout (403). (photo2.jpg)")));
        // The document and two photos. A refused photo gets no check afterwards, unlike a refused
        // document.
        QCOMPARE(firebase.server.requests().size(), std::size_t(3));
    }

    void settingsComeFromTheCompanyDetailsAtEveryCall()
    {
        Firebase firebase;
        // Declared before the service that is given it, so it is destroyed after it.
        DatabaseService db(firebase.dirs.appData() + QStringLiteral("/databases/inspections.db"));
        HerstelSyncOptions options;
        options.firestore = options.storage = firebase.server.baseUrl();
        const HerstelSyncService service(db, options);
        firebase.server.setHandler([](const Request&) { return answer(404); });
        QVERIFY(failure<HerstelSyncException>([&] {
                    service.fetch(kToken, 1);
                }).startsWith(QStringLiteral("Firebase-projectgegevens ontbreken")));
        // A new database may hold no company details yet, so the test starts from default ones in
        // that case.
        CompanyDetails details = db.getCompanyDetails().value_or(CompanyDetails());
        details.herstelFirebaseProjectId = QStringLiteral("eigen-project");
        db.saveCompanyDetails(details);
        // The same service object as before must now use the saved project id. Had it kept the
        // settings from its construction, this call would fail with the missing-settings message
        // again.
        QCOMPARE(failure<HerstelSyncNotFoundException>([&] { service.fetch(kToken, 1); }),
                 QStringLiteral("Nog geen inzending gevonden voor dit gebrek."));
        // Index 0 is the request of the second fetch, because the first one failed before sending
        // anything.
        QVERIFY(firebase.server.requests().at(0).target.startsWith("/v1/projects/eigen-project/"));
    }

    void pushWithoutBucketSendsOnlyTheDocument()
    {
        Firebase firebase;
        firebase.bucket.clear();
        Herstel record = repaired();
        record.photo1Path = firebase.photoFile(QStringLiteral("a.jpg"), "een");
        firebase.server.enqueue(answer(200));
        // A missing bucket counts as a choice and not as a failure: the photo stays behind and the
        // outcome is still pushed.
        QCOMPARE(firebase.service().push(kToken, record).outcome, HerstelPushOutcome::pushed);
        QCOMPARE(firebase.server.requests().size(), std::size_t(1));
    }
};

DOVALEK_TEST_GUILESS_MAIN(HerstelSyncServiceTest)

} // namespace herstel_sync_service_test_unit
#include "herstel_sync_service_test.moc"
