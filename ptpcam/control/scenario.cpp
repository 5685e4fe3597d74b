/*
 * Reads a scenario, one JSON step a line, into a list of steps that each have one trigger and one
 * control request. LoadScenario reads the file and passes its text to ParseScenario, which parses
 * each line by itself, then links "after_step" names to step indexes and refuses loops. The result
 * is handed over only when the whole text is good; otherwise the error names the line.
 * CheckScenario is a separate pass that asks a given camera whether it supports the requests.
 */
#include "ptpcam/control/scenario.h"

#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ptpcam/control/control_target.h"

#include "ptpcam/control/control_commands.h"
#include "ptpcam/control/json_line.h"
#include "ptpcam/session/faults.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;

// A scenario file is read whole; a larger one is refused.
constexpr std::size_t kMaxScenarioBytes = 4 * 1024 * 1024;

bool Refuse(std::size_t line, const std::string &why, std::string *error)
{
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// "state, events, wait and operations": the commands a step may not do.
std::string ControlClientCommands()
{
    // Built from the command table, so the message follows a change to a row's in_scenarios.
    std::vector<std::string> names;
    for (const ControlCommand &command : ControlCommands()) {
        if (!command.in_scenarios) {
            names.push_back(command.name);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined with " and ", those between with ", ", and the first has nothing
        // before it.
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

// Accepts 0 to kMaxScenarioMs inclusive and leaves *ms alone on refusal.
bool Milliseconds(const json &value, std::uint64_t *ms)
{
    // The sign is checked before the unsigned read below, where -1 would turn into 2^64 - 1.
    if (!value.is_number_integer() || (!value.is_number_unsigned() && value.get<std::int64_t>() < 0)) {
        return false;
    }
    const std::uint64_t number = value.get<std::uint64_t>();
    if (number > kMaxScenarioMs) {
        return false;
    }
    *ms = number;
    return true;
}

// One step's line, its `after_step` still by name.
bool ParseStep(const json &object, std::size_t line, ScenarioStep *step, std::string *after_name,
               std::string *error)
{
    if (!object.is_object()) {
        return Refuse(line, "a step is a JSON object", error);
    }
    // A field missing from this list refuses the step, so a misspelt name is reported instead of
    // ignored. A new field has to be added here as well as read below.
    static const char *const kFields[] = {"name",     "at_ms", "after_operation", "count",
                                          "after_step", "delay_ms", "do"};
    for (const auto &field : object.items()) {
        bool known = false;
        for (const char *name : kFields) {
            known = known || field.key() == name;
        }
        if (!known) {
            return Refuse(line, "a step takes no field \"" + field.key() + "\"", error);
        }
    }
    // Filled in place of *step, which is written only once every check has passed.
    ScenarioStep parsed;
    parsed.line = line;
    if (object.contains("name")) {
        if (!object["name"].is_string() || object["name"].get<std::string>().empty()) {
            return Refuse(line, "\"name\" is a string that is not empty", error);
        }
        parsed.name = object["name"].get<std::string>();
    }
    // Counts the triggers present: none gives 0 and "at_ms" with "after_step" gives 2, both
    // refused. The branches below rely on exactly one being there, and the last takes "after_step"
    // without looking for it.
    const int triggers = int{object.contains("at_ms")} + int{object.contains("after_operation")} +
                         int{object.contains("after_step")};
    if (triggers != 1) {
        return Refuse(line, "a step has one trigger: \"at_ms\", \"after_operation\" or "
                            "\"after_step\"",
                      error);
    }
    if (object.contains("count") && !object.contains("after_operation")) {
        return Refuse(line, "\"count\" goes with \"after_operation\"", error);
    }
    if (object.contains("delay_ms") && !object.contains("after_step")) {
        return Refuse(line, "\"delay_ms\" goes with \"after_step\"", error);
    }
    if (object.contains("at_ms")) {
        parsed.trigger = ScenarioStep::Trigger::kAtTime;
        if (!Milliseconds(object["at_ms"], &parsed.ms)) {
            return Refuse(line, "\"at_ms\" is a time since OpenSession, 0 to " +
                                    std::to_string(kMaxScenarioMs) + " ms (none before it)",
                          error);
        }
    } else if (object.contains("after_operation")) {
        parsed.trigger = ScenarioStep::Trigger::kAfterOperation;
        // The operation is read as a wait's is.
        ControlRequest wait;
        std::string why;
        // Building a wait request lets the control channel's own parser check the operation and
        // the count, so a step accepts the same names, codes and ranges as a "wait" command. A bad
        // count is therefore also reported under "after_operation".
        json as_wait = {{"command", "wait"}, {"operation", object["after_operation"]}};
        if (object.contains("count")) {
            as_wait["count"] = object["count"];
        }
        if (!ParseControlRequest(as_wait, &wait, &why)) {
            return Refuse(line, "\"after_operation\": " + why, error);
        }
        parsed.operation = wait.operation;
        // In a wait, 0 stands for the next one; a step stores that as 1.
        parsed.count = wait.count != 0 ? wait.count : 1;
    } else {
        parsed.trigger = ScenarioStep::Trigger::kAfterStep;
        // Only the name is handed back, since the step it refers to may be on a later line.
        // ParseScenario turns it into an index.
        if (!object["after_step"].is_string()) {
            return Refuse(line, "\"after_step\" names another step", error);
        }
        *after_name = object["after_step"].get<std::string>();
        // Without "delay_ms", parsed.ms keeps the value a new step starts with.
        if (object.contains("delay_ms") && !Milliseconds(object["delay_ms"], &parsed.ms)) {
            return Refuse(line, "\"delay_ms\" is 0 to " + std::to_string(kMaxScenarioMs) + " ms",
                          error);
        }
    }
    if (!object.contains("do")) {
        return Refuse(line, "a step needs \"do\": a control request", error);
    }
    std::string why;
    if (!ParseControlRequest(object["do"], &parsed.request, &why)) {
        return Refuse(line, "\"do\": " + why, error);
    }
    using Kind = ControlRequest::Kind;
    // A request can be valid on the control channel and still be refused here: the command's table
    // row decides whether a step may use it.
    if (!parsed.request.command->in_scenarios) {
        return Refuse(line, "\"do\": a step changes the camera; " + ControlClientCommands() +
                                " are for a control client",
                      error);
    }
    if (parsed.request.kind == Kind::kFaultAdd) {
        // The rule is read now, so that a bad one is refused at the start.
        FaultRules scratch;
        // Added to a throwaway rule set, so the rule is checked by the code that reads rules and
        // no camera's faults change.
        if (!scratch.Add(parsed.request.rule, &why)) {
            return Refuse(line, "\"do\": " + why, error);
        }
    }
    // Only a client given by number is refused; "next", or no client at all, passes.
    if ((parsed.request.kind == Kind::kFaultAdd || parsed.request.kind == Kind::kFaultClear) &&
        parsed.request.client.kind == FaultClient::Kind::kNumber) {
        // Connection numbers are drawn at random when a client connects.
        return Refuse(line, "\"do\": a scenario cannot know a client's connection number; "
                            "\"client\": \"next\" is the next client to connect",
                      error);
    }
    *step = std::move(parsed);
    return true;
}

}  // namespace

// Makes three passes: parse the lines, resolve the "after_step" names, look for loops. Names can
// be resolved only after the first pass because a step may follow one written further down.
// *scenario is untouched on failure.
bool ParseScenario(const std::string &text, Scenario *scenario, std::string *error)
{
    Scenario parsed;
    std::map<std::string, std::size_t> by_name;
    // Runs parallel to parsed.steps: an entry is added for each step, blank when its trigger is
    // not "after_step", so index i means the same step in both.
    std::vector<std::string> after_names;
    std::istringstream lines(text);
    std::string line;
    std::size_t number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the file.
        ++number;
        // getline leaves the '\r' of a CRLF line ending in place.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        // Tested before the new step is parsed: exactly kMaxScenarioSteps steps pass, and the next
        // one is refused.
        if (parsed.steps.size() == kMaxScenarioSteps) {
            return Refuse(number, "more than " + std::to_string(kMaxScenarioSteps) + " steps",
                          error);
        }
        json object;
        std::string why;
        if (!ParseJsonLine(line, "a step", &object, &why)) {
            return Refuse(number, why, error);
        }
        ScenarioStep step;
        std::string after_name;
        if (!ParseStep(object, number, &step, &after_name, error)) {
            return false;
        }
        // Registers the index the step is about to get, so this must come before the push_back,
        // which also moves the name away. Unnamed steps are not registered, so there may be
        // several.
        if (!step.name.empty() && !by_name.emplace(step.name, parsed.steps.size()).second) {
            return Refuse(number, "a second step named \"" + step.name + "\"", error);
        }
        parsed.steps.push_back(std::move(step));
        after_names.push_back(std::move(after_name));
    }
    for (std::size_t i = 0; i < parsed.steps.size(); ++i) {
        ScenarioStep &step = parsed.steps[i];
        if (step.trigger != ScenarioStep::Trigger::kAfterStep) {
            continue;
        }
        const auto found = by_name.find(after_names[i]);
        if (found == by_name.end()) {
            return Refuse(step.line, "\"after_step\": no step is named \"" + after_names[i] + "\"",
                          error);
        }
        // An index, not a pointer, so it stays valid when the steps are moved to the caller.
        step.after = found->second;
    }
    // A step that follows itself, however far round, would never start.
    for (std::size_t i = 0; i < parsed.steps.size(); ++i) {
        std::size_t at = i;
        // Follows the chain from step i until it reaches a step with another kind of trigger. If A
        // follows B and B follows A, the walk from A is back at A after two hops. If C follows A,
        // the walk from C never returns to C, so the hop limit ends it: with three steps it stops
        // when hops is 4. This needs every `after` to be resolved already.
        for (std::size_t hops = 0; parsed.steps[at].trigger == ScenarioStep::Trigger::kAfterStep;
             ++hops) {
            at = parsed.steps[at].after;
            if (at == i || hops > parsed.steps.size()) {
                return Refuse(parsed.steps[i].line,
                              "the step follows itself (a loop of \"after_step\")", error);
            }
        }
    }
    *scenario = std::move(parsed);
    return true;
}

bool LoadScenario(const std::string &path, Scenario *scenario, std::string *error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read the scenario " + path;
        return false;
    }
    std::string text;
    char buffer[65536];
    // The last block usually fails the read but still delivers bytes, hence the gcount test. For
    // 70000 bytes, the first read gives 65536, the second fails with 4464 that are still appended,
    // and the third gives 0 and ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        // Checked after each block, so an oversized file is given up at most one buffer past the
        // limit. A file of exactly 4194304 bytes is accepted.
        if (text.size() > kMaxScenarioBytes) {
            *error = "the scenario " + path + " is larger than " +
                     std::to_string(kMaxScenarioBytes) + " bytes";
            return false;
        }
    }
    if (!ParseScenario(text, scenario, error)) {
        *error = "scenario " + path + ", " + *error;
        return false;
    }
    return true;
}

// Stops at the first step the camera cannot carry out and reports its line. Supports is only asked
// and no request is performed. A target that keeps the default Supports, as ModelCamera does,
// passes any scenario.
bool CheckScenario(const Scenario &scenario, const ControlTarget &camera,
                   const std::string &path, std::string *error)
{
    for (const ScenarioStep &step : scenario.steps) {
        std::string why;
        if (!camera.Supports(step.request, &why)) {
            *error = "scenario " + path + ", line " + std::to_string(step.line) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
