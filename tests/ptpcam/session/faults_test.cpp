// Faults on demand: the option syntax, which operation each rule meets,
// and what the session makes of it.
#include <gtest/gtest.h>

#include <string>

#include "../fake_property_source.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/session.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::FakePropertySource;
using testing::Request;
using Kind = TransportFault::Kind;

// Checks fault rules at two levels. First a FaultRules set stands alone: rule texts go in through
// Add, and Consult (for operations) and ConsultEvent (for events) say what applies to a given
// ordinal and client. Then a Session over a CameraState built with such rules is driven with
// requests, and the fault is read from the Reply or from EventFaultFor. The session itself breaks
// no connection; it skips or carries out the operation and names the fault for its caller.
// Ordinals count from 1; the first group passes them by hand, while in the second the session
// counts operations itself.
TEST(FaultRules, ParseEveryKindAndRefuseWhatIsNoRule)
{
    struct Case {
        const char *text;
        bool valid;
    };
    // Neighbouring rows pin the limits: a delay of 60000 is accepted and 60001 refused. The number
    // means different things by kind: in "busy:X:N" it picks the Nth X, so 0 is refused, while in
    // "drop-after:N" it is how many operations pass first, so 0 is valid and meets the very first
    // one.
    const Case cases[] = {
        {"busy:GetDevicePropDesc:2", true},
        {"busy:0x1014", true},  // by code, every one
        {"drop-after:3", true},
        {"drop-after:0", true},
        {"silent-after:5", true},
        {"drop-in-data:GetDeviceInfo", true},
        {"short-data:GetDevicePropValue:1", true},
        {"delay:250", true},
        {"usb-stall:OpenSession", true},  // any operation
        {"usb-no-zlp:GetObject:2", true},
        {"usb-disconnect-in-data:GetObject", true},
        {"usb-no-zlp:OpenSession", false},  // no data-in phase
        {"usb-disconnect-in-data:SendObject", false},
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
        {"event-drop-after:0", true},
        {"event-silent-after:3", true},
        {"event-delay:60000", true},
        {"event-delay:60001", false},
        {"event-drop-after", false},
        {"event-silent-after:x", false},
        {"event-delay:5:5", false},
        {"event-busy:GetObject", false},
        {"client:3:busy:GetObject", false},  // a rule's text names no client
    };
    // Each text gets a fresh rule set, so the size afterwards must be exactly 1 or 0. A refused
    // text must leave nothing behind and must explain itself in error; an accepted one must leave
    // error empty.
    for (const Case &c : cases) {
        FaultRules rules;
        std::string error;
        EXPECT_EQ(rules.Add(c.text, &error), c.valid) << c.text;
        EXPECT_EQ(rules.rules().size(), c.valid ? 1u : 0u) << c.text;
        EXPECT_EQ(error.empty(), c.valid) << c.text << ": " << error;
    }
}

TEST(FaultRules, HoldABoundedNumber)
{
    FaultRules rules;
    std::string error;
    // Identical texts are kept as separate rules, so duplicates count towards the limit even
    // though "delay:0" delays nothing.
    for (std::size_t i = 0; i < kMaxFaultRules; ++i) {
        ASSERT_TRUE(rules.Add("delay:0", &error)) << i;
    }
    // Here the rule is for the next client while the set is full of rules for everyone: both sorts
    // share one limit, and the refusal leaves the size unchanged.
    EXPECT_FALSE(rules.Add("delay:0", FaultClient::Next(), &error));
    EXPECT_NE(error.find("at most 1024 rules"), std::string::npos) << error;
    EXPECT_EQ(rules.rules().size(), kMaxFaultRules);
}

// Builds a set of rules that apply to all clients. A text that does not parse fails the test but
// the rest are still added; the ASSERT macros cannot be used here because the function returns a
// value.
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
    // The two delays add up, 20 + 5 = 25 ms, and are expected on each row whatever else happens to
    // the operation. "silent-after:6" lets operations 1 to 6 through and takes effect from the
    // 7th.
    const FaultRules rules = Rules({"busy:GetDevicePropDesc:2", "short-data:GetDeviceInfo",
                                    "delay:20", "delay:5", "silent-after:6"});
    struct Case {
        std::uint16_t code;
        std::uint64_t nth;
        std::uint64_t nth_of_code;
        bool busy;
        Kind kind;
    };
    // The count in "busy:GetDevicePropDesc:2" is matched against nth_of_code, not nth: the row
    // with nth 6 and nth_of_code 2 is busy. The row with nth 7 has the same nth_of_code but is not
    // busy, because the silent rule has taken over by then.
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

