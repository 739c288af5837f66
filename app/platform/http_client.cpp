/*
 * Sends one HTTP request over libcurl on the calling thread and turns the result into a response
 * or an HttpException with a Dutch text. send() checks the address and headers, sets up a curl
 * handle and runs curl_easy_perform, which blocks and calls onHeader, onBody and onProgress
 * meanwhile. These share one Transfer on the stack of send(): they gather the answer in it and set
 * flags when they stop the transfer themselves. send() reads those flags afterwards, because
 * curl's own code does not tell why a callback stopped. The static encoders prepare path segments
 * and queries for an address.
 */
#include "app/platform/http_client.h"

#include <QUrl>

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace dovalek {

namespace {

using Clock = std::chrono::steady_clock;

void initCurlOnce()
{
    // Global set-up must not race with other curl calls in older libcurl; call_once also makes
    // other threads wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks and send() share. Curl holds a bare pointer to it, so it must live until
// curl_easy_perform returns.
struct Transfer {
    HttpResponse response;
    qint64 maxSize = 0;
    bool tooLarge = false;
    bool timedOut = false;
    bool headDone = false;
    Clock::time_point start;
    // Has a meaning only once headDone is set.
    Clock::time_point headEnd;
    std::chrono::milliseconds headTimeout{0};
    // Without a value there are no separate phases: headTimeout then bounds the whole transfer
    // through curl's own timer.
    std::optional<std::chrono::milliseconds> bodyTimeout;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body never passes maxSize. With a maxSize of 1000 and 900
    // bytes held, a piece of 100 is taken and one of 101 is refused.
    if (t->response.body.size() + static_cast<qint64>(n) > t->maxSize) {
        t->tooLarge = true;
        return 0; // aborts the transfer
    }
    t->response.body.append(data, static_cast<qsizetype>(n));
    return n;
}

// Curl passes one whole header line at a time, the status line and the closing blank line
// included, and without a terminating zero.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    QByteArray line(data, static_cast<qsizetype>(n));
    if (line.startsWith("HTTP/")) {
        // A new status line: an interim answer (100 Continue) came before.
        t->response.headers.clear();
        // "HTTP/1.1 404 Not Found" gives 404; a line with no number after the version gives 0.
        const QList<QByteArray> parts = line.simplified().split(' ');
        t->response.status = parts.size() > 1 ? parts[1].toInt() : 0;
        return n;
    }
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty()) {
        // The blank line closes a block of headers. A 1xx block does not start the body's clock,
        // and headDone keeps a later blank line from starting it again.
        if (t->response.status >= 200 && !t->headDone) {
            t->headDone = true;
            t->headEnd = Clock::now();
        }
        return n;
    }
    // A folded line continues the value before it: "X: a" followed by " b" becomes "a b".
    if ((line.startsWith(' ') || line.startsWith('\t')) && !t->response.headers.empty()) {
        t->response.headers.back().second += ' ' + trimmed;
        return n;
    }
    // Splits at the first colon, so "X: a:b" keeps "a:b" as its value. A line without a name is
    // dropped, and repeated names stay separate entries in order of arrival.
    const qsizetype colon = trimmed.indexOf(':');
    if (colon > 0)
        t->response.headers.emplace_back(trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed());
    return n;
}

// Curl calls this about once a second even when no data moves, so a limit can be passed by roughly
// that long before the transfer stops.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (!t->bodyTimeout)
        return 0;
    const auto now = Clock::now();
    // The head is timed from the start, the body from the end of the head. With limits of 10 and
    // 60 seconds and a head complete after 3, the body may run until second 63.
    if ((!t->headDone && now - t->start > t->headTimeout) || (t->headDone && now - t->headEnd > *t->bodyTimeout)) {
        t->timedOut = true;
        return 1;
    }
    return 0;
}

// Whole seconds go without decimals: 10000 ms gives "10", 1500 ms gives "1.5".
QString secondsText(std::chrono::milliseconds ms)
{
    const qint64 count = ms.count();
    if (count % 1000 == 0)
        return QString::number(count / 1000);
    return QString::number(static_cast<double>(count) / 1000.0, 'f', 1);
}

// Frees the handle on every way out of send(), exceptions included.
struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// A line break would end a header line early and start another; a zero byte would cut the text
// short, since curl takes it as a C string.
bool hasLineBreak(const QByteArray& text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

} // namespace

HttpClient::HttpClient() = default;

HttpClient::HttpClient(Options options)
    : options_(std::move(options))
{
}

