#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

namespace dovalek {

// One value of a row, in its SQLite storage class: NULL, integer, real or text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, QString>;

inline bool isNull(const SqlValue& v)
{
    return std::holds_alternative<std::monostate>(v);
}

// An insertion-ordered map from column name to value. A missing key reads as
// NULL. The database layer returns and takes exactly this type; the items of
// the JSON columns use it too, with the JSON key in place of the column name.
class Row {
public:
    using Entry = std::pair<QString, SqlValue>;

    Row() = default;
    Row(std::initializer_list<Entry> entries);

    // Inserts at the end, or replaces the value in place when the key exists.
    void set(const QString& column, SqlValue value);
    void remove(QStringView column);

    // The value of a column, NULL when the key is missing.
    const SqlValue& value(QStringView column) const;
    bool contains(QStringView column) const;

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<QString> columns() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Equal when the same keys hold the same values in the same order.
    bool operator==(const Row& other) const = default;

private:
    std::vector<Entry> entries_;
};

} // namespace dovalek
