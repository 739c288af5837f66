#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace dovalek {

// One HTTP answer as it came: the status, every header line in order (repeats
// kept, names as sent) and the body.
struct HttpResponse {
    int status = 0;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first value of a header, the name compared without letter case;
    // empty when absent.
    QByteArray header(const QByteArray& name) const;
    // Every value of a header, in order.
    QList<QByteArray> headerValues(const QByteArray& name) const;
    // Every value of a header joined by ", ", the single-line form of a
    // repeated header.
    QByteArray joinedHeader(const QByteArray& name) const;
    // The body decoded by the charset the Content-Type declares; UTF-8 when
    // none is declared or the charset is unknown.
    QString text() const;
};

} // namespace dovalek
