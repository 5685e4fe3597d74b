// A replayed camera driven as a catalogue camera is, with no socket: the
// fault rules meet its sessions' requests and events, the control channel's
// commands change its state (announced as the camera's own events) or are
// refused with what the recording lacks, and a scenario that needs what
// the recording lacks is refused before it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ptpcam/control/camera_control.h"
#include "ptpcam/control/control_request.h"
#include "ptpcam/control/scenario.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/recording_samples.h"
#include "ptpcam/replay/replay_control.h"
#include "ptpcam/replay/replay_session.h"
#include "ptpcam/replay/replayed_camera.h"
#include "../session/requests.h"

namespace {

using namespace camdata::ptpcam;
using namespace camdata::ptpcam::testing;
using camdata::ptpcam::replay::ReplayControl;
using camdata::ptpcam::replay::ReplayedCamera;
using camdata::ptpcam::replay::ReplaySession;
using nlohmann::json;

// Drives one ReplayedCamera from two sides in a single process. Do sends PTP requests to a
// ReplaySession, while Run parses a control line and executes it on a CameraControl over a
// ReplayControl. Both sides share the camera's state, so a command's effect is looked for in the
// session's next reply or in the events waiting for it. Sample builds the recording behind it all,
// either whole or without the parts that the refusal tests need absent.
constexpr std::uint32_t kStorage = 0x00010001;
constexpr std::uint32_t kCaptured = 3;  // the object the recorded capture announced

// A camera with FNumber (a range) and one picture on one storage; with
// `whole`, BatteryLevel too and a capture: InitiateCapture answered, then
// ObjectAdded for object 3 and CaptureComplete.
Recording Sample(bool whole)
{
    Recording r;
    r.identity.transport = "ptpip";
    r.has_device_info = true;
    r.device_info = SampleDeviceInfo();
    r.properties[0x5007].descriptions.push_back({0, SampleFNumberDesc()});
    r.storage_ids = {kStorage};
    r.storage_infos[kStorage] = SampleStorageInfo();
    r.objects[1].storage = kStorage;
    // The announced size of 6 matches the six file bytes below, which GetObject returns and the
    // operations log counts.
    r.objects[1].info = SampleObjectInfo(6, 0);
    r.objects[1].file.present = true;
    r.objects[1].file.size = 6;
    r.objects[1].file.bytes = {1, 2, 3, 4, 5, 6};
    if (!whole) {
        return r;
    }
    r.properties[0x5001].descriptions.push_back({0, SampleBatteryDesc()});
    // Object 3 gets its ObjectInfo but no file bytes, so tests can look for its handle but have no
    // recorded content to download.
    r.objects[kCaptured].storage = kStorage;
    r.objects[kCaptured].info = SampleObjectInfo(8, 0);
    RecordedTransaction capture;
    capture.time_ms = 500;
    capture.transaction_id = 30;
    capture.code = kOpInitiateCapture;
    capture.params = {0, 0};
    capture.response = kRcOk;
    r.transcript.push_back(capture);
    for (const std::uint16_t code : {kEvObjectAdded, kEvCaptureComplete}) {
        RecordedEvent event;
        event.time_ms = 700;
        event.code = code;
        // This equals the capture's transaction id above and ties the event to that capture, so
        // pressing the shutter can replay the two together.
        event.after = 30;
        // ObjectAdded carries the new object's handle, while CaptureComplete carries the id of the
        // transaction that started the capture.
        event.params = {code == kEvObjectAdded ? kCaptured : 30};
        r.events.push_back(event);
    }
    return r;
}

// A host with no clients, whose delivery does nothing: events stay with the session until a test
// collects them through Events().
class FakeHost : public CameraHost {
public:
    void DeliverEvents() override {}
    void SetPowered(bool on) override { is_on = on; }
    bool powered() const override { return is_on; }
    std::vector<ClientInfo> Clients() const override { return {}; }
    std::vector<SentEvent> SentEvents() const override { return {}; }
    bool is_on = true;
};

// Opens a session on the sample camera before the test body runs. That OpenSession is the first
// entry in the operations log, so a test's own requests start at index 1.
class ReplayDriven : public ::testing::Test {
protected:
    explicit ReplayDriven(bool whole = true) : camera(Sample(whole)) {}

    void SetUp() override { ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk); }

