// The rows of the control channel's command table, each whole, and each
// read by its own row: a new command without a parser, a handler or a
// sample here fails before a client sends it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ptpcam/control/control_commands.h"
#include "ptpcam/control/control_request.h"
#include "ptpcam/control/scenario.h"

namespace camdata {
namespace ptpcam {
namespace {

// One well-formed request of each command.
const std::map<std::string, std::string> kSamples = {
    {"press-shutter", R"({"command": "press-shutter"})"},
    {"set",           R"({"command": "set", "property": "0xD010", "value": 3})"},
    {"battery",       R"({"command": "battery", "level": 20})"},
    {"card",          R"({"command": "card", "action": "remove"})"},
    {"power",         R"({"command": "power", "action": "off"})"},
    {"unplug",        R"({"command": "unplug"})"},
    {"plug",          R"({"command": "plug"})"},
    {"fault",         R"({"command": "fault", "action": "add", "rule": "busy:GetObject:2"})"},
    {"state",         R"({"command": "state"})"},
    {"events",        R"({"command": "events"})"},
    {"wait",          R"({"command": "wait", "operation": "GetObject"})"},
    {"operations",    R"({"command": "operations", "since": 3})"},
    {"clock",         R"({"command": "clock", "set": "20270102T030405"})"},
};

TEST(ControlCommands, EachRowHasAUniqueNameItsFieldsAParserAndAHandler)
{
    std::set<std::string> names;
    for (const ControlCommand &row : ControlCommands()) {
        const std::string name = row.name;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_EQ(FindControlCommand(name), &row) << name;
        EXPECT_NE(row.parse, nullptr) << name;
        // Only wait is answered later, by the control itself; a step cannot wait.
        EXPECT_EQ(row.handle == nullptr, name == "wait") << name;
        EXPECT_FALSE(row.in_scenarios && row.handle == nullptr) << name;
        std::set<std::string> fields;
        for (const char *field : row.fields) {
            EXPECT_TRUE(fields.insert(field).second) << name << ": \"" << field << "\" twice";
            EXPECT_STRNE(field, "command") << name;
            EXPECT_STRNE(field, "id") << name;
        }
        EXPECT_NE(ControlCommandList().find(name), std::string::npos) << name;
    }
    EXPECT_EQ(FindControlCommand("shoot"), nullptr);
}

// Each row reads its sample and refuses a field it does not list; a
// scenario's step may do it only where the row says.
TEST(ControlCommands, EachRowReadsItsRequestsAndSaysWhetherAStepMayDoThem)
{
    for (const ControlCommand &row : ControlCommands()) {
        const auto sample = kSamples.find(row.name);
        ASSERT_NE(sample, kSamples.end()) << row.name << ": no sample request in this test";
        ControlRequest request;
        std::string error;
        ASSERT_TRUE(ParseControlLine(sample->second, &request, &error)) << error;
        EXPECT_EQ(request.command, &row) << row.name;

        nlohmann::json extra = nlohmann::json::parse(sample->second);
        extra["unlisted"] = 1;
        EXPECT_FALSE(ParseControlRequest(extra, &request, &error)) << row.name;
        EXPECT_NE(error.find("takes no field \"unlisted\""), std::string::npos) << error;

        Scenario scenario;
        const std::string step = R"({"at_ms": 0, "do": )" + sample->second + "}\n";
        EXPECT_EQ(ParseScenario(step, &scenario, &error), row.in_scenarios) << row.name;
        if (!row.in_scenarios) {
            EXPECT_EQ(error, "line 1: \"do\": a step changes the camera; state, events, wait "
                             "and operations are for a control client");
        }
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
