/*
 * Checks the database file that DatabaseService makes or upgrades against a golden schema text.
 * The parsed text serves twice: as the expected result for a new file, and as the recipe from
 * which buildOldFile writes files in the shape of earlier versions. A test prepares a file at
 * path_, opens it through a service, often runs the guards as a second stage, and then compares
 * table, column and index names, seed counts and rows. Other tests send a file through the sqlite3
 * tool as a text dump, or hand over files that must be refused and left unchanged. Each test works
 * in its own temporary folder, and a connection used to prepare a file is dropped before the
 * service opens it.
 */
#include "app/db/database_service.h"
#include "tests/db/expected_schema.h"
#include "tests/support/database_service_test_access.h"
#include "tests/support/temp_app_dirs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/runner/test_main.h"
#include <map>

namespace database_schema_test_unit {

using namespace dovalek;

namespace {

// One line of the golden schema, written as table|column|declaration|sources. The sources say what
// brings the column into a file: "create", "step N" for a version step, and other words, which
// columnAtVersion counts as a later addition.
struct ExpectedColumn {
    QString table;
    QString column;
    QString declaration;
    QStringList sources;
};

const std::vector<ExpectedColumn>& expectedSchema()
{
    // The text is parsed on the first call only, and the static keeps the result alive, so callers
    // may hold the reference.
    static const std::vector<ExpectedColumn> columns = [] {
        std::vector<ExpectedColumn> out;
        // Blank lines, such as the one after a final newline, are dropped. The fields are read by
        // index, so a remaining line needs at least four of them, and no declaration may hold a
        // '|'.
        for (const QString& line : QString::fromUtf8(kExpectedSchema).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('|'));
            out.push_back({f[0], f[1], f[2], f[3].split(QLatin1Char(','))});
        }
        return out;
    }();
    return columns;
}

// What PRAGMA table_info reports of a column: type, NOT NULL, default, key.
QString describe(const QString& declaration)
{
    // The result has to match actualColumns character by character: "INTEGER NOT NULL DEFAULT 0"
    // becomes "INTEGER notnull=1 default=0 pk=0".
    const QString type = declaration.section(QLatin1Char(' '), 0, 0);
    const bool notNull = declaration.contains(QLatin1String("NOT NULL"));
    const bool pk = declaration.contains(QLatin1String("PRIMARY KEY"));
    // Everything after "DEFAULT ", which is 8 characters long, counts as the default, so DEFAULT
    // has to be the last clause of a declaration. Quotes are kept, because table_info reports a
    // default as its SQL text.
    const int d = declaration.indexOf(QLatin1String("DEFAULT "));
    const QString dflt = d < 0 ? QStringLiteral("NULL") : declaration.mid(d + 8);
    return QStringLiteral("%1 notnull=%2 default=%3 pk=%4").arg(type).arg(notNull).arg(dflt).arg(pk);
}

// Renders text and integers only. SQL NULL comes out as "NULL", but so does a real number, which
// is why everyRow formats doubles itself.
QString text(const SqlValue& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return QString::number(*n);
    return QStringLiteral("NULL");
}

std::vector<QString> actualColumns(SqlDatabase& db, const QString& table)
{
    std::vector<QString> out;
    for (const Row& r : db.rawQuery(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        const QString type = text(r.value(u"type"));
        // SQLite reports pk as the column's 1-based position in the primary key, so any value but
        // 0 is reduced to 1. A column without a default has a NULL dflt_value, which text turns
        // into the same "NULL" that describe writes.
        out.push_back(text(r.value(u"name")) + QLatin1Char(' ')
                      + QStringLiteral("%1 notnull=%2 default=%3 pk=%4")
                            .arg(type, text(r.value(u"notnull")), text(r.value(u"dflt_value")),
                                 QString::number(text(r.value(u"pk")) != QLatin1String("0"))));
    }
    return out;
}

// Leaves out sqlite_sequence, the table SQLite itself adds for AUTOINCREMENT, because the golden
// schema does not list it.
QStringList userTables(SqlDatabase& db)
{
    QStringList names;
    for (const Row& r : db.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                   "AND name <> 'sqlite_sequence' ORDER BY name")))
        names << text(r.value(u"name"));
    return names;
}

// Names each table once, although the golden schema repeats it for every column, and sorts the
// names to match the ORDER BY in userTables.
QStringList expectedTables()
{
    QStringList names;
    for (const auto& c : expectedSchema()) {
        if (!names.contains(c.table))
            names << c.table;
    }
    names.sort();
    return names;
}

// An older file in one of the two shapes its release may have left: `Lean`
// holds only what the creating statements and the version steps up to its
// version made; `Full` also the tables and columns that the open-time repair
// and the guards of that release had added by then.
enum class Variant { Lean, Full };

// The version step that makes a table, 0 for one the creation sequence alone
// makes (in every file), -1 for one that only creation together with the
// repair or a guard, or those alone, make (so an old file may lack it).
int tableStep(const QString& table)
{
    // These tables get step 0, which is not above any version, so tableAtVersion finds them in
    // files of both shapes.
    static const QStringList created = {"inspections",     "title_pages",         "general_data", "inspection_details",
                                        "switchboards",    "solar_installations", "defects",      "standards",
                                        "report_templates"};
    if (created.contains(table))
        return 0;
    if (table == QLatin1String("defect_annotations"))
        return 2;
    if (table == QLatin1String("measurement_instruments"))
        return 6;
    if (table.startsWith(QLatin1String("nen")))
        return 24;
    if (table == QLatin1String("checklists"))
        return 30;
    return -1;
}

bool tableAtVersion(const QString& table, int version, Variant variant)
{
    // A table with a step depends on the version alone: at version 5, defect_annotations (step 2)
    // is there and measurement_instruments (step 6) is not, in either shape. Only a table with -1
    // depends on the variant.
    const int step = tableStep(table);
    return step < 0 ? variant == Variant::Full : step <= version;
}

