/*
 * Checks how a FieldReader turns one database column into typed values, and when it refuses. Each
 * table row holds a kind of read, a coded stored value and the expected result as text; rowOf
 * builds the database row from the code, readAs makes the matching call, and show turns the result
 * into comparable text. Qt Test calls readsByKind_data first and then runs readsByKind once for
 * each row it added. JSON columns have a test of their own because their result is a parsed
 * document, not a short text.
 */
#include "app/models/field_reader.h"
#include "app/utils/format_error.h"
#include "app/utils/type_error.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace field_reader_test_unit {

using namespace dovalek;

namespace {

// "missing", "null", "i:2", "d:1.5" or "t:abc" as the row of one column "c".
Row rowOf(const QString& text)
{
    // A second column is present in every row, so "missing" means a row that has data but no "c",
    // which is a different case from an empty row.
    Row row{{QStringLiteral("other"), std::int64_t(9)}};
    if (text == u"missing")
        return row;
    // A default SqlValue stores NULL under "c". The reader is expected to treat this like a
    // missing column, but the two reach it by different routes, so both are tested.
    if (text == u"null")
        row.set(QStringLiteral("c"), SqlValue{});
    else if (text.startsWith(u"i:"))
        row.set(QStringLiteral("c"), text.mid(2).toLongLong());
    else if (text.startsWith(u"d:"))
        row.set(QStringLiteral("c"), text.mid(2).toDouble());
    else
        row.set(QStringLiteral("c"), text.mid(2));
    // The two-character prefix is cut off before storing: "i:-3" becomes the integer -3, "d:1"
    // stays a real although it is whole, and "t:" becomes an empty text that is not NULL.
    return row;
}

QString show(const std::optional<std::int64_t>& v)
{
    return v ? QString::number(*v) : QStringLiteral("absent");
}
// The quotes keep an empty text, shown as '', apart from a value that is not there, shown as
// absent.
QString show(const std::optional<QString>& v)
{
    return v ? u'\'' + *v + u'\'' : QStringLiteral("absent");
}
QString show(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// Runs the one reader method that the kind names and gives its result as text, letting a TypeError
// pass through to the caller. The fallbacks 7, "dflt" and 0.5 are fixed here, so the expected
// values in the table must change along with them.
QString readAs(const QString& kind, const FieldReader& in)
{
    if (kind == u"rowId")
        return show(in.rowId(u"c"));
    if (kind == u"requiredInt")
        return QString::number(in.requiredInt(u"c"));
    if (kind == u"counter")
        return QString::number(in.counter(u"c", 7));
    if (kind == u"optionalInt")
        return show(in.optionalInt(u"c"));
    if (kind == u"text")
        return show(std::optional<QString>(in.text(u"c", QStringLiteral("dflt"))));
    if (kind == u"requiredText")
        return show(std::optional<QString>(in.requiredText(u"c")));
    if (kind == u"optionalText")
        return show(in.optionalText(u"c"));
    if (kind == u"flag")
        return show(in.flag(u"c"));
    if (kind == u"flagNullIsOne")
        return show(in.flag(u"c", 1));
    if (kind == u"flagUnlessZero")
        return show(in.flagUnlessZero(u"c"));
    if (kind == u"number")
        return QString::number(in.number(u"c"));
    if (kind == u"numberOr")
        return QString::number(in.number(u"c", 0.5));
    // qFatal ends the program, so a misspelt kind in the table cannot pass as a result, and no
    // return is needed after it.
    qFatal("unknown kind");
}

} // namespace

class FieldReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected"); // "TypeError" when the read must fail

