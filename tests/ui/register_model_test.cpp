/*
 * Checks that a RegisterModel and the RegisterProxy over it agree on rows, ids and signals. The
 * tests change the model by id or by row, then compare its ids() with the ids read back through
 * the proxy, which puts search and sort on top. A Fixture holds both with the same four records,
 * so a test starts from the model order 11, 12, 13, 14. Signal spies count what a view would be
 * told.
 */
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"

#include "tests/runner/test_main.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace register_model_test_unit {

using namespace dovalek;

namespace {

using Ids = std::vector<std::int64_t>;

// The overline gets a second line from the id, such as "Dorpsstraat 12", so a search can hit a
// record there alone. Texts go through fromUtf8() because some hold letters outside ASCII.
RegisterItem item(std::int64_t id, const char* project, const char* title, const char* date, const char* chip)
{
    RegisterItem it;
    it.id = id;
    it.overline = QStringList{QString::fromUtf8(project), QStringLiteral("Dorpsstraat %1").arg(id)};
    it.title = QString::fromUtf8(title);
    it.aside = QString::fromUtf8(date);
    it.chip = QString::fromUtf8(chip);
    it.chipColour = Qt::darkGreen;
    return it;
}

// The four records differ in order by id, title and date: titles give 12, 11, 14, 13 and newest
// first gives 11, 13, 12, 14. Changing a text here changes the expected lists of the search and
// sort tests.
std::vector<RegisterItem> sample()
{
    std::vector<RegisterItem> items{
        item(11, "P-1001", "Kantoor Noord", "2026-03-05", "Concept"),
        item(12, "P-2002", "Bakkerij de Vries", "2025-11-20", "Afgerond"),
        item(13, "P-1003", "Sporthal", "2026-01-14", "Geëxporteerd"),
        item(14, "Q-7", "Kelder school", "2024-06-30", "Concept"),
    };
    items[1].badge = QStringLiteral("B7");
    items[2].subtitle = QStringLiteral("Meterkast begane grond");
    return items;
}

Ids proxyIds(const RegisterProxy& proxy)
{
    Ids ids;
    for (int row = 0; row < proxy.rowCount(); ++row)
        ids.push_back(proxy.index(row, 0).data(RegisterModel::IdRole).toLongLong());
    return ids;
}

// A model with its proxy, both watched by Qt's model tester for the whole test.
struct Fixture {
    RegisterModel model;
    RegisterProxy proxy;
    // Declared after the model and the proxy, so the testers are destroyed before what they watch.
    QAbstractItemModelTester modelTester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester proxyTester{&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest};
    Fixture()
    {
        // The testers are already attached here, so setting the source and the first reset are
        // checked too.
        proxy.setSourceModel(&model);
        model.setItems(sample());
    }
};

RegisterProxy::SortMode byTitle()
{
    return {QStringLiteral("Titel"), [](const RegisterItem& a, const RegisterItem& b) { return a.title < b.title; }};
}

RegisterProxy::SortMode newestFirst()
{
    // Dates are written year first, so comparing them as text compares them in time.
    return {QStringLiteral("Datum"), [](const RegisterItem& a, const RegisterItem& b) { return a.aside > b.aside; }};
}

} // namespace

class RegisterModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelAndProxyStayConsistentThroughEveryChange()
    {
        Fixture f;
        QCOMPARE(f.model.ids(), Ids({11, 12, 13, 14}));
        QCOMPARE(f.model.index(1).data().toString(), QStringLiteral("Bakkerij de Vries"));
        QCOMPARE(f.model.index(1).data(RegisterModel::ItemRole).value<RegisterItem>(), sample()[1]);

        RegisterItem renamed = f.model.item(0);
        renamed.title = QStringLiteral("Zwembad");
        f.model.updateItem(11, renamed);
        f.proxy.setSortModes({byTitle(), newestFirst()});
        f.proxy.setSortMode(0);
        QCOMPARE(proxyIds(f.proxy), Ids({12, 14, 13, 11}));
        f.model.moveItem(0, 3);
        // From 12, 13, 14, 11 after the first move, this takes 11 from row 3 to row 1. The title
        // sort is still on, so only the model's own order shows these moves.
        f.model.moveItem(3, 1);
        QCOMPARE(f.model.ids(), Ids({12, 11, 13, 14}));
        f.proxy.setSearchText(QStringLiteral("p-"));
        // Record 14 has project "Q-7" and no other text with "p-", so it drops out; the rest stay
        // in title order.
        QCOMPARE(proxyIds(f.proxy), Ids({12, 13, 11}));
        f.model.removeItem(13);
        QCOMPARE(proxyIds(f.proxy), Ids({12, 11}));
        f.proxy.setSortMode(-1);
        f.proxy.setSearchText({});
        QCOMPARE(proxyIds(f.proxy), Ids({12, 11, 14}));
        QCOMPARE(f.model.rowOf(14), 2);
        QCOMPARE(f.model.rowOf(13), -1);
        f.model.setItems({});
        QCOMPARE(f.proxy.rowCount(), 0);
        f.model.setItems(sample());
        QCOMPARE(proxyIds(f.proxy), Ids({11, 12, 13, 14}));
    }

    void updateItemSignalsOneRowOnly()
    {
        Fixture f;
        QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
        QSignalSpy proxyChanged(&f.proxy, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&f.model, &QAbstractItemModel::modelReset);
        // Neither a sort nor a search is on, so the proxy has no reason to lay out its rows again.
        QSignalSpy layout(&f.proxy, &QAbstractItemModel::layoutChanged);

        RegisterItem done = f.model.item(2);
        done.chip = QStringLiteral("Afgerond");
        done.marked = true;
        f.model.updateItem(13, done);

        QCOMPARE(changed.count(), 1);
        // Arguments 0 and 1 are the first and last changed index; both on row 2 means exactly one
        // row was reported.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
        QCOMPARE(proxyChanged.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(layout.count(), 0);
        QCOMPARE(f.model.item(2), done);
        QCOMPARE(f.model.item(1), sample()[1]);

        // The same item again, or an id the register does not hold, changes nothing.
        f.model.updateItem(13, done);
        f.model.updateItem(99, done);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.model.rowOf(99), -1);
    }

    // The column "to" is the row where the record ends up. Qt's rowsMoved names the row it is put
    // before, counted while the record is still in place, so moving down gives to + 1: 0 to 2
    // reports 3. Moving up gives the same number. -1 stands for no move and no signal.
    void moveItemPlacesTheRowAtItsTarget_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<Ids>("expected");
        QTest::addColumn<int>("qtDestination");
        QTest::newRow("down") << 0 << 2 << Ids{12, 13, 11, 14} << 3;
        QTest::newRow("to the end") << 1 << 3 << Ids{11, 13, 14, 12} << 4;
        QTest::newRow("up") << 3 << 0 << Ids{14, 11, 12, 13} << 0;
        QTest::newRow("one up") << 2 << 1 << Ids{11, 13, 12, 14} << 1;
        QTest::newRow("nowhere") << 2 << 2 << Ids{11, 12, 13, 14} << -1;
        // Four rows end at row 3, so target 4 is out of range and the call leaves everything
        // alone.
        QTest::newRow("past the end") << 1 << 4 << Ids{11, 12, 13, 14} << -1;
    }

    void moveItemPlacesTheRowAtItsTarget()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(Ids, expected);
        QFETCH(int, qtDestination);
        Fixture f;
        QSignalSpy moved(&f.model, &QAbstractItemModel::rowsMoved);
        f.model.moveItem(from, to);
        QCOMPARE(f.model.ids(), expected);
        QCOMPARE(moved.count(), qtDestination < 0 ? 0 : 1);
        if (qtDestination >= 0) {
            QCOMPARE(moved.first().at(1).toInt(), from);
            QCOMPARE(moved.first().at(4).toInt(), qtDestination);
        }
        for (std::size_t row = 0; row < expected.size(); ++row)
            QCOMPARE(f.model.rowOf(expected[row]), int(row));
    }

    // The texts are picked to match through one field: "b7" is found only in the badge of 12,
    // "meterkast" only in the subtitle of 13.
    void searchMatchesEveryShownTextIgnoringCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Ids>("expected");
        QTest::newRow("overline") << "p-1" << Ids{11, 13};
        QTest::newRow("second overline line") << "DORPSSTRAAT 12" << Ids{12};
        QTest::newRow("title") << "kelder" << Ids{14};
        QTest::newRow("subtitle") << "meterkast" << Ids{13};
        QTest::newRow("badge") << "b7" << Ids{12};
        QTest::newRow("aside") << "2026-" << Ids{11, 13};
        // Ignoring case has to work beyond ASCII: the stored chip has a small ë.
        QTest::newRow("chip") << "GEËXPORTEERD" << Ids{13};
        QTest::newRow("blanks around") << "  sporthal " << Ids{13};
        QTest::newRow("nothing") << "zwembad" << Ids{};
        QTest::newRow("empty") << "" << Ids{11, 12, 13, 14};
    }

    void searchMatchesEveryShownTextIgnoringCase()
    {
        QFETCH(QString, text);
        QFETCH(Ids, expected);
        Fixture f;
        f.proxy.setSearchText(text);
        QCOMPARE(proxyIds(f.proxy), expected);
    }

    void sortModesOrderAndMinusOneGivesTheModelOrderBack()
    {
        Fixture f;
        // Reordering is allowed only with no sort and no search; the spy counts changes of that
        // state, not calls.
        QSignalSpy reorder(&f.proxy, &RegisterProxy::reorderAllowedChanged);
        QVERIFY(f.proxy.reorderAllowed());
        f.proxy.setSortModes({byTitle(), newestFirst()});
        QCOMPARE(f.proxy.sortMode(), -1);
        QCOMPARE(proxyIds(f.proxy), Ids({11, 12, 13, 14}));

        f.proxy.setSortMode(0);
        QCOMPARE(proxyIds(f.proxy), Ids({12, 11, 14, 13}));
        QVERIFY(!f.proxy.reorderAllowed());
        // From one sort to another reordering stays forbidden, so no signal is sent.
        f.proxy.setSortMode(1);
        QCOMPARE(proxyIds(f.proxy), Ids({11, 13, 12, 14}));
        // A changed record moves to its place under the active sort.
        RegisterItem older = f.model.item(0);
        older.aside = QStringLiteral("2020-01-01");
        f.model.updateItem(11, older);
        QCOMPARE(proxyIds(f.proxy), Ids({13, 12, 14, 11}));

        f.proxy.setSortMode(-1);
        QCOMPARE(proxyIds(f.proxy), Ids({11, 12, 13, 14}));
        QVERIFY(f.proxy.reorderAllowed());
        // Without a sort the proxy follows the model's own moves.
        f.model.moveItem(3, 0);
        QCOMPARE(proxyIds(f.proxy), Ids({14, 11, 12, 13}));
        QCOMPARE(f.proxy.idAt(0), 14);

        // Every record has a "p" in "Dorpsstraat", so no row is hidden; the search alone forbids
        // reordering.
        f.proxy.setSearchText(QStringLiteral("p"));
        QVERIFY(!f.proxy.reorderAllowed());
        f.proxy.setSearchText({});
        // Four changes: sort on, sort off, search on, search off.
        QCOMPARE(reorder.count(), 4);
        QCOMPARE(reorder.at(0).at(0).toBool(), false);
        QCOMPARE(reorder.at(1).at(0).toBool(), true);

        // Equal keys keep the model's order.
        f.proxy.setSortModes(
            {{QStringLiteral("Status"), [](const RegisterItem& a, const RegisterItem& b) { return a.chip < b.chip; }}});
        f.proxy.setSortMode(0);
        // The model order is 14, 11, 12, 13 by now. 14 and 11 share "Concept" and so keep that
        // order behind the "Afgerond" of 12.
        QCOMPARE(proxyIds(f.proxy), Ids({12, 14, 11, 13}));
        QCOMPARE(reorder.count(), 5);
    }
};

DOVALEK_TEST_GUILESS_MAIN(RegisterModelTest)

} // namespace register_model_test_unit
#include "register_model_test.moc"
