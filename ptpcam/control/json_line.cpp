/*
 * Parses a line with a callback that watches the depth, so that deep nesting is dropped during the
 * read and told apart from a syntax error afterwards.
 */
#include "ptpcam/control/json_line.h"

#include <utility>

namespace camdata {
namespace ptpcam {

bool ParseJsonLine(const std::string &line, const char *what, nlohmann::json *value,
                   std::string *why)
{
    using nlohmann::json;
    // What nests too deeply is dropped as it is read, never built.
    bool too_deep = false;
    const json::parser_callback_t bound = [&too_deep](int depth, json::parse_event_t event,
                                                      json &) {
        // The outermost bracket reports depth 0, so 32 levels pass and the 33rd, at depth 32, is
        // dropped.
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= 0 && static_cast<std::size_t>(depth) >= kMaxJsonDepth) {
            too_deep = true;
            return false;
        }
        return !too_deep;
    };
    // With false, bad syntax gives a discarded value instead of an exception.
    json parsed = json::parse(line, bound, false);
    if (too_deep) {
        *why = std::string(what) + " nests deeper than " + std::to_string(kMaxJsonDepth) +
               " levels";
        return false;
    }
    if (parsed.is_discarded()) {
        *why = std::string("not JSON: ") + what + " is one JSON object on one line";
        return false;
    }
    *value = std::move(parsed);
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
