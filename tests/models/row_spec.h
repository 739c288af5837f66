/*
 * Converts between database values or rows and a compact text notation, so that test tables can
 * state them as plain strings.
 */
#pragma once

#include "app/models/row.h"

#include <QString>
#include <QStringList>

// Rows written as text in the test tables: "a=i:5; b=null; c=t:text; d=d:0.5",
// in column order. A text value may hold anything but ";".
namespace dovalek::test {

inline SqlValue valueSpec(const QString& spec)
{
    if (spec == u"null")
        return SqlValue{};
    if (spec.startsWith(u"i:"))
        return SqlValue(spec.mid(2).toLongLong());
    if (spec.startsWith(u"d:"))
        return SqlValue(spec.mid(2).toDouble());
    if (spec.startsWith(u"t:"))
        return SqlValue(spec.mid(2));
    // Ends the program, so a typing error in a table cannot pass as a value and no return is
    // needed here.
    qFatal("bad value spec %s", qPrintable(spec));
}

inline Row rowSpec(const QString& spec)
{
    Row row;
    for (const QString& part : spec.split(u';', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.isEmpty())
            continue;
        // Splits at the first "=" only, so a text value may contain more of them: "c=t:a=b" gives
        // column c with the text "a=b".
        const qsizetype eq = p.indexOf(u'=');
        row.set(p.left(eq), valueSpec(p.mid(eq + 1)));
    }
    return row;
}

inline QString describe(const SqlValue& v)
{
    // The case numbers follow the order of the types in SqlValue, so reordering that variant
    // breaks them.
    switch (v.index()) {
    case 0: return QStringLiteral("null");
    case 1: return QStringLiteral("i:") + QString::number(std::get<std::int64_t>(v));
    case 2: return QStringLiteral("d:") + QString::number(std::get<double>(v));
    default: return QStringLiteral("t:") + std::get<QString>(v);
    }
}

inline QString describe(const Row& row)
{
    QStringList parts;
    for (const Row::Entry& e : row.entries())
        parts.append(e.first + u'=' + describe(e.second));
    return parts.join(QStringLiteral("; "));
}

} // namespace dovalek::test