// A column a step adds exists from that step on; a created column that the
// repair or a guard also adds may be missing from an old file.
bool columnAtVersion(const ExpectedColumn& c, int version, Variant variant)
{
    int step = 0;
    bool created = false;
    bool addedLater = false;
    // "step 24" yields 24, the text after the five characters of "step ". If a column listed
    // several steps, the last one would count.
    for (const QString& s : c.sources) {
        if (s.startsWith(QLatin1String("step ")))
            step = s.mid(5).toInt();
        else if (s == QLatin1String("create"))
            created = true;
        else
            addedLater = true;
    }
    // A step outweighs the other sources: a column with "step 7" is missing from a version 5 file
    // even in the full shape, and present in a version 7 file even in the lean one.
    if (step > 0)
        return step <= version;
    // Without a step the version no longer matters. A column with "create" alone is in both
    // shapes, one with "create" and another source only in the full shape, and one without
    // "create" in neither.
    return created && (variant == Variant::Full || !addedLater);
}

// A value for a column that takes no default, by its declared type.
SqlValue requiredValue(const ExpectedColumn& c)
{
    // The value only has to satisfy NOT NULL. A type that is neither INTEGER nor REAL gets text.
    if (c.declaration.startsWith(QLatin1String("INTEGER")))
        return std::int64_t{1};
    if (c.declaration.startsWith(QLatin1String("REAL")))
        return 0.5;
    return QStringLiteral("Oud");
}

// Writes a file as a release of `version` left it: exactly the tables and
// columns it held, with one row in each table (its id in `rows`).
void buildOldFile(const QString& path, int version, Variant variant = Variant::Lean,
                  const std::function<void(SqlDatabase&)>& extra = {}, std::map<QString, std::int64_t>* rows = nullptr)
{
    SqlDatabase::OpenCallbacks cb;
    // The work happens inside the create callback, so the target must be a file that open treats
    // as new. The callback refers to local variables and is only valid while open runs. It ignores
    // the version passed to it and uses the captured one.
    cb.onCreate = [&](SqlDatabase& db, int) {
        std::map<QString, QStringList> tables;
        std::map<QString, Row> values;
        // The maps are sorted by table name, so this list keeps the order of the golden schema for
        // creating the tables.
        QStringList order;
        for (const auto& c : expectedSchema()) {
            // A table is made only once one of its columns passes both checks. A table whose
            // columns are all left out does not appear in the file at all.
            if (!tableAtVersion(c.table, version, variant) || !columnAtVersion(c, version, variant))
                continue;
            if (!tables.count(c.table)) {
                order << c.table;
                values[c.table] = Row{};
            }
            tables[c.table] << c.column + QLatin1Char(' ') + c.declaration;
            // Only columns that would refuse an insert without a value get one. The others take
            // their default or NULL, so the row shows later what an upgrade does to untouched
            // values.
            if (c.declaration.contains(QLatin1String("NOT NULL")) && !c.declaration.contains(QLatin1String("DEFAULT")))
                values[c.table].set(c.column, requiredValue(c));
        }
        // These marks let the tests recognise the old rows after an upgrade. All three tables are
        // in the creation list of tableStep, so a file of any version has them.
        values[QStringLiteral("title_pages")].set(QStringLiteral("title"), QStringLiteral("Oud"));
        values[QStringLiteral("defects")].set(QStringLiteral("description"), QStringLiteral("Los"));
        // Outside every seeded category, so that the seeds still run.
        values[QStringLiteral("standards")].set(QStringLiteral("category"), QStringLiteral("eigen"));
        for (const QString& t : order) {
            db.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(t, tables[t].join(QStringLiteral(", "))));
            // The id is passed back because the upgrade tests look each row up again by table and
            // id.
            const std::int64_t id = db.insert(t, values[t]);
            if (rows)
                (*rows)[t] = id;
        }
        // Runs last, when the tables and their rows exist, so a test can add columns, rows or a
        // view to the finished old file.
        if (extra)
            extra(db);
    };
    // The returned handle is not kept, so the builder itself holds no connection when the test
    // goes on to open the file.
    SqlDatabase::open(path, version, cb);
}

// `sqlite3 from .dump | sqlite3 to`, as a user restores a backup: every table
// and row arrives, the user version does not.
bool restoreFromTextDump(const QString& from, const QString& to)
{
    // The output of the first process goes straight into the second, with no file in between. The
    // folder of `to` must exist beforehand, because sqlite3 creates a database file but not its
    // folder; callers make it with mkpath.
    QProcess dump;
    QProcess load;
    dump.setStandardOutputProcess(&load);
    load.start(QStringLiteral("sqlite3"), {to});
    dump.start(QStringLiteral("sqlite3"), {from, QStringLiteral(".dump")});
    // Each process gets up to 30 seconds. Anything on the loader's error output also counts as a
    // failure, even with exit code 0, so that a partly loaded dump is not taken for a restored
    // file.
    return dump.waitForFinished(30000) && load.waitForFinished(30000) && dump.exitCode() == 0 && load.exitCode() == 0
           && load.readAllStandardError().isEmpty();
}

// What tells two files' schemas apart: tables, columns and indexes by name.
QStringList schemaNames(SqlDatabase& db)
{
    // Gives entries such as "defects", "defects.sort_order" and "index defects_by_inspection on
    // defects". Types, defaults and column order are left out, since a column added by an upgrade
    // stands at the end of its table while a new file has it in its place.
    QStringList out;
    for (const QString& t : userTables(db)) {
        out << t;
        for (const QString& c : db.columnNames(t))
            out << t + QLatin1Char('.') + c;
    }
    // An index that SQLite makes itself for a UNIQUE or PRIMARY KEY clause has no SQL text, and is
    // skipped here.
    for (const Row& r : db.rawQuery(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' "
                                                   "AND sql IS NOT NULL")))
        out << QStringLiteral("index %1 on %2").arg(text(r.value(u"name")), text(r.value(u"tbl_name")));
    out.sort();
    return out;
}

