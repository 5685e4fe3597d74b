// Scenario files: each trigger read, and every malformed file refused as a
// whole with the line and what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "ptpcam/control/scenario.h"
#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

using Trigger = ScenarioStep::Trigger;

// The three steps use the three triggers, one each, and the lines end in both "\n" and "\r\n", so
// a carriage return must not spoil a step.
TEST(Scenario, ReadsEachTriggerAndSkipsCommentsAndBlankLines)
{
    const std::string text =
        "# the battery dies during a download\n"
        "\n"
        R"({"name": "low", "after_operation": "GetObject", "count": 2, "do": {"command": "battery", "level": 0}})" "\n"
        R"({"after_step": "low", "delay_ms": 50, "do": {"command": "power", "action": "off"}})" "\r\n"
        R"({"at_ms": 0, "do": {"command": "press-shutter"}})" "\n";
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenario(text, &scenario, &error)) << error;
    ASSERT_EQ(scenario.steps.size(), 3u);

    const ScenarioStep &low = scenario.steps[0];
    EXPECT_EQ(low.line, 3u);
    EXPECT_EQ(low.name, "low");
    EXPECT_EQ(low.trigger, Trigger::kAfterOperation);
    EXPECT_EQ(low.operation, kOpGetObject);
    EXPECT_EQ(low.count, 2u);
    EXPECT_EQ(low.request.kind, ControlRequest::Kind::kBattery);

    const ScenarioStep &off = scenario.steps[1];
    EXPECT_EQ(off.trigger, Trigger::kAfterStep);
    // The name in "after_step" has become the index of that step in scenario.steps, here 0 for
    // "low". Reordering the steps after parsing would break these links.
    EXPECT_EQ(off.after, 0u);
    // One field serves two triggers: it holds "delay_ms" for a step that follows another, and
    // "at_ms" for a step at a time, as in the third step below.
    EXPECT_EQ(off.ms, 50u);
    EXPECT_EQ(off.request.kind, ControlRequest::Kind::kPowerOff);

    const ScenarioStep &press = scenario.steps[2];
    EXPECT_EQ(press.trigger, Trigger::kAtTime);
    EXPECT_EQ(press.ms, 0u);
    EXPECT_EQ(press.line, 5u);
}

// A step may name the next client or leave the client out. A connection number, which a control
// client may give, is refused in a scenario; the refusal table below has those rows.
TEST(Scenario, TakesAFaultForTheNextClientOrForEvery)
{
    const std::string text =
        R"({"at_ms": 0, "do": {"command": "fault", "action": "add", "rule": "event-drop-after:0", "client": "next"}})" "\n"
        R"({"at_ms": 5, "do": {"command": "fault", "action": "add", "rule": "busy:GetObject"}})" "\n";
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenario(text, &scenario, &error)) << error;
    ASSERT_EQ(scenario.steps.size(), 2u);
    EXPECT_TRUE(scenario.steps[0].request.client == FaultClient::Next());
    // The rule is kept as its text, although parsing a scenario also checks that it is a known
    // fault in the right form.
    EXPECT_EQ(scenario.steps[0].request.rule, "event-drop-after:0");
    EXPECT_TRUE(scenario.steps[1].request.client == FaultClient::Every());
}

