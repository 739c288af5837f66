/*
 * Collects writes in call order for SqlDatabase::apply, which runs them in one transaction.
 */
#pragma once

#include "app/db/sql_database.h"

#include <functional>
#include <vector>

namespace dovalek {

// Operations collected to be applied together by SqlDatabase::apply.
class SqlBatch {
public:
    void execute(const QString& sql, const SqlArgs& args = {});
    void insert(const QString& table, const Row& values, ConflictAlgorithm conflict = ConflictAlgorithm::None);
    void update(const QString& table, const Row& values, const QString& where = {}, const SqlArgs& whereArgs = {});
    void deleteRows(const QString& table, const QString& where = {}, const SqlArgs& whereArgs = {});

    std::size_t size() const { return operations_.size(); }
    bool empty() const { return operations_.empty(); }

private:
    friend class SqlDatabase;
    // Apply takes the batch as const and leaves this list filled, so applying the same batch twice
    // runs every operation twice.
    std::vector<std::function<void(SqlDatabase&)>> operations_;
};

} // namespace dovalek