TEST(FaultRules, MeetOnlyTheClientTheyAreFor)
{
    FaultRules rules;
    std::string error;
    ASSERT_TRUE(rules.Add("busy:GetDeviceInfo", FaultClient::Number(7), &error)) << error;
    ASSERT_TRUE(rules.Add("delay:10", FaultClient::Number(8), &error)) << error;
    ASSERT_TRUE(rules.Add("delay:1", &error)) << error;
    ASSERT_TRUE(rules.Add("silent-after:0", FaultClient::Next(), &error)) << error;
    ASSERT_TRUE(rules.Add("event-silent-after:0", FaultClient::Number(8), &error)) << error;
    // Client number 0 is refused because 0 marks a session without a connection number, so such a
    // rule could name no particular client.
    EXPECT_FALSE(rules.Add("delay:1", FaultClient::Number(0), &error));
    struct Case {
        std::uint32_t client;
        bool busy;
        long delay_ms;
        EventFault::Kind event;
    };
    // Rules for one client add to those for everyone: client 8 waits 10 + 1 = 11 ms, while client
    // 7 gets the common 1 ms plus its own busy rule.
    const Case cases[] = {
        {7, true, 1, EventFault::Kind::kNone},
        {8, false, 11, EventFault::Kind::kWithhold},
        {9, false, 1, EventFault::Kind::kNone},   // the next client's rule waits for it
        {0, false, 1, EventFault::Kind::kNone},   // no connection number: every client's only
    };
    // Asking does not bind the waiting rule: client 9 is consulted here and still gets no fault,
    // because ClientConnected has not yet been called for it.
    for (const Case &c : cases) {
        const FaultDecision d = rules.Consult(kOpGetDeviceInfo, 1, 1, c.client);
        EXPECT_EQ(d.busy, c.busy) << c.client;
        EXPECT_EQ(d.fault.kind, Kind::kNone) << c.client;
        EXPECT_EQ(d.fault.delay, std::chrono::milliseconds(c.delay_ms)) << c.client;
        EXPECT_EQ(rules.ConsultEvent(1, c.client).kind, c.event) << c.client;
    }

    // The next client to connect takes the waiting rule; the one after does not.
    rules.ClientConnected(9);
    // "silent-after:0" lets nothing through, so it already meets operation 1.
    EXPECT_EQ(rules.Consult(kOpGetDeviceInfo, 1, 1, 9).fault.kind, Kind::kStopAnswering);
    rules.ClientConnected(10);
    EXPECT_EQ(rules.Consult(kOpGetDeviceInfo, 1, 1, 10).fault.kind, Kind::kNone);

    // One client's rules clear alone, and go when the client does.
    EXPECT_EQ(rules.Clear(FaultClient::Number(8)), 2u);
    // Nothing is left waiting, because the rule was bound to client 9 when that client connected.
    // The two cleared for client 8 were its delay and its event rule.
    EXPECT_EQ(rules.Clear(FaultClient::Next()), 0u);
    rules.ClientGone(9);
    // What remains is the rule of client 7 and the one for everyone. The texts carry no client, so
    // they can be listed just as they were added.
    EXPECT_EQ(rules.texts(), (std::vector<std::string>{"busy:GetDeviceInfo", "delay:1"}));
}

TEST(FaultRules, MeetTheEventsTheyCount)
{
    // The event rules count like the operation rules: "event-silent-after:2" withholds from the
    // 3rd event on, and "event-drop-after:4" takes over from the 5th, where both would match. The
    // delays add up to 30 + 20 = 50 ms, also for events that meet no other fault.
    const FaultRules rules =
        Rules({"event-silent-after:2", "event-delay:30", "event-drop-after:4", "event-delay:20"});
    using EventKind = EventFault::Kind;
    const EventKind expected[] = {EventKind::kNone, EventKind::kNone, EventKind::kWithhold,
                                  EventKind::kWithhold, EventKind::kDrop, EventKind::kDrop};
    for (std::uint64_t nth = 1; nth <= 6; ++nth) {
        const EventFault fault = rules.ConsultEvent(nth);
        EXPECT_EQ(fault.kind, expected[nth - 1]) << nth;  // the drop first
        EXPECT_EQ(fault.delay, std::chrono::milliseconds(50)) << nth;
    }
    // The event rules meet no operation, and the operation rules no event.
    const FaultDecision d = rules.Consult(kOpGetDeviceInfo, 9, 9);
    // Operation 9 is past the counts of both event rules, so a mix-up of the two families would
    // show here as a fault or a delay.
    EXPECT_EQ(d.fault.kind, Kind::kNone);
    EXPECT_EQ(d.fault.delay, std::chrono::milliseconds(0));
    EXPECT_EQ(Rules({"drop-after:0", "delay:5"}).ConsultEvent(1).kind, EventKind::kNone);
    EXPECT_EQ(Rules({"drop-after:0", "delay:5"}).ConsultEvent(1).delay,
              std::chrono::milliseconds(0));
}

// A camera whose session meets the rules given to Start; state and session are null until then.
// The members are declared in order of dependence, so on destruction the session goes before the
// state, and the state before the camera and its source.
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
        // The old session has to end before its state is replaced, since ending a session removes
        // its client's rules from that state. A new pair also starts the operation counts afresh,
        // so a test may call Start repeatedly.
        session.reset();
        state = std::make_unique<CameraState>(camera, std::move(setup));
        session = std::make_unique<Session>(*state);
    }
    // Sends a request with an empty data-out phase; tests that set a property call Handle directly
    // to supply the value.
    Reply Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {})
    {
        return session->Handle(Request(code, params), {});
    }
};

