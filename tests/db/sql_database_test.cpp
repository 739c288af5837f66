/*
 * Checks SqlDatabase and SqlBatch against real SQLite files in a temporary folder. Most tests open
 * their own file at version 1 with createTable(), which gives them table t, then write through the
 * database object and read the result back through count() or query(). The tests share one folder
 * for the life of the test object, so a file name must not be used twice. Failures are forced with
 * constraints, missing tables or thrown exceptions, and the rows and version left behind show
 * whether the rollback worked.
 */
#include "app/db/sql_batch.h"
#include "app/db/sql_database.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <sqlite3.h>

namespace sql_database_test_unit {

using namespace dovalek;

namespace {

// The tests lean on details of this table: name has no default, so leaving it out breaks NOT NULL;
// AUTOINCREMENT keeps deleted ids from coming back; and the rollback test expects exactly these
// five columns.
const QString kTable = QStringLiteral(
    "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, n INTEGER, r REAL, note TEXT DEFAULT '')");

// Only onCreate is set, so the table is made when the file is new, and opening it again with other
// callbacks finds the table already there.
SqlDatabase::OpenCallbacks createTable()
{
    SqlDatabase::OpenCallbacks cb;
    cb.onCreate = [](SqlDatabase& db, int) { db.execute(kTable); };
    return cb;
}

// The table name is joined into the text because SQL cannot bind an identifier as a parameter, so
// pass fixed names only. COUNT(*) gives one integer even for an empty table, which is why the
// std::get holds.
std::int64_t count(SqlDatabase& db, const QString& table = QStringLiteral("t"))
{
    return std::get<std::int64_t>(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table));
}

} // namespace

class SqlDatabaseTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Nothing here makes "sub/dir", so opening a file at this path also depends on
    // SqlDatabase::open creating missing folders.
    QString path(const QString& name) const { return dir_.filePath(QStringLiteral("sub/dir/") + name); }

