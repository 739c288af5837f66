/*
 * Logs in to a FileMaker Data API server, runs finds on its layouts and downloads the photos of a
 * report. authenticate() comes first: it returns the token the other calls take, and leaves the
 * Basic login and the cookies in the object for container downloads. A find runs from findBody_()
 * through postFind_() to judgeFind_(), which decides between records, no match and an error.
 * fetchImportData() combines it: five finds side by side, then the photos one by one into a
 * DownloadedPhotos. Finds leave the object's state alone, whereas container downloads update
 * cookies_ and so must not run in parallel.
 */
#include "app/remote/filemaker_service.h"

#include "app/platform/json_reader.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <future>
#include <memory>
#include <utility>

namespace dovalek {

namespace {

using Json = nlohmann::ordered_json;

// Caps the answers to logging in and logging out.
constexpr qint64 kMaxLoginAnswer = 1LL * 1024 * 1024;
// Caps the finds that ask for few records: one in findOne(), a hundred in findByEigenaar().
constexpr qint64 kMaxSmallFindAnswer = 16LL * 1024 * 1024;
// Finds may carry Base64 photos of up to a thousand records.
constexpr qint64 kMaxFindAnswer = 200LL * 1024 * 1024;
// Caps each container download on its own. The total of an import is capped separately by
// DownloadedPhotos.
constexpr qint64 kMaxFilemakerPhoto = 64LL * 1024 * 1024;
// The callers ask for at most a thousand records; a find answer with more is refused.
constexpr int kMaxFindRecords = 5000;
// Redirects followed for one download, so at most six requests are sent for one set of headers.
constexpr int kMaxRedirects = 5;

// Gives any JSON value as text, so that a field reads the same whether the server sends it as a
// number or a string: 12 and "12" both give "12". A null gives an empty text, and lists and
// objects give their JSON source.
QString jsonText(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: return {};
    case Json::value_t::string: return QString::fromStdString(value.get<std::string>());
    case Json::value_t::number_integer: return QString::number(value.get<std::int64_t>());
    case Json::value_t::number_unsigned: return QString::number(value.get<std::uint64_t>());
    case Json::value_t::number_float: {
        const double d = value.get<double>();
        // A whole number sent as a float keeps one decimal, so 3.0 gives "3.0" and not "3". From
        // 1e15 on the shortest form that reads back to the same value is used, as it is for
        // fractions such as 2.5.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(d, 'f', 1);
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case Json::value_t::boolean: return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString::fromStdString(value.dump());
    }
}

// The body as a JSON object; anything else counts as an empty object.
Json parseBody(const HttpResponse& response, const JsonReader::Watcher& watcher = {})
{
    // Only excessive nesting is an error here. For other unreadable bodies the empty object lets
    // the caller go on to judge the HTTP status, which matters for error pages that are not JSON.
    JsonReader::Result result = JsonReader::read(response, watcher);
    if (result.status == JsonReader::Status::TooDeep)
        throw FileMakerException(QStringLiteral("Het antwoord van de server is te diep genest."));
    if (result.status != JsonReader::Status::Ok || !result.json.is_object())
        return Json::object();
    return std::move(result.json);
}

// Checks the records of a find answer while the parser reads them, so that an
// answer of the wrong shape or with too many records stops at its first bad
// element instead of being built in full. Keys of the outer object are at
// depth 1, of "response" at 2; the elements of "response.data" are at 3.
JsonReader::Watcher findShapeWatcher(const QString& layout)
{
    struct State {
        std::string outerKey;
        std::string responseKey;
        bool inData = false;
        int records = 0;
    };
    // The state is shared by pointer because the lambda's call operator is const and copies of the
    // watcher must keep counting in the same place.
    auto state = std::make_shared<State>();
    return [state, layout](int depth, Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        State& s = *state;
        if (event == Event::key && depth == 1) {
            s.outerKey = parsed.get<std::string>();
            // Clearing the inner key prevents a "data" seen under an earlier outer key from being
            // combined with this one.
            s.responseKey.clear();
        } else if (event == Event::key && depth == 2) {
            s.responseKey = parsed.get<std::string>();
        } else if (depth == 2 && (event == Event::array_start || event == Event::array_end)) {
            // The list's own start and end arrive at depth 2, one level above its elements. Any
            // other list at that depth, such as one in "dataInfo", switches the flag off.
            s.inData = event == Event::array_start && s.outerKey == "response" && s.responseKey == "data";
        } else if (s.inData && depth == 3) {
            // Counting at the start of a record refuses record 5001 before its fields are read.
            if (event == Event::object_start && ++s.records > kMaxFindRecords)
                throw FileMakerException(QStringLiteral("Het antwoord op de zoekvraag in %1 bevat meer dan %2 records.")
                                             .arg(layout)
                                             .arg(kMaxFindRecords));
            // A plain value or a nested list as element is refused at once. A record can only be
            // judged at its end, when its members have been parsed. judgeFind_() relies on this
            // check when it takes "fieldData" from each element without looking.
            if (event == Event::value || event == Event::array_start
                || (event == Event::object_end && !(parsed.contains("fieldData") && parsed["fieldData"].is_object())))
                throw FileMakerException(
                    QStringLiteral("Onverwacht antwoord op de zoekvraag in %1: een record zonder veldgegevens.")
                        .arg(layout));
        }
    };
}

// Reads one part of the first entry in "messages", where the Data API puts its code and text. No
// value means that the part is absent or null, which callers tell apart from an empty text.
std::optional<QString> firstMessagePart(const Json& body, const char* name)
{
    const auto messages = body.find("messages");
    if (messages == body.end() || !messages->is_array() || messages->empty() || !messages->front().is_object())
        return std::nullopt;
    const auto part = messages->front().find(name);
    if (part == messages->front().end() || part->is_null())
        return std::nullopt;
    return jsonText(*part);
}

// The template serves both a const body, as in authenticate(), and a mutable one, from which
// judgeFind_() moves the records. The pointer is null when the member is absent, and otherwise
// lasts only as long as the body.
template <typename J>
J* responseMember(J& body, const char* name)
{
    const auto response = body.find("response");
    if (response == body.end() || !response->is_object())
        return nullptr;
    const auto member = response->find(name);
    return member == response->end() ? nullptr : &*member;
}

QByteArray toBytes(const Json& json)
{
    return QByteArray::fromStdString(json.dump());
}

// Leaves out 300 and 304, which do not simply send the client to another address.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// An absent field and a null field both give an empty text. It also works on a record without
// field data, because find() on a JSON value that is no object returns its end.
QString FileMakerRecord::field(const QString& name) const
{
    const auto it = fieldData.find(name.toStdString());
    return it == fieldData.end() ? QString() : jsonText(*it);
}

// Copies what it finds and tolerates the rest: an element of the wrong shape gives an empty record
// instead of an exception. judgeFind_() does not use it, since it moves the data.
FileMakerRecord FileMakerRecord::fromJson(const Json& element)
{
    FileMakerRecord record;
    if (!element.is_object())
        return record;
    if (const auto id = element.find("recordId"); id != element.end())
        record.recordId = jsonText(*id);
    if (const auto data = element.find("fieldData"); data != element.end() && data->is_object())
        record.fieldData = *data;
    return record;
}

// Header names are compared without regard to case. Of several headers with one name the first is
// returned, and an absent one cannot be told from an empty one.
QByteArray FileMakerService::ContainerResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

FileMakerService::FileMakerService(QString host, QString database, HttpClient client, Options options)
    : host_(std::move(host))
    , database_(std::move(database))
    , client_(std::move(client))
    , options_(options)
{
}

// Overwrites the login that authenticate() stored before its buffer is released.
FileMakerService::~FileMakerService()
{
    basicAuth_.fill('\0');
}

QString FileMakerService::originText_() const
{
    return originOf_(QStringLiteral("https://") + host_);
}

// Reduces an address to scheme, host and port in lower case, the form in which servers are
// compared and cookies are filed. The default port is filled in, so a host named "Server" and
// "server:443" are the same origin over https. An address that does not parse strictly gives an
// empty text.
QString FileMakerService::originOf_(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty())
        return {};
    const QString scheme = u.scheme().toLower();
    const int port = u.port(scheme == u"https" ? 443 : 80);
    return scheme + QStringLiteral("://") + u.host().toLower() + QLatin1Char(':') + QString::number(port);
}

QString FileMakerService::baseUrl_() const
{
    // The host is typed by the user; a text that would make the address point
    // somewhere else (a path, a user part, a second host) is refused.
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$"));
    // The pattern admits up to five digits for a port, so a number such as 99999 passes it. The
    // strict parse behind originText_() then refuses the ports that are out of range.
    if (!plainHost.match(host_).hasMatch() || originText_().isEmpty())
        throw FileMakerException(QStringLiteral("Ongeldige servernaam: ") + quoted(host_));
    if (database_.isEmpty())
        throw FileMakerException(QStringLiteral("Geen database opgegeven"));
    return QStringLiteral("https://") + host_ + QStringLiteral("/fmi/data/v1/databases/")
           + HttpClient::encodePathSegment(database_);
}

// The layout name is encoded as a single path segment, so that a slash or space in it does not
// change the path.
QString FileMakerService::layoutUrl_(const QString& layout) const
{
    return baseUrl_() + QStringLiteral("/layouts/") + HttpClient::encodePathSegment(layout) + QStringLiteral("/_find");
}

QString FileMakerService::authenticate(const QString& userName, const QString& password)
{
    // The address is built first, so an invalid host or an empty database throws before the stored
    // login is replaced.
    const QString url = baseUrl_() + QStringLiteral("/sessions");
    basicAuth_.fill('\0');
    // Kept after the call because containerAuthOptions_() offers it as the second way to fetch a
    // photo.
    basicAuth_ = (userName + QLatin1Char(':') + password).toUtf8().toBase64();
    HttpRequest request = HttpRequest::post(url, "{}", "application/json", options_.loginTimeout);
    request.headers.emplace_back("Authorization", "Basic " + basicAuth_);
    request.maxResponseSize = kMaxLoginAnswer;
    const HttpResponse response = client_.send(request);
    // Cookies are taken before the status is judged. Container downloads send them later on.
    storeCookiesFrom_(url, response);

    const Json body = parseBody(response);
    if (response.status == 200) {
        const Json* token = responseMember(body, "token");
        // A 200 without a usable token is an error, since the later calls would otherwise send an
        // empty Bearer header.
        if (token && token->is_string() && !token->get<std::string>().empty())
            return QString::fromStdString(token->get<std::string>());
        throw FileMakerException(QStringLiteral("Geen token ontvangen"));
    }
    // The server's own message is preferred. Only without one does the user get the general text
    // with the status, for example "Authenticatie mislukt (500)".
    if (const auto message = firstMessagePart(body, "message"))
        throw FileMakerException(*message);
    throw FileMakerException(QStringLiteral("Authenticatie mislukt (%1)").arg(response.status));
}

// The result is true only for status 200. As the method is noexcept, the catch has to cover
// baseUrl_() as well, which throws for an invalid host.
bool FileMakerService::logout(const QString& token) const noexcept
{
    if (token.isEmpty())
        return false;
    try {
        HttpRequest request = HttpRequest::get(
            baseUrl_() + QStringLiteral("/sessions/") + HttpClient::encodePathSegment(token), options_.loginTimeout);
        request.method = "DELETE";
        request.maxResponseSize = kMaxLoginAnswer;
        return client_.send(request).status == 200;
    } catch (...) {
        return false;
    }
}

// All criteria go into one object in the "query" list, which the Data API reads as conditions that
// must hold together. Separate objects would be alternatives. A field name given twice keeps its
// last value.
Json FileMakerService::findBody_(const std::vector<std::pair<QString, QString>>& query) const
{
    Json criteria = Json::object();
    for (const auto& [name, value] : query)
        criteria[name.toStdString()] = value.toStdString();
    Json body = Json::object();
    body["query"] = Json::array({criteria});
    return body;
}

// Neither sends nor stores cookies and changes nothing in the object. fetchImportData() depends on
// that when it runs finds on several threads, so an update of cookies_ here would need a lock.
HttpResponse FileMakerService::postFind_(const QString& token, const QString& layout, const Json& body,
                                         std::chrono::milliseconds timeout, qint64 maxSize) const
{
    HttpRequest request = HttpRequest::post(layoutUrl_(layout), toBytes(body), "application/json", timeout);
    request.headers.emplace_back("Authorization", "Bearer " + token.toUtf8());
    request.maxResponseSize = maxSize;
    return client_.send(request);
}

// Sorts an answer into three outcomes: an empty list for "nothing found", a filled list, or an
// exception with the server's message. The order of the tests matters, because a find without
// matches also carries a message and would otherwise be thrown as an error.
std::vector<FileMakerRecord> FileMakerService::judgeFind_(const HttpResponse& response, const QString& layout) const
{
    if (response.status == 404)
        return {};
    // The shape check is only for a 200 answer. An error answer has no record list to check and is
    // read for its message.
    Json body = response.status == 200 ? parseBody(response, findShapeWatcher(layout)) : parseBody(response);
    // The Data API answers a find without matches with code 401, whatever the status.
    if (firstMessagePart(body, "code") == QStringLiteral("401"))
        return {};
    if (response.status == 200) {
        std::vector<FileMakerRecord> records;
        Json* data = responseMember(body, "data");
        if (data && data->is_array()) {
            records.reserve(data->size());
            // The field values move into the records: the answer is not held twice.
            for (Json& element : *data) {
                FileMakerRecord& record = records.emplace_back();
                // The id is read before the element is emptied below.
                if (const auto id = element.find("recordId"); id != element.end())
                    record.recordId = jsonText(*id);
                record.fieldData = std::move(element["fieldData"]);
                element = Json();
            }
        }
        return records;
    }
    if (const auto message = firstMessagePart(body, "message"))
        throw FileMakerException(*message);
    throw FileMakerException(QStringLiteral("Fout bij ophalen %1 (%2)").arg(layout, QString::number(response.status)));
}

// An empty query returns at once without a request. The limit is sent explicitly, and its 1000
// stays well under kMaxFindRecords.
std::vector<FileMakerRecord> FileMakerService::findRecords(const QString& token, const QString& layout,
                                                           const std::vector<std::pair<QString, QString>>& query) const
{
    if (query.empty())
        return {};
    Json body = findBody_(query);
    body["limit"] = "1000";
    return judgeFind_(postFind_(token, layout, body, options_.findTimeout, kMaxFindAnswer), layout);
}

std::optional<FileMakerRecord> FileMakerService::findOne(const QString& token, const QString& layout,
                                                         const QString& fieldName, const QString& value) const
{
    // An empty id and "0" both count as "not linked", so no request is made for them.
    if (value.isEmpty() || value == u"0")
        return std::nullopt;
    Json body = findBody_({{fieldName, exactMatch(value)}});
    body["limit"] = "1";
    // A refused find is an error, so that a failed lookup never reads as "no such record".
    const auto records = judgeFind_(postFind_(token, layout, body, options_.findOneTimeout, kMaxSmallFindAnswer),
                                    layout);
    if (records.empty())
        return std::nullopt;
    return records.front();
}

std::vector<FileMakerRecord> FileMakerService::findByEigenaar(const QString& token, const QString& idEigenaar,
                                                              const QString& idRapport) const
{
    // The owner is a fixed condition. The report id only narrows the search when it is given.
    std::vector<std::pair<QString, QString>> query{{QStringLiteral("ID_Eigenaar"), exactMatch(idEigenaar)}};
    if (!idRapport.isEmpty())
        query.emplace_back(QStringLiteral("ID_rapport"), exactMatch(idRapport));
    Json body = findBody_(query);
    body["limit"] = "100";
    // Json::array keeps the outer level a list, while the braces of name and value pairs inside
    // become an object. Because the sort is descending on "Datum", the limit of 100 keeps the
    // latest reports.
    body["sort"] = Json::array({Json{{"fieldName", "Datum"}, {"sortOrder", "descend"}}});
    const QString layout = QStringLiteral("moduleRapport");
    return judgeFind_(postFind_(token, layout, body, options_.reportSearchTimeout, kMaxSmallFindAnswer), layout);
}

// The leading "==" asks for a match on the whole field, and a backslash goes before each operator:
// "A.1/2" becomes "==A\.1\/2". The backslash is in the list itself, so one in the value is
// doubled.
QString FileMakerService::exactMatch(const QString& value)
{
    // Every character that a find reads as an operator, taken literally.
    static const QString operators = QStringLiteral("\\=!<>\u2264\u2265\u2026./?@#*\"~");
    QString escaped = QStringLiteral("==");
    // Room for the worst case, in which each character gets a backslash: three characters need at
    // most 3 * 2 + 2 = 8.
    escaped.reserve(value.size() * 2 + 2);
    for (const QChar c : value) {
        if (operators.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// Tells a file from a page that also arrives with status 200, such as an HTML login form. The
// stated type is enough when it names an image or raw bytes. With another or no type, the opening
// bytes of a JPEG or PNG decide.
bool FileMakerService::looksLikeContainerBytes(const QByteArray& bytes, const QByteArray& contentType)
{
    if (bytes.isEmpty())
        return false;
    const QByteArray type = contentType.toLower();
    if (type.startsWith("image/") || type == "application/octet-stream")
        return true;
    if (bytes.size() >= 3 && bytes.startsWith("\xFF\xD8\xFF"))
        return true;
    if (bytes.size() >= 8 && bytes.startsWith("\x89PNG"))
        return true;
    return false;
}

void FileMakerService::storeCookiesFrom_(const QString& url, const HttpResponse& response)
{
    // A value runs to the next ";": it may hold commas (a list, a date).
    static const QRegularExpression pair(QStringLiteral("(?:^|,)\\s*([^=;,\\s]+)=([^;]*)"));
    // Needed for an attribute that does follow a comma, which the pattern would otherwise store as
    // a cookie.
    static const QStringList attributes{QStringLiteral("expires"), QStringLiteral("path"),   QStringLiteral("domain"),
                                        QStringLiteral("max-age"), QStringLiteral("secure"), QStringLiteral("httponly"),
                                        QStringLiteral("samesite")};
    const QString origin = originOf_(url);
    if (origin.isEmpty())
        return;
    // Each header line on its own, so that two cookies never run together.
    for (const QByteArray& line : response.headerValues("set-cookie")) {
        const QString text = QString::fromUtf8(line);
        auto matches = pair.globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QString name = match.captured(1);
            if (attributes.contains(name.toLower()))
                continue;
            // Cookies are filed per origin, so one server's cookies are not sent to another.
            auto& jar = cookies_[origin];
            const QString value = match.captured(2);
            // A name that is already there gets its new value in place, so a cookie is sent once.
            // Names are compared with regard to case.
            auto it = std::find_if(jar.begin(), jar.end(), [&](const auto& c) { return c.first == name; });
            if (it != jar.end())
                it->second = value;
            else
                jar.emplace_back(name, value);
        }
    }
}

// Joins the pairs as "a=1; b=2" in the order in which the names first arrived. An empty result
// tells the callers that there is nothing to send.
QByteArray FileMakerService::cookieHeader_(const QString& origin) const
{
    const auto it = cookies_.find(origin);
    if (it == cookies_.end() || it->second.empty())
        return {};
    QStringList pairs;
    for (const auto& [name, value] : it->second)
        pairs << name + QLatin1Char('=') + value;
    return pairs.join(QStringLiteral("; ")).toUtf8();
}

// Lists the ways to log in for a download, in the order in which they are tried. Basic is there
// only after authenticate() has stored a login. The list is made before the first attempt, so a
// cookie received during the attempts does not add an entry until the next photo.
std::vector<FileMakerService::HeaderSet> FileMakerService::containerAuthOptions_(const QString& token) const
{
    std::vector<HeaderSet> sets;
    sets.push_back({{{"Authorization", "Bearer " + token.toUtf8()}}, QStringLiteral("Bearer")});
    if (!basicAuth_.isEmpty())
        sets.push_back({{{"Authorization", "Basic " + basicAuth_}}, QStringLiteral("Basic")});
    if (!cookieHeader_(originText_()).isEmpty())
        sets.push_back({{}, QStringLiteral("Cookie")});
    return sets;
}

// Follows redirects itself rather than leaving them to the client, because the headers have to be
// chosen anew for each hop. The result carries the final address and the number of hops for the
// log.
FileMakerService::ContainerResponse FileMakerService::getContainerResponse_(const QString& url, const HeaderSet& set)
{
    const QString home = originText_();
    QString current = url;
    int redirects = 0;
    for (;;) {
        // Worked out again on each pass, since a redirect may have led to another server.
        const QString origin = originOf_(current);
        HttpRequest request = HttpRequest::get(current, options_.containerTimeout);
        request.bodyTimeout = options_.containerTimeout;
        request.maxResponseSize = kMaxFilemakerPhoto;
        request.headers.emplace_back("Accept", "image/*,*/*");
        // The login and the cookies go to the configured server only.
        if (origin == home) {
            for (const auto& header : set.headers)
                request.headers.push_back(header);
        }
        // Outside the login check on purpose: cookies are looked up by origin, so another server
        // only gets back what it set itself.
        if (const QByteArray cookie = cookieHeader_(origin); !cookie.isEmpty())
            request.headers.emplace_back("Cookie", cookie);
        const HttpResponse response = client_.send(request);
        // Done before the redirect is followed, so that a cookie set by this answer goes along
        // with the next request to the same server.
        storeCookiesFrom_(current, response);

        const QByteArray location = response.header("location");
        // Once five redirects have been followed, the next one is returned as the answer. The same
        // holds for a redirect without a location.
        if (isRedirect(response.status) && !location.isEmpty() && redirects < kMaxRedirects) {
            // The location may be relative, so it is resolved against the address that sent it and
            // not against the first one.
            const QUrl next = QUrl(current).resolved(QUrl(QString::fromUtf8(location), QUrl::TolerantMode));
            const bool downgrade = QUrl(current).scheme().toLower() == u"https" && next.scheme().toLower() != u"https";
            if (next.isValid() && !downgrade) {
                current = next.toString(QUrl::FullyEncoded);
                ++redirects;
                continue;
            }
            // A step down to plain http is not taken: the redirect itself is the answer.
        }
        return {response.status, response.body, response.headers, current, redirects};
    }
}

// Returns the full address and whether it is on the configured server, which decides if the login
// may go along. Scheme and port count too: the same host over plain http has port 80 and is
// treated as another server.
std::pair<QString, bool> FileMakerService::resolveContainerAddress_(const QString& value) const
{
    const QString home = originText_();
    if (value.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)
        || value.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)) {
        const QUrl url(value, QUrl::TolerantMode);
        const QString text = url.isValid() ? url.toString(QUrl::FullyEncoded) : value;
        return {text, originOf_(text) == home};
    }
    // A path on the configured server: it always starts a new path, so that a
    // value such as "@elsewhere/x" cannot turn into another host.
    const QString path = value.startsWith(QLatin1Char('/')) ? value : QLatin1Char('/') + value;
    const QUrl url(QStringLiteral("https://") + host_ + path, QUrl::TolerantMode);
    const QString text = url.toString(QUrl::FullyEncoded);
    return {text, originOf_(text) == home};
}

// Tries the sets of headers in turn for one photo and records each step in the log. A failure
// gives no value instead of an exception, so one bad photo does not stop an import.
std::optional<QByteArray> FileMakerService::fetchLogged_(const QString& token, const QString& layout,
                                                         const QString& recordId, const QString& fieldName,
                                                         const QString& rawValue, QStringList& log)
{
    const QString value = rawValue.trimmed();
    const QString where = layout + QStringLiteral(" rec=") + recordId + QStringLiteral("  ") + quoted(fieldName);
    if (value.isEmpty()) {
        log << QStringLiteral("NIL  ") + where + QStringLiteral("  (leeg veld)");
        return std::nullopt;
    }
    log << QStringLiteral("TRY  ") + where + QStringLiteral("  fieldData=") + quoted(value);
    const auto [url, onServer] = resolveContainerAddress_(value);
    // An address on another server is fetched without the login or the cookies.
    const std::vector<HeaderSet> sets = onServer ? containerAuthOptions_(token)
                                                 : std::vector<HeaderSet>{{{}, QStringLiteral("Geen")}};
    for (const HeaderSet& set : sets) {
        ContainerResponse response;
        try {
            response = getContainerResponse_(url, set);
        } catch (const std::exception& e) {
            // The program's own exceptions carry their text as a QString, which is used directly.
            // Others only have what(), read here as UTF-8.
            const QString error = dynamic_cast<const AppException*>(&e) ? static_cast<const AppException&>(e).message()
                                                                        : QString::fromUtf8(e.what());
            log << QStringLiteral("ERR  ") + where + QStringLiteral("  auth=") + set.label + QStringLiteral("  ")
                       + error;
            // A failed connection ends the attempts, since another login would not repair it.
            return std::nullopt;
        }
        const QString type = QString::fromUtf8(response.header("content-type"));
        if (response.statusCode == 200 && looksLikeContainerBytes(response.bytes, response.header("content-type"))) {
            log << QStringLiteral("OK   ") + where
                       + QStringLiteral("  %1 bytes  auth=%2  redirects=%3  type=")
                             .arg(response.bytes.size())
                             .arg(set.label)
                             .arg(response.redirects)
                       + quoted(type);
            return response.bytes;
        }
        // A 200 whose content does not look like a file is also logged here, with its type and
        // final address, which show what came instead.
        log << QStringLiteral("HTTP %1  ").arg(response.statusCode) + where
                   + QStringLiteral("  auth=%1  redirects=%2  bytes=%3  type=")
                         .arg(set.label)
                         .arg(response.redirects)
                         .arg(response.bytes.size())
                   + quoted(type) + QStringLiteral("  ") + response.finalUri;
        // Only a refusal for lack of rights is worth another login. For a 404 or a wrong kind of
        // content the next set would make no difference.
        if (response.statusCode != 401 && response.statusCode != 403)
            return std::nullopt;
    }
    return std::nullopt;
}

// Follows the same steps as fetchLogged_() without keeping a log. Any failure, including an
// exception from building the address, ends in an empty result, as noexcept requires.
std::optional<QByteArray> FileMakerService::fetchContainerBytes(const QString& token, const QString& address) noexcept
{
    try {
        if (address.isEmpty())
            return std::nullopt;
        const auto [url, onServer] = resolveContainerAddress_(address);
        const std::vector<HeaderSet> sets = onServer ? containerAuthOptions_(token)
                                                     : std::vector<HeaderSet>{{{}, QStringLiteral("Geen")}};
        for (const HeaderSet& set : sets) {
            const ContainerResponse response = getContainerResponse_(url, set);
            if (response.statusCode == 200 && looksLikeContainerBytes(response.bytes, response.header("content-type")))
                return response.bytes;
            if (response.statusCode != 401 && response.statusCode != 403)
                return std::nullopt;
        }
    } catch (...) {
    }
    return std::nullopt;
}

// The counterpart of fetchLogged_() for photos that came along in the record itself, so nothing is
// requested. It writes to the same log with the same NIL, ERR and OK marks.
std::optional<QByteArray> FileMakerService::decodeBase64Logged_(const FileMakerRecord& record, const QString& fieldName,
                                                                const QString& prefix, QStringList& log) const
{
    const QString text = record.field(fieldName);
    const QString where = prefix + QStringLiteral("rec=") + record.recordId + QStringLiteral("  ") + quoted(fieldName);
    if (text.isEmpty()) {
        log << QStringLiteral("NIL  ") + where + QStringLiteral("  (leeg veld)");
        return std::nullopt;
    }
    bool latin = true;
    for (const QChar c : text)
        latin = latin && c.unicode() < 128;
    // toLatin1() would replace characters it cannot hold. Text with a character outside ASCII is
    // therefore swapped for "!", which is not in the Base64 alphabet and makes the strict decoder
    // report an error.
    const auto decoded = QByteArray::fromBase64Encoding(latin ? text.toLatin1() : QByteArray("!"),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        log << QStringLiteral("ERR  ") + where + QStringLiteral("  Ongeldige Base64-tekst");
        return std::nullopt;
    }
    log << QStringLiteral("OK   ") + where + QStringLiteral("  %1 bytes").arg(decoded.decoded.size());
    // A text that decodes to nothing is logged with 0 bytes but yields no photo, so no empty file
    // is stored.
    if (decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

// Collects everything that belongs to one report. A failed find or a photo that cannot be stored
// ends the import with an exception, while a photo that cannot be fetched or decoded only leaves
// its place empty.
FileMakerImportResult FileMakerService::fetchImportData(const QString& token, const FileMakerRecord& rapport,
                                                        bool useContainer)
{
    const QString idKlant = rapport.field(QStringLiteral("ID_Klant"));
    const QString idObject = rapport.field(QStringLiteral("ID_Object"));
    const QString idPlan = rapport.field(QStringLiteral("ID_Inspectieplan"));
    const QString idRapport = rapport.field(QStringLiteral("ID_rapport"));
    // The findings and switchboards of this report only: the id matches exactly.
    auto ofReport = [&](const QString& layout) {
        // Without a report id there is nothing to match on, so the list stays empty and no request
        // is sent.
        if (idRapport.isEmpty())
            return std::vector<FileMakerRecord>();
        return findRecords(token, layout, {{QStringLiteral("ID_rapport"), exactMatch(idRapport)}});
    };

    // The five finds share nothing (they neither send nor keep cookies), so they run together.
    auto klant = std::async(std::launch::async, [&] {
        return findOne(token, QStringLiteral("moduleKlant"), QStringLiteral("ID_Klant"), idKlant);
    });
    auto object = std::async(std::launch::async, [&] {
        return findOne(token, QStringLiteral("moduleObject"), QStringLiteral("ID_Object"), idObject);
    });
    auto plan = std::async(std::launch::async, [&] {
        return findOne(token, QStringLiteral("modulePlan"), QStringLiteral("ID_Inspectieplan"), idPlan);
    });
    auto constateringen = std::async(std::launch::async,
                                     [&] { return ofReport(QStringLiteral("moduleConstatering")); });
    auto svi = std::async(std::launch::async, [&] { return ofReport(QStringLiteral("moduleSVI")); });
    // Every find ends before the first error (in this order) goes on.
    klant.wait();
    object.wait();
    plan.wait();
    constateringen.wait();
    svi.wait();

    FileMakerImportResult result;
    // Made after the finds have ended. The result shares ownership of the folder, so the paths in
    // it stay valid as long as the caller keeps the photos object.
    result.photos = std::make_shared<DownloadedPhotos>(options_.maxImportBytes);
    DownloadedPhotos& files = *result.photos;
    // Each photo goes to its file at once, so memory holds one at a time.
    auto keep = [&files](const std::optional<QByteArray>& bytes) -> std::optional<QString> {
        if (!bytes)
            return std::nullopt;
        return files.store(*bytes);
    };
    result.rapport = rapport;
    // get() passes on the exception of its find, so when several failed the caller sees the first
    // in this order, not the first in time.
    result.klant = klant.get();
    result.object = object.get();
    result.plan = plan.get();
    result.constateringen = constateringen.get();
    result.svi = svi.get();

    if (result.object) {
        const QString photo = result.object->field(QStringLiteral("Objectfoto"));
        if (!photo.isEmpty())
            result.objectfoto = keep(fetchContainerBytes(token, photo));
    }

    // The lists run parallel to the records: entry i belongs to record i and stays empty without a
    // photo. They must have their size before fetchPhotos() runs, because it assigns by index.
    result.constateringFotos.resize(result.constateringen.size());
    result.constateringDetailFotos.resize(result.constateringen.size());
    result.sviFotos.resize(result.svi.size());
    result.sviDetailFotos.resize(result.svi.size());
    auto fetchPhotos = [&](const std::vector<FileMakerRecord>& records, const QString& layout,
                           std::vector<std::optional<QString>>& photos, std::vector<std::optional<QString>>& details,
                           const QString& base64Prefix) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const FileMakerRecord& record = records[i];
            // Either the container fields are downloaded from the server, or the Base64 copies in
            // the records are decoded. The two are not combined, so a photo missing in one form is
            // not looked up in the other.
            if (useContainer) {
                photos[i] = keep(fetchLogged_(token, layout, record.recordId, QStringLiteral("foto"),
                                              record.field(QStringLiteral("foto")), result.containerLog));
                details[i] = keep(fetchLogged_(token, layout, record.recordId, QStringLiteral("foto detail"),
                                               record.field(QStringLiteral("foto detail")), result.containerLog));
            } else {
                photos[i] = keep(
                    decodeBase64Logged_(record, QStringLiteral("foto_base64"), base64Prefix, result.containerLog));
                details[i] = keep(decodeBase64Logged_(record, QStringLiteral("foto detail_base64"), base64Prefix,
                                                      result.containerLog));
            }
        }
    };
    fetchPhotos(result.constateringen, QStringLiteral("moduleConstatering"), result.constateringFotos,
                result.constateringDetailFotos, QString());
    // The prefix marks these lines in the shared log, since the Base64 route does not write the
    // layout name itself.
    fetchPhotos(result.svi, QStringLiteral("moduleSVI"), result.sviFotos, result.sviDetailFotos,
                QStringLiteral("moduleSVI "));
    return result;
}

} // namespace dovalek
