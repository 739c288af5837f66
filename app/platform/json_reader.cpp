/*
 * Parses a service's answer with nlohmann's callback parser and returns a status beside the value.
 * The response overload settles the character set and hands the text to the string_view overload,
 * which checks depth before calling the watcher on each event. Malformed text becomes a status,
 * while an exception from a watcher passes through to the caller.
 */
#include "app/platform/json_reader.h"

#include <string>

namespace dovalek {

namespace {

struct TooDeep {};

bool namesOtherCharset(const HttpResponse& response)
{
    for (const QByteArray& param : response.header("Content-Type").split(';')) {
        const QByteArray p = param.trimmed().toLower();
        if (p.startsWith("charset=")) {
            QByteArray charset = p.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
            // The first charset parameter decides; an empty one counts as none.
            return !charset.isEmpty() && charset != "utf-8" && charset != "utf8";
        }
    }
    return false;
}

} // namespace

JsonReader::Result JsonReader::read(std::string_view text, const Watcher& watcher, int maxDepth)
{
    // The depth an opening bracket reports is that of its container, so the
    // outermost value is at depth 0 and its members at 1.
    const Json::parser_callback_t callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // With maxDepth 64, depths 0 to 63 pass and the 65th nested container stops the parse.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            && depth >= maxDepth)
            throw TooDeep{};
        if (watcher)
            watcher(depth, event, parsed);
        // Returning false would make the parser drop the value.
        return true;
    };
    Result result;
    try {
        result.json = Json::parse(text.begin(), text.end(), callback, false);
    } catch (const TooDeep&) {
        result.status = Status::TooDeep;
        result.json = Json();
        return result;
    }
    // The parser runs with exceptions off, so a syntax error shows only as a discarded value.
    result.status = result.json.is_discarded() ? Status::NotJson : Status::Ok;
    return result;
}

JsonReader::Result JsonReader::read(const HttpResponse& response, const Watcher& watcher, int maxDepth)
{
    if (namesOtherCharset(response)) {
        const std::string text = response.text().toStdString();
        return read(std::string_view(text), watcher, maxDepth);
    }
    return read(std::string_view(response.body.constData(), static_cast<std::size_t>(response.body.size())), watcher,
                maxDepth);
}

} // namespace dovalek