private slots:
    void openRunsTheRightCallbackInsideTheVersionTransaction_data()
    {
        QTest::addColumn<int>("fileVersion");
        QTest::addColumn<int>("requested");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<int>("versionAfter");
        // The repair joins a version step, so that both commit or neither does.
        QTest::addColumn<bool>("openInTransaction");
        // A file version of 0 means that no file exists before the open under test.
        QTest::newRow("new file") << 0 << 3 << QStringLiteral("create(3) open") << 3 << true;
        QTest::newRow("older") << 1 << 3 << QStringLiteral("upgrade(1,3) open") << 3 << true;
        QTest::newRow("current") << 3 << 3 << QStringLiteral("open") << 3 << false;
        // A file at 5 opened with 3 gets neither create nor upgrade, and its version is not
        // lowered to 3.
        QTest::newRow("newer keeps its version") << 5 << 3 << QStringLiteral("open") << 5 << false;
    }

    void openRunsTheRightCallbackInsideTheVersionTransaction()
    {
        QFETCH(int, fileVersion);
        QFETCH(int, requested);
        QFETCH(QString, calls);
        QFETCH(int, versionAfter);
        QFETCH(bool, openInTransaction);
        // Both versions go into the name, so each data row has its own file, such as cb1-3.db. For
        // a version above 0 the file is first created at that version, with callbacks that are not
        // recorded.
        const QString file = path(QStringLiteral("cb%1-%2.db").arg(fileVersion).arg(requested));
        if (fileVersion > 0)
            SqlDatabase::open(file, fileVersion, createTable());

        QStringList seen;
        SqlDatabase::OpenCallbacks cb;
        // A failing check inside a callback returns from the lambda only, not from the test. The
        // entry is then not added to seen, so the comparison after the open fails too.
        cb.onCreate = [&](SqlDatabase& db, int v) {
            QVERIFY(db.inTransaction());
            seen << QStringLiteral("create(%1)").arg(v);
        };
        cb.onUpgrade = [&](SqlDatabase& db, int from, int to) {
            QVERIFY(db.inTransaction());
            seen << QStringLiteral("upgrade(%1,%2)").arg(from).arg(to);
        };
        cb.onOpen = [&](SqlDatabase& db) {
            QCOMPARE(db.inTransaction(), openInTransaction);
            seen << QStringLiteral("open");
        };
        auto db = SqlDatabase::open(file, requested, cb);
        // Comparing one joined string checks the order and arguments of the calls, and also that
        // no other callback ran.
        QCOMPARE(seen.join(QLatin1Char(' ')), calls);
        QCOMPARE(db->userVersion(), versionAfter);
    }

    void aFailingCallbackRollsBackClosesAndThrows()
    {
        const QString file = path(QStringLiteral("fail.db"));
        SqlDatabase::open(file, 1, createTable());
        SqlDatabase::OpenCallbacks cb;
        cb.onUpgrade = [](SqlDatabase& db, int, int) {
            // The first ALTER succeeds and the second fails, so there is a real change for the
            // rollback to undo.
            db.execute(QStringLiteral("ALTER TABLE t ADD COLUMN extra TEXT"));
            db.execute(QStringLiteral("ALTER TABLE missing ADD COLUMN extra TEXT"));
        };
        QVERIFY_THROWS_EXCEPTION(SqlException, SqlDatabase::open(file, 2, cb));

        SqlDatabase::OpenCallbacks failingOpen;
        failingOpen.onOpen = [](SqlDatabase& db) { db.execute(QStringLiteral("SELECT * FROM missing")); };
        QVERIFY_THROWS_EXCEPTION(SqlException, SqlDatabase::open(file, 1, failingOpen));

        // Closed: a new connection can take the file exclusively at once.
        auto db = SqlDatabase::open(file, 1, {});
        // Version 1 and five columns show that the whole step to 2 was undone; a sixth column
        // would be the "extra" of the first ALTER.
        QCOMPARE(db->userVersion(), 1);
        QCOMPARE(db->columnNames(QStringLiteral("t")).size(), std::size_t(5));
        // A write transaction left behind by a failed open would block this lock.
        db->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        db->execute(QStringLiteral("COMMIT"));
    }

    void valuesKeepTheirStorageClass()
    {
        auto db = SqlDatabase::open(path(QStringLiteral("values.db")), 1, createTable());
        const QString text = QStringLiteral("Ω ü \u00B2 'quote' \"dq\"");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through double would
        // return ...992. The note is passed explicitly as an empty value, so the column default
        // must not replace it.
        const std::int64_t id = db->insert(
            QStringLiteral("t"),
            Row{{"name", text}, {"n", std::int64_t{9007199254740993}}, {"r", 0.065}, {"note", SqlValue{}}});
        const auto rows = db->query(QStringLiteral("t"), {.where = QStringLiteral("id = ?"), .whereArgs = {id}});
        QCOMPARE(rows.size(), std::size_t(1));
        const Row expected{
            {"id", id}, {"name", text}, {"n", std::int64_t{9007199254740993}}, {"r", 0.065}, {"note", SqlValue{}}};
        QVERIFY(rows.front() == expected);
    }

    void builtQueriesFilterOrderAndLimit()
    {
        auto db = SqlDatabase::open(path(QStringLiteral("query.db")), 1, createTable());
        // Inserted out of order, so that a result in insertion order cannot pass for a sorted one.
        for (const char* name : {"b", "c", "a"})
            db->insert(QStringLiteral("t"), Row{{"name", QString::fromLatin1(name)}, {"n", std::int64_t{1}}});
        // A value that looks like SQL stays a value.
        db->insert(QStringLiteral("t"), Row{{"name", QStringLiteral("x'); DROP TABLE t; --")}});
        // The three rows with n = 1 sort as c, b, a, and the limit keeps c and b. The fourth row
        // has no n; NULL = 1 is not true in SQL, so the filter drops it.
        const auto rows = db->query(QStringLiteral("t"), {.where = QStringLiteral("n = ?"),
                                                          .whereArgs = {std::int64_t{1}},
                                                          .orderBy = QStringLiteral("name DESC"),
                                                          .limit = 2,
                                                          .columns = {QStringLiteral("name")}});
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0].columns(), std::vector<QString>{QStringLiteral("name")});
        QCOMPARE(std::get<QString>(rows[0].value(u"name")), QStringLiteral("c"));
        QCOMPARE(std::get<QString>(rows[1].value(u"name")), QStringLiteral("b"));
        QCOMPARE(count(*db), 4);
    }

    void insertReplaceUpdateAndDelete()
    {
        auto db = SqlDatabase::open(path(QStringLiteral("write.db")), 1, createTable());
        const auto id = db->insert(QStringLiteral("t"), Row{{"name", QStringLiteral("a")}});
        // Replace removes the row that holds the id and stores the new one under the same id, so
        // the count stays 1. Without it, the same id is a conflict and throws.
        QCOMPARE(
            db->insert(QStringLiteral("t"), Row{{"id", id}, {"name", QStringLiteral("b")}}, ConflictAlgorithm::Replace),
            id);
        QCOMPARE(count(*db), 1);
        QVERIFY_THROWS_EXCEPTION(SqlException,
                                 db->insert(QStringLiteral("t"), Row{{"id", id}, {"name", QStringLiteral("c")}}));

        // The result is the number of rows hit, so an id that matches nothing gives 0 and no
        // exception.
        QCOMPARE(db->update(QStringLiteral("t"), Row{{"note", QStringLiteral("n")}}, QStringLiteral("id = ?"), {id}),
                 1);
        QCOMPARE(
            db->update(QStringLiteral("t"), Row{{"note", QStringLiteral("n")}}, QStringLiteral("id = ?"), {id + 1}), 0);
        // This empties the table. The deleted id was 1, and a plain INTEGER PRIMARY KEY would now
        // hand out 1 again; here the next one must be 2.
        QCOMPARE(db->deleteRows(QStringLiteral("t"), QStringLiteral("id = ?"), {id}), 1);
        // AUTOINCREMENT never gives an id out twice.
        QCOMPARE(db->insert(QStringLiteral("t"), Row{{"name", QStringLiteral("d")}}), id + 1);
    }

    void errorsCarrySqliteCodeAndMessage()
    {
        auto db = SqlDatabase::open(path(QStringLiteral("errors.db")), 1, createTable());
        try {
            db->insert(QStringLiteral("t"), Row{{"n", std::int64_t{1}}});
            QFAIL("NOT NULL should fail");
        } catch (const SqlException& e) {
            // SQLite's extended code keeps the primary code in its low byte: 1299 & 0xFF is 19,
            // SQLITE_CONSTRAINT.
            QCOMPARE(e.code(), SQLITE_CONSTRAINT_NOTNULL);
            QCOMPARE(e.primaryCode(), SQLITE_CONSTRAINT);
            QVERIFY(e.sqliteMessage().contains(QLatin1String("t.name")));
        }
        QVERIFY_THROWS_EXCEPTION(SqlException, db->rawQuery(QStringLiteral("SELECT * FROM nowhere")));
        QVERIFY_THROWS_EXCEPTION(SqlException, db->insert(QStringLiteral("t"), Row{{"unknown", QStringLiteral("x")}}));
        // SQLite itself treats an unbound parameter as NULL and would run this, so the mismatch
        // between one placeholder and no values has to be caught before that.
        QVERIFY_THROWS_EXCEPTION(AppException, db->execute(QStringLiteral("SELECT ?"), {}));
    }

    void batchesAreAllOrNothing()
    {
        auto db = SqlDatabase::open(path(QStringLiteral("batch.db")), 1, createTable());
        SqlBatch good;
        good.insert(QStringLiteral("t"), Row{{"name", QStringLiteral("a")}});
        good.insert(QStringLiteral("t"), Row{{"name", QStringLiteral("b")}});
        good.update(QStringLiteral("t"), Row{{"n", std::int64_t{5}}}, QStringLiteral("name = ?"),
                    {QStringLiteral("a")});
        db->apply(good);
        QCOMPARE(count(*db), 2);

        // The delete and the first insert succeed before the third step fails. Finding 2 rows
        // afterwards, not 0 or 1, shows that the delete was undone as well.
        SqlBatch bad;
        bad.deleteRows(QStringLiteral("t"));
        bad.insert(QStringLiteral("t"), Row{{"name", QStringLiteral("c")}});
        bad.insert(QStringLiteral("t"), Row{{"n", std::int64_t{1}}}); // NOT NULL fails
        QVERIFY_THROWS_EXCEPTION(SqlException, db->apply(bad));
        QCOMPARE(count(*db), 2);
        // A transaction left open here would silently take in later work, since nested calls join
        // the one that is running.
        QVERIFY(!db->inTransaction());
    }

    void nestedWorkJoinsTheOuterTransaction()
    {
        auto db = SqlDatabase::open(path(QStringLiteral("nested.db")), 1, createTable());
        // Rows arrive by a direct insert, a batch and a nested transaction. All 3 are visible
        // inside, and the exception must take all 3 away; a batch that committed by itself would
        // leave rows behind.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, db->transaction([&] {
            db->insert(QStringLiteral("t"), Row{{"name", QStringLiteral("outer")}});
            SqlBatch inner;
            inner.insert(QStringLiteral("t"), Row{{"name", QStringLiteral("inner")}});
            db->apply(inner); // joins: not committed on its own
            db->transaction([&] { db->insert(QStringLiteral("t"), Row{{"name", QStringLiteral("nested")}}); });
            QCOMPARE(count(*db), 3);
            throw std::runtime_error("abort");
        }));
        QCOMPARE(count(*db), 0);

        // The inner exception is caught before it reaches the outer call, so the outer transaction
        // still commits and "kept" stays.
        db->transaction([&] {
            db->insert(QStringLiteral("t"), Row{{"name", QStringLiteral("kept")}});
            try {
                db->transaction([&] { throw std::runtime_error("inner"); });
            } catch (const std::runtime_error&) {
                // The outer transaction decides; it goes on.
            }
        });
        QCOMPARE(count(*db), 1);
    }

    void foreignKeysAreNotEnforced()
    {
        auto db = SqlDatabase::open(path(QStringLiteral("fk.db")), 1, {});
        db->execute(QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY)"));
        db->execute(QStringLiteral("CREATE TABLE c (id INTEGER PRIMARY KEY, p_id INTEGER NOT NULL, "
                                   "FOREIGN KEY (p_id) REFERENCES p (id) ON DELETE CASCADE)"));
        db->insert(QStringLiteral("p"), Row{{"id", std::int64_t{1}}});
        db->insert(QStringLiteral("c"), Row{{"p_id", std::int64_t{1}}});
        // No parent 99 exists, so enforced keys would reject this row.
        db->insert(QStringLiteral("c"), Row{{"p_id", std::int64_t{99}}});
        // Without a condition every parent is deleted. An active cascade would take the first
        // child along, but both must remain.
        db->deleteRows(QStringLiteral("p"));
        QCOMPARE(count(*db, QStringLiteral("c")), 2);
    }
};

DOVALEK_TEST_GUILESS_MAIN(SqlDatabaseTest)

} // namespace sql_database_test_unit
#include "sql_database_test.moc"
