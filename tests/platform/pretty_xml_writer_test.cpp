/*
 * Checks PrettyXmlWriter at three levels: the escaping of single strings, the exact bytes of an
 * indented document, and a round trip through Qt's own XML parser. Element text and attribute
 * values follow different rules, so the escaping rows carry one input and two expected results.
 * The round trip then shows that the escapes lose nothing but the characters XML 1.0 cannot carry.
 */
#include "app/platform/pretty_xml_writer.h"

#include "tests/runner/test_main.h"
#include <QTest>
#include <QXmlStreamReader>

namespace pretty_xml_writer_test_unit {

using namespace dovalek;

namespace {

// The text and the "name" attribute of the single <e> element of a document.
std::pair<QString, QString> readBack(const QByteArray& document)
{
    // Parses to the end of the document, so that an error after the element is noticed too. A
    // malformed document gives "<error>" as its text, which cannot equal the expected text of the
    // round trip, as that starts with x.
    QXmlStreamReader reader(document);
    QString text;
    QString attribute;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("e")) {
            attribute = reader.attributes().value(QStringLiteral("name")).toString();
            text = reader.readElementText();
        }
    }
    if (reader.hasError())
        qWarning() << reader.errorString();
    return {reader.hasError() ? QStringLiteral("<error>") : text, attribute};
}

} // namespace

class PrettyXmlWriterTest : public QObject {
    Q_OBJECT

private slots:
    void escapes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("markup") << "a<b & c>d"
                                << "a&lt;b &amp; c>d"
                                << "a&lt;b &amp; c>d";
        // Attribute values are written between double quotes, so the double quote is escaped there
        // and the apostrophe can stay. In element text neither has a meaning.
        QTest::newRow("quotes") << "\"it's\""
                                << "\"it's\""
                                << "&quot;it's&quot;";
        // The sequence ]]> may not appear in element text. Just the > that completes it is
        // escaped: the one after a single ] stays, as does the whole sequence in an attribute.
        QTest::newRow("cdata end") << "x]]>y]>z"
                                   << "x]]&gt;y]>z"
                                   << "x]]>y]>z";
        // A parser turns a raw carriage return into a line feed, and raw tabs and line breaks in
        // an attribute into spaces. References keep them as they are, which is why the attribute
        // needs more of them than the text.
        QTest::newRow("line breaks kept") << "a\nb\r\nc\td"
                                          << "a\nb&#xD;\nc\td"
                                          << "a&#xA;b&#xD;&#xA;c&#x9;d";
        QTest::newRow("text trimmed, attribute not") << "  a  b \n"
                                                     << "a  b"
                                                     << "  a  b &#xA;";
        QTest::newRow("only blanks") << " \t\n "
                                     << ""
                                     << " &#x9;&#xA; ";
        QTest::newRow("C1 controls as references") << "\u007F\u0084\u0085\u0086\u009F\u00A0x"
                                                   << "&#x7F;&#x84;\u0085&#x86;&#x9F;\u00A0x"
                                                   << "&#x7F;&#x84;\u0085&#x86;&#x9F;\u00A0x";
        // Built from QChar values because a NUL would end a C string. The "c" keeps the two
        // surrogates apart: D800 directly followed by DC00 would be the valid character U+10000
        // and would have to stay.
        QTest::newRow("characters XML 1.0 cannot hold are left out")
            << QString(QChar(0)) + "a" + QChar(1) + QChar(0x8) + QChar(0xB) + QChar(0xC) + QChar(0x1F) + "b"
                   + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xD800) + "c" + QChar(0xDC00)
            << "abc"
            << "abc";
        // The forbidden character has to go before the trimming. Trimmed first, the blank would
        // still be sheltered behind U+0001 and the text would come out as " x".
        QTest::newRow("forbidden before blank still trims") << QString(QChar(1)) + " x"
                                                            << "x"
                                                            << " x";
        QTest::newRow("letters and symbols stay") << "mm\u00B2 \u03A9 \U0001F600 \u00EB"
                                                  << "mm\u00B2 \u03A9 \U0001F600 \u00EB"
                                                  << "mm\u00B2 \u03A9 \U0001F600 \u00EB";
    }

    void escapes()
    {
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(QString, attribute);
        QCOMPARE(PrettyXmlWriter::escapeText(input), text);
        QCOMPARE(PrettyXmlWriter::escapeAttribute(input), attribute);
    }

    void layout()
    {
        PrettyXmlWriter xml;
        xml.startElement(QStringLiteral("root"));
        xml.textElement(QStringLiteral("a"), QStringLiteral("1"));
        xml.startElement(QStringLiteral("group"));
        xml.textElement(QStringLiteral("item"), QStringLiteral("Ja"), {{QStringLiteral("name"), QStringLiteral("x")}});
        xml.textElement(QStringLiteral("empty"), QStringLiteral("  "));
        xml.endElement();
        xml.emptyElement(QStringLiteral("none"));
        xml.startElement(QStringLiteral("childless"));
        xml.endElement();
        // The root is never ended by the test, so finish closes it. Three ways of being empty
        // differ here: blank text gives an opening and a closing tag, while emptyElement and an
        // element without children give the short form. No line break follows the last tag.
        QCOMPARE(xml.finish(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<root>\n"
                                          "  <a>1</a>\n"
                                          "  <group>\n"
                                          "    <item name=\"x\">Ja</item>\n"
                                          "    <empty></empty>\n"
                                          "  </group>\n"
                                          "  <none/>\n"
                                          "  <childless/>\n"
                                          "</root>"));
    }

    // Whatever a text holds, the document parses and gives the text back,
    // without only what XML 1.0 cannot carry (and, in element text, the ends' blanks).
    void everyCharacterReadsBack()
    {
        QString all;
        QString expected;
        // Takes each value below 0x10000, then strides of 0x3FF: 1025 of them lead from 0x10000
        // exactly to 0x10FFFF, the last code point.
        for (char32_t c = 1; c < 0x110000; c += (c < 0x10000 ? 1 : 0x3FF)) {
            const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                                 || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
            const QString s = QString::fromUcs4(&c, 1);
            if (c >= 0xD800 && c <= 0xDFFF) {
                // A lone surrogate; the dash keeps neighbours from pairing up.
                all += QChar(char16_t(c)) + QStringLiteral("-");
                expected += QStringLiteral("-");
                continue;
            }
            all += s;
            if (allowed)
                expected += s;
        }
        // The x at both ends keeps blanks away from them, so trimming has nothing to remove and
        // one expected string serves text and attribute alike.
        all = QStringLiteral("x") + all + QStringLiteral("x");
        expected = QStringLiteral("x") + expected + QStringLiteral("x");
        PrettyXmlWriter xml;
        xml.textElement(QStringLiteral("e"), all, {{QStringLiteral("name"), all}});
        const auto [text, attribute] = readBack(xml.finish());
        QCOMPARE(text, expected);
        QCOMPARE(attribute, expected);
    }
};

DOVALEK_TEST_APPLESS_MAIN(PrettyXmlWriterTest)

} // namespace pretty_xml_writer_test_unit
#include "pretty_xml_writer_test.moc"
