/*
 * Checks which host readHostName takes from text typed as a bare name or a full address. A row
 * expects either a host, possibly empty, or no value at all for text that cannot be a host name,
 * and the test compares the two optionals directly.
 */
#include "app/utils/host_text.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <optional>

namespace host_text_test_unit {

using namespace dovalek;

class HostTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheHostATypedAddressNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("host");
        // Wraps the text in a filled optional, so host("") means an empty host was read, which
        // differs from the empty optional of the refused rows.
        const auto host = [](const char* h) { return std::optional<QString>(QString::fromLatin1(h)); };
        QTest::newRow("plain") << "mijnbedrijf.web.app" << host("mijnbedrijf.web.app");
        QTest::newRow("blanks around") << "  mijnbedrijf.web.app " << host("mijnbedrijf.web.app");
        QTest::newRow("as an address") << "https://mijnbedrijf.web.app/" << host("mijnbedrijf.web.app");
        // Scheme, path and query are dropped and capitals become small letters.
        QTest::newRow("with a path") << "http://Mijnbedrijf.Web.App/herstel?x=1" << host("mijnbedrijf.web.app");
        // The port stays part of the result.
        QTest::newRow("with a port") << "localhost:8080" << host("localhost:8080");
        QTest::newRow("empty") << "  " << host("");
        QTest::newRow("a blank inside") << "mijn bedrijf.web.app" << std::optional<QString>();
        QTest::newRow("an underscore") << "mijn_bedrijf.nl" << std::optional<QString>();
        QTest::newRow("a scheme only") << "https://" << std::optional<QString>();
        QTest::newRow("a hyphen at a label's end") << "mijnbedrijf-.nl" << std::optional<QString>();
    }
    void readsTheHostATypedAddressNames()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, host);
        QCOMPARE(readHostName(typed), host);
    }
};

DOVALEK_TEST_MAIN(HostTextTest)

} // namespace host_text_test_unit
#include "host_text_test.moc"
