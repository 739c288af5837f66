/*
 * Finds headers by a linear scan that ignores letter case, and decodes the body by the first
 * Content-Type value.
 */
#include "app/platform/http_response.h"

#include <QStringDecoder>

namespace dovalek {

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QList<QByteArray> HttpResponse::headerValues(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values << value;
    }
    return values;
}

QByteArray HttpResponse::joinedHeader(const QByteArray& name) const
{
    return headerValues(name).join(", ");
}

QString HttpResponse::text() const
{
    QByteArray charset;
    for (const QByteArray& param : header("Content-Type").split(';')) {
        const QByteArray p = param.trimmed();
        // The prefix is matched on a lower-case copy, but the value is cut from p itself, past the
        // 8 characters of "charset="; a later charset parameter replaces an earlier one.
        if (p.toLower().startsWith("charset=")) {
            charset = p.mid(8).trimmed();
            // The size check keeps a lone quote from counting as both ends.
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

} // namespace dovalek
