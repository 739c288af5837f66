#include "app/platform/http_client.h"

#include "tests/support/fake_http_server.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <functional>

namespace http_client_test_unit {

using namespace dovalek;
using dovalek::test::FakeHttpServer;
using namespace std::chrono_literals;

namespace {

HttpException::Kind failureKind(const std::function<void()>& action, QString* message = nullptr)
{
    try {
        action();
    } catch (const HttpException& e) {
        if (message)
            *message = e.message();
        return e.kind();
    }
    qFatal("no failure");
}

int closedPort()
{
    const FakeHttpServer server;
    return server.port(); // free again once the server is gone
}

} // namespace

class HttpClientTest : public QObject {
    Q_OBJECT

private slots:
    void sendsTheRequestAndReturnsTheAnswerAsItCame()
    {
        FakeHttpServer server;
        FakeHttpServer::Response answer;
        answer.status = 201;
        answer.body = "caf\xe9";
        answer.contentType = "text/plain; charset=ISO-8859-1";
        answer.headers = {{"X-Volgorde", "een"}, {"X-Volgorde", "twee"}};
        server.enqueue(answer);

        HttpRequest request = HttpRequest::post(server.baseUrl() + QStringLiteral("/fmi/data/v1/databases/db/sessions"),
                                                "{}", "application/json", 5s);
        request.headers.emplace_back("Authorization", "Basic dTpw");
        const HttpResponse response = HttpClient().send(request);

        QCOMPARE(response.status, 201);
        QCOMPARE(response.text(), QStringLiteral("café"));
        QCOMPARE(response.headerValues("x-volgorde"), (QList<QByteArray>{"een", "twee"}));
        QCOMPARE(response.header("CONTENT-TYPE"), QByteArray("text/plain; charset=ISO-8859-1"));

        const auto requests = server.requests();
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].target, QByteArray("/fmi/data/v1/databases/db/sessions"));
        QCOMPARE(requests[0].header("authorization"), QByteArray("Basic dTpw"));
        QCOMPARE(requests[0].header("content-type"), QByteArray("application/json"));
        QCOMPARE(requests[0].body, QByteArray("{}"));
        QVERIFY(requests[0].header("expect").isEmpty());
    }

    void bodyWithoutCharsetIsUtf8AndBareBodyGetsNoFormType()
    {
        FakeHttpServer server;
        FakeHttpServer::Response answer;
        answer.body = "geëxporteerd";
        answer.contentType = "application/json";
        server.enqueue(answer);
        HttpRequest request;
        request.method = "PUT";
        request.url = server.baseUrl() + QStringLiteral("/x");
        request.body = QByteArray(3000, 'b');
        QCOMPARE(HttpClient().send(request).text(), QStringLiteral("geëxporteerd"));
        QCOMPARE(server.requests()[0].method, QByteArray("PUT"));
        QCOMPARE(server.requests()[0].body.size(), 3000);
        QVERIFY(server.requests()[0].header("content-type").isEmpty());
    }

    void redirectIsReturnedNotFollowed()
    {
        FakeHttpServer server;
        FakeHttpServer::Response redirect;
        redirect.status = 302;
        redirect.headers = {{"Location", "/elders"}};
        server.enqueue(redirect);
        const HttpResponse response = HttpClient().send(
            HttpRequest::get(server.baseUrl() + QStringLiteral("/foto"), 5s));
        QCOMPARE(response.status, 302);
        QCOMPARE(response.header("location"), QByteArray("/elders"));
        QCOMPARE(server.requests().size(), std::size_t(1));
    }

    void repeatedSetCookieHeadersStaySeparateAndNoCookieIsSentBack()
    {
        FakeHttpServer server;
        FakeHttpServer::Response answer;
        answer.headers = {{"Set-Cookie", "a=1; Path=/; Expires=Wed, 21 Oct 2026 07:28:00 GMT"},
                          {"Set-Cookie", "b=2; HttpOnly"}};
        server.enqueue(answer);
        server.enqueue({});
        const HttpClient client;
        const HttpResponse response = client.send(HttpRequest::get(server.baseUrl() + QStringLiteral("/"), 5s));
        QCOMPARE(response.headerValues("set-cookie"),
                 (QList<QByteArray>{"a=1; Path=/; Expires=Wed, 21 Oct 2026 07:28:00 GMT", "b=2; HttpOnly"}));
        QCOMPARE(response.joinedHeader("set-cookie"),
                 QByteArray("a=1; Path=/; Expires=Wed, 21 Oct 2026 07:28:00 GMT, b=2; HttpOnly"));
        client.send(HttpRequest::get(server.baseUrl() + QStringLiteral("/"), 5s));
        QVERIFY(server.requests()[1].header("cookie").isEmpty());
    }

    void timeOutFires_data()
    {
        QTest::addColumn<bool>("separateBodyLimit");
        QTest::newRow("whole exchange") << false;
        QTest::newRow("response head") << true;
    }
    void timeOutFires()
    {
        QFETCH(bool, separateBodyLimit);
        FakeHttpServer server;
        FakeHttpServer::Response slow;
        slow.delay = 5s;
        server.enqueue(slow);
        HttpRequest request = HttpRequest::get(server.baseUrl() + QStringLiteral("/traag"), 300ms);
        if (separateBodyLimit)
            request.bodyTimeout = 10s;
        QString message;
        QCOMPARE(failureKind([&] { HttpClient().send(request); }, &message), HttpException::Kind::Timeout);
        QVERIFY2(message.contains(QStringLiteral("127.0.0.1")), qPrintable(message));
    }

    void slowBodyFiresItsOwnTimeOut()
    {
        FakeHttpServer server;
        FakeHttpServer::Response slowBody;
        slowBody.body = "foto";
        slowBody.bodyDelay = 5s;
        server.enqueue(slowBody);
        FakeHttpServer::Response quickBody;
        quickBody.body = "foto";
        quickBody.bodyDelay = 50ms;
        server.enqueue(quickBody);

        HttpRequest request = HttpRequest::get(server.baseUrl() + QStringLiteral("/container"), 10s);
        request.bodyTimeout = 1500ms;
        QString message;
        QCOMPARE(failureKind([&] { HttpClient().send(request); }, &message), HttpException::Kind::Timeout);
        QVERIFY2(message.contains(QStringLiteral("1.5 seconden")), qPrintable(message));
        QCOMPARE(HttpClient().send(request).body, QByteArray("foto"));
    }

    void certificateMustBeTrusted()
    {
        FakeHttpServer server(FakeHttpServer::Mode::Tls);
        server.setHandler([](const FakeHttpServer::Request&) {
            FakeHttpServer::Response answer;
            answer.body = "veilig";
            return answer;
        });
        const HttpRequest request = HttpRequest::get(server.baseUrl() + QStringLiteral("/v1/projects/p"), 5s);
        QCOMPARE(failureKind([&] { HttpClient().send(request); }), HttpException::Kind::Tls);

        HttpClient::Options options;
        options.extraCaFile = server.caFile();
        const HttpResponse response = HttpClient(options).send(request);
        QCOMPARE(response.status, 200);
        QCOMPARE(response.body, QByteArray("veilig"));
    }

    void failureMessageNeverShowsCredentials()
    {
        HttpRequest request = HttpRequest::get(
            QStringLiteral("http://gebruiker:wachtwoord@127.0.0.1:%1/pad?token=geheim").arg(closedPort()), 5s);
        request.headers.emplace_back("Authorization", "Bearer geheim");
        QString message;
        QCOMPARE(failureKind([&] { HttpClient().send(request); }, &message), HttpException::Kind::Connect);
        QVERIFY2(!message.contains(QStringLiteral("geheim")) && !message.contains(QStringLiteral("wachtwoord"))
                     && !message.contains(QStringLiteral("gebruiker")),
                 qPrintable(message));
    }

    void oversizedAnswerIsRefused()
    {
        FakeHttpServer server;
        FakeHttpServer::Response big;
        big.body = QByteArray(100000, 'x');
        server.enqueue(big);
        HttpRequest request = HttpRequest::get(server.baseUrl() + QStringLiteral("/"), 5s);
        request.maxResponseSize = 1000;
        QCOMPARE(failureKind([&] { HttpClient().send(request); }), HttpException::Kind::TooLarge);
    }

    void headerInjectionAndOtherSchemesAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("headerValue");
        QTest::newRow("line break in header") << QStringLiteral("http://127.0.0.1:1/") << QByteArray("a\r\nX-Extra: 1");
        QTest::newRow("file scheme") << QStringLiteral("file:///etc/passwd") << QByteArray("a");
        QTest::newRow("no host") << QStringLiteral("https:///pad") << QByteArray("a");
    }
    void headerInjectionAndOtherSchemesAreRefused()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, headerValue);
        HttpRequest request = HttpRequest::get(url, 1s);
        request.headers.emplace_back("X-Test", headerValue);
        QCOMPARE(failureKind([&] { HttpClient().send(request); }), HttpException::Kind::Other);
    }

    void encodingHelpers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("slashes") << QStringLiteral("herstel_photos/abc-_1/photo1.jpg")
                                 << QStringLiteral("herstel_photos%2Fabc-_1%2Fphoto1.jpg");
        QTest::newRow("query characters")
            << QStringLiteral("a b&c=d?e#f+g") << QStringLiteral("a%20b%26c%3Dd%3Fe%23f%2Bg");
        QTest::newRow("unicode") << QStringLiteral("é€") << QStringLiteral("%C3%A9%E2%82%AC");
        QTest::newRow("unreserved") << QStringLiteral("Az09-._~") << QStringLiteral("Az09-._~");
    }
    void encodingHelpers()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(HttpClient::encodePathSegment(text), encoded);
        QCOMPARE(HttpClient::encodeQueryValue(text), encoded);
    }

    void encodedAddressArrivesAsSent()
    {
        FakeHttpServer server;
        server.enqueue({});
        const QString url = server.baseUrl() + QStringLiteral("/v0/b/bucket/o/")
                            + HttpClient::encodePathSegment(QStringLiteral("herstel_photos/t/photo1.jpg"))
                            + QLatin1Char('?')
                            + HttpClient::queryString({{QStringLiteral("alt"), QStringLiteral("media")},
                                                       {QStringLiteral("q"), QStringLiteral("a b")}});
        HttpClient().send(HttpRequest::get(url, 5s));
        QCOMPARE(server.requests()[0].target,
                 QByteArray("/v0/b/bucket/o/herstel_photos%2Ft%2Fphoto1.jpg?alt=media&q=a%20b"));
    }

    // A segment of dots would be dropped from the path on the way out.
    void dotSegmentsStayInThePath_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("dot") << QStringLiteral(".") << QByteArray("%2E");
        QTest::newRow("dot dot") << QStringLiteral("..") << QByteArray("%2E%2E");
        QTest::newRow("encoded dot dot") << QStringLiteral("%2e%2e") << QByteArray("%252e%252e");
        QTest::newRow("three dots") << QStringLiteral("...") << QByteArray("...");
        QTest::newRow("dot dot slash") << QStringLiteral("../") << QByteArray("..%2F");
    }
    void dotSegmentsStayInThePath()
    {
        QFETCH(QString, segment);
        QFETCH(QByteArray, encoded);
        QCOMPARE(HttpClient::encodePathSegment(segment), QString::fromLatin1(encoded));
        FakeHttpServer server;
        server.enqueue({});
        HttpClient().send(HttpRequest::get(server.baseUrl() + QStringLiteral("/a/")
                                               + HttpClient::encodePathSegment(segment) + QStringLiteral("/b"),
                                           5s));
        QCOMPARE(server.requests().at(0).target, "/a/" + encoded + "/b");
    }
};

DOVALEK_TEST_GUILESS_MAIN(HttpClientTest)

} // namespace http_client_test_unit
#include "http_client_test.moc"
