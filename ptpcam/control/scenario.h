// A scenario: a timeline of control commands that the camera carries out by
// itself, one step per line of a file, each a JSON object:
//
//   {"name": "low", "at_ms": 500, "do": {"command": "battery", "level": 5}}
//   {"after_operation": "GetObject", "count": 2, "do": {"command": "card", "action": "remove"}}
//   {"after_step": "low", "delay_ms": 100, "do": {"command": "power", "action": "off"}}
//
// Each step has one trigger: `at_ms` (the time since the first OpenSession
// of the run), `after_operation` (the `count`-th time, default 1, that a
// host performs the operation, counted over all clients) or `after_step`
// (that step's command carried out, `delay_ms` later, default 0). `name`
// is optional and unique; `do` is a control request that changes the camera
// (a command whose row in control_commands.h says a scenario may use it;
// wait, state, events and operations are for a control client; its
// "camera" picks one of several, and an `after_operation` counts that
// camera's operations). Blank lines and lines
// starting with '#' are skipped.
//
// A file that is not such a timeline is refused as a whole, with the line
// and what is wrong: an unknown command or field, a step that refers to a
// missing one, a time before OpenSession (negative), a loop of steps.
#ifndef CAMDATA_PTPCAM_CONTROL_SCENARIO_H
#define CAMDATA_PTPCAM_CONTROL_SCENARIO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/control/control_request.h"

namespace camdata {
namespace ptpcam {

// The most steps a scenario holds, and the latest time one may name.
constexpr std::size_t kMaxScenarioSteps = 4096;
constexpr std::uint64_t kMaxScenarioMs = 24ull * 60 * 60 * 1000;

struct ScenarioStep {
    enum class Trigger { kAtTime, kAfterOperation, kAfterStep };
    Trigger trigger = Trigger::kAtTime;
    std::size_t line = 0;    // in the file, from 1
    std::string name;        // may be empty
    std::uint64_t ms = 0;    // at_ms, or delay_ms after a step
    std::uint16_t operation = 0;
    std::uint64_t count = 1;
    std::size_t after = 0;   // the index of the step it follows
    ControlRequest request;
};

struct Scenario {
    std::vector<ScenarioStep> steps;  // in file order
};

// Reads a scenario from the text of its file; false with "line N: what is
// wrong" in *error.
bool ParseScenario(const std::string &text, Scenario *scenario, std::string *error);
// Reads the file at `path`; false with a one-line reason in *error.
bool LoadScenario(const std::string &path, Scenario *scenario, std::string *error);

class ControlTarget;
// Whether `camera` can carry out every step of `scenario` (read from
// `path`): a replayed camera cannot do what its recording lacks. False
// with "scenario PATH, line N: why" for the first step it cannot.
bool CheckScenario(const Scenario &scenario, const ControlTarget &camera,
                   const std::string &path, std::string *error);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_SCENARIO_H
