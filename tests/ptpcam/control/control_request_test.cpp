// The control channel's requests as a test writes them: each command read
// with its fields, and every malformed line refused with a reason that
// names what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "ptpcam/control/control_request.h"
#include "ptpcam/control/json_line.h"
#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

using Kind = ControlRequest::Kind;

// The table checks only which kind each line is read as. The requests after it check the fields
// themselves: the two spellings of a number, the limits, and the defaults of what a line leaves
// out.
TEST(ControlRequest, ReadsEachCommandWithItsFields)
{
    struct Case {
        const char *line;
        Kind kind;
    };
    // One command can give several kinds: card, power and fault are split by "action", so each
    // action has its own row. The two clock rows share a kind, so this table does not tell a clock
    // that is set from one that is asked. The rule "x" names no fault and is still read:
    // ParseControlLine takes the rule as text, while a scenario's step has it checked on loading.
    const Case cases[] = {
        {R"({"command": "press-shutter"})",                        Kind::kPressShutter},
        {R"({"command": "set", "property": 53264, "value": 3})",   Kind::kSet},
        {R"({"command": "battery", "level": 0})",                  Kind::kBattery},
        {R"({"command": "card", "action": "remove"})",             Kind::kCardRemove},
        {R"({"command": "card", "action": "insert"})",             Kind::kCardInsert},
        {R"({"command": "card", "action": "fill", "free": 0})",    Kind::kCardFill},
        {R"({"command": "power", "action": "off"})",               Kind::kPowerOff},
        {R"({"command": "power", "action": "on"})",                Kind::kPowerOn},
        {R"({"command": "fault", "action": "add", "rule": "x"})",  Kind::kFaultAdd},
        {R"({"command": "fault", "action": "clear"})",             Kind::kFaultClear},
        {R"({"command": "state", "id": "a"})",                     Kind::kState},
        {R"({"command": "events"})",                               Kind::kEvents},
        {R"({"command": "wait", "operation": "GetObject"})",       Kind::kWait},
        {R"({"command": "operations", "since": 4})",               Kind::kOperations},
        {R"({"command": "clock"})",                                Kind::kClock},
        {R"({"command": "clock", "set": "20270102T030405"})",      Kind::kClock},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one fails, and a fresh request
    // per row keeps an earlier row's kind from passing for this one's.
    for (const Case &c : cases) {
        ControlRequest request;
        std::string error;
        EXPECT_TRUE(ParseControlLine(c.line, &request, &error)) << c.line << ": " << error;
        EXPECT_EQ(request.kind, c.kind) << c.line;
    }

    ControlRequest set;
    std::string error;
    ASSERT_TRUE(ParseControlLine(R"({"command":"set","property":"0xD010","value":[1,2],"id":9})",
                                 &set, &error));
    // The string "0xD010" and the number 53264 used in the table are the same property, so a
    // client may write either form.
    EXPECT_EQ(set.property, 0xD010);
    // The value stays the JSON it came as. Its fit to the property's type is a separate matter,
    // settled by PropertyValueToWire, which needs the DataType.
    EXPECT_EQ(set.value, nlohmann::json::array({1, 2}));
    // The id is kept as JSON with its own type: the number 9 here, the string "a" in the table,
    // even nested arrays in the depth test below.
    EXPECT_EQ(set.id, 9);

    ControlRequest wait;
    ASSERT_TRUE(ParseControlLine(
        R"({"command":"wait","operation":"0x1009","timeout_ms":250,"count":3})", &wait, &error));
    // An operation is taken by hexadecimal code here and by name in the next wait; 0x1009 is 4105,
    // the decimal form used in the refusal table.
    EXPECT_EQ(wait.operation, kOpGetObject);
    EXPECT_EQ(wait.timeout_ms, 250u);
    EXPECT_EQ(wait.count, 3u);

    // This one request is read into three times, so each result must replace the client left by
    // the line before.
    ControlRequest one;
    ASSERT_TRUE(ParseControlLine(
        R"({"command":"fault","action":"add","rule":"delay:5","client":4294967295})", &one, &error));
    // 4294967295 is 0xFFFFFFFF, the largest number 32 bits hold; one more is refused in the table
    // below rather than wrapping to 0.
    EXPECT_TRUE(one.client == FaultClient::Number(0xFFFFFFFF));
    ASSERT_TRUE(ParseControlLine(R"({"command":"fault","action":"clear","client":"next"})", &one,
                                 &error));
    EXPECT_TRUE(one.client == FaultClient::Next());
    ASSERT_TRUE(ParseControlLine(R"({"command":"fault","action":"clear"})", &one, &error));
    // The line names no client, and the request still held Next from the line before. Every
    // therefore shows that a missing "client" is written as the default and not left as it was.
    EXPECT_TRUE(one.client == FaultClient::Every());

    ControlRequest plain;
    ASSERT_TRUE(ParseControlLine(R"({"command":"wait","operation":"InitiateCapture"})", &plain,
                                 &error));
    EXPECT_EQ(plain.operation, kOpInitiateCapture);
    EXPECT_EQ(plain.timeout_ms, kDefaultWaitMs);
    // Zero means that no count was given. It cannot be confused with a client's own number,
    // because a line that says "count": 0 is refused.
    EXPECT_EQ(plain.count, 0u);
    // A null id marks a request that carried none.
    EXPECT_TRUE(plain.id.is_null());
    EXPECT_EQ(plain.camera, 1u);  // the first camera unless told

    ControlRequest second;
    ASSERT_TRUE(ParseControlLine(R"({"command":"unplug","camera":2})", &second, &error));
    EXPECT_EQ(second.kind, Kind::kUnplug);
    EXPECT_EQ(second.camera, 2u);
}

// Each line has one thing wrong, or lacks one thing, so the reason found shows which check refused
// it. A new check placed ahead of the others can change the reason a row gets.
TEST(ControlRequest, RefusesWhatIsNotARequestAndSaysWhy)
{
    struct Case {
        const char *line;
        // Matched anywhere in the error, so the wording around it may change without breaking the
        // row.
        const char *reason;  // a part of the refusal
    };
    // Numbers are refused, not rounded, converted or wrapped: 50.5 and "50" are no level, and
    // 65536, which would be 0 in 16 bits, is no property. The two wait rows with 4105 name
    // GetObject correctly, so they get past the operation and fail on timeout_ms and count.
    // "0x9999" is well-formed hexadecimal but still refused, so the form of a code alone is not
    // enough.
    const Case cases[] = {
        {"",                                                         "not JSON"},
        {"battery 20",                                               "not JSON"},
        {R"({"command": "state"} {"command": "state"})",            "not JSON"},
        {R"(["state"])",                                             "a JSON object"},
        {R"({"level": 3})",                                          "needs \"command\""},
        {R"({"command": 7})",                                        "needs \"command\""},
        {R"({"command": "shoot"})",                                  "unknown command \"shoot\""},
        {R"({"command": "state", "verbose": true})",                 "takes no field \"verbose\""},
        {R"({"command": "battery"})",                                "from 0 to 100"},
        {R"({"command": "battery", "level": 101})",                  "from 0 to 100"},
        {R"({"command": "battery", "level": -1})",                   "from 0 to 100"},
        {R"({"command": "battery", "level": 50.5})",                 "from 0 to 100"},
        {R"({"command": "battery", "level": "50"})",                 "from 0 to 100"},
        {R"({"command": "card", "action": "eject"})",                "\"remove\" or \"insert\""},
        {R"({"command": "card", "action": "fill"})",                 "wants \"free\""},
        {R"({"command": "card", "action": "fill", "free": -1})",     "wants \"free\""},
        {R"({"command": "card", "action": "fill", "free": "1M"})",   "wants \"free\""},
        {R"({"command": "card", "action": "fill", "free": 1.5})",    "wants \"free\""},
        {R"({"command": "card", "action": "remove", "free": 1})",    "takes no \"free\""},
        {R"({"command": "power"})",                                  "\"off\" or \"on\""},
        {R"({"command": "fault", "action": "add"})",                 "wants \"rule\""},
        {R"({"command": "fault", "action": "clear", "rule": "x"})",  "takes no \"rule\""},
        {R"({"command": "fault", "action": "add", "rule": "x", "client": "7"})",  "\"client\" is a client's connection number"},
        {R"({"command": "fault", "action": "add", "rule": "x", "client": 0})",    "\"client\" is a client's connection number"},
        {R"({"command": "fault", "action": "add", "rule": "x", "client": -7})",   "\"client\" is a client's connection number"},
        {R"({"command": "fault", "action": "add", "rule": "x", "client": 4294967296})", "\"client\" is"},
        {R"({"command": "fault", "action": "add", "rule": "x", "client": 7.5})",  "\"client\" is"},
        {R"({"command": "fault", "action": "add", "rule": "x", "client": null})", "\"client\" is"},
        {R"({"command": "fault", "action": "clear", "client": "all"})",          "\"client\" is"},
        {R"({"command": "battery", "level": 5, "client": 7})",       "takes no field \"client\""},
        {R"({"command": "set", "value": 1})",                        "\"property\""},
        {R"({"command": "set", "property": 65536, "value": 1})",     "\"property\""},
        {R"({"command": "set", "property": "0xZZ", "value": 1})",    "\"property\""},
        {R"({"command": "set", "property": 1, "value": true})",      "\"value\""},
        {R"({"command": "set", "property": 1})",                     "\"value\""},
        {R"({"command": "wait"})",                                   "\"operation\""},
        {R"({"command": "wait", "operation": "TakePicture"})",       "\"operation\""},
        {R"({"command": "wait", "operation": "0x9999"})",            "\"operation\""},
        {R"({"command": "wait", "operation": 4105, "timeout_ms": 600001})", "timeout_ms"},
        {R"({"command": "wait", "operation": 4105, "count": 0})",    "\"count\""},
        {R"({"command": "operations", "since": -1})",                "\"since\""},
        {R"({"command": "events", "since": "3"})",                   "\"since\""},
        {R"({"command": "clock", "set": 20270102})",                 "\"set\" is a date"},
        {R"({"command": "state", "camera": 0})",                     "\"camera\" is a camera's number"},
        {R"({"command": "state", "camera": 256})",                   "\"camera\" is a camera's number"},
        {R"({"command": "state", "camera": -2})",                    "\"camera\" is a camera's number"},
        {R"({"command": "state", "camera": "2"})",                   "\"camera\" is a camera's number"},
        {R"({"command": "state", "camera": 1.5})",                   "\"camera\" is a camera's number"},
    };
    for (const Case &c : cases) {
        ControlRequest request;
        // A mark to show whether a refused line wrote anything; no row carries 42 as its level.
        request.level = 42;
        std::string error;
        EXPECT_FALSE(ParseControlLine(c.line, &request, &error)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
        // The row with "level": 5 and a "client" matters most here: its level is good, yet the
        // line is refused for the other field, so 5 must not reach the caller's request. A parser
        // that filled the request as it went would fail on it.
        EXPECT_EQ(request.level, 42) << "a refused line changed the request: " << c.line;
    }
}

// Copying a value and writing it back out recurse once per level: a line of
// brackets alone must be refused, not take the camera's stack.
TEST(ControlRequest, RefusesALineNestedDeeperThanTheBound)
{
    struct Case {
        // The request's own object is one level more, so a line is depth + 1 levels deep.
        std::size_t depth;  // arrays within each other in the id
        bool read;
    };
    // With the bound at 32, 31 arrays inside the object make exactly 32 levels and are read, while
    // 32 arrays make 33 and are refused. The last row's 60000 brackets stay below the 65536 bytes
    // of a line, so its depth is what refuses it and not its length.
    const Case cases[] = {
        {kMaxJsonDepth - 1, true},
        {kMaxJsonDepth,     false},
        {30000,             false},  // within a line's 64 KiB
    };
    for (const Case &c : cases) {
        // The brackets balance, which makes the id valid JSON at every depth; an unbalanced one
        // would be refused as not JSON and prove nothing about the bound.
        const std::string id = std::string(c.depth, '[') + std::string(c.depth, ']');
        ControlRequest request;
        std::string error;
        EXPECT_EQ(ParseControlLine(R"({"command": "state", "id": )" + id + "}", &request, &error),
                  c.read)
            << c.depth;
        // The whole message is compared, and a line that is read must leave the error empty.
        EXPECT_EQ(error, c.read ? "" : "a request nests deeper than 32 levels") << c.depth;
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
