#pragma once

#include "app/models/field_reader.h"
#include "app/models/json_codec.h"
#include "app/models/row.h"
#include "app/utils/type_error.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace dovalek {

// One field of a record: its column, how it is read from a row and how it is
// written back. A field without a writer is read but never written (a column
// that the database service maintains by itself).
template <class R>
struct RecordField {
    QString column;
    std::function<void(const FieldReader&, R&)> read;
    std::function<void(const R&, Row&)> write;
};

// The fields of one record in declaration order. It drives fromMap and toMap of
// the record, so that every record reads and writes its row by the same rules:
// fields in order, `id` only when present, absent optionals as NULL.
template <class R>
class RecordSchema {
public:
    using Field = RecordField<R>;

    RecordSchema(QString record, std::vector<Field> fields)
        : record_(std::move(record))
        , fields_(std::move(fields))
    {
        for (const Field& f : fields_)
            columns_.push_back(f.column);
    }

    const QString& record() const { return record_; }
    const std::vector<QString>& columns() const { return columns_; }

    R read(const Row& row) const
    {
        const FieldReader reader(row, record_);
        R r{};
        for (const Field& f : fields_)
            f.read(reader, r);
        return r;
    }

    Row write(const R& r) const
    {
        Row row;
        for (const Field& f : fields_) {
            if (f.write)
                f.write(r, row);
        }
        return row;
    }

    // One item of a JSON list column: the object's known keys read as a row.
    R readObject(const nlohmann::ordered_json& object) const
    {
        return read(JsonCodec::objectToRow(object, record_, columns_));
    }

    // A JSON list column: NULL or "" is an empty list, otherwise an array of objects.
    // ownerRecord and ownerColumn name the column in failures.
    std::vector<R> readList(const std::optional<QString>& text, const QString& ownerRecord,
                            const QString& ownerColumn) const
    {
        std::vector<R> items;
        if (!text || text->isEmpty())
            return items;
        const nlohmann::ordered_json json = JsonCodec::parse(*text, ownerRecord + u'.' + ownerColumn);
        if (!json.is_array())
            throw TypeError(
                ownerRecord, ownerColumn,
                QStringLiteral("verwacht een JSON-lijst, gevonden JSON %1").arg(QString::fromUtf8(json.type_name())));
        items.reserve(json.size());
        for (const nlohmann::ordered_json& element : json) {
            if (!element.is_object())
                throw TypeError(ownerRecord, ownerColumn,
                                QStringLiteral("verwacht een JSON-object als element, gevonden JSON %1")
                                    .arg(QString::fromUtf8(element.type_name())));
            items.push_back(readObject(element));
        }
        return items;
    }

    QString writeList(const std::vector<R>& items) const
    {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const R& item : items)
            array.push_back(JsonCodec::rowToObject(write(item)));
        return JsonCodec::dump(array);
    }

    // ---- field kinds ----

    static Field id(std::optional<std::int64_t> R::*m)
    {
        return {QStringLiteral("id"), [m](const FieldReader& in, R& r) { r.*m = in.rowId(u"id"); },
                [m](const R& r, Row& out) {
                    if (r.*m)
                        out.set(QStringLiteral("id"), *(r.*m));
                }};
    }

    static Field requiredInt(QString column, std::int64_t R::*m)
    {
        return {column, [m, column](const FieldReader& in, R& r) { r.*m = in.requiredInt(column); },
                [m, column](const R& r, Row& out) { out.set(column, r.*m); }};
    }

    static Field counter(QString column, std::int64_t R::*m, std::int64_t fallback)
    {
        return {column, [m, column, fallback](const FieldReader& in, R& r) { r.*m = in.counter(column, fallback); },
                [m, column](const R& r, Row& out) { out.set(column, r.*m); }};
    }

    static Field optionalInt(QString column, std::optional<std::int64_t> R::*m)
    {
        return {column, [m, column](const FieldReader& in, R& r) { r.*m = in.optionalInt(column); },
                [m, column](const R& r, Row& out) { out.set(column, r.*m ? SqlValue(*(r.*m)) : SqlValue{}); }};
    }

    static Field text(QString column, QString R::*m, QString fallback = {})
    {
        return {column, [m, column, fallback](const FieldReader& in, R& r) { r.*m = in.text(column, fallback); },
                [m, column](const R& r, Row& out) { out.set(column, r.*m); }};
    }

    static Field requiredText(QString column, QString R::*m)
    {
        return {column, [m, column](const FieldReader& in, R& r) { r.*m = in.requiredText(column); },
                [m, column](const R& r, Row& out) { out.set(column, r.*m); }};
    }

    static Field optionalText(QString column, std::optional<QString> R::*m)
    {
        return {column, [m, column](const FieldReader& in, R& r) { r.*m = in.optionalText(column); },
                [m, column](const R& r, Row& out) { out.set(column, r.*m ? SqlValue(*(r.*m)) : SqlValue{}); }};
    }

    // True exactly when the value is 1; NULL counts as nullValue first.
    static Field flag(QString column, bool R::*m, std::int64_t nullValue = 0)
    {
        return {column, [m, column, nullValue](const FieldReader& in, R& r) { r.*m = in.flag(column, nullValue); },
                [m, column](const R& r, Row& out) { out.set(column, std::int64_t(r.*m ? 1 : 0)); }};
    }

    // True for every value but the integer 0.
    static Field flagUnlessZero(QString column, bool R::*m)
    {
        return {column, [m, column](const FieldReader& in, R& r) { r.*m = in.flagUnlessZero(column); },
                [m, column](const R& r, Row& out) { out.set(column, std::int64_t(r.*m ? 1 : 0)); }};
    }

    // A required real.
    static Field number(QString column, double R::*m)
    {
        return {column, [m, column](const FieldReader& in, R& r) { r.*m = in.number(column); },
                [m, column](const R& r, Row& out) { out.set(column, r.*m); }};
    }

    static Field number(QString column, double R::*m, double fallback)
    {
        return {column, [m, column, fallback](const FieldReader& in, R& r) { r.*m = in.number(column, fallback); },
                [m, column](const R& r, Row& out) { out.set(column, r.*m); }};
    }

    // An embedded JSON column: decode gets the column's text (NULL as nullopt)
    // and the record and column to name in failures.
    template <class T>
    static Field
    json(QString column, T R::*m,
         std::function<T(const std::optional<QString>&, const QString& record, const QString& column)> decode,
         std::function<QString(const T&)> encode)
    {
        return {column,
                [m, column, decode](const FieldReader& in, R& r) {
                    r.*m = decode(in.optionalText(column), in.record(), column);
                },
                [m, column, encode](const R& r, Row& out) { out.set(column, encode(r.*m)); }};
    }

    // A field that is read but never written by toMap.
    static Field readOnly(Field f)
    {
        f.write = nullptr;
        return f;
    }

private:
    QString record_;
    std::vector<Field> fields_;
    std::vector<QString> columns_;
};

} // namespace dovalek
