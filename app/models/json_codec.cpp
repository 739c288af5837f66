/*
 * Translates between JSON texts, ordered text maps and database rows. Reading starts at parse,
 * which turns library errors into a FormatError; mapFromJson and objectToRow then check the shape
 * and throw a TypeError when it does not fit. Writing goes through dump, so the texts share one
 * compact form. The functions keep no state, and QString is converted to UTF-8 std::string
 * wherever the JSON library is entered.
 */
#include "app/models/json_codec.h"

#include "app/utils/format_error.h"
#include "app/utils/type_error.h"

#include <algorithm>
#include <limits>

namespace dovalek {

using nlohmann::ordered_json;

ordered_json JsonCodec::parse(const QString& text, const QString& source)
{
    try {
        // An empty text is not valid JSON either and ends in the FormatError, so a caller that
        // treats empty as "no value" must test for it before calling.
        return ordered_json::parse(text.toStdString());
    } catch (const ordered_json::parse_error& e) {
        throw FormatError(source, QStringLiteral("geen geldige JSON (%1)").arg(QString::fromUtf8(e.what())));
    }
}

QString JsonCodec::dump(const ordered_json& json)
{
    // Texts come from QString and are valid UTF-8; replace guards against a
    // lone surrogate ever making the write fail.
    return QString::fromStdString(json.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

QString JsonCodec::valueText(const ordered_json& value)
{
    // Strings skip dump because it would add quotes and escapes: the JSON string "a" gives the
    // bare letter a, while 5 gives 5 and null gives the word null.
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    return dump(value);
}

OrderedStringMap JsonCodec::mapFromJson(const QString& text, const QString& record, const QString& column)
{
    const ordered_json json = parse(text, record + u'.' + column);
    if (!json.is_object())
        throw TypeError(
            record, column,
            QStringLiteral("verwacht een JSON-object, gevonden JSON %1").arg(QString::fromUtf8(json.type_name())));
    OrderedStringMap map;
    for (const auto& [key, value] : json.items())
        map.set(QString::fromStdString(key), valueText(value));
    return map;
}

QString JsonCodec::mapToJson(const OrderedStringMap& map)
{
    // Starting from an explicit object makes an empty map come out as {} and not as null. The
    // values are written as JSON strings, so a number does not survive a round trip as a number:
    // {"a":5} read by mapFromJson is written back as {"a":"5"}.
    ordered_json object = ordered_json::object();
    for (const auto& [key, value] : map.entries())
        object[key.toStdString()] = value.toStdString();
    return dump(object);
}

Row JsonCodec::objectToRow(const ordered_json& object, const QString& record, const std::vector<QString>& knownKeys)
{
    Row row;
    // The row follows the order of knownKeys, not that of the document. A key missing from the
    // object is left out of the row, whereas a JSON null is stored as an SQL NULL.
    for (const QString& key : knownKeys) {
        const auto it = object.find(key.toStdString());
        if (it == object.end())
            continue;
        const ordered_json& v = *it;
        switch (v.type()) {
        case ordered_json::value_t::null: row.set(key, SqlValue{}); break;
        case ordered_json::value_t::string:
            row.set(key, QString::fromStdString(v.get_ref<const std::string&>()));
            break;
        case ordered_json::value_t::number_integer: row.set(key, v.get<std::int64_t>()); break;
        // The parser delivers non-negative integers as unsigned, so a plain 5 arrives here and not
        // in the case above. Values up to 9223372036854775807 fit the signed column type;
        // 9223372036854775808 would turn negative in the cast and is kept as a double, at the cost
        // of exact digits.
        case ordered_json::value_t::number_unsigned: {
            const auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                row.set(key, static_cast<std::int64_t>(u));
            else
                row.set(key, static_cast<double>(u));
            break;
        }
        case ordered_json::value_t::number_float: row.set(key, v.get<double>()); break;
        default:
            throw TypeError(
                record, key,
                QStringLiteral("verwacht tekst of getal, gevonden JSON %1").arg(QString::fromUtf8(v.type_name())));
        }
    }
    return row;
}

ordered_json JsonCodec::rowToObject(const Row& row)
{
    ordered_json object = ordered_json::object();
    for (const Row::Entry& e : row.entries()) {
        const std::string key = e.first.toStdString();
        // The generic lambda is compiled once per kind of value. NULL and QString need branches of
        // their own because the library has no conversion for them; the remaining kinds are
        // assigned directly.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    object[key] = nullptr;
                else if constexpr (std::is_same_v<T, QString>)
                    object[key] = v.toStdString();
                else
                    object[key] = v;
            },
            e.second);
    }
    return object;
}

} // namespace dovalek
