/*
 * Each call stores a closure that repeats it on the database passed in later, so nothing touches
 * the file until SqlDatabase::apply runs the closures in order.
 */
#include "app/db/sql_batch.h"

namespace dovalek {

void SqlBatch::execute(const QString& sql, const SqlArgs& args)
{
    operations_.push_back([sql, args](SqlDatabase& db) { db.execute(sql, args); });
}

void SqlBatch::insert(const QString& table, const Row& values, ConflictAlgorithm conflict)
{
    operations_.push_back([table, values, conflict](SqlDatabase& db) { db.insert(table, values, conflict); });
}

void SqlBatch::update(const QString& table, const Row& values, const QString& where, const SqlArgs& whereArgs)
{
    // The closure copies all four arguments, so the caller's may be gone by then.
    operations_.push_back([=](SqlDatabase& db) { db.update(table, values, where, whereArgs); });
}

void SqlBatch::deleteRows(const QString& table, const QString& where, const SqlArgs& whereArgs)
{
    operations_.push_back([=](SqlDatabase& db) { db.deleteRows(table, where, whereArgs); });
}

} // namespace dovalek