    Reply Do(std::uint16_t code, std::vector<std::uint32_t> params = {},
             const std::vector<std::uint8_t> &data_out = {})
    {
        return session.Handle(Request(code, std::move(params)), data_out);
    }
    // Relies on Execute calling back before it returns: the lambda writes to a local by reference,
    // and without that call the reply would be a null json.
    json Run(const std::string &line)
    {
        ControlRequest request;
        std::string error;
        EXPECT_TRUE(ParseControlLine(line, &request, &error)) << line << ": " << error;
        json reply;
        control.Execute(request, [&reply](const json &r) { reply = r; });
        return reply;
    }
    std::vector<std::uint32_t> Handles()
    {
        std::vector<std::uint32_t> handles;
        // 0xFFFFFFFF asks for the objects of all storages; the two zeros ask for no format filter
        // and no parent folder filter.
        EXPECT_TRUE(ReadU32Array(Do(kOpGetObjectHandles, {0xFFFFFFFF, 0, 0}).data, &handles));
        return handles;
    }
    // The events the session has for its client now: code and first parameter.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> Events()
    {
        std::vector<std::pair<std::uint16_t, std::uint32_t>> events;
        for (const CameraEvent &event : session.TakeEvents()) {
            // The event's own transaction id is 0 even for a replayed capture; the recorded 30
            // shows up just as CaptureComplete's parameter.
            EXPECT_EQ(event.transaction_id, 0u);
            // An event without parameters is listed with 0, so it looks the same here as one whose
            // first parameter is 0.
            events.emplace_back(event.code, event.params.empty() ? 0 : event.params[0]);
        }
        return events;
    }

    // The camera must stay declared first: members are built in this order, and the session and
    // the control objects below are constructed from it.
    ReplayedCamera camera;
    ReplaySession session{camera, 7};
    ReplayControl controlled{camera};
    FakeHost host;
    CameraControl control{controlled, host};
};

// Leaves out BatteryLevel and the capture but keeps FNumber, so a command that the recording can
// back is still at hand.
class LackingReplay : public ReplayDriven {
protected:
    LackingReplay() : ReplayDriven(false) {}
};

