/*
 * Feeds JSON text to JsonReader and compares the status it answers with, at and past the nesting
 * limit kMaxDepth and on text that breaks off. One data-driven test hands the text over directly;
 * the other passes an HTTP response, where the charset in Content-Type decides how the body is
 * decoded. In the data-driven test the json member must hold a value exactly when the status is
 * Ok.
 */
#include "app/platform/json_reader.h"

#include <QTest>

#include "tests/runner/test_main.h"
#include <string>

namespace json_reader_test_unit {

using namespace dovalek;

namespace {

// `levels` arrays, one inside the other, around a zero.
std::string nestedArrays(int levels)
{
    return std::string(levels, '[') + '0' + std::string(levels, ']');
}

} // namespace

class JsonReaderTest : public QObject {
    Q_OBJECT

private slots:
    void nestingIsBounded_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("status");
        const int limit = JsonReader::kMaxDepth;
        QTest::newRow("at the limit") << QByteArray::fromStdString(nestedArrays(limit)) << int(JsonReader::Status::Ok);
        QTest::newRow("one past the limit")
            << QByteArray::fromStdString(nestedArrays(limit + 1)) << int(JsonReader::Status::TooDeep);
        // The arrays take up the whole limit and the object inside them is level limit + 1, so
        // arrays and objects must share one depth count.
        QTest::newRow("objects past the limit")
            << QByteArray::fromStdString(std::string(limit, '[') + R"({"a":0})" + std::string(limit, ']'))
            << int(JsonReader::Status::TooDeep);
        QTest::newRow("a million deep, then a key")
            << QByteArray::fromStdString(R"({"a":)" + nestedArrays(1'000'000) + R"(,"b":1})")
            << int(JsonReader::Status::TooDeep);
        // The text ends in an escaped quote before its real closing quote, so a depth scan has to
        // honour backslashes to know where the text stops.
        QTest::newRow("brackets inside a text count for nothing")
            << QByteArray::fromStdString("{\"a\":\"" + std::string(1000, '[') + "\\\"\"}")
            << int(JsonReader::Status::Ok);
        QTest::newRow("not JSON") << QByteArray("[[1,") << int(JsonReader::Status::NotJson);
    }
    void nestingIsBounded()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, status);
        const JsonReader::Result result = JsonReader::read(std::string_view(text.constData(), text.size()));
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.json.is_discarded() || result.json.is_null(), status != int(JsonReader::Status::Ok));
    }

    void answerInAnotherCharsetIsDecodedFirst()
    {
        HttpResponse response;
        response.status = 200;
        response.headers.emplace_back("Content-Type", "application/json; charset=ISO-8859-1");
        // Byte E9 is é in ISO-8859-1 but malformed UTF-8 when a quote follows, so parsing the body
        // undecoded would not give Ok.
        response.body = QByteArray("{\"naam\":\"Ren\xE9\"}");
        const JsonReader::Result result = JsonReader::read(response);
        QCOMPARE(int(result.status), int(JsonReader::Status::Ok));
        QCOMPARE(QString::fromStdString(result.json["naam"].get<std::string>()), QStringLiteral("René"));
    }
};

DOVALEK_TEST_GUILESS_MAIN(JsonReaderTest)

} // namespace json_reader_test_unit
#include "json_reader_test.moc"
