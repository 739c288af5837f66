#pragma once

#include "app/models/ordered_string_map.h"
#include "app/models/row.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

namespace dovalek {

// The one place where the JSON texts kept inside columns are parsed and written.
// Objects keep their key order (ordered_json): the checklist answers and the
// measurement grid are shown and printed in stored order.
class JsonCodec {
public:
    // Parses a JSON text; a text that is not JSON throws a FormatError naming source.
    static nlohmann::ordered_json parse(const QString& text, const QString& source);
    // Compact JSON (no blanks or line breaks), non-ASCII written as UTF-8.
    static QString dump(const nlohmann::ordered_json& json);

    // The text form of a JSON value in a text-to-text map: a string unchanged,
    // numbers in decimal, true/false/null by name, arrays and objects as compact JSON.
    static QString valueText(const nlohmann::ordered_json& value);

    // A text-to-text map stored as a JSON object, members in document order and
    // each value by valueText. Text that is not JSON throws a FormatError, JSON
    // that is not an object a TypeError naming record and column.
    static OrderedStringMap mapFromJson(const QString& text, const QString& record, const QString& column);
    // The map as a compact JSON object, keys in map order.
    static QString mapToJson(const OrderedStringMap& map);

    // A JSON object as a row map with the JSON keys as columns. Only the known
    // keys are taken; a known key holding a boolean, array or object throws a
    // TypeError naming record and key.
    static Row objectToRow(const nlohmann::ordered_json& object, const QString& record,
                           const std::vector<QString>& knownKeys);
    // A row map as a JSON object, keys in row order.
    static nlohmann::ordered_json rowToObject(const Row& row);
};

} // namespace dovalek
