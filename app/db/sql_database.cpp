/*
 * Wraps one SQLite connection: it binds typed values, turns result rows into Row objects and
 * failing result codes into SqlException. The table-level calls build SQL with quoted names and ?
 * marks, and pass it to execute or rawQuery, which both go through prepare. Opening a file also
 * brings it to the wanted version inside one exclusive transaction. Transactions may nest through
 * transactionDepth_, and only the outermost one begins, commits or rolls back.
 */
#include "app/db/sql_database.h"
#include "app/db/sql_batch.h"

#include "app/utils/busy_deadline.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include <sqlite3.h>

namespace dovalek {

namespace {

// Finalizes a statement on every path out of a scope.
struct StatementGuard {
    sqlite3_stmt* stmt;
    // Finalizing a null statement does nothing; prepare uses that to release its guard.
    ~StatementGuard() { sqlite3_finalize(stmt); }
};

// The condition goes into the SQL as it stands, so values belong in ? marks with matching
// arguments.
QString whereClause(const QString& where)
{
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
}

// Result columns count from 0, whereas the parameters bound in prepare count from 1.
SqlValue columnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, i);
    case SQLITE_NULL: return std::monostate{};
    default: {
        // TEXT, and BLOB read as its bytes in UTF-8: the schema holds no BLOB.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        // The explicit length keeps text after an embedded zero character. An empty text comes
        // back as an empty QString and so stays distinct from NULL, which is monostate.
        return QString::fromUtf8(data, sqlite3_column_bytes(stmt, i));
    }
    }
}

// The UTF-8 of a text that the statement has been handed. When nothing else
// shares it, a long text is converted from its end a piece at a time while it
// shrinks, so that it is never held in full as UTF-16 and UTF-8 at once.
QByteArray takeSqlTextUtf8(QString& text)
{
    constexpr qsizetype piece = 1 << 20;
    // Truncating a shared string frees nothing, as the other holder keeps the data, so such a text
    // is converted whole. On both paths the caller's string ends up empty.
    if (text.size() <= piece || !text.isDetached())
        return std::exchange(text, QString()).toUtf8();
    // Pieces never split a surrogate pair, so together they convert exactly as
    // the whole would; the first pass measures, the second fills from the end.
    const auto cutBefore = [&](qsizetype end) {
        // With end at 2,500,000 the cut falls at 1,451,424; when that position holds the second
        // half of a surrogate pair, it moves to 1,451,423 and the pair stays whole.
        qsizetype cut = std::max<qsizetype>(0, end - piece);
        if (cut > 0 && text[cut].isLowSurrogate() && text[cut - 1].isHighSurrogate())
            --cut;
        return cut;
    };
    // The exact size has to be known before the text starts to shrink, because the result is
    // allocated only once. 2,500,000 ASCII characters are measured as 1,048,576 + 1,048,576 +
    // 402,848 bytes.
    qsizetype size = 0;
    for (qsizetype end = text.size(); end > 0;) {
        const qsizetype cut = cutBefore(end);
        size += QStringView(text).sliced(cut, end - cut).toUtf8().size();
        end = cut;
    }
    // The bytes can stay uninitialised because the second pass makes the same cuts as the first
    // and fills the buffer down to offset 0.
    QByteArray utf8(size, Qt::Uninitialized);
    qsizetype at = size;
    while (!text.isEmpty()) {
        const qsizetype cut = cutBefore(text.size());
        const QByteArray part = QStringView(text).sliced(cut).toUtf8();
        at -= part.size();
        std::memcpy(utf8.data() + at, part.constData(), static_cast<std::size_t>(part.size()));
        text.truncate(cut);
        text.squeeze(); // hands the freed end back
    }
    return utf8;
}

} // namespace

// SQLite calls this while a lock is held elsewhere: 1 makes it try again, 0 makes the statement
// fail as busy. The attempt number restarts at 0 for each new wait, which is when busySince_ is
// set.
int SqlDatabase::busyWait_(void* self, int attempt)
{
    // SQLite's own time-out, with the shared deadline of an exit on top.
    auto* db = static_cast<SqlDatabase*>(self);
    const BusyDeadline::Clock::time_point now = BusyDeadline::Clock::now();
    if (attempt == 0)
        db->busySince_ = now;
    // Worked out anew on every attempt, so a shared deadline that appears during a wait still
    // shortens it.
    BusyDeadline::Clock::time_point end = db->busySince_ + BusyDeadline::timeout;
    if (const auto shared = BusyDeadline::current())
        end = std::min(end, *shared);
    if (now >= end)
        return 0;
    // The pauses grow from 1 ms at attempt 0 to 20 ms at attempt 19 and stay there; the last one
    // is cut to the time left.
    const auto step = std::chrono::milliseconds(std::min(1 + attempt, 20));
    std::this_thread::sleep_for(std::min<BusyDeadline::Clock::duration>(step, end - now));
    return 1;
}