TEST(ReplayFaults, EveryRuleMeetsAReplayedCamerasRequestsAndEvents)
{
    using Wire = TransportFault::Kind;
    struct Case {
        const char *rule;
        std::uint16_t code;   // the request after OpenSession and one GetObject
        std::uint16_t response;
        Wire wire;
        std::int64_t delay_ms;
    };
    // The checked request is the third of its session and, in the GetObject rows, the second
    // GetObject, which is where the counts of 2 apply. In rows that spoil the data phase the
    // response stays kRcOk: the session answers normally and the fault attached to the reply tells
    // the transport what to do with it.
    const std::vector<Case> cases = {
        {"busy:GetObject:2",           kOpGetObject,       kRcDeviceBusy, Wire::kNone,               0},
        {"drop-after:2",               kOpGetStorageIDs,   kRcGeneralError, Wire::kDropBeforeResponse, 0},
        {"silent-after:2",             kOpGetStorageIDs,   kRcGeneralError, Wire::kStopAnswering,    0},
        {"short-data:GetObject:2",     kOpGetObject,       kRcOk,         Wire::kShortData,          0},
        {"drop-in-data:GetObject",     kOpGetObject,       kRcOk,         Wire::kDropMidData,        0},
        {"usb-stall:GetStorageIDs",    kOpGetStorageIDs,   kRcOk,         Wire::kStall,              0},
        {"usb-no-zlp:GetObject",       kOpGetObject,       kRcOk,         Wire::kNoZeroPacket,       0},
        {"usb-disconnect-in-data:GetObject", kOpGetObject, kRcOk,         Wire::kDisconnectMidData,  0},
        {"delay:40",                   kOpGetStorageIDs,   kRcOk,         Wire::kNone,               40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        FaultRules rules;
        std::string error;
        ASSERT_TRUE(rules.Add(c.rule, &error)) << error;
        // A new camera and session for each rule start the counts afresh, so one row's requests
        // cannot use up another row's rule.
        ReplayedCamera camera(Sample(true), nullptr, rules);
        ReplaySession session(camera, 1);
        session.Handle(Request(kOpOpenSession, {1}), {});
        session.Handle(Request(kOpGetObject, {1}), {});
        // The parameter 1 is the object handle for GetObject. The GetStorageIDs rows carry it too,
        // and those for the stall and the delay still expect kRcOk.
        const Reply reply = session.Handle(Request(c.code, {1}), {});
        EXPECT_EQ(reply.response, c.response);
        EXPECT_EQ(reply.fault.kind, c.wire);
        EXPECT_EQ(reply.fault.delay.count(), c.delay_ms);
    }
    // The event connection's rules, for this client only.
    ReplayedCamera camera(Sample(true));
    std::string error;
    // The rule is added before either session exists and is tied to the next client, so the order
    // of the two constructions below decides that it falls on `first`.
    ASSERT_TRUE(camera.faults().Add("event-drop-after:1", FaultClient::Next(), &error)) << error;
    ReplaySession first(camera, 4);
    ReplaySession second(camera, 5);
    EXPECT_EQ(first.EventFaultFor(1).kind, EventFault::Kind::kNone);
    // A count of 1 lets the first event through and drops the connection at the second.
    EXPECT_EQ(first.EventFaultFor(2).kind, EventFault::Kind::kDrop);
    EXPECT_EQ(second.EventFaultFor(2).kind, EventFault::Kind::kNone);
}

TEST_F(ReplayDriven, FaultsAddedAtRunTimeMeetTheSessionAndTheOperationsAreRecorded)
{
    EXPECT_EQ(Run(R"({"command": "fault", "action": "add", "rule": "busy:GetObject"})")["ok"], true);
    EXPECT_EQ(Do(kOpGetObject, {1}).response, kRcDeviceBusy);
    // The reply gives the number of rules removed, here the one added above.
    EXPECT_EQ(Run(R"({"command": "fault", "action": "clear"})")["cleared"], 1);
    EXPECT_EQ(Do(kOpGetObject, {1}).response, kRcOk);
    Do(0x9999);  // never recorded

    const json operations = Run(R"({"command": "operations"})")["operations"];
    // The four are OpenSession from SetUp, the GetObject refused as busy, the one that succeeded,
    // and 0x9999. Index 1 is thus the busy one and index 2 the download of six bytes.
    ASSERT_EQ(operations.size(), 4u);
    EXPECT_EQ(operations[1]["response_name"], "DeviceBusy");
    EXPECT_EQ(operations[1]["client"], 7);
    EXPECT_EQ(operations[2]["bytes_out"], 6);
    const json state = Run(R"({"command": "state"})");
    // Requests refused by a fault count as performed too, hence 2.
    EXPECT_EQ(state["performed"]["GetObject"], 2);
    EXPECT_EQ(state["sessions_open"], 1);
    // An injected busy answer is no divergence from the recording; just the operation that the
    // recording does not know is listed.
    EXPECT_EQ(state["divergences"], json::array({"operation (0x9999): never recorded"}));
}

TEST_F(ReplayDriven, SetIsCheckedAgainstTheRecordedDescriptionAndAnnounced)
{
    EXPECT_EQ(Run(R"({"command": "set", "property": "0x5007", "value": 560})"),
              json({{"ok", true}}));
    // 560 is 0x0230, sent low byte first as 0x30, 0x02.
    EXPECT_EQ(Do(kOpGetDevicePropValue, {0x5007}).data, (std::vector<std::uint8_t>{0x30, 0x02}));
    // The sample's current value is already 560, so the change is announced even when the value
    // set is the one the property had.
    EXPECT_EQ(Events(), (std::vector<std::pair<std::uint16_t, std::uint32_t>>{
                            {kEvDevicePropChanged, 0x5007}}));
    // The body sets what a host cannot (BatteryLevel is get-only), but
    // never out of the description (0, 50 or 100).
    EXPECT_EQ(Run(R"({"command": "battery", "level": 100})")["ok"], true);
    EXPECT_EQ(Do(kOpGetDevicePropValue, {0x5001}).data, std::vector<std::uint8_t>{100});
    EXPECT_EQ(Run(R"({"command": "battery", "level": 20})")["error"],
              "property 0x5001 refused by its recorded description: 0x201C InvalidDevicePropValue");
    // 565 lies between 280 and 2200 but 285 above the minimum, which is not a multiple of the step
    // 10.
    EXPECT_EQ(Run(R"({"command": "set", "property": "0x5007", "value": 565})")["error"],
              "property 0x5007 refused by its recorded description: 0x201C InvalidDevicePropValue");
    EXPECT_EQ(Do(kOpGetDevicePropValue, {0x5007}).data, (std::vector<std::uint8_t>{0x30, 0x02}));
}

TEST_F(ReplayDriven, TheShutterReplaysTheRecordedCaptureOnce)
{
    // The recording holds object 3 as well, but its handle stays hidden until the capture that
    // announced it has been replayed.
    EXPECT_EQ(Handles(), std::vector<std::uint32_t>{1});
    EXPECT_EQ(Run(R"({"command": "press-shutter"})")["ok"], true);
    EXPECT_EQ(Events(), (std::vector<std::pair<std::uint16_t, std::uint32_t>>{
                            {kEvObjectAdded, kCaptured}, {kEvCaptureComplete, 30}}));
    EXPECT_EQ(Handles(), (std::vector<std::uint32_t>{1, kCaptured}));
    // A replayed capture is used up, and the sample holds one.
    EXPECT_EQ(Run(R"({"command": "press-shutter"})")["error"],
              "press-shutter: every capture the recording holds has been replayed");
}

TEST_F(ReplayDriven, APulledCardTakesTheRecordedStoragesAwayUntilItIsBack)
{
    EXPECT_EQ(Run(R"({"command": "card", "action": "remove"})")["ok"], true);
    EXPECT_EQ(Events(), (std::vector<std::pair<std::uint16_t, std::uint32_t>>{
                            {kEvStoreRemoved, kStorage}}));
    // An empty array on the wire: a 32-bit count of 0 and no ids.
    EXPECT_EQ(Do(kOpGetStorageIDs).data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // The object went with its storage, so its handle is invalid until the card is back.
    EXPECT_EQ(Do(kOpGetObject, {1}).response, kRcInvalidObjectHandle);
    EXPECT_EQ(Run(R"({"command": "card", "action": "remove"})")["error"], "the card is already out");
    EXPECT_EQ(Run(R"({"command": "card", "action": "insert"})")["ok"], true);
    EXPECT_EQ(Do(kOpGetObject, {1}).response, kRcOk);
    // Answers that differ because of a command, such as the invalid handle above, do not count as
    // divergences.
    EXPECT_TRUE(camera.divergences().empty());
}

TEST_F(LackingReplay, WhatTheRecordingLacksIsRefusedSayingWhat)
{
    const struct {
        const char *line;
        const char *error;
    } cases[] = {
        {R"({"command": "battery", "level": 20})",
         "battery: the recording has no BatteryLevel property (0x5001)"},
        {R"({"command": "clock", "set": "20260101T000000"})",
         "clock: the recording has no DateTime property (0x5011)"},
        {R"({"command": "press-shutter"})",
         "press-shutter: the recording has no capture (an InitiateCapture that announced an "
         "object) to replay"},
        {R"({"command": "set", "property": "0xD010", "value": 3})",
         "set: the recording has no description of property 0xD010"},
        {R"({"command": "card", "action": "fill", "free": 0})",
         "card fill: a replayed camera's storages hold what the recording holds; fill is for a "
         "catalogue camera's card"},
    };
    for (const auto &c : cases) {
        // The whole reply is compared, so a refusal carrying a further field would fail here too.
        EXPECT_EQ(Run(c.line), json({{"ok", false}, {"error", c.error}})) << c.line;
    }
    // A refused command must leave no trace: no event for the client and no divergence noted.
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(camera.divergences().empty());
}

TEST_F(LackingReplay, AScenarioNeedingWhatTheRecordingLacksIsRefusedAtItsStep)
{
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenario(
        "{\"at_ms\": 0, \"do\": {\"command\": \"set\", \"property\": \"0x5007\", \"value\": 560}}\n"
        "# the body's battery\n"
        "{\"at_ms\": 10, \"do\": {\"command\": \"battery\", \"level\": 5}}\n",
        &scenario, &error))
        << error;
    // The check takes the ReplayControl alone and runs nothing; the file name passed is the one
    // that the message repeats.
    EXPECT_FALSE(CheckScenario(scenario, controlled, "steps.jsonl", &error));
    EXPECT_EQ(error,
              "scenario steps.jsonl, line 3: battery: the recording has no BatteryLevel property "
              "(0x5001)");
    // Without the battery step just the FNumber step is left, which the recording can back, so the
    // same scenario passes.
    scenario.steps.pop_back();
    EXPECT_TRUE(CheckScenario(scenario, controlled, "steps.jsonl", &error));
}

}  // namespace