// Every row of every table, in storage order, and the numbering the file
// goes on with: what a restored file must hold as its original does.
QStringList everyRow(SqlDatabase& db)
{
    QStringList out;
    QStringList tables = userTables(db);
    // userTables leaves this table out, but it holds the last number given out per AUTOINCREMENT
    // table, and a restored file has to go on from there.
    tables << QStringLiteral("sqlite_sequence");
    for (const QString& t : tables) {
        for (const Row& r : db.rawQuery(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t))) {
            QStringList values;
            for (const auto& [column, value] : r.entries()) {
                // 17 significant digits are enough to tell any two doubles apart, so a real that
                // changed in the dump shows up. Through text it would read "NULL" on both sides.
                const auto* real = std::get_if<double>(&value);
                values << column + QLatin1Char('=') + (real ? QString::number(*real, 'g', 17) : text(value));
            }
            out << t + QLatin1String(": ") + values.join(QLatin1String(", "));
        }
    }
    return out;
}

// Hashes the whole content, so that a test can show that not one byte changed. A file that cannot
// be opened gives an empty array instead of a hash.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Gives one string such as "cable=5 cable_length=3", sorted by category. A category without rows
// is absent rather than shown as 0, so expected strings must leave it out too.
QString standardsCounts(SqlDatabase& db)
{
    QStringList parts;
    for (const Row& r : db.rawQuery(QStringLiteral("SELECT category, COUNT(*) AS n FROM standards "
                                                   "GROUP BY category ORDER BY category")))
        parts << text(r.value(u"category")) + QLatin1Char('=') + text(r.value(u"n"));
    return parts.join(QLatin1Char(' '));
}

// Reads the first value of the result, which must be an integer: std::get throws for any other
// kind. Some tests therefore also use it to read a single stored number and not just a COUNT.
std::int64_t count(SqlDatabase& db, const QString& sql)
{
    return std::get<std::int64_t>(db.scalar(sql));
}

// The indexes behind the "highest + 1" numbers and ordered reads, with their columns.
const QStringList kLookupIndexes{
    QStringLiteral("checklists_by_inspection ON checklists (inspection_id, sort_order)"),
    QStringLiteral("defect_annotations_by_defect ON defect_annotations (defect_id, order_number)"),
    QStringLiteral("defects_by_inspection ON defects (inspection_id, sort_order)"),
    QStringLiteral("measurement_groups_by_inspection ON measurement_groups (inspection_id, volgorde)"),
    QStringLiteral("measurement_readings_by_group ON measurement_readings (group_id, volgorde)"),
};

// With "CREATE INDEX " removed, the stored SQL has the form of the entries in kLookupIndexes.
// Comparing the two lists therefore checks the columns and their order, and also that no further
// index was created by a statement. The ORDER BY is why that list must stay sorted by name.
QStringList lookupIndexes(SqlDatabase& db)
{
    QStringList out;
    for (const Row& r : db.rawQuery(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                                   "AND sql IS NOT NULL ORDER BY name")))
        out << text(r.value(u"sql")).remove(QStringLiteral("CREATE INDEX "));
    return out;
}

// The schema of a new file once every guard has run, made once.
const QStringList& newFileSchema()
{
    static const QStringList names = [] {
        // The folder is declared before the service, so it is destroyed after it, and the file is
        // no longer in use when its folder is removed.
        QTemporaryDir dir;
        DatabaseService service(dir.filePath(QStringLiteral("inspections.db")));
        DatabaseServiceTestAccess::runAllGuards(service);
        return schemaNames(DatabaseServiceTestAccess::database(service));
    }();
    return names;
}

} // namespace

// Qt Test calls init and cleanup around each test function and around each row of its "_data"
// function, so no row sees a file left by another.
class DatabaseSchemaTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TempAppDirs> dirs_;
    // Only the path is set up, not the file. Tests that write here with QFile or the sqlite3 tool
    // create the folder first.
    QString path_;

    // Asking for the database makes the open, with its creation, steps and repair, happen here and
    // not at some later call. The guards do not run, so a test that needs their tables calls
    // runAllGuards itself. A database reference taken from the service is valid only as long as
    // the service lives.
    std::unique_ptr<DatabaseService> openService()
    {
        auto service = std::make_unique<DatabaseService>(path_);
        DatabaseServiceTestAccess::database(*service);
        return service;
    }

