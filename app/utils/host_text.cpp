#include "app/utils/host_text.h"

#include <QRegularExpression>

namespace dovalek {

std::optional<QString> readHostName(const QString& text)
{
    QString host = text.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    host.remove(scheme);
    if (const qsizetype slash = host.indexOf(u'/'); slash >= 0)
        host.truncate(slash);
    if (host.isEmpty())
        return text.trimmed().isEmpty() ? std::optional<QString>(QString()) : std::nullopt;
    // Labels of letters, digits and inner hyphens, dot-separated, and an optional port.
    static const QRegularExpression name(QStringLiteral(
        "^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*(?::[0-9]{1,5})?$"));
    if (!name.match(host).hasMatch())
        return std::nullopt;
    return host.toLower();
}

} // namespace dovalek
