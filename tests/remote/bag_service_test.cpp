/*
 * Tests the address lookup against a local HTTP server that plays all three registers. A lookup is
 * a chain: the address search yields an object id, the object query with that id yields year,
 * area, uses and a building id, and the building id leads to the height. A failure in the first
 * two steps ends the lookup with an exception, while a failure in the last only leaves the height
 * empty. Each test changes the canned answers it needs in Registers and checks the result, the
 * error text or the requests the server received.
 */
#include "app/remote/bag_service.h"

#include "tests/support/fake_http_server.h"

#include <QTest>
#include <QUrlQuery>

#include "tests/runner/test_main.h"
#include <functional>

namespace bag_service_test_unit {

using namespace dovalek;
using dovalek::test::FakeHttpServer;
using namespace std::chrono_literals;

namespace {

// Error answers are labelled as JSON too, so a test that sets another status changes nothing but
// the status.
FakeHttpServer::Response json(const QByteArray& body, int status = 200)
{
    FakeHttpServer::Response r;
    r.status = status;
    r.body = body;
    r.contentType = "application/json";
    return r;
}

// The three default answers are linked by their ids: adresseerbaarobject_id must show up in the
// filter of the second request, and pandidentificatie in the path of the third.
const QByteArray kAddress = R"({"response":{"numFound":1,"docs":[{"weergavenaam":"Dorpsstraat 1, 1234AB Ergens",
    "adresseerbaarobject_id":"0363010000000001"}]}})";
// The area is a text and the year a number on purpose; both must come out as integers.
const QByteArray kFeature = R"({"type":"FeatureCollection","features":[{"properties":{"bouwjaar":1975,
    "oppervlakte":"120","gebruiksdoel":"woonfunctie,kantoorfunctie","pandidentificatie":"0363100000000002"}}]})";
// The object key is the prefix NL.IMBAG.Pand. followed by the building id of kFeature. If one of
// the two changes, the height is no longer found.
const QByteArray kBuilding = R"({"feature":{"CityObjects":{"NL.IMBAG.Pand.0363100000000002":{"attributes":
    {"b3_h_maaiveld":2.66,"b3_h_dak_max":15.0}}}}})";

// Answers each register from its own text, by the path asked for.
struct Registers {
    // One server stands in for all registers. The handler set in the constructor holds a pointer
    // to this object, so an instance must stay where it was made and must not be copied.
    FakeHttpServer server;
    QByteArray address = kAddress;
    int addressStatus = 200;
    QByteArray feature = kFeature;
    int featureStatus = 200;
    QByteArray building = kBuilding;
    int buildingStatus = 200;

    Registers()
    {
        // The members are read at the moment of each request, so a test may change an answer or
        // status after construction and between lookups.
        server.setHandler([this](const FakeHttpServer::Request& r) {
            if (r.path.startsWith("/bzk/"))
                return json(address, addressStatus);
            if (r.path.startsWith("/lv/bag/"))
                return json(feature, featureStatus);
            // Whatever is not an address or object path gets the building answer, so a wrong third
            // path is not noticed here but in the comparison of request targets.
            return json(building, buildingStatus);
        });
    }
    BagService service(std::chrono::milliseconds timeout = 10s) const
    {
        BagService::Options options;
        // All three base addresses are the same; the handler tells the registers apart by path
        // alone.
        options.locatieserver = options.wfs = options.bag3d = server.baseUrl();
        options.timeout = timeout;
        return BagService(options);
    }
};

// Runs the action and turns its outcome into a text, so that one QCOMPARE covers both the type and
// the message. E and types derived from it give their message; another standard exception gives
// "wrong type: " and its text, and a normal return gives "no failure". The handler for E must come
// first, or the general one would take its exceptions.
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

} // namespace

