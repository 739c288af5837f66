/*
 * Checks the rules a row of column values keeps: columns stay in the order they were first set, a
 * missing column reads as null, and rows with the same values in another order are not equal.
 */
#include "app/models/row.h"

#include "tests/runner/test_main.h"
#include <QTest>

namespace row_test_unit {

using namespace dovalek;

class RowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsInsertionOrderAndReplacesInPlace()
    {
        Row row{{QStringLiteral("b"), std::int64_t(1)}, {QStringLiteral("a"), QStringLiteral("x")}};
        row.set(QStringLiteral("c"), 2.5);
        // b exists already, so its value changes while it stays first; removing and appending it
        // would give a, c, b.
        row.set(QStringLiteral("b"), std::int64_t(7));
        QCOMPARE(row.columns(), (std::vector<QString>{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
        QCOMPARE(std::get<std::int64_t>(row.value(u"b")), std::int64_t(7));
    }

    void missingKeyReadsAsNull()
    {
        Row row{{QStringLiteral("a"), SqlValue{}}};
        QVERIFY(isNull(row.value(u"a")));
        QVERIFY(isNull(row.value(u"nothing")));
        // Both reads above give null; contains() is what tells a stored null from a missing
        // column.
        QVERIFY(row.contains(u"a"));
        QVERIFY(!row.contains(u"nothing"));
    }

    void equalityDependsOnOrder()
    {
        const Row ab{{QStringLiteral("a"), std::int64_t(1)}, {QStringLiteral("b"), std::int64_t(2)}};
        const Row ba{{QStringLiteral("b"), std::int64_t(2)}, {QStringLiteral("a"), std::int64_t(1)}};
        QVERIFY(ab == ab);
        QVERIFY(!(ab == ba));
    }
};

DOVALEK_TEST_APPLESS_MAIN(RowTest)

} // namespace row_test_unit
#include "row_test.moc"
