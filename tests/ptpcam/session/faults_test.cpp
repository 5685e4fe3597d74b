// Faults on demand: the option syntax, which operation each rule meets,
// and what the session makes of it.
#include <gtest/gtest.h>

#include <string>

#include "../fake_property_source.h"
#include "ptpcam/ptp_codes.h"
#include "ptpcam/session/session.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::FakePropertySource;
using testing::Request;
using Kind = TransportFault::Kind;

TEST(FaultRules, ParseEveryKindAndRefuseWhatIsNoRule)
{
    struct Case {
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {"busy:GetDevicePropDesc:2", true},
        {"busy:0x1014", true},  // by code, every one
        {"drop-after:3", true},
        {"drop-after:0", true},
        {"silent-after:5", true},
        {"drop-in-data:GetDeviceInfo", true},
        {"short-data:GetDevicePropValue:1", true},
        {"delay:250", true},
        {"delay:60000", true},
        {"delay:60001", false},  // longer than the idle timeout
        {"busy:GetDevicePropDesc:0", false},  // N counts from 1
        {"busy:GetObjectz", false},
        {"busy:0x9999", false},  // no operation the camera knows
        {"drop-in-data:OpenSession", false},  // no data-in phase to drop in
        {"short-data:SetDevicePropValue", false},
        {"drop-after", false},
        {"drop-after:-1", false},
        {"drop-after:1:2", false},
        {"delay:1s", false},
        {"slow:10", false},
        {"", false},
    };
    for (const Case &c : cases) {
        FaultRules rules;
        std::string error;
        EXPECT_EQ(rules.Add(c.text, &error), c.valid) << c.text;
        EXPECT_EQ(rules.rules().size(), c.valid ? 1u : 0u) << c.text;
        EXPECT_EQ(error.empty(), c.valid) << c.text << ": " << error;
    }
}

FaultRules Rules(std::initializer_list<const char *> texts)
{
    FaultRules rules;
    for (const char *text : texts) {
        std::string error;
        EXPECT_TRUE(rules.Add(text, &error)) << error;
    }
    return rules;
}

TEST(FaultRules, MeetTheOperationsTheyName)
{
    const FaultRules rules = Rules({"busy:GetDevicePropDesc:2", "short-data:GetDeviceInfo",
                                    "delay:20", "delay:5", "silent-after:6"});
    struct Case {
        std::uint16_t code;
        std::uint64_t nth;
        std::uint64_t nth_of_code;
        bool busy;
        Kind kind;
    };
    const Case cases[] = {
        {kOpGetDevicePropDesc, 1, 1, false, Kind::kNone},
        {kOpGetDevicePropDesc, 2, 2, true, Kind::kNone},
        {kOpGetDevicePropDesc, 3, 3, false, Kind::kNone},
        {kOpGetDeviceInfo, 4, 1, false, Kind::kShortData},
        {kOpGetDeviceInfo, 5, 2, false, Kind::kShortData},
        {kOpGetDevicePropDesc, 6, 2, true, Kind::kNone},
        {kOpGetDevicePropDesc, 7, 2, false, Kind::kStopAnswering},  // the connection's fate first
    };
    for (const Case &c : cases) {
        const FaultDecision d = rules.Consult(c.code, c.nth, c.nth_of_code);
        EXPECT_EQ(d.busy, c.busy) << c.nth;
        EXPECT_EQ(d.fault.kind, c.kind) << c.nth;
        EXPECT_EQ(d.fault.delay, std::chrono::milliseconds(25)) << c.nth;
    }
}

class FaultySession : public ::testing::Test {
protected:
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    EmulatedCamera camera{source, "Model F1"};

    std::unique_ptr<CameraState> state;
    std::unique_ptr<Session> session;

    void Start(std::initializer_list<const char *> faults)
    {
        CameraSetup setup;
        setup.faults = Rules(faults);
        session.reset();
        state = std::make_unique<CameraState>(camera, std::move(setup));
        session = std::make_unique<Session>(*state);
    }
    Reply Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {})
    {
        return session->Handle(Request(code, params), {});
    }
};

TEST_F(FaultySession, AnswersDeviceBusyToTheNthOperationOfAKindAndDoesNothingElse)
{
    Start({"busy:OpenSession:1", "busy:SetDevicePropValue"});
    EXPECT_EQ(Do(kOpOpenSession, {1}).response, kRcDeviceBusy);
    EXPECT_FALSE(session->open());  // the busy operation was not carried out
    EXPECT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    EXPECT_EQ(session->Handle(Request(kOpSetDevicePropValue, {0xD010}), {0x03}).response,
              kRcDeviceBusy);
    EXPECT_EQ(Do(kOpGetDevicePropValue, {0xD010}).data, Bytes{0x00});
    EXPECT_TRUE(session->TakeEvents().empty());
}

TEST_F(FaultySession, AsksTheTransportForEachConnectionFault)
{
    struct Case {
        const char *fault;
        // The fault of each of five GetDevicePropDesc, GetDeviceInfo,
        // GetDevicePropDesc, CloseSession, GetDeviceInfo after OpenSession.
        Kind kinds[5];
    };
    const Case cases[] = {
        {"drop-after:3", {Kind::kNone, Kind::kNone, Kind::kDropBeforeResponse,
                          Kind::kDropBeforeResponse, Kind::kDropBeforeResponse}},
        {"silent-after:4", {Kind::kNone, Kind::kNone, Kind::kNone, Kind::kStopAnswering,
                            Kind::kStopAnswering}},
        {"drop-in-data:GetDeviceInfo:2",
         {Kind::kNone, Kind::kNone, Kind::kNone, Kind::kNone, Kind::kDropMidData}},
        // Every GetDevicePropDesc; one that answers with no data phase has
        // nothing to shorten.
        {"short-data:GetDevicePropDesc",
         {Kind::kShortData, Kind::kNone, Kind::kNone, Kind::kNone, Kind::kNone}},
    };
    for (const Case &c : cases) {
        Start({c.fault});
        ASSERT_EQ(Do(kOpOpenSession, {1}).fault.kind, Kind::kNone) << c.fault;
        const Reply replies[] = {Do(kOpGetDevicePropDesc, {0xD010}), Do(kOpGetDeviceInfo),
                                 Do(kOpGetDevicePropDesc, {0x5555}), Do(kOpCloseSession),
                                 Do(kOpGetDeviceInfo)};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(replies[i].fault.kind, c.kinds[i]) << c.fault << ", operation " << i + 2;
        }
    }
    // A dropped operation is not carried out.
    Start({"drop-after:1"});
    Do(kOpOpenSession, {1});
    EXPECT_EQ(session->Handle(Request(kOpSetDevicePropValue, {0xD010}), {0x03}).fault.kind,
              Kind::kDropBeforeResponse);
    Bytes value;
    ASSERT_TRUE(state->settings().Value(0xD010, &value));
    EXPECT_EQ(value, Bytes{0x00});
}

TEST_F(FaultySession, DelaysEveryAnswer)
{
    Start({"delay:150"});
    EXPECT_EQ(Do(kOpGetDeviceInfo).fault.delay, std::chrono::milliseconds(150));
    EXPECT_EQ(Do(0x9999).fault.delay, std::chrono::milliseconds(150));
    EXPECT_EQ(Do(kOpGetDeviceInfo).fault.kind, Kind::kNone);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
