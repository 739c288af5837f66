#pragma once

#include "app/db/sql_exception.h"
#include "app/models/row.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dovalek {

using SqlArgs = std::vector<SqlValue>;

enum class ConflictAlgorithm { None, Replace };

class SqlBatch;

// The parts of a built query: SELECT columns FROM table WHERE ... ORDER BY ... LIMIT ...
struct SqlQuery {
    QString where = {}; // without the word WHERE; empty for all rows
    SqlArgs whereArgs = {};
    QString orderBy = {}; // without the words ORDER BY
    std::optional<int> limit = {};
    std::vector<QString> columns = {}; // empty for all columns
};

// Our access layer over the SQLite C library: one connection to one file.
// Every failure is a SqlException with SQLite's code and message. Foreign-key
// enforcement stays off (SQLite's default), so declared cascades never fire.
// Not thread-safe by itself: the database service serialises all use.
class SqlDatabase {
public:
    struct OpenCallbacks {
        // A file at user version 0: build the schema (or, for one that holds
        // tables already, bring them forward). Gets the new version.
        std::function<void(SqlDatabase&, int)> onCreate;
        // An older file: bring it forward. Gets the old and the new version.
        std::function<void(SqlDatabase&, int, int)> onUpgrade;
        // Every open, after the version step and inside its transaction
        // where one runs, else outside any transaction.
        std::function<void(SqlDatabase&)> onOpen;
    };

    // Opens (and creates, with its folder) the file. When its user version
    // differs from `version`, runs onCreate (version 0) or onUpgrade (older)
    // in one EXCLUSIVE transaction that ends by setting the user version; a
    // newer file is left at its own version. Then runs onOpen, in the same
    // transaction when the version step ran. Any failure rolls back the
    // version step and onOpen, closes the file and throws; a statement that
    // the file's tables or rows refuse there is FailureCause::NotUpgradable.
    static std::unique_ptr<SqlDatabase> open(const QString& path, int version, const OpenCallbacks& callbacks);

    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    const QString& path() const { return path_; }

    // A statement without result rows.
    void execute(const QString& sql, const SqlArgs& args = {});
    // The same with the values handed over: their texts are let go once bound.
    void execute(const QString& sql, SqlArgs&& args);
    // A statement whose rows are returned, each value in its storage class.
    std::vector<Row> rawQuery(const QString& sql, const SqlArgs& args = {});
    // The first column of the first row, NULL when there is no row.
    SqlValue scalar(const QString& sql, const SqlArgs& args = {});

    std::vector<Row> query(const QString& table, const SqlQuery& q = {});

    // Returns the new row's id.
    std::int64_t insert(const QString& table, const Row& values, ConflictAlgorithm conflict = ConflictAlgorithm::None);
    // The same with the row handed over: no copy of a long text outlives the binding.
    std::int64_t insert(const QString& table, Row&& values, ConflictAlgorithm conflict = ConflictAlgorithm::None);
    // Return the number of rows changed.
    int update(const QString& table, const Row& values, const QString& where = {}, const SqlArgs& whereArgs = {});
    int deleteRows(const QString& table, const QString& where = {}, const SqlArgs& whereArgs = {});

    // Runs every operation of the batch in one transaction, results dropped.
    // Inside an open transaction the batch joins it.
    void apply(const SqlBatch& batch);

    // Runs `work` in one transaction: committed when it returns, rolled back
    // when it throws (the exception goes on). Inside an open transaction the
    // work joins it; the outer transaction decides.
    void transaction(const std::function<void()>& work);
    bool inTransaction() const { return transactionDepth_ > 0; }

    int userVersion();

    // The column names of a table in their order; empty when it does not exist.
    std::vector<QString> columnNames(const QString& table);
    bool tableExists(const QString& table);

    // A table or column name as a quoted SQL identifier.
    static QString quoteIdentifier(const QString& name);

private:
    SqlDatabase(sqlite3* handle, QString path);
    void runTransaction(const std::function<void()>& work, const char* begin);
    // Binds every value. The UTF-8 of the texts, one per text value in order,
    // is in `texts` (made here unless `converted`), which must outlive the statement.
    sqlite3_stmt* prepare(const QString& sql, const SqlArgs& args, std::vector<QByteArray>& texts,
                          bool converted = false);
    // The statement for an insert of `values`, and its values in order.
    static QString insertStatement_(const QString& table, const Row& values, ConflictAlgorithm conflict, SqlArgs& args);
    void step_(sqlite3_stmt* stmt);
    [[noreturn]] void fail() const;
    // SQLite's busy handler: waits for another connection's lock up to the
    // busy time-out, and never past the shared deadline of an exit.
    static int busyWait_(void* self, int attempt);

    sqlite3* db_ = nullptr;
    std::chrono::steady_clock::time_point busySince_{};
    QString path_;
    int transactionDepth_ = 0;
};

} // namespace dovalek
