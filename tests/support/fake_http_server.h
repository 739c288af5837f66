#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dovalek::test {

// A real HTTP server on 127.0.0.1 with a free port, inside the test process.
// It records every request and answers from a script: a handler when one is
// set, else the queued answers in order, else 404. The TLS variant serves a
// self-signed certificate made for the test; caFile() is what trusts it.
class FakeHttpServer {
public:
    enum class Mode { Plain, Tls };

    struct Request {
        QByteArray method;
        QByteArray target; // the raw request target: path and query as sent
        QByteArray path; // decoded path
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const; // case-insensitive, first value
    };

    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        std::vector<std::pair<QByteArray, QByteArray>> headers; // repeats allowed
        std::chrono::milliseconds delay{0}; // wait before answering
        std::chrono::milliseconds bodyDelay{0}; // wait between the head and the body
    };

    explicit FakeHttpServer(Mode mode = Mode::Plain);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" or "https://..." for the TLS variant.
    QString baseUrl() const;
    // The certificate to trust for the TLS variant; empty for plain HTTP.
    QString caFile() const;

    void setHandler(std::function<Response(const Request&)> handler);
    void enqueue(Response response);
    std::vector<Request> requests() const;
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dovalek::test