        // The kind and stored text together form the row's name, for example "counter null", which
        // is what a failure report shows.
        const auto row = [](const char* kind, const char* stored, const char* expected) {
            QTest::addRow("%s %s", kind, stored)
                << QString::fromUtf8(kind) << QString::fromUtf8(stored) << QString::fromUtf8(expected);
        };
        row("rowId", "i:12", "12");
        row("rowId", "null", "absent");
        row("rowId", "missing", "absent");
        row("rowId", "t:12", "TypeError");
        row("requiredInt", "i:-3", "-3");
        row("requiredInt", "null", "TypeError");
        row("requiredInt", "missing", "TypeError");
        // A real is refused for an integer read even when it is whole: 1.0 is not quietly turned
        // into 1.
        row("requiredInt", "d:1", "TypeError");
        row("requiredInt", "t:1", "TypeError");
        row("counter", "i:0", "0");
        row("counter", "null", "7");
        row("counter", "missing", "7");
        row("counter", "t:3", "TypeError");
        row("optionalInt", "null", "absent");
        row("optionalInt", "i:5", "5");
        row("optionalInt", "d:5.5", "TypeError");
        // Defaults replace NULL only, never a stored empty text.
        row("text", "null", "'dflt'");
        row("text", "missing", "'dflt'");
        row("text", "t:", "''");
        row("text", "t:abc", "'abc'");
        row("text", "i:1", "TypeError");
        row("text", "d:1.5", "TypeError");
        row("requiredText", "t:", "''");
        row("requiredText", "null", "TypeError");
        row("optionalText", "null", "absent");
        row("optionalText", "missing", "absent");
        row("optionalText", "t:", "''");
        row("optionalText", "i:0", "TypeError");
        // Flags that compare with 1.
        row("flag", "i:1", "true");
        row("flag", "i:0", "false");
        // With the exact comparison 2 == 1 the flag is false, while flagUnlessZero reads the same
        // 2 as true further down.
        row("flag", "i:2", "false");
        row("flag", "i:-1", "false");
        row("flag", "null", "false");
        row("flag", "missing", "false");
        row("flag", "t:1", "TypeError");
        row("flag", "d:1", "TypeError");
        row("flagNullIsOne", "null", "true");
        row("flagNullIsOne", "missing", "true");
        row("flagNullIsOne", "i:0", "false");
        // The second argument of flag stands in for NULL or a missing column. A stored 2 is still
        // compared with 1 and gives false.
        row("flagNullIsOne", "i:2", "false");
        // Flags that are true unless 0.
        row("flagUnlessZero", "i:0", "false");
        row("flagUnlessZero", "i:1", "true");
        row("flagUnlessZero", "i:2", "true");
        row("flagUnlessZero", "null", "true");
        row("flagUnlessZero", "missing", "true");
        row("flagUnlessZero", "t:0", "TypeError");
        // Numbers: integers become reals.
        row("number", "i:1", "1");
        row("number", "d:0.25", "0.25");
        row("number", "null", "TypeError");
        row("number", "missing", "TypeError");
        row("number", "t:0.5", "TypeError");
        row("numberOr", "null", "0.5");
        row("numberOr", "i:0", "0");
    }

    void readsByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        const Row row = rowOf(stored);
        const QString record = QStringLiteral("Probe");
        const FieldReader in(row, record);
        // "TypeError" in the expected column is a marker, not a text to compare: the read must
        // throw, and the error must carry the record name and column given here.
        if (expected == u"TypeError") {
            try {
                readAs(kind, in);
                QFAIL("no TypeError");
            } catch (const TypeError& e) {
                QCOMPARE(e.record(), record);
                QCOMPARE(e.column(), QStringLiteral("c"));
                QVERIFY2(e.message().contains(u"Probe.c"), qPrintable(e.message()));
            }
        } else {
            QCOMPARE(readAs(kind, in), expected);
        }
    }

    void jsonColumn()
    {
        const QString record = QStringLiteral("Probe");
        // An empty text and a missing column both give no document, without an error.
        const Row empty{{QStringLiteral("c"), QString()}};
        QVERIFY(!FieldReader(empty, record).json(u"c"));
        QVERIFY(!FieldReader(Row{}, record).json(u"c"));
        const Row object{{QStringLiteral("c"), QStringLiteral(R"({"z":1,"a":2})")}};
        const auto parsed = FieldReader(object, record).json(u"c");
        QVERIFY(parsed && parsed->is_object());
        // "z" was stored before "a", so finding it first shows that parsing keeps the stored key
        // order instead of sorting.
        QCOMPARE(parsed->begin().key(), std::string("z"));
        const Row broken{{QStringLiteral("c"), QStringLiteral("[")}};
        QVERIFY_THROWS_EXCEPTION(FormatError, FieldReader(broken, record).json(u"c"));
    }
};

DOVALEK_TEST_APPLESS_MAIN(FieldReaderTest)

} // namespace field_reader_test_unit
#include "field_reader_test.moc"
