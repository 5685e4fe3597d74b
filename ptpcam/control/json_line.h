// One line of a test's JSON (a control request, a scenario's step), read
// with a bound on how deeply it nests: copying, comparing and writing a
// value back out each recurse once per level, so a line of brackets alone
// would otherwise take the camera's stack.
#ifndef CAMDATA_PTPCAM_CONTROL_JSON_LINE_H
#define CAMDATA_PTPCAM_CONTROL_JSON_LINE_H

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace camdata {
namespace ptpcam {

// The deepest nesting a line may hold: arrays and objects within each other.
constexpr std::size_t kMaxJsonDepth = 32;

// Reads `line` as one JSON value; false with the reason in *why ("not
// JSON: ..." or "... nests deeper than 32 levels"), *value then unchanged.
// `what` names what the line should be ("a request", "a step").
bool ParseJsonLine(const std::string &line, const char *what, nlohmann::json *value,
                   std::string *why);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_JSON_LINE_H
