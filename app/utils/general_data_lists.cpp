#include "app/utils/general_data_lists.h"

#include <QRegularExpression>

#include <algorithm>

namespace dovalek {

QStringList parseInspectors(const QString& stored)
{
    static const QRegularExpression separators(QStringLiteral("[,\\n;]+"));
    QStringList names;
    for (const QString& piece : stored.split(separators)) {
        const QString name = piece.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString joinInspectors(const QStringList& names)
{
    QStringList kept;
    for (const QString& name : names) {
        if (!name.trimmed().isEmpty())
            kept.append(name);
    }
    return kept.join(QStringLiteral(", "));
}

bool isStrayInspector(const QString& name, const QStringList& companyNames)
{
    return !companyNames.contains(name, Qt::CaseSensitive);
}

QStringList orderedInspectors(const QStringList& selected, const QStringList& companyNames)
{
    QStringList ordered;
    for (const QString& name : companyNames) {
        if (selected.contains(name) && !ordered.contains(name))
            ordered.append(name);
    }
    QStringList stray;
    for (const QString& name : selected) {
        if (isStrayInspector(name, companyNames) && !stray.contains(name))
            stray.append(name);
    }
    // QString's operator< compares UTF-16 code units: upper case before lower case.
    std::sort(stray.begin(), stray.end());
    ordered.append(stray);
    return ordered;
}

std::vector<std::int64_t> parseInstrumentIds(const QString& stored)
{
    std::vector<std::int64_t> ids;
    for (const QString& piece : stored.split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong id = piece.trimmed().toLongLong(&ok, 10);
        if (ok && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

QString joinInstrumentIds(const std::vector<std::int64_t>& ids)
{
    QStringList pieces;
    for (const std::int64_t id : ids)
        pieces.append(QString::number(id));
    return pieces.join(QLatin1Char(','));
}

std::vector<std::int64_t> toggledInstrument(std::vector<std::int64_t> ids, std::int64_t id)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end())
        ids.erase(found);
    else
        ids.push_back(id);
    return ids;
}

} // namespace dovalek