SqlDatabase::SqlDatabase(sqlite3* handle, QString path)
    : db_(handle)
    , path_(std::move(path))
{
}

SqlDatabase::~SqlDatabase()
{
    // Takes effect only once the last open statement is finalized, and does nothing for a null
    // handle.
    sqlite3_close_v2(db_);
}

// Creates the folder and the file where needed. For version 5, a file at 0 goes through onCreate,
// a file at 3 through onUpgrade(3, 5), and a file at 5 or 7 only through onOpen.
std::unique_ptr<SqlDatabase> SqlDatabase::open(const QString& path, int version, const OpenCallbacks& callbacks)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw AppException(
            QStringLiteral("De map %1 voor de database kan niet worden aangemaakt.").arg(info.absolutePath()));

    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(info.absoluteFilePath().toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can return a handle even when opening fails. Its message and code must be read
        // before the close, and the handle still has to be closed.
        const QString message = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        const int code = handle ? sqlite3_extended_errcode(handle) : rc;
        sqlite3_close_v2(handle);
        throw SqlException(code, message, false, info.absoluteFilePath());
    }
    sqlite3_extended_result_codes(handle, 1);
    std::unique_ptr<SqlDatabase> db(new SqlDatabase(handle, info.absoluteFilePath()));
    // Another process holding the file briefly should not fail an open at once.
    sqlite3_busy_handler(handle, &SqlDatabase::busyWait_, db.get());
    // The destructor closes the file when anything below throws. A file
    // written by a newer release keeps its version: lowering it would make
    // that release run its steps on this file again.
    const int current = db->userVersion();
    const auto onOpen = [&] {
        if (callbacks.onOpen)
            callbacks.onOpen(*db);
    };
    try {
        if (current < version) {
            // The steps and the repair after them commit together: a file that
            // cannot be brought up to date is left exactly as it was.
            db->runTransaction(
                [&] {
                    // SQLite reports 0 for a file whose version was never set, so 0 means a new
                    // file.
                    if (current == 0) {
                        if (callbacks.onCreate)
                            callbacks.onCreate(*db, version);
                    } else {
                        if (callbacks.onUpgrade)
                            callbacks.onUpgrade(*db, current, version);
                    }
                    db->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
                    onOpen();
                },
                "BEGIN EXCLUSIVE");
        } else {
            // No transaction is open here, unlike in the branch above, so onOpen has to start its
            // own where its writes belong together.
            onOpen();
        }
    } catch (const SqlException& failure) {
        throw SqlException::whileUpgrading(failure);
    }
    return db;
}

// Call this directly after the failing SQLite call: the code and message belong to the connection
// and change with the next call on it.
void SqlDatabase::fail() const
{
    const int code = sqlite3_extended_errcode(db_);
    // On an open database a journal that cannot be made reads as "cannot open"
    // and a file that refuses a write as a disk error: ask the file and its folder.
    bool refused = false;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY: {
        if (code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ)
            break;
        const QFileInfo file(path_);
        // The folder counts too, because SQLite creates the journal beside the database file.
        refused = (file.exists() && !file.isWritable()) || !QFileInfo(file.absolutePath()).isWritable();
        break;
    }
    default: break;
    }
    throw SqlException(code, QString::fromUtf8(sqlite3_errmsg(db_)), refused, path_);
}

