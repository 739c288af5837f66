/*
 * Keeps the pairs in a plain vector and finds keys by scanning from the front. set() prevents
 * duplicate keys, which lets the lookups and remove() stop at the first match.
 */
#include "app/models/ordered_string_map.h"

namespace dovalek {

OrderedStringMap::OrderedStringMap(std::initializer_list<Entry> entries)
{
    // Going through set() collapses duplicates: {a:1, b:2, a:3} becomes a:3, b:2.
    for (const Entry& e : entries)
        set(e.first, e.second);
}

void OrderedStringMap::set(const QString& key, const QString& value)
{
    for (Entry& e : entries_) {
        if (e.first == key) {
            e.second = value;
            return;
        }
    }
    entries_.emplace_back(key, value);
}

void OrderedStringMap::remove(QStringView key)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // Erasing invalidates the iterator, so the loop must end here. A key set again later
            // goes to the end.
            entries_.erase(it);
            return;
        }
    }
}

QString OrderedStringMap::value(QStringView key, const QString& fallback) const
{
    for (const Entry& e : entries_) {
        if (e.first == key)
            return e.second;
    }
    return fallback;
}

bool OrderedStringMap::contains(QStringView key) const
{
    for (const Entry& e : entries_) {
        if (e.first == key)
            return true;
    }
    return false;
}

std::vector<QString> OrderedStringMap::keys() const
{
    std::vector<QString> result;
    result.reserve(entries_.size());
    for (const Entry& e : entries_)
        result.push_back(e.first);
    return result;
}

} // namespace dovalek