private slots:
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        path_ = dirs_->appData() + QStringLiteral("/databases/inspections.db");
    }
    // The service of a test is a local variable and is gone by now, so the folder is removed after
    // the file is closed.
    void cleanup() { dirs_.reset(); }

    void newFileMatchesTheGoldenSchema()
    {
        auto service = openService();
        // The golden schema includes tables that only the guards make, so without this call the
        // table lists would differ.
        DatabaseServiceTestAccess::runAllGuards(*service);
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);

        QCOMPARE(db.userVersion(), 30);
        QCOMPARE(userTables(db), expectedTables());
        QCOMPARE(lookupIndexes(db), kLookupIndexes);
        // These two numbers pin the golden text itself: a line missing from both the text and the
        // program would go unnoticed by the comparisons around them. They have to change along
        // with the schema.
        QCOMPARE(expectedTables().size(), 36);
        QCOMPARE(int(expectedSchema().size()), 507);
        for (const QString& table : expectedTables()) {
            std::vector<QString> expected;
            for (const auto& c : expectedSchema()) {
                if (c.table == table)
                    expected.push_back(c.column + QLatin1Char(' ') + describe(c.declaration));
            }
            // Unlike schemaNames, this compares types, defaults and keys too, and the columns must
            // come in the order of the golden text.
            QCOMPARE(actualColumns(db, table), expected);
        }
    }

    // Looks at a new file after the open alone. runAllGuards is left out on purpose, because it
    // would create the tables that must be absent here.
    void guardOnlyTablesAppearOnlyThroughTheirGuards()
    {
        auto service = openService();
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        for (const char* t : {"final_assessment", "company_details", "company_inspectors", "solar_inverters",
                              "solar_string_measurements", "noodverlichting_installations", "noodverlichting_defecten"})
            QVERIFY2(!db.tableExists(QString::fromLatin1(t)), t);
        QVERIFY(db.columnNames(QStringLiteral("herstel")).back() == QLatin1String("herstel_token"));
        // The sizes are those before any guard has run. QCOMPARE needs the same type on both
        // sides, hence the std::size_t.
        QCOMPARE(db.columnNames(QStringLiteral("defects")).size(), std::size_t(22));
        QCOMPARE(db.columnNames(QStringLiteral("switchboards")).size(), std::size_t(27));
        QCOMPARE(db.columnNames(QStringLiteral("report_templates")).size(), std::size_t(19));
    }

    void newFileHoldsTheSeeds()
    {
        auto service = openService();
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        // A new file has no "aarding" entries, while a file upgraded from below version 12 gets
        // eight of them. The upgrade tests therefore expect other counts than this one.
        QCOMPARE(standardsCounts(db),
                 QStringLiteral("cable=5 cable_length=3 cable_type=17 inspection_reason=12 karakteristiek=4 "
                                "location=22 location_a=11 location_b=12 main_switch=9 main_switch_poles=4 "
                                "protection=4 protection_class=2 system=3"));
        // Ordering by id with a limit of 1 picks the entry that was inserted first, so this checks
        // the order of the seed and not just its size.
        const auto cable = db.query(
            QStringLiteral("standards"),
            {.where = QStringLiteral("category = 'cable'"), .orderBy = QStringLiteral("id"), .limit = 1});
        QCOMPARE(std::get<QString>(cable.front().value(u"display_name")), QStringLiteral("6 mm\u00B2"));
        const auto length = db.query(
            QStringLiteral("standards"),
            {.where = QStringLiteral("category = 'cable_length'"), .orderBy = QStringLiteral("id"), .limit = 1});
        QCOMPARE(std::get<QString>(length.front().value(u"value")), QStringLiteral("25"));
        QCOMPARE(std::get<QString>(length.front().value(u"display_name")), QStringLiteral("< 25 m"));
        // The creation lists come first, in their order.
        const auto first = db.query(QStringLiteral("standards"), {.orderBy = QStringLiteral("id"), .limit = 1});
        QCOMPARE(std::get<QString>(first.front().value(u"value")), QStringLiteral("TT"));

        // This is the data version that theNenSeedReplacesOnlyOlderData treats as current. A
        // change to the reference data that raises it affects both tests.
        QCOMPARE(count(db, QStringLiteral("SELECT data_version FROM nen2767_seed_meta WHERE id = 1")), 2);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM nen_elementcodes")) > 0);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM nen_gebrekenlijst")) > 0);
        QCOMPARE(
            std::get<QString>(db.scalar(QStringLiteral("SELECT elementbenaming FROM nen_elementcodes ORDER BY id"))),
            QStringLiteral("Ontgravingen"));
    }

    // Rules that table_info does not report, such as CHECK and UNIQUE, or that are easily misread
    // from the column list. Each row is one statement and whether SQLite must accept it.
    void constraintsHoldWhatTheColumnsCannotShow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("defaults row 1") << "INSERT INTO title_page_defaults (id) VALUES (1)" << true;
        // Together with the row before it, this shows that the table accepts id 1 and refuses id
        // 2, so it can hold a single set of defaults.
        QTest::newRow("defaults row 2") << "INSERT INTO title_page_defaults (id) VALUES (2)" << false;
        QTest::newRow("seed meta row 2") << "INSERT INTO nen2767_seed_meta (id) VALUES (2)" << false;
        QTest::newRow("object data twice") << "INSERT INTO nen_objectgegevens (inspection_id) VALUES (7), (7)" << false;
        QTest::newRow("inspector without name") << "INSERT INTO company_inspectors (functie) VALUES ('x')" << false;
        // An empty string is not NULL, so NOT NULL alone lets it through.
        QTest::newRow("inspector with empty name") << "INSERT INTO company_inspectors (name) VALUES ('')" << true;
        QTest::newRow("sampling without counts")
            << "INSERT INTO steekproef_items (inspection_id, omvang_partij, steekproef, g) VALUES (1, 1, 1, 1)"
            << false;
        // There is no uniqueness rule on the lists, so an accidental second seeding would go
        // through without an error and show only in the counts.
        QTest::newRow("same option twice")
            << "INSERT INTO standards (category, value, display_name) VALUES ('x', 'a', 'a'), ('x', 'a', 'a')" << true;
        // A default applies only to a column the INSERT leaves out. An explicit NULL is not
        // replaced by it and breaks the NOT NULL rule.
        QTest::newRow("null into a defaulted NOT NULL")
            << "INSERT INTO defects (inspection_id, sort_order) VALUES (1, NULL)" << false;
        // The insert succeeds although no defect 12345 exists: the database does not enforce this
        // link.
        QTest::newRow("child of a missing parent")
            << "INSERT INTO defect_annotations (defect_id) VALUES (12345)" << true;
    }

    void constraintsHoldWhatTheColumnsCannotShow()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        auto service = openService();
        // Needed because company_inspectors, which some of the statements use, exists only after
        // its guard has run.
        DatabaseServiceTestAccess::runAllGuards(*service);
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        bool ok = true;
        try {
            db.execute(sql);
        } catch (const SqlException& e) {
            ok = false;
            // Only a constraint counts as a refusal. Any other error, such as a missing table or a
            // typing mistake in the SQL, fails the test here and does not pass as "not accepted".
            QCOMPARE(e.primaryCode(), 19); // SQLITE_CONSTRAINT
        }
        QCOMPARE(ok, accepted);
    }

    void pinsDefaultToOhm()
    {
        auto service = openService();
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        // Only the drawing id is given, so the unit comes from the column default. The expected
        // character is the Greek capital omega U+03A9, which looks like the ohm sign U+2126 but
        // does not compare equal to it.
        db.insert(QStringLiteral("tekening_pins"), Row{{"tekening_id", std::int64_t{1}}});
        QCOMPARE(std::get<QString>(db.scalar(QStringLiteral("SELECT meting_eenheid FROM tekening_pins"))),
                 QStringLiteral("\u03A9"));
    }

    void reopeningChangesNothing()
    {
        // The service is local to the lambda, so the file is closed at its end and the second call
        // reads it again from disk. The result includes the full SQL of tables and indexes, and
        // counts that would grow if a seed ran twice.
        auto dump = [&] {
            auto service = openService();
            DatabaseServiceTestAccess::runAllGuards(*service);
            SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
            QStringList out;
            for (const Row& r : db.rawQuery(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name")))
                out << text(r.value(u"name")) + text(r.value(u"sql"));
            out << standardsCounts(db) << text(db.scalar(QStringLiteral("SELECT COUNT(*) FROM report_templates")))
                << text(db.scalar(QStringLiteral("SELECT COUNT(*) FROM nen_elementcodes")))
                << QString::number(db.userVersion());
            return out;
        };
        const QStringList first = dump();
        QCOMPARE(dump(), first);
    }

    // The look-ups of the highest number of a parent's records go through an
    // index, not through the table.
    void highestNumberLookupsUseAnIndex_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("defects") << "SELECT MAX(sort_order) FROM defects WHERE inspection_id = 1";
        QTest::newRow("checklists") << "SELECT MAX(sort_order) FROM checklists WHERE inspection_id = 1";
        QTest::newRow("annotations") << "SELECT MAX(order_number) FROM defect_annotations WHERE defect_id = 1";
        QTest::newRow("groups") << "SELECT MAX(volgorde) FROM measurement_groups WHERE inspection_id = 1";
        QTest::newRow("readings") << "SELECT MAX(volgorde) FROM measurement_readings WHERE group_id = 1";
    }
    void highestNumberLookupsUseAnIndex()
    {
        QFETCH(QString, query);
        auto service = openService();
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        QStringList plan;
        for (const Row& r : db.rawQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + query))
            plan << text(r.value(u"detail"));
        // "COVERING" means SQLite answers from the index without reading the table. That works
        // because each index starts with the parent's id followed by the number, so the highest
        // number stands at the end of the parent's range.
        QVERIFY2(plan.join(u' ').contains(QStringLiteral("USING COVERING INDEX")), qPrintable(plan.join(u' ')));
    }

    // Every release's file, in both shapes, ends as a new file does and keeps
    // its rows.
    void olderFilesUpgradeToTheSameSchema_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("full");
        // Gives 60 rows, one per version and shape. Version 30 is included although no step
        // remains for it, so the lean shape there tests the repair and the guards alone.
        for (int version = 1; version <= 30; ++version) {
            QTest::addRow("%d lean", version) << version << false;
            QTest::addRow("%d full", version) << version << true;
        }
    }

    void olderFilesUpgradeToTheSameSchema()
    {
        QFETCH(int, version);
        QFETCH(bool, full);
        std::map<QString, std::int64_t> rows;
        buildOldFile(path_, version, full ? Variant::Full : Variant::Lean, {}, &rows);

        auto service = openService();
        DatabaseServiceTestAccess::runAllGuards(*service);
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        QCOMPARE(db.userVersion(), 30);
        // newFileSchema is taken after all guards, so they must have run on the upgraded file as
        // well before the two are compared.
        QCOMPARE(schemaNames(db), newFileSchema());

        for (const auto& [table, id] : rows) {
            // The lookup by id requires that each table of an old file has a column named id.
            const std::int64_t kept = count(db,
                                            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = %2").arg(table).arg(id));
            QVERIFY2(kept == 1, qPrintable(table));
        }
        // A list is seeded by the step that brings it, or by the repair when empty.
        QStringList counts;
        // From version 11, step 12 still has to run but step 10 does not, which gives "aarding=8
        // eigen=1 inspection_reason=12 …" without cable_type. The parts are added in alphabetical
        // order because standardsCounts sorts by category. "eigen" is the row that buildOldFile
        // put in.
        if (version < 12)
            counts << QStringLiteral("aarding=8");
        if (version < 10)
            counts << QStringLiteral("cable_type=17");
        counts << QStringLiteral("eigen=1");
        if (version < 14)
            counts << QStringLiteral("inspection_reason=12");
        counts << QStringLiteral("karakteristiek=4 location=22 location_a=11 location_b=12");
        QCOMPARE(standardsCounts(db), counts.join(QLatin1Char(' ')));

        // Stored rows take the defaults of the columns added after them.
        const Row page = db.query(QStringLiteral("title_pages")).front();
        QCOMPARE(std::get<QString>(page.value(u"title")), QStringLiteral("Oud"));
        QCOMPARE(std::get<double>(page.value(u"title_w")), 0.8);
        QCOMPARE(std::get<double>(page.value(u"address_name_y")), 0.72);
        QCOMPARE(std::get<std::int64_t>(page.value(u"show_scios_logo")), 1);
        // std::get<QString> throws on an SQL NULL, so this also shows that the old row got an
        // empty text and not a missing value.
        QCOMPARE(std::get<QString>(page.value(u"subtitle")), QString());
        const Row defect = db.query(QStringLiteral("defects")).front();
        QCOMPARE(std::get<QString>(defect.value(u"description")), QStringLiteral("Los"));
        QCOMPARE(std::get<std::int64_t>(defect.value(u"scope8")), 0);
        QCOMPARE(std::get<std::int64_t>(defect.value(u"sort_order")), 0);
        QCOMPARE(std::get<QString>(defect.value(u"naam_code")), QString());

        // The reference lists are seeded only by creation and step 24.
        const std::int64_t nen = count(db, QStringLiteral("SELECT COUNT(*) FROM nen_elementcodes"));
        // A file below version 24 goes through the step that fills the list. From 24 on, the table
        // already exists with the one row of buildOldFile, and the count stays at 1.
        QCOMPARE(nen > 1, version < 24);
    }

    // A backup restored from a text dump reads version 0 but holds a release's
    // tables and rows: it is upgraded from the version its shape shows.
    void aFileRestoredFromATextDumpKeepsItsRows_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("extra");
        for (int version = 1; version <= 30; ++version) {
            QTest::addRow("%d lean", version) << version << false << QString();
            QTest::addRow("%d full", version) << version << true << QString();
        }
        // Step 7 ran before step 6: its work says nothing of step 6's.
        QTest::newRow("5 lean with step 7's column")
            << 5 << false << QStringLiteral("ALTER TABLE title_pages ADD COLUMN subtitle TEXT DEFAULT ''");
    }

    void aFileRestoredFromATextDumpKeepsItsRows()
    {
        QFETCH(int, version);
        QFETCH(bool, full);
        QFETCH(QString, extra);
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(),
                 "sqlite3 is missing (scripts/install-deps.sh)");
        // The lists that release's steps had seeded, each with one entry left.
        const std::vector<std::pair<int, QString>> seeded = {{10, QStringLiteral("cable_type")},
                                                             {12, QStringLiteral("aarding")},
                                                             {14, QStringLiteral("inspection_reason")}};
        const QString old = dirs_->appData() + QStringLiteral("/old.db");
        std::map<QString, std::int64_t> rows;
        buildOldFile(
            old, version, full ? Variant::Full : Variant::Lean,
            [&](SqlDatabase& db) {
                if (!extra.isEmpty())
                    db.execute(extra);
                // The single entry stands for a list the user has changed. If the restored file
                // were taken for an older version and seeded again, the count would no longer be
                // 1.
                for (const auto& [step, category] : seeded) {
                    if (step <= version)
                        db.insert(QStringLiteral("standards"), Row{{"category", category},
                                                                   {"value", QStringLiteral("Eigen")},
                                                                   {"display_name", QStringLiteral("Eigen")}});
                }
            },
            &rows);
        QDir().mkpath(QFileInfo(path_).absolutePath());
        QVERIFY(restoreFromTextDump(old, path_));
        // Confirms the starting point: the dump really lost the version. Opening with version 0
        // and no callbacks only reads the file and changes nothing in it.
        QCOMPARE(SqlDatabase::open(path_, 0, {})->userVersion(), 0);

        // Opened, it is what the same file opened with its version would be:
        // its schema, its lists, every row.
        QStringList upgraded;
        QStringList upgradedRows;
        {
            // The original still has its version, so its normal upgrade provides the expected
            // result. No guards run on it, which is why the restored file is compared before its
            // own guards run as well.
            DatabaseService original(old);
            upgraded = schemaNames(DatabaseServiceTestAccess::database(original));
            upgradedRows = everyRow(DatabaseServiceTestAccess::database(original));
        }
        auto service = openService();
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        QCOMPARE(schemaNames(db), upgraded);
        QCOMPARE(everyRow(db), upgradedRows);
        DatabaseServiceTestAccess::runAllGuards(*service);
        QCOMPARE(db.userVersion(), 30);
        QCOMPARE(schemaNames(db), newFileSchema());
        QCOMPARE(lookupIndexes(db), kLookupIndexes);
        for (const auto& [table, id] : rows) {
            const std::int64_t kept = count(db,
                                            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = %2").arg(table).arg(id));
            QVERIFY2(kept == 1, qPrintable(table));
        }
        QCOMPARE(std::get<QString>(db.query(QStringLiteral("title_pages")).front().value(u"title")),
                 QStringLiteral("Oud"));
        QCOMPARE(std::get<QString>(db.query(QStringLiteral("defects")).front().value(u"description")),
                 QStringLiteral("Los"));
        // A list that holds an entry stays as it is; an empty one is seeded.
        QStringList counts;
        // At version 11, for example, this gives aarding=8, cable_type=1 and inspection_reason=12:
        // only the list of step 10 already held its single entry.
        counts << (version < 12 ? QStringLiteral("aarding=8") : QStringLiteral("aarding=1"))
               << (version < 10 ? QStringLiteral("cable_type=17") : QStringLiteral("cable_type=1"))
               << QStringLiteral("eigen=1")
               << (version < 14 ? QStringLiteral("inspection_reason=12") : QStringLiteral("inspection_reason=1"))
               << QStringLiteral("karakteristiek=4 location=22 location_a=11 location_b=12");
        QCOMPARE(standardsCounts(db), counts.join(QLatin1Char(' ')));
        // The restored numbering goes on after the rows it holds.
        QCOMPARE(service->createInspection(), rows[QStringLiteral("inspections")] + 1);
    }

    // A file this program made, dumped and restored, ends as the file itself
    // does when opened again: what its lists hold never lowers its version.
    void aRestoredFileOfOursEndsAsItsOriginal_data()
    {
        // Each row holds SQL statements separated by "; ", the exact text at which the test splits
        // them, so no statement may contain it.
        QTest::addColumn<QString>("change");
        QTest::newRow("as made") << QString();
        QTest::newRow("a list emptied") << QStringLiteral("DELETE FROM standards WHERE category = 'inspection_reason'");
        // The lists hold a single entry and an older data version, which is the state that step 24
        // replaces with its own data. If the restored file were judged older than version 24,
        // these entries would be lost while the original kept them.
        QTest::newRow("reference lists of its own") << QStringLiteral(
            "DELETE FROM nen_elementcodes; DELETE FROM nen_gebrekenlijst; "
            "INSERT INTO nen_elementcodes (elementcode) VALUES ('999999'); "
            "INSERT INTO nen_gebrekenlijst (elementcode, gebrek_omschrijving) VALUES ('999999', 'Eigen'); "
            "UPDATE nen2767_seed_meta SET data_version = 1");
        // A release before the look-up indexes, whose repair made the
        // defaults table without its later columns.
        QTest::newRow("older defaults table, no indexes")
            << QStringLiteral("DROP INDEX defects_by_inspection; DROP INDEX checklists_by_inspection; "
                              "DROP INDEX defect_annotations_by_defect; DROP INDEX measurement_groups_by_inspection; "
                              "DROP INDEX measurement_readings_by_group; DROP TABLE title_page_defaults; ")
                   + SchemaTables::createStatement(
                       SchemaTables::table(QStringLiteral("title_page_defaults")), false, {},
                       {QStringLiteral("address_name_x"), QStringLiteral("address_name_y"),
                        QStringLiteral("address_name_w"), QStringLiteral("address_name_h")});
    }

    void aRestoredFileOfOursEndsAsItsOriginal()
    {
        QFETCH(QString, change);
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(),
                 "sqlite3 is missing (scripts/install-deps.sh)");
        const QString old = dirs_->appData() + QStringLiteral("/old.db");
        {
            DatabaseService made(old);
            DatabaseServiceTestAccess::runAllGuards(made);
            // Adds rows beyond the seeds, and with them numbers in sqlite_sequence, so that the
            // comparison also covers user data.
            const std::int64_t id = made.createInspection();
            Defect defect;
            defect.inspectionId = id;
            defect.description = QStringLiteral("Los");
            made.insertDefect(defect);
        }
        if (!change.isEmpty()) {
            // The file is already at version 30, so opening it with that version and no callbacks
            // runs no step, and only the given statements change it.
            auto db = SqlDatabase::open(old, 30, {});
            for (const QString& statement : change.split(QStringLiteral("; ")))
                db->execute(statement);
        }
        QDir().mkpath(QFileInfo(path_).absolutePath());
        QVERIFY(restoreFromTextDump(old, path_));

        QStringList schema;
        QStringList rows;
        {
            // The original is opened again after the change, so whatever the repair does to it
            // becomes part of the expected result. The restored file has to match that, not the
            // state before.
            DatabaseService original(old);
            schema = schemaNames(DatabaseServiceTestAccess::database(original));
            rows = everyRow(DatabaseServiceTestAccess::database(original));
        }
        auto service = openService();
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        QCOMPARE(db.userVersion(), 30);
        QCOMPARE(schemaNames(db), schema);
        QCOMPARE(everyRow(db), rows);
    }

    // A file at version 0 without a table of ours is made new, beside
    // whatever else it holds.
    void aFileWithoutOurTablesIsCreated_data()
    {
        QTest::addColumn<QString>("foreignTable");
        QTest::newRow("empty file") << QString();
        QTest::newRow("another program's table") << QStringLiteral("notities");
    }

    void aFileWithoutOurTablesIsCreated()
    {
        QFETCH(QString, foreignTable);
        QDir().mkpath(QFileInfo(path_).absolutePath());
        {
            // Creates a file of zero bytes, which SQLite accepts as an empty database with version
            // 0.
            QFile f(path_);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (!foreignTable.isEmpty())
            SqlDatabase::open(path_, 0, {})->execute(QStringLiteral("CREATE TABLE %1 (tekst TEXT)").arg(foreignTable));

        auto service = openService();
        DatabaseServiceTestAccess::runAllGuards(*service);
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        QCOMPARE(db.userVersion(), 30);
        QStringList expected = newFileSchema();
        if (!foreignTable.isEmpty()) {
            // schemaNames lists the other table and its one column too. Sorting again puts both
            // where schemaNames has them.
            expected << foreignTable << foreignTable + QStringLiteral(".tekst");
            expected.sort();
        }
        QCOMPARE(schemaNames(db), expected);
        QCOMPARE(standardsCounts(db),
                 QStringLiteral("cable=5 cable_length=3 cable_type=17 inspection_reason=12 karakteristiek=4 "
                                "location=22 location_a=11 location_b=12 main_switch=9 main_switch_poles=4 "
                                "protection=4 protection_class=2 system=3"));
    }

    // A file of the last release, which numbered its schema 31, opens as it
    // is: no step runs and its version stays.
    void aFileAtVersion31OpensUnchanged()
    {
        // Creates a complete file and closes it straight away, so that the next line can open it
        // again under another version.
        openService().reset();
        // Opening with 31 and no callbacks raises the stored version without any step. The
        // inserted row shows afterwards that the data can still be read.
        SqlDatabase::open(path_, 31, {})
            ->insert(QStringLiteral("inspections"), Row{{"created_at", QStringLiteral("2026-11-01T10:00:00.000")},
                                                        {"updated_at", QStringLiteral("2026-11-01T10:00:00.000")}});
        auto service = openService();
        QCOMPARE(DatabaseServiceTestAccess::database(*service).userVersion(), 31);
        QCOMPARE(int(service->getInspections().size()), 1);
    }

    void aListThatHoldsAnEntryIsNotSeeded()
    {
        // At version 11, step 12, which seeds this list, is still to come. It must find the user's
        // entry and leave the count at 1 instead of adding its eight.
        buildOldFile(path_, 11, Variant::Lean, [](SqlDatabase& db) {
            db.insert(QStringLiteral("standards"), Row{{"category", QStringLiteral("aarding")},
                                                       {"value", QStringLiteral("Eigen")},
                                                       {"display_name", QStringLiteral("Eigen")}});
        });
        auto service = openService();
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM standards WHERE category = 'aarding'")), 1);
    }

    void theNenSeedReplacesOnlyOlderData_data()
    {
        QTest::addColumn<int>("dataVersion");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("older data") << 1 << true;
        QTest::newRow("current data") << 2 << false;
    }

    void theNenSeedReplacesOnlyOlderData()
    {
        QFETCH(int, dataVersion);
        QFETCH(bool, replaced);
        // A file at version 23 that already holds the reference tables.
        buildOldFile(path_, 23, Variant::Lean, [&](SqlDatabase& db) {
            // buildOldFile makes no table starting with "nen" before version 24, so the test
            // creates the ones it needs. Step 24 then meets tables that already exist and has to
            // decide by their data version.
            for (const char* t : {"nen_elementcodes", "nen_gebrekenlijst", "nen2767_seed_meta"})
                db.execute(SchemaTables::createStatement(QString::fromLatin1(t), false));
            db.insert(QStringLiteral("nen_elementcodes"), Row{{"elementcode", QStringLiteral("999999")}});
            db.insert(QStringLiteral("nen_gebrekenlijst"),
                      Row{{"elementcode", QStringLiteral("999999")}, {"gebrek_omschrijving", QStringLiteral("Oud")}});
            db.insert(QStringLiteral("nen2767_seed_meta"),
                      Row{{"id", std::int64_t{1}}, {"data_version", std::int64_t{dataVersion}}});
        });
        auto service = openService();
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM nen_elementcodes WHERE elementcode = '999999'")),
                 replaced ? 0 : 1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM nen_gebrekenlijst WHERE gebrek_omschrijving = 'Oud'")),
                 replaced ? 0 : 1);
        // With current data the single test entry remains and the count is 1. With older data the
        // full list takes its place.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM nen_elementcodes")) > 1, replaced);
        // The data version ends at 2 in both cases: raised by the replacement, or left as it was.
        QCOMPARE(count(db, QStringLiteral("SELECT data_version FROM nen2767_seed_meta")), 2);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM nen2767_seed_meta")), 1);
    }

    // A file that opening cannot bring up to date fails the same way at every
    // start, so it is no part that a restart adds: it is named as a form this
    // program cannot bring up to date, and it stays as it was, byte for byte.
    void aFileOpeningCannotBringUpToDateStaysAsItWas_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("refused");
        // Step 2 adds has_annotations unchecked; a file that has it fails there.
        QTest::newRow("version 1 whose defects hold has_annotations") << "has_annotations"
                                                                      << "has_annotations";
        // A dump of some tables only: the steps meet a table the dump left out.
        QTest::newRow("a partial dump") << "partial dump"
                                        << "no such table";
        // The steps pass and the repair after them fails: neither is kept.
        QTest::newRow("version 29 whose repair is refused") << "refused repair"
                                                            << "view";
    }
    void aFileOpeningCannotBringUpToDateStaysAsItWas()
    {
        QFETCH(QString, shape);
        QFETCH(QString, refused);
        // The shape names the way the file is built, and `refused` a piece of the error message
        // that shows the open failed for the intended reason.
        if (shape == QLatin1String("has_annotations")) {
            buildOldFile(path_, 1, Variant::Lean, [](SqlDatabase& db) {
                db.execute(QStringLiteral("ALTER TABLE defects ADD COLUMN has_annotations INTEGER NOT NULL DEFAULT 0"));
            });
        } else if (shape == QLatin1String("partial dump")) {
            QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(),
                     "sqlite3 is missing (scripts/install-deps.sh)");
            const QString whole = dirs_->appData() + QStringLiteral("/whole.db");
            buildOldFile(whole, 30, Variant::Full);
            QProcess dump;
            QProcess load;
            dump.setStandardOutputProcess(&load);
            QDir().mkpath(QFileInfo(path_).absolutePath());
            load.start(QStringLiteral("sqlite3"), {path_});
            // The dump names two tables, so the new file has version 0 and only part of the tables
            // a release would have left.
            dump.start(QStringLiteral("sqlite3"), {whole, QStringLiteral(".dump inspections defects")});
            QVERIFY(dump.waitForFinished(30000) && load.waitForFinished(30000));
            QCOMPARE(load.exitCode(), 0);
        } else {
            // A view of that name stands where the repair makes a column.
            buildOldFile(path_, 29, Variant::Lean,
                         [](SqlDatabase& db) { db.execute(QStringLiteral("CREATE VIEW herstel AS SELECT 1 AS id")); });
        }
        // The hash is taken once the file is complete and before the service touches it, and is
        // compared after both attempts.
        const QByteArray before = fileHash(path_);
        // Constructing the service does not open the file; the first query does. That is why this
        // line can stand outside the try block.
        DatabaseService service(path_);
        // The second round uses the same service, so it also shows that a failed open is tried
        // again and ends with the same error.
        for (int start = 0; start < 2; ++start) {
            try {
                service.getInspections();
                QFAIL("the open should fail");
            } catch (const SqlException& e) {
                QCOMPARE(e.cause(), FailureCause::NotUpgradable);
                QVERIFY2(e.message().contains(refused), qPrintable(e.message()));
            }
            QCOMPARE(fileHash(path_), before);
        }
    }

    void aDamagedFileFailsClearlyAndStaysUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The text is 22 bytes long and repeated 200 times, which gives 4400 bytes without a valid
        // database header.
        QTest::newRow("text") << QByteArray("Dit is geen database.\n").repeated(200);
        // The explicit length of 16 keeps the closing zero byte that belongs to SQLite's file
        // signature. With the 4080 bytes after it the file is 4096 bytes long: it begins like a
        // database, but the rest of the header is nonsense.
        QTest::newRow("damaged header") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x7f');
    }

    void aDamagedFileFailsClearlyAndStaysUntouched()
    {
        QFETCH(QByteArray, content);
        QDir().mkpath(QFileInfo(path_).absolutePath());
        {
            QFile f(path_);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        DatabaseService service(path_);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                // Even a call meant to write must fail at the open, before it can change anything
                // in the file.
                service.createInspection();
                QFAIL("the open should fail");
            } catch (const SqlException& e) {
                QVERIFY(!e.message().isEmpty());
                QVERIFY(e.displayText().startsWith(QLatin1String("Exception: Databasefout")));
            }
        }
        QFile f(path_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        // Closed before the removal below, because Windows does not delete a file that is still
        // open.
        f.close();

        // A failed open is not remembered: once the file is readable it opens.
        QVERIFY(QFile::remove(path_));
        // The same service object is used on purpose: with the damaged file gone, it must create a
        // new one, whose first inspection gets id 1.
        QCOMPARE(service.createInspection(), 1);
    }

    void aNewerFileKeepsItsVersionAndIsRepaired()
    {
        openService().reset();
        {
            auto db = SqlDatabase::open(path_, 31, {});
            // This and the next line remove one seeded list and one index, two things that opening
            // has to restore even though the version is above all of its steps.
            db->execute(QStringLiteral("DELETE FROM standards WHERE category = 'location'"));
            db->execute(QStringLiteral("DROP INDEX defects_by_inspection"));
            // Sets the version directly, so the file claims to be newer than the 31 it was just
            // opened with.
            db->execute(QStringLiteral("PRAGMA user_version = 32"));
        }
        auto service = openService();
        SqlDatabase& db = DatabaseServiceTestAccess::database(*service);
        QCOMPARE(db.userVersion(), 32);
        QCOMPARE(lookupIndexes(db), kLookupIndexes);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM standards WHERE category = 'location'")), 22);
    }
};

// A class with Q_OBJECT inside a .cpp file needs its .moc file included after the class
// definition, which is why that include comes last.
DOVALEK_TEST_GUILESS_MAIN(DatabaseSchemaTest)

} // namespace database_schema_test_unit
#include "database_schema_test.moc"
