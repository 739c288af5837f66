/*
 * Stores column values in a vector in insertion order and searches it linearly, with set() keeping
 * column names unique.
 */
#include "app/models/row.h"

namespace dovalek {

namespace {
// value() returns a reference, so a missing column needs an object that outlives the call.
const SqlValue kNull{};
}

Row::Row(std::initializer_list<Entry> entries)
{
    for (const Entry& e : entries)
        set(e.first, e.second);
}

void Row::set(const QString& column, SqlValue value)
{
    for (Entry& e : entries_) {
        if (e.first == column) {
            e.second = std::move(value);
            return;
        }
    }
    // Appending may move the entries in memory, so references obtained from value() must not be
    // kept across set().
    entries_.emplace_back(column, std::move(value));
}

void Row::remove(QStringView column)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == column) {
            entries_.erase(it);
            return;
        }
    }
}

const SqlValue& Row::value(QStringView column) const
{
    for (const Entry& e : entries_) {
        if (e.first == column)
            return e.second;
    }
    return kNull;
}

// Tells a column that holds NULL from one that is absent; value() gives NULL for both.
bool Row::contains(QStringView column) const
{
    for (const Entry& e : entries_) {
        if (e.first == column)
            return true;
    }
    return false;
}

std::vector<QString> Row::columns() const
{
    std::vector<QString> names;
    names.reserve(entries_.size());
    for (const Entry& e : entries_)
        names.push_back(e.first);
    return names;
}

} // namespace dovalek
