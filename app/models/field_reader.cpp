/*
 * Reads typed values from one database row and throws a TypeError, naming record and column, when
 * a required value is missing or a value has the wrong kind. Several readers build on optionalInt
 * and optionalText, which accept only their own kind and turn NULL into an empty optional; the
 * reader on top then adds a fallback or an error.
 */
#include "app/models/field_reader.h"

#include "app/models/json_codec.h"
#include "app/utils/type_error.h"

#include <utility>

namespace dovalek {

FieldReader::FieldReader(const Row& row, QString record)
    : row_(row)
    , record_(std::move(record))
{
}

// The indexes follow the order of the alternatives in SqlValue, so a change of that order must be
// matched here.
QString FieldReader::kindName(const SqlValue& value)
{
    switch (value.index()) {
    case 0: return QStringLiteral("leeg (NULL)");
    case 1: return QStringLiteral("geheel getal");
    case 2: return QStringLiteral("kommagetal");
    default: return QStringLiteral("tekst");
    }
}

// Always throws, which is why readers that return a value can end with this call and no return.
void FieldReader::wrongKind(QStringView column, const char* expected, const SqlValue& found) const
{
    throw TypeError(record_, column.toString(),
                    QStringLiteral("verwacht %1, gevonden %2").arg(QString::fromUtf8(expected), kindName(found)));
}

void FieldReader::missing(QStringView column) const
{
    throw TypeError(record_, column.toString(), QStringLiteral("verplichte waarde ontbreekt"));
}

std::optional<std::int64_t> FieldReader::rowId(QStringView column) const
{
    return optionalInt(column);
}

std::int64_t FieldReader::requiredInt(QStringView column) const
{
    const SqlValue& v = row_.value(column);
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    // NULL is tested first so that it is reported as a missing value and not as a wrong kind.
    if (isNull(v))
        missing(column);
    wrongKind(column, "geheel getal", v);
}

std::int64_t FieldReader::counter(QStringView column, std::int64_t fallback) const
{
    return optionalInt(column).value_or(fallback);
}

std::optional<std::int64_t> FieldReader::optionalInt(QStringView column) const
{
    const SqlValue& v = row_.value(column);
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    if (isNull(v))
        return std::nullopt;
    wrongKind(column, "geheel getal", v);
}

QString FieldReader::text(QStringView column, const QString& fallback) const
{
    std::optional<QString> t = optionalText(column);
    return t ? *t : fallback;
}

QString FieldReader::requiredText(QStringView column) const
{
    std::optional<QString> t = optionalText(column);
    if (!t)
        missing(column);
    return *t;
}

std::optional<QString> FieldReader::optionalText(QStringView column) const
{
    const SqlValue& v = row_.value(column);
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (isNull(v))
        return std::nullopt;
    wrongKind(column, "tekst", v);
}

// Only 1 is true: 2 gives false here but true in flagUnlessZero(). nullValue is the integer that
// stands in for NULL, so passing 1 makes NULL true.
bool FieldReader::flag(QStringView column, std::int64_t nullValue) const
{
    return optionalInt(column).value_or(nullValue) == 1;
}

bool FieldReader::flagUnlessZero(QStringView column) const
{
    return optionalInt(column).value_or(1) != 0;
}

double FieldReader::number(QStringView column) const
{
    // With NULL ruled out here, the 0.0 passed on below is never returned as a fallback.
    if (isNull(row_.value(column)))
        missing(column);
    return number(column, 0.0);
}

double FieldReader::number(QStringView column, double fallback) const
{
    const SqlValue& v = row_.value(column);
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    // A whole number is widened, 3 to 3.0; the reverse is not done, so requiredInt() refuses 3.0.
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    if (isNull(v))
        return fallback;
    wrongKind(column, "getal", v);
}

std::optional<nlohmann::ordered_json> FieldReader::json(QStringView column) const
{
    std::optional<QString> t = optionalText(column);
    // Empty text counts as no value, like NULL; any other text, even a lone blank, goes to the
    // parser together with a "record.column" name.
    if (!t || t->isEmpty())
        return std::nullopt;
    return JsonCodec::parse(*t, record_ + u'.' + column.toString());
}

} // namespace dovalek
