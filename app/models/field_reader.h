#pragma once

#include "app/models/row.h"

#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace dovalek {

// Strict reading of the values of one row, one reader per kind of field. A value
// of the wrong kind, or a required value that is NULL or missing, throws a
// TypeError naming the record and the column; JSON that does not parse throws a
// FormatError. A missing key reads as NULL throughout.
class FieldReader {
public:
    FieldReader(const Row& row, const QString& record);

    const QString& record() const { return record_; }

    // Integer or NULL; NULL leaves the id absent.
    std::optional<std::int64_t> rowId(QStringView column) const;
    // Integer, always present (parent keys and other required integers).
    std::int64_t requiredInt(QStringView column) const;
    // Integer or NULL; NULL gives the fallback.
    std::int64_t counter(QStringView column, std::int64_t fallback) const;
    // Integer or NULL; NULL stays absent.
    std::optional<std::int64_t> optionalInt(QStringView column) const;
    // Text or NULL; NULL gives the fallback, a stored empty text stays empty.
    QString text(QStringView column, const QString& fallback = {}) const;
    // Text, always present.
    QString requiredText(QStringView column) const;
    // Text or NULL; NULL stays absent, a stored empty text stays empty.
    std::optional<QString> optionalText(QStringView column) const;
    // Integer or NULL; NULL counts as nullValue, then true exactly when it is 1.
    bool flag(QStringView column, std::int64_t nullValue = 0) const;
    // Integer or NULL; true for every value but the integer 0 (NULL included).
    bool flagUnlessZero(QStringView column) const;
    // Integer or real, converted to a real; NULL is a failure.
    double number(QStringView column) const;
    // Integer, real or NULL; NULL gives the fallback.
    double number(QStringView column, double fallback) const;
    // Text or NULL holding JSON; NULL and the empty text give nullopt.
    std::optional<nlohmann::ordered_json> json(QStringView column) const;

    // The name of a value's kind, for messages.
    static QString kindName(const SqlValue& value);

private:
    [[noreturn]] void wrongKind(QStringView column, const char* expected, const SqlValue& found) const;
    [[noreturn]] void missing(QStringView column) const;

    const Row& row_;
    const QString& record_;
};

} // namespace dovalek