// Returns a bound statement that the caller must finalize, before texts goes away. With
// `converted` set, texts already holds the UTF-8 of the text arguments in their order, and the
// strings in args only mark which parameters are text.
sqlite3_stmt* SqlDatabase::prepare(const QString& sql, const SqlArgs& args, std::vector<QByteArray>& texts,
                                   bool converted)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
        fail();
    // SQLite reports success without a statement for SQL that is blank or only a comment.
    if (!stmt)
        throw AppException(QStringLiteral("Lege SQL-opdracht: %1").arg(sql));
    StatementGuard guard{stmt};
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(args.size()))
        throw AppException(QStringLiteral("De SQL-opdracht verwacht %1 waarden, maar kreeg er %2: %3")
                               .arg(QString::number(expected), QString::number(args.size()), sql));
    std::size_t nextText = 0;
    for (int i = 0; i < expected; ++i) {
        const SqlValue& v = args[static_cast<std::size_t>(i)];
        int rc = SQLITE_OK;
        if (const auto* n = std::get_if<std::int64_t>(&v)) {
            rc = sqlite3_bind_int64(stmt, i + 1, *n);
        } else if (const auto* d = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(stmt, i + 1, *d);
        } else if (const auto* s = std::get_if<QString>(&v)) {
            // The caller keeps the UTF-8 until the statement is finalized, so
            // SQLite binds it without a copy of its own (a long text is large).
            if (!converted)
                texts.push_back(s->toUtf8());
            // For the arguments 7, "a", NULL, "b" the texts "a" and "b" are entries 0 and 1, bound
            // to parameters 2 and 4. Growing the vector moves the QByteArray objects but not their
            // heap data, so pointers bound earlier stay valid.
            const QByteArray& utf8 = texts.at(nextText++);
            rc = sqlite3_bind_text64(stmt, i + 1, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                     SQLITE_STATIC, SQLITE_UTF8);
        } else {
            rc = sqlite3_bind_null(stmt, i + 1);
        }
        if (rc != SQLITE_OK)
            fail();
    }
    // Hands the statement to the caller; until here every throw finalizes it.
    guard.stmt = nullptr;
    return stmt;
}

void SqlDatabase::execute(const QString& sql, const SqlArgs& args)
{
    std::vector<QByteArray> texts; // outlives the statement
    StatementGuard guard{prepare(sql, args, texts)};
    step_(guard.stmt);
}

// Converts and releases the texts one by one before the statement is prepared, which keeps the
// peak memory of a large insert low.
void SqlDatabase::execute(const QString& sql, SqlArgs&& args)
{
    SqlArgs taken = std::move(args);
    std::vector<QByteArray> texts; // outlives the statement
    for (SqlValue& v : taken) {
        if (auto* s = std::get_if<QString>(&v))
            texts.push_back(takeSqlTextUtf8(*s));
    }
    StatementGuard guard{prepare(sql, taken, texts, true)};
    taken = SqlArgs();
    step_(guard.stmt);
}

void SqlDatabase::step_(sqlite3_stmt* stmt)
{
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail();
}

std::vector<Row> SqlDatabase::rawQuery(const QString& sql, const SqlArgs& args)
{
    std::vector<QByteArray> texts; // outlives the statement
    StatementGuard guard{prepare(sql, args, texts)};
    const int count = sqlite3_column_count(guard.stmt);
    std::vector<QString> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back(QString::fromUtf8(sqlite3_column_name(guard.stmt, i)));

    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(guard.stmt)) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < count; ++i)
            row.set(names[static_cast<std::size_t>(i)], columnValue(guard.stmt, i));
        rows.push_back(std::move(row));
    }
    // An error halfway throws, so a partial list of rows is never returned.
    if (rc != SQLITE_DONE)
        fail();
    return rows;
}

// Gives the first column of the first row. No row at all and a NULL in that column both come back
// as NULL.
SqlValue SqlDatabase::scalar(const QString& sql, const SqlArgs& args)
{
    std::vector<QByteArray> texts; // outlives the statement
    StatementGuard guard{prepare(sql, args, texts)};
    const int rc = sqlite3_step(guard.stmt);
    if (rc == SQLITE_ROW)
        return sqlite3_column_count(guard.stmt) > 0 ? columnValue(guard.stmt, 0) : SqlValue{};
    if (rc != SQLITE_DONE)
        fail();
    return {};
}