// A file is taken whole or not at all: each case must give the line and the reason, and leave the
// caller's scenario untouched.
TEST(Scenario, RefusesAMalformedFileWithItsLineAndWhatIsWrong)
{
    const std::string good = R"({"name": "a", "at_ms": 10, "do": {"command": "press-shutter"}})" "\n";
    struct Case {
        std::string text;
        // It begins with the line number, so a right reason given for the wrong line fails too.
        const char *error;  // the start of the refusal
    };
    const Case cases[] = {
        {good + "battery 0\n",                                               "line 2: not JSON"},
        {good + R"({"at_ms": 5})" "\n",                                      "line 2: a step needs \"do\""},
        {good + R"({"at_ms": 5, "do": {"command": "shoot"}})" "\n",          "line 2: \"do\": unknown command \"shoot\""},
        {good + R"({"at_ms": 5, "do": {"command": "wait", "operation": "GetObject"}})" "\n",
                                                                             "line 2: \"do\": a step changes the camera"},
        {good + R"({"at_ms": -5, "do": {"command": "press-shutter"}})" "\n", "line 2: \"at_ms\" is a time since OpenSession"},
        {good + R"({"at_ms": 5.5, "do": {"command": "press-shutter"}})" "\n","line 2: \"at_ms\""},
        {good + R"({"do": {"command": "press-shutter"}})" "\n",              "line 2: a step has one trigger"},
        {good + R"({"at_ms": 1, "after_step": "a", "do": {"command": "press-shutter"}})" "\n",
                                                                             "line 2: a step has one trigger"},
        {good + R"({"after_step": "b", "do": {"command": "press-shutter"}})" "\n",
                                                                             "line 2: \"after_step\": no step is named \"b\""},
        {good + R"({"name": "a", "at_ms": 1, "do": {"command": "press-shutter"}})" "\n",
                                                                             "line 2: a second step named \"a\""},
        {good + R"({"after_operation": "Shoot", "do": {"command": "press-shutter"}})" "\n",
                                                                             "line 2: \"after_operation\""},
        {good + R"({"after_operation": "GetObject", "count": 0, "do": {"command": "press-shutter"}})" "\n",
                                                                             "line 2: \"after_operation\""},
        {good + R"({"at_ms": 1, "count": 2, "do": {"command": "press-shutter"}})" "\n",
                                                                             "line 2: \"count\" goes with"},
        {good + R"({"at_ms": 1, "every_ms": 2, "do": {"command": "press-shutter"}})" "\n",
                                                                             "line 2: a step takes no field \"every_ms\""},
        {R"({"name": "x", "after_step": "y", "do": {"command": "press-shutter"}})" "\n"
         R"({"name": "y", "after_step": "x", "do": {"command": "press-shutter"}})" "\n",
                                                                             "line 1: the step follows itself"},
        {R"({"name": "x", "after_step": "x", "do": {"command": "press-shutter"}})" "\n",
                                                                             "line 1: the step follows itself"},
        {good + R"({"at_ms": 1, "do": {"command": "fault", "action": "add", "rule": "event-lost:1"}})" "\n",
                                                                             "line 2: \"do\": unknown fault \"event-lost\""},
        {good + R"({"at_ms": 1, "do": {"command": "fault", "action": "add", "rule": "event-delay:1s"}})" "\n",
                                                                             "line 2: \"do\": fault \"event-delay:1s\": expected event-delay:MS"},
        {good + R"({"at_ms": 1, "do": {"command": "fault", "action": "add", "rule": "delay:1", "client": 3}})" "\n",
                                                                             "line 2: \"do\": a scenario cannot know a client's connection number"},
        {good + R"({"at_ms": 1, "do": {"command": "fault", "action": "clear", "client": 3}})" "\n",
                                                                             "line 2: \"do\": a scenario cannot know"},
        {good + R"({"at_ms": 1, "do": {"command": "fault", "action": "add", "rule": "delay:1", "client": "first"}})" "\n",
                                                                             "line 2: \"do\": \"fault\" \"client\" is a client's connection number"},
        // A line of brackets alone: refused, never built (its copy would
        // take the stack).
        {good + R"({"at_ms": 1, "do": {"command": "press-shutter", "id": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}}\n",
                                                                             "line 2: a step nests deeper than 32 levels"},
    };
    for (const Case &c : cases) {
        Scenario scenario;
        // Seven empty steps serve as a mark. No case has more than two steps, so clearing,
        // replacing or appending to the list would change the size.
        scenario.steps.resize(7);
        std::string error;
        EXPECT_FALSE(ParseScenario(c.text, &scenario, &error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix: 0 when the error begins with the expected text, npos otherwise.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n -> " << error;
        EXPECT_EQ(scenario.steps.size(), 7u) << "a refused file changed the scenario";
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