// The tests run against the loopback server, so they need no network and can count the requests of
// each lookup.
class BagServiceTest : public QObject {
    Q_OBJECT

private slots:
    void looksUpTheThreeRegistersInTurn()
    {
        Registers registers;
        // The space after the house number is deliberate: it is kept inside the joined query,
        // which therefore has two encoded spaces in front of 1234.
        const BagResult result = registers.service().lookup(QStringLiteral("Dorpsstraat 1 "),
                                                            QStringLiteral("1234 AB Ergens"));
        QCOMPARE(result.displayName, QStringLiteral("Dorpsstraat 1, 1234AB Ergens"));
        QCOMPARE(result.bouwjaar, std::optional<int>(1975));
        QCOMPARE(result.oppervlakte, std::optional<int>(120));
        QCOMPARE(result.gebruiksdoelen, (QStringList{"Woonfunctie", "Kantoorfunctie"}));
        // The roof at 15.0 less the ground at 2.66 is 12.34, rounded to one decimal.
        QCOMPARE(result.hoogte, std::optional<double>(12.3));

        const auto requests = registers.server.requests();
        QCOMPARE(requests.size(), std::size_t(3));
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[0].target,
                 QByteArray("/bzk/locatieserver/search/v3_1/free?q=Dorpsstraat%201%20%201234%20AB%20Ergens"
                            "&fq=type%3Aadres&rows=1"));
        const QByteArray wfs = requests[1].target;
        QVERIFY(wfs.startsWith("/lv/bag/wfs/v2_0?service=WFS&version=2.0.0&request=GetFeature"
                               "&typeName=bag%3Averblijfsobject&outputFormat=application%2Fjson&filter="));
        // QUrlQuery takes the part after the question mark. Decoding the filter lets the test
        // compare readable XML instead of percent codes.
        const QUrlQuery query(QString::fromLatin1(wfs.mid(wfs.indexOf('?') + 1)));
        QCOMPARE(query.queryItemValue(QStringLiteral("filter"), QUrl::FullyDecoded),
                 QStringLiteral("<Filter xmlns=\"http://www.opengis.net/fes/2.0\"><PropertyIsEqualTo>"
                                "<ValueReference>identificatie</ValueReference><Literal>0363010000000001</Literal>"
                                "</PropertyIsEqualTo></Filter>"));
        QCOMPARE(requests[2].target, QByteArray("/collections/pand/items/NL.IMBAG.Pand.0363100000000002"));
    }

    void valuesTakenFromTheRegister_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QStringList>("uses");
        QTest::addColumn<std::optional<int>>("year");
        QTest::addColumn<std::optional<int>>("area");
        // Spaces and case do not make a different use: three are listed, two come out, in order of
        // first appearance.
        QTest::newRow("uses once, in order")
            << QByteArray(R"("gebruiksdoel":"woonfunctie, Woonfunctie,winkelfunctie")")
            << QStringList{"Woonfunctie", "Winkelfunctie"} << std::optional<int>() << std::optional<int>();
        // The register's names are mapped to other spellings, so capitalising the first letter is
        // not enough for these three.
        QTest::newRow("option-list spellings")
            << QByteArray(R"("gebruiksdoel":"logiesfunctie,gezondheidszorgfunctie,overige gebruiksfunctie")")
            << QStringList{"Logiefunctie", "Gezondheidsfunctie", "Overige"} << std::optional<int>()
            << std::optional<int>();
        // A use that the mapping does not know is dropped without an error.
        QTest::newRow("unknown use") << QByteArray(R"("gebruiksdoel":"ruimtevaartfunctie")") << QStringList()
                                     << std::optional<int>() << std::optional<int>();
        QTest::newRow("year as text") << QByteArray(R"("bouwjaar":"1975","oppervlakte":88)") << QStringList()
                                      << std::optional<int>(1975) << std::optional<int>(88);
        // 1975.5 is not rounded to a year and a word is not an area: both stay empty and the
        // lookup still succeeds.
        QTest::newRow("real and odd values") << QByteArray(R"("bouwjaar":1975.5,"oppervlakte":"groot")")
                                             << QStringList() << std::optional<int>() << std::optional<int>();
    }
    void valuesTakenFromTheRegister()
    {
        QFETCH(QByteArray, properties);
        QFETCH(QStringList, uses);
        QFETCH(std::optional<int>, year);
        QFETCH(std::optional<int>, area);
        Registers registers;
        // The row's properties are pasted into the JSON as they stand, so they must be valid
        // members. None of the rows has a building id, which is why the chain stops after two
        // requests.
        registers.feature = R"({"features":[{"properties":{)" + properties + "}}]}";
        const BagResult result = registers.service().lookup(QStringLiteral("Dorpsstraat 1"), QString());
        QCOMPARE(result.gebruiksdoelen, uses);
        QCOMPARE(result.bouwjaar, year);
        QCOMPARE(result.oppervlakte, area);
        QCOMPARE(result.hoogte, std::optional<double>()); // no building id: no height request
        QCOMPARE(registers.server.requests().size(), std::size_t(2));
    }

    void heightRoundsTheBinaryDifference()
    {
        QCOMPARE(BagService::roundedHeight(2.66, 15.0), 12.3);
        // In decimals the difference is exactly 12.35, a tie. As doubles, 13.55 lies slightly
        // above its decimal value and 1.2 slightly below, so the subtraction lands just above
        // 12.35 and gives 12.4. The double nearest to 12.35 itself lies below it, so passing
        // through that value could give 12.3.
        QCOMPARE(BagService::roundedHeight(1.2, 13.55), 12.4);
    }

    void heightLeftOutWhenTheBuildingRegisterFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not found") << 404 << QByteArray("{}");
        QTest::newRow("malformed") << 200 << QByteArray("{\"feature\":");
        // A ground level without a roof gives no difference, so the height must stay empty rather
        // than count the missing value as 0.
        QTest::newRow("no roof height") << 200
                                        << QByteArray(R"({"feature":{"CityObjects":{"NL.IMBAG.Pand.0363100000000002":
                                           {"attributes":{"b3_h_maaiveld":2.0}}}}})");
        // The answer is well formed but holds another key than the building asked for, and that
        // building's values may not be used.
        QTest::newRow("other building") << 200 << QByteArray(R"({"feature":{"CityObjects":{"x":{}}}})");
    }
    void heightLeftOutWhenTheBuildingRegisterFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Registers registers;
        registers.buildingStatus = status;
        registers.building = body;
        // No exception may escape here: the year from the second register proves that the earlier
        // results are kept.
        const BagResult result = registers.service().lookup(QStringLiteral("Dorpsstraat 1"), QString());
        QCOMPARE(result.bouwjaar, std::optional<int>(1975));
        QCOMPARE(result.hoogte, std::optional<double>());
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<int>("addressStatus");
        QTest::addColumn<QByteArray>("feature");
        QTest::addColumn<int>("featureStatus");
        // Selects the exception type that the test expects: "notfound" and "lookup" have types of
        // their own, "general" must be a plain AppException.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // The message quotes both address parts joined by one space, as the user would have typed
        // them.
        QTest::newRow("no address found")
            << QByteArray(R"({"response":{"docs":[]}})") << 200 << kFeature << 200 << "notfound"
            << "Geen adres gevonden in het BAG-register voor \"Dorpsstraat 1 Ergens\". "
               "Controleer het adres op de pagina Algemene Gegevens.";
        QTest::newRow("no object id") << QByteArray(R"({"response":{"docs":[{"weergavenaam":"x"}]}})") << 200
                                      << kFeature << 200 << "notfound"
                                      << "Geen BAG-verblijfsobject gevonden voor dit adres.";
        QTest::newRow("no feature") << kAddress << 200 << QByteArray(R"({"features":[]})") << 200 << "notfound"
                                    << "Geen pandgegevens gevonden voor dit adres in het BAG-register.";
        QTest::newRow("address search refused") << kAddress << 503 << kFeature << 200 << "lookup"
                                                << "Het BAG-register gaf een onverwachte fout (503).";
        QTest::newRow("object query fails") << kAddress << 200 << kFeature << 500 << "lookup"
                                            << "Het BAG-register gaf een onverwachte fout (500).";
        QTest::newRow("address answer not JSON") << QByteArray("<html>") << 200 << kFeature << 200 << "general"
                                                 << "Onverwacht antwoord van het BAG-register ontvangen.";
        // Valid JSON, but "features" is an object where a list is expected. That must be reported
        // as an unexpected answer and not as an address without features.
        QTest::newRow("object answer of another shape")
            << kAddress << 200 << QByteArray(R"({"features":{}})") << 200 << "general"
            << "Onverwacht antwoord van het BAG-register ontvangen.";
    }
    // A deep value followed by another key, in either register that answers in JSON.
    void deeplyNestedAnswers()
    {
        // Deep enough to exhaust the stack of a parser that recurses without a limit.
        const int levels = 200'000;
        // The brackets are balanced, so the text is well formed and depth is the one thing wrong
        // with it.
        const QByteArray deep = R"({"response":{"docs":)" + QByteArray(levels, '[') + QByteArray(levels, ']')
                                + R"(,"numFound":1}})";
        Registers registers;
        registers.address = deep;
        QCOMPARE(failure<AppException>([&] { registers.service().lookup(QStringLiteral("Dorpsstraat 1"), QString()); }),
                 QStringLiteral("Het antwoord van het BAG-register is te diep genest."));
        // The normal address answer is restored so that the lookup gets as far as the building
        // register, where the same depth costs no more than the height.
        registers.address = kAddress;
        registers.building = R"({"feature":)" + QByteArray(levels, '[') + QByteArray(levels, ']') + R"(,"x":1})";
        const BagResult result = registers.service().lookup(QStringLiteral("Dorpsstraat 1"), QString());
        QCOMPARE(result.bouwjaar, std::optional<int>(1975));
        QCOMPARE(result.hoogte, std::optional<double>());
    }

    void failures()
    {
        QFETCH(QByteArray, address);
        QFETCH(int, addressStatus);
        QFETCH(QByteArray, feature);
        QFETCH(int, featureStatus);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Registers registers;
        registers.address = address;
        registers.addressStatus = addressStatus;
        registers.feature = feature;
        registers.featureStatus = featureStatus;
        const BagService service = registers.service();
        // Kept as a callable because the general case runs the lookup three times, each time
        // expecting another type.
        auto action = [&] { service.lookup(QStringLiteral("Dorpsstraat 1"), QStringLiteral("Ergens")); };
        if (kind == u"notfound")
            QCOMPARE(failure<BagNotFoundException>(action), message);
        else if (kind == u"lookup")
            QCOMPARE(failure<BagLookupException>(action), message);
        else {
            // "wrong type:" is 11 characters long. The first two checks prove that the exception
            // is neither of the special types, which the last check alone would not show if they
            // derive from AppException.
            QCOMPARE(failure<BagNotFoundException>(action).left(11), QStringLiteral("wrong type:"));
            QCOMPARE(failure<BagLookupException>(action).left(11), QStringLiteral("wrong type:"));
            QCOMPARE(failure<AppException>(action), message);
        }
    }

    void emptyAddressAsksNothing()
    {
        Registers registers;
        QCOMPARE(failure<BagNotFoundException>([&] { registers.service().lookup(QStringLiteral("  "), QString()); }),
                 QStringLiteral("Vul eerst het inspectieadres in op de pagina Algemene Gegevens."));
        // The blank address must be refused before the first request goes out, not after a search
        // without result.
        QVERIFY(registers.server.requests().empty());
    }

    void unreachableRegisterIsALookupFailure()
    {
        Registers registers;
        registers.server.setHandler([](const FakeHttpServer::Request&) {
            FakeHttpServer::Response slow = json(kAddress);
            // Five times the 300 ms timeout used below, so the client gives up well before the
            // answer comes.
            slow.delay = 1500ms;
            return slow;
        });
        const QString late = failure<BagLookupException>(
            [&] { registers.service(300ms).lookup(QStringLiteral("Dorpsstraat 1"), QString()); });
        QVERIFY2(late.startsWith(QStringLiteral("Kon geen verbinding maken met het BAG-register: Geen antwoord")),
                 qPrintable(late));

        BagService::Options closed;
        {
            // The server lives just long enough to give an address. Once it is destroyed nothing
            // listens there, so the connection fails instead of timing out. The other two
            // addresses can stay unset because the lookup ends at the first register.
            const FakeHttpServer gone;
            closed.locatieserver = gone.baseUrl();
        }
        const QString refused = failure<BagLookupException>(
            [&] { BagService(closed).lookup(QStringLiteral("Dorpsstraat 1"), QString()); });
        QVERIFY2(refused.startsWith(QStringLiteral("Kon geen verbinding maken met het BAG-register: ")),
                 qPrintable(refused));
    }

    void oversizedAnswerIsRefused()
    {
        Registers registers;
        // The 9 MB filler sits in valid JSON with an empty result list. Without a size limit this
        // would end as "no address found", so the message shows that size was the reason.
        registers.address = "{\"response\":{\"docs\":[]},\"x\":\"" + QByteArray(9 * 1024 * 1024, 'a') + "\"}";
        QCOMPARE(failure<BagLookupException>(
                     [&] { registers.service().lookup(QStringLiteral("Dorpsstraat 1"), QString()); }),
                 QStringLiteral("Het antwoord van het BAG-register is te groot."));
    }

    void objectIdIsEscapedInTheFilter()
    {
        Registers registers;
        // The id tries to close the Literal element and open another, and ends in an ampersand, so
        // it would change the filter if pasted in unescaped.
        registers.address = R"({"response":{"docs":[{"adresseerbaarobject_id":"1</Literal><x>&"}]}})";
        registers.service().lookup(QStringLiteral("Dorpsstraat 1"), QString());
        // The object query is the second request; at() throws if the lookup never got that far.
        const QByteArray wfs = registers.server.requests().at(1).target;
        const QUrlQuery query(QString::fromLatin1(wfs.mid(wfs.indexOf('?') + 1)));
        QVERIFY(query.queryItemValue(QStringLiteral("filter"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("<Literal>1&lt;/Literal&gt;&lt;x&gt;&amp;</Literal>")));
        // In the raw target the markup must be percent-encoded as well: a bare ampersand from
        // "&amp;" would end the filter parameter halfway.
        QVERIFY(!wfs.contains('<') && !wfs.contains('&' + QByteArray("amp")));
    }
};

DOVALEK_TEST_GUILESS_MAIN(BagServiceTest)

} // namespace bag_service_test_unit
#include "bag_service_test.moc"
