#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace dovalek {

// One HTTP request. The URL is sent as given: callers build it with the
// encoding helpers of HttpClient, so nothing is re-encoded on the way.
struct HttpRequest {
    QByteArray method = "GET";
    QString url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Limit for the whole exchange; with bodyTimeout set, the limit for the
    // response head only, and bodyTimeout then bounds the body after it.
    std::chrono::milliseconds timeout{30000};
    std::optional<std::chrono::milliseconds> bodyTimeout;
    // A larger answer is refused instead of filling the memory.
    qint64 maxResponseSize = 256LL * 1024 * 1024;

    static HttpRequest get(QString url, std::chrono::milliseconds timeout)
    {
        HttpRequest request;
        request.url = std::move(url);
        request.timeout = timeout;
        return request;
    }
    static HttpRequest post(QString url, QByteArray body, QByteArray contentType, std::chrono::milliseconds timeout)
    {
        HttpRequest request;
        request.method = "POST";
        request.url = std::move(url);
        request.body = std::move(body);
        request.headers.emplace_back("Content-Type", std::move(contentType));
        request.timeout = timeout;
        return request;
    }
};

} // namespace dovalek
