#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <utility>
#include <vector>

namespace dovalek {

// An insertion-ordered map from text to text: the checklist answers and the
// measurement grid of a switchboard, shown and stored in the order in which
// their keys were first set.
class OrderedStringMap {
public:
    using Entry = std::pair<QString, QString>;

    OrderedStringMap() = default;
    OrderedStringMap(std::initializer_list<Entry> entries);

    // Appends a new key, or replaces the value of an existing key in place.
    void set(const QString& key, const QString& value);
    void remove(QStringView key);

    // The value of a key, or the fallback when the key is missing.
    QString value(QStringView key, const QString& fallback = {}) const;
    bool contains(QStringView key) const;

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<QString> keys() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Equal when the same keys hold the same values in the same order.
    bool operator==(const OrderedStringMap&) const = default;

private:
    std::vector<Entry> entries_;
};

} // namespace dovalek