TEST_F(FaultySession, AnswersDeviceBusyToTheNthOperationOfAKindAndDoesNothingElse)
{
    // The first rule meets just the first OpenSession, so the repeat succeeds. The second has no
    // number and meets each SetDevicePropValue.
    Start({"busy:OpenSession:1", "busy:SetDevicePropValue"});
    EXPECT_EQ(Do(kOpOpenSession, {1}).response, kRcDeviceBusy);
    EXPECT_FALSE(session->open());  // the busy operation was not carried out
    EXPECT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    EXPECT_EQ(session->Handle(Request(kOpSetDevicePropValue, {0xD010}), {0x03}).response,
              kRcDeviceBusy);
    // The value still reads 0x00, not the 0x03 that was sent, and no change event was queued: a
    // busy answer leaves no trace.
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
    // OpenSession is operation 1, so kinds[i] belongs to operation i + 2. With "drop-after:3",
    // operations 2 and 3 pass and the 4th, kinds[2], is the first to be dropped.
    // "drop-in-data:GetDeviceInfo:2" skips the first GetDeviceInfo at kinds[1] and meets the
    // second at kinds[4].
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
        // A braced list is evaluated from left to right, so the five operations are sent in the
        // order written, which the counts depend on.
        const Reply replies[] = {Do(kOpGetDevicePropDesc, {0xD010}), Do(kOpGetDeviceInfo),
                                 Do(kOpGetDevicePropDesc, {0x5555}), Do(kOpCloseSession),
                                 Do(kOpGetDeviceInfo)};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(replies[i].fault.kind, c.kinds[i]) << c.fault << ", operation " << i + 2;
        }
    }
    // A dropped operation is not carried out.
    Start({"drop-after:1"});
    // This uses up the one operation that "drop-after:1" lets through.
    Do(kOpOpenSession, {1});
    EXPECT_EQ(session->Handle(Request(kOpSetDevicePropValue, {0xD010}), {0x03}).fault.kind,
              Kind::kDropBeforeResponse);
    Bytes value;
    // The value is read from the state rather than through the session, because any further
    // operation would be dropped as well.
    ASSERT_TRUE(state->settings().Value(0xD010, &value));
    EXPECT_EQ(value, Bytes{0x00});
}

TEST_F(FaultySession, DelaysEveryAnswer)
{
    Start({"delay:150"});
    EXPECT_EQ(Do(kOpGetDeviceInfo).fault.delay, std::chrono::milliseconds(150));
    // An operation code the camera does not know is delayed like the others. A delay leaves the
    // fault kind at kNone, since it only postpones an otherwise normal answer.
    EXPECT_EQ(Do(0x9999).fault.delay, std::chrono::milliseconds(150));
    EXPECT_EQ(Do(kOpGetDeviceInfo).fault.kind, Kind::kNone);
}

TEST_F(FaultySession, TheSecondHostToConnectGetsDeviceBusy)
{
    // Rules for a client follow its session: the next one to start takes
    // the rule waiting for it, and its own rules go when it ends.
    Start({});
    Session first(*state, 11);
    std::string error;
    // The rule is added after the first session exists and before the second is made, so the
    // second is the next client. Moving this line would give the rule to another session.
    ASSERT_TRUE(state->faults().Add("busy:OpenSession", FaultClient::Next(), &error)) << error;
    auto second = std::make_unique<Session>(*state, 12);
    Session third(*state, 13);
    EXPECT_EQ(first.Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    EXPECT_EQ(second->Handle(Request(kOpOpenSession, {1}), {}).response, kRcDeviceBusy);
    EXPECT_EQ(third.Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    ASSERT_EQ(state->faults().rules().size(), 1u);
    // Once taken, the rule no longer waits: it now names client 12, which is why the third session
    // opens normally.
    EXPECT_TRUE(state->faults().rules()[0].client == FaultClient::Number(12));
    second.reset();
    EXPECT_TRUE(state->faults().empty());
}

TEST_F(FaultySession, AnswersForItsClientsEventRules)
{
    Start({"event-delay:40"});
    std::string error;
    ASSERT_TRUE(state->faults().Add("event-drop-after:1", FaultClient::Number(21), &error));
    Session dropped(*state, 21);
    Session other(*state, 22);
    // EventFaultFor takes the ordinal of the event. Client 21 receives event 1 and is dropped at
    // event 2, while client 22 is touched just by the delay meant for everyone.
    EXPECT_EQ(dropped.EventFaultFor(1).kind, EventFault::Kind::kNone);
    EXPECT_EQ(dropped.EventFaultFor(2).kind, EventFault::Kind::kDrop);
    EXPECT_EQ(other.EventFaultFor(2).kind, EventFault::Kind::kNone);
    EXPECT_EQ(other.EventFaultFor(2).delay, std::chrono::milliseconds(40));
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