HttpResponse HttpClient::send(const HttpRequest& request) const
{
    initCurlOnce();
    const QUrl parsed(request.url);
    // QUrl gives -1 when the address names no port, so only a port written out is shown.
    const QString scheme = parsed.scheme().toLower();
    // The host (and port) is all of the address that a message may show.
    const QString host = parsed.host() + (parsed.port() > 0 ? QStringLiteral(":%1").arg(parsed.port()) : QString());
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        throw HttpException(HttpException::Kind::Other, QStringLiteral("Ongeldig internetadres"));

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw HttpException(HttpException::Kind::Other, QStringLiteral("Netwerkverbinding kan niet worden opgezet"));
    CURL* h = curl.get();

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    auto addHeader = [&](const QByteArray& line) {
        // Curl copies the text and returns the head of the list, the same pointer as before once
        // the list has entries. Hence release() before reset(next): reset alone would free the
        // list it is about to hold. On null the old list is still owned and is freed as the
        // exception leaves.
        curl_slist* next = curl_slist_append(headers.get(), line.constData());
        if (!next)
            throw HttpException(HttpException::Kind::Other, QStringLiteral("Onvoldoende geheugen"));
        (void)headers.release();
        headers.reset(next);
    };
    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        if (name.isEmpty() || name.contains(':') || hasLineBreak(name) || hasLineBreak(value))
            throw HttpException(HttpException::Kind::Other, QStringLiteral("Ongeldige kopregel in verzoek"));
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            hasContentType = true;
        // "Name;" is curl's way to send a header with an empty value.
        addHeader(value.isEmpty() ? name + ';' : name + ": " + value);
    }
    // A name with nothing after the colon makes curl leave out the header it would add itself.
    addHeader("Expect:"); // no 100-continue round trip
    if (!hasContentType)
        addHeader("Content-Type:"); // no made-up form type for a bare body

    const QByteArray url = request.url.toUtf8();
    Transfer transfer;
    transfer.maxSize = request.maxResponseSize;
    transfer.start = Clock::now();
    transfer.headTimeout = request.timeout;
    transfer.bodyTimeout = request.bodyTimeout;
    // The outer bound for both phases: 10 and 60 seconds give 70.
    const auto total = request.timeout + request.bodyTimeout.value_or(std::chrono::milliseconds(0));

    // Curl writes here during the transfer. It starts as zeros, so an empty text means that curl
    // gave no detail.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its time-outs, which would affect the whole process and
    // not just this thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host asked for.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = options_.extraCaFile.toLocal8Bit();
    if (!caFile.isEmpty()) {
        // The extra file comes first; the system's folder of trusted
        // certificates stays in use beside it.
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(h, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    if (request.bodyTimeout) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
        // Curl calls the progress function only when this is 0.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }

    const QByteArray method = request.method.toUpper();
    // A method other than GET, HEAD and POST goes into the request line as it stands, where a
    // space or line break would change the line's meaning.
    if (hasLineBreak(method) || method.contains(' '))
        throw HttpException(HttpException::Kind::Other, QStringLiteral("Ongeldige verzoekmethode"));
    if (method == "HEAD") {
        // The answer to a HEAD may announce a length without sending a body; this keeps curl from
        // waiting for one.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && request.body.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        // GET with a body comes here too: curl prepares a POST, and the method's name is then
        // replaced.
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // Curl does not copy the body, so request must stay unchanged until the transfer ends. The
        // size is given apart because the body may hold zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        if (method != "POST")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
    }
    // Curl keeps this pointer without copying the list, so it is handed over once complete and
    // stays owned by headers.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        if (rc == CURLE_OPERATION_TIMEDOUT || transfer.timedOut) {
            // Names the limit of the phase that was running: the body's once the head was
            // complete, otherwise the request's own.
            const auto limit = transfer.headDone && request.bodyTimeout ? *request.bodyTimeout : request.timeout;
            throw HttpException(
                HttpException::Kind::Timeout,
                QStringLiteral("Geen antwoord van %1 binnen %2 seconden").arg(host, secondsText(limit)));
        }
        // Asked before the switch, as curl reports this stop only as a write error, which would
        // end in the default case.
        if (transfer.tooLarge)
            throw HttpException(HttpException::Kind::TooLarge,
                                QStringLiteral("Het antwoord van %1 is te groot").arg(host));
        switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
            throw HttpException(HttpException::Kind::Connect, QStringLiteral("Server %1 niet gevonden").arg(host));
        case CURLE_COULDNT_CONNECT:
            throw HttpException(HttpException::Kind::Connect,
                                QStringLiteral("Geen verbinding met %1 mogelijk").arg(host));
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            throw HttpException(
                HttpException::Kind::Tls,
                QStringLiteral("Beveiligde verbinding met %1 geweigerd: %2")
                    .arg(host, QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc))));
        default:
            throw HttpException(
                HttpException::Kind::Other,
                QStringLiteral("Verbinding met %1 mislukt: %2").arg(host, QString::fromUtf8(curl_easy_strerror(rc))));
        }
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = static_cast<int>(status);
    // The response is a member of a local, so without the move it would be copied, body included.
    return std::move(transfer.response);
}

QString HttpClient::encodePathSegment(const QString& segment)
{
    // "." and ".." would be removed from the path by curl and change which
    // resource the address names; their dots go percent-encoded instead.
    if (segment == u"." || segment == u"..")
        return segment.size() == 1 ? QStringLiteral("%2E") : QStringLiteral("%2E%2E");
    // "a/b c" becomes "a%2Fb%20c".
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

QString HttpClient::encodeQueryValue(const QString& value)
{
    // A space becomes "%20", not "+".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString HttpClient::queryString(const std::vector<std::pair<QString, QString>>& parameters)
{
    QString query;
    for (const auto& [name, value] : parameters) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        // ("q", "a&b") and ("n", "") give "q=a%26b&n=", so an "&" or "=" inside a value cannot
        // split a pair. No "?" is put in front, and an empty list gives an empty text.
        query += encodeQueryValue(name) + QLatin1Char('=') + encodeQueryValue(value);
    }
    return query;
}

} // namespace dovalek
