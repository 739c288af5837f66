#pragma once

#include "app/platform/http_response.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace dovalek {

// Reads the JSON answer of a remote service. Nesting is bounded while the
// parser reads, so that no remote value deeper than the bound is ever built,
// copied or dumped: the recursive copies and dumps would overflow the stack.
class JsonReader {
public:
    using Json = nlohmann::ordered_json;
    // Sees every parse event, as the parser's own callback; it may throw to
    // stop the read at the first value of the wrong shape.
    using Watcher = std::function<void(int depth, Json::parse_event_t event, const Json& parsed)>;

    // These services answer a few levels deep; anything near this is hostile.
    static constexpr int kMaxDepth = 64;

    enum class Status { Ok, NotJson, TooDeep };
    struct Result {
        Status status = Status::NotJson;
        Json json;
    };

    static Result read(std::string_view text, const Watcher& watcher = {}, int maxDepth = kMaxDepth);
    // The body as it stands when it is UTF-8 (no copy); decoded first when the
    // answer names another character set.
    static Result read(const HttpResponse& response, const Watcher& watcher = {}, int maxDepth = kMaxDepth);
};

} // namespace dovalek