// Table and column names are quoted, but where and orderBy are inserted as SQL text.
std::vector<Row> SqlDatabase::query(const QString& table, const SqlQuery& q)
{
    QString columns = QStringLiteral("*");
    if (!q.columns.empty()) {
        QStringList quoted;
        for (const QString& c : q.columns)
            quoted << quoteIdentifier(c);
        columns = quoted.join(QStringLiteral(", "));
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, quoteIdentifier(table)) + whereClause(q.where);
    if (!q.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + q.orderBy;
    if (q.limit)
        sql += QStringLiteral(" LIMIT %1").arg(*q.limit);
    return rawQuery(sql, q.whereArgs);
}

QString SqlDatabase::insertStatement_(const QString& table, const Row& values, ConflictAlgorithm conflict,
                                      SqlArgs& args)
{
    const QString verb = conflict == ConflictAlgorithm::Replace ? QStringLiteral("INSERT OR REPLACE")
                                                                : QStringLiteral("INSERT");
    // SQL has no form with empty column and value lists.
    if (values.empty())
        return QStringLiteral("%1 INTO %2 DEFAULT VALUES").arg(verb, quoteIdentifier(table));
    QStringList names;
    QStringList marks;
    for (const auto& [name, value] : values.entries()) {
        names << quoteIdentifier(name);
        marks << QStringLiteral("?");
        args.push_back(value);
    }
    // This form of arg fills all places in one pass, so a %1 inside a name is left alone. Columns
    // a and b of table t give INSERT INTO "t" ("a", "b") VALUES (?, ?), with args in the same
    // order.
    return QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
        .arg(verb, quoteIdentifier(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

std::int64_t SqlDatabase::insert(const QString& table, const Row& values, ConflictAlgorithm conflict)
{
    SqlArgs args;
    const QString sql = insertStatement_(table, values, conflict, args);
    execute(sql, args);
    // The row id belongs to the connection, so it is read before another insert can run.
    return sqlite3_last_insert_rowid(db_);
}

std::int64_t SqlDatabase::insert(const QString& table, Row&& values, ConflictAlgorithm conflict)
{
    SqlArgs args;
    const QString sql = insertStatement_(table, values, conflict, args);
    // Without this the row would share its strings with args, and takeSqlTextUtf8 would have to
    // convert them whole.
    values = Row(); // the values are the statement's alone now
    execute(sql, std::move(args));
    return sqlite3_last_insert_rowid(db_);
}

int SqlDatabase::update(const QString& table, const Row& values, const QString& where, const SqlArgs& whereArgs)
{
    if (values.empty())
        throw AppException(QStringLiteral("Een wijziging van %1 zonder kolommen is niet mogelijk.").arg(table));
    QStringList sets;
    SqlArgs args;
    for (const auto& [name, value] : values.entries()) {
        sets << quoteIdentifier(name) + QStringLiteral(" = ?");
        args.push_back(value);
    }
    // The SET marks come before those of the condition, so the values go first: SET "a" = ? WHERE
    // id = ? takes {5, 12} for a = 5 on row 12.
    args.insert(args.end(), whereArgs.begin(), whereArgs.end());
    execute(QStringLiteral("UPDATE %1 SET %2").arg(quoteIdentifier(table), sets.join(QStringLiteral(", ")))
                + whereClause(where),
            args);
    // SQLite counts matched rows even if their values stay the same, so 0 means that no row
    // matched; RecordOps::saveChanges relies on this.
    return sqlite3_changes(db_);
}

// An empty condition deletes every row of the table.
int SqlDatabase::deleteRows(const QString& table, const QString& where, const SqlArgs& whereArgs)
{
    execute(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(table)) + whereClause(where), whereArgs);
    return sqlite3_changes(db_);
}

void SqlDatabase::apply(const SqlBatch& batch)
{
    transaction([&] {
        for (const auto& op : batch.operations_)
            op(*this);
    });
}

void SqlDatabase::transaction(const std::function<void()>& work)
{
    runTransaction(work, "BEGIN");
}

void SqlDatabase::runTransaction(const std::function<void()>& work, const char* begin)
{
    // A nested call joins the running transaction and ignores `begin`. Its failure undoes nothing
    // by itself: the exception has to reach the outermost call for the rollback to happen.
    if (transactionDepth_ > 0) {
        ++transactionDepth_;
        try {
            work();
        } catch (...) {
            --transactionDepth_;
            throw;
        }
        --transactionDepth_;
        return;
    }
    execute(QString::fromLatin1(begin));
    transactionDepth_ = 1;
    try {
        work();
        // Inside the try because a failed COMMIT, for example on a busy file, can leave the
        // transaction open and in need of a rollback.
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        transactionDepth_ = 0;
        // SQLite may have rolled back by itself (a full disk, an I/O error).
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    transactionDepth_ = 0;
}

int SqlDatabase::userVersion()
{
    const SqlValue v = scalar(QStringLiteral("PRAGMA user_version"));
    const auto* n = std::get_if<std::int64_t>(&v);
    return n ? static_cast<int>(*n) : 0;
}

std::vector<QString> SqlDatabase::columnNames(const QString& table)
{
    std::vector<QString> names;
    for (const Row& row : rawQuery(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)))) {
        if (const auto* name = std::get_if<QString>(&row.value(u"name")))
            names.push_back(*name);
    }
    return names;
}

bool SqlDatabase::tableExists(const QString& table)
{
    // The selected 1 is never NULL, so NULL can only mean that no row was found. Views do not
    // count as tables.
    return !isNull(scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}));
}

QString SqlDatabase::quoteIdentifier(const QString& name)
{
    QString escaped = name;
    // Doubling keeps a quote inside the name from ending it: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace dovalek
