#pragma once

#include "app/platform/http_exception.h"
#include "app/platform/http_request.h"
#include "app/platform/http_response.h"

#include <QString>

namespace dovalek {

// A synchronous HTTP client over libcurl, meant for worker threads. It never
// follows redirects and keeps no cookies: the remote clients do both
// themselves, so that credentials never travel further than they decide.
// Certificates are always verified; tests may add a CA file of their own.
// Each send() uses its own connection, so one client serves several threads.
class HttpClient {
public:
    struct Options {
        // A PEM file of extra trusted certificates, beside the system's.
        QString extraCaFile;
    };

    HttpClient();
    explicit HttpClient(Options options);

    // Sends the request and returns whatever status came back. Throws
    // HttpException when no answer arrived (connection, time-out, TLS).
    HttpResponse send(const HttpRequest& request) const;

    // Percent-encodes a text for use as one path segment or one query value:
    // every byte of its UTF-8 form except A-Z a-z 0-9 - . _ ~ (so "/" too).
    // A path segment "." or ".." comes out as "%2E" or "%2E%2E".
    static QString encodePathSegment(const QString& segment);
    static QString encodeQueryValue(const QString& value);
    // "name=value&..." with names and values encoded.
    static QString queryString(const std::vector<std::pair<QString, QString>>& parameters);

private:
    Options options_;
};

} // namespace dovalek
