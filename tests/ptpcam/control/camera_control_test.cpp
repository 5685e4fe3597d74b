// The control channel's commands carried out on a camera with a real store
// and image maker, a session beside them as the host: each command's
// effect as the host sees it, its events, and every refusal changing
// nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../fake_property_source.h"
#include "../session/manual_timer.h"
#include "../session/requests.h"
#include "ptpcam/control/camera_control.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/session.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;
using testing::FakePropertySource;
using testing::ManualTimer;
using testing::Request;

// Stands in for the server around the camera: it counts deliveries and holds the power switch as a
// plain flag, so a test can read what a command did or set the state it should meet.
class FakeHost : public CameraHost {
public:
    void DeliverEvents() override { ++deliveries; }
    void SetPowered(bool on) override { is_on = on; }
    bool powered() const override { return is_on; }
    std::vector<ClientInfo> Clients() const override { return clients; }
    std::vector<SentEvent> SentEvents() const override
    {
        // A fixed event, unrelated to what the sessions raise. The events report must show it as
        // client 7, transaction 3, parameter 5.
        return {SentEvent{7, CameraEvent{kEvObjectAdded, 3, {5}}}};
    }
    int deliveries = 0;
    bool is_on = true;
    // Fault rules for one client are accepted only for a number in this list, so a test that needs
    // a second client adds it here.
    std::vector<ClientInfo> clients{ClientInfo{7, "127.0.0.1", true}};
};

// The members are built in order, each from those above it: source, standard properties, camera,
// then the state in SetUp. Destruction runs the other way, so control and session go before the
// state they refer to.
class Control : public ::testing::Test {
protected:
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    // The standard properties a camera adds, BatteryLevel among them.
    StandardProperties standard{source, Sizes(), "20261226T010203"};
    EmulatedCamera camera{standard, "Model F1"};
    ImageMaker maker;
    ObjectStore store;
    std::unique_ptr<CameraState> state;
    std::unique_ptr<Session> session;
    FakeHost host;
    std::unique_ptr<CameraControl> control;

    // Both the standard properties and the camera setup are built from this, so the sizes the
    // camera offers and the sizes it makes images in agree.
    static ModelSizes Sizes()
    {
        ModelSizes sizes;
        sizes.sizes = {ImageSize{"Small", 64, 48}};
        sizes.thumb_width = 16;
        sizes.thumb_height = 12;
        return sizes;
    }

    void SetUp() override
    {
        CameraSetup setup;
        // The camera works on the fixture's own store, which is why Handles and the burst test can
        // look at the store directly instead of asking through the session.
        setup.store = &store;
        setup.images = &maker;
        setup.sizes = Sizes();
        state = std::make_unique<CameraState>(camera, std::move(setup));
        control = std::make_unique<CameraControl>(*state, host);
        session = std::make_unique<Session>(*state);
        // This counts as an operation the host performed, so it appears in the performed counts
        // and the operations log of the tests below.
        ASSERT_EQ(Do(kOpOpenSession, {1}).response, kRcOk);
    }

    Reply Do(std::uint16_t code, std::initializer_list<std::uint32_t> params = {})
    {
        return session->Handle(Request(code, params), {});
    }

    // The reply to one request line (the test's requests are well formed).
    json Run(const std::string &line)
    {
        ControlRequest request;
        std::string error;
        EXPECT_TRUE(ParseControlLine(line, &request, &error)) << line << ": " << error;
        json reply;
        // The callback writes to a local, so the command must answer before Execute returns. A
        // wait that stays pending must not go through here, since its later answer would refer to
        // a variable that is gone; the wait test calls Execute itself.
        control->Execute(request, [&reply](const json &r) { reply = r; });
        return reply;
    }

    std::vector<ObjectHandle> Handles()
    {
        // All storages, all formats and any parent: folders are listed along with images, so one
        // first capture gives three handles.
        std::vector<ObjectHandle> handles;
        EXPECT_EQ(store.Handles(kAllStorages, kAllFormats, kAnyParent, &handles), kRcOk);
        return handles;
    }

    std::vector<std::uint8_t> Value(std::uint16_t code)
    {
        std::vector<std::uint8_t> value;
        EXPECT_TRUE(state->settings().Value(code, &value));
        return value;
    }
};

TEST_F(Control, PressShutterCapturesAndAnnouncesItAsTheCamerasOwn)
{
    const json reply = Run(R"({"command": "press-shutter", "id": "s1"})");
    EXPECT_EQ(reply, (json{{"ok", true}, {"id", "s1"}}));
    EXPECT_EQ(Handles(), (std::vector<ObjectHandle>{1, 2, 3}));  // DCIM, 100CAMDT, the image
    // Transaction 0 marks events that no host operation caused. The folders are announced before
    // the image inside them, and CaptureComplete comes last.
    EXPECT_EQ(session->TakeEvents(),
              (std::vector<CameraEvent>{{kEvObjectAdded, 0, {1}}, {kEvObjectAdded, 0, {2}},
                                        {kEvObjectAdded, 0, {3}}, {kEvCaptureComplete, 0, {}}}));
    // One delivery covers all four events of the capture.
    EXPECT_EQ(host.deliveries, 1);

    // With the power off the press is refused before anything is stored: still three handles, and
    // no event.
    host.is_on = false;
    EXPECT_EQ(Run(R"({"command": "press-shutter"})")["ok"], false);
    EXPECT_EQ(Handles().size(), 3u);
    EXPECT_TRUE(session->TakeEvents().empty());
}

TEST_F(Control, APulledCardOrThePowerSwitchEndsABurstWithThePicturesMadeSoFar)
{
    ManualTimer timer;
    // With this timer a burst advances only when the test calls Fire, so it can be stopped at a
    // known point between two pictures.
    state->set_timer(&timer);
    // The value is given as its raw bytes, low byte first: {3, 0} is a 16-bit 3, a burst of three
    // pictures.
    ASSERT_EQ(state->settings().Set(kPropBurstNumber, {3, 0}), kRcOk);
    const struct {
        const char *what;
        bool by_host;  // InitiateCapture (transaction 5), else the body's shutter
        const char *command;
        const char *undo;
        std::vector<CameraEvent> announced;  // after the command's own events
    } cases[] = {
        {"card pulled", false, R"({"command":"card","action":"remove"})",
         R"({"command":"card","action":"insert"})",
         {{kEvStoreRemoved, 0, {0x00010001}}, {kEvCaptureComplete, 0, {}}}},
        {"card pulled from the host's", true, R"({"command":"card","action":"remove"})",
         R"({"command":"card","action":"insert"})",
         {{kEvStoreRemoved, 0, {0x00010001}}, {kEvCaptureComplete, 5, {}}}},
        {"power off", true, R"({"command":"power","action":"off"})",
         R"({"command":"power","action":"on"})", {}},
    };
    for (const auto &c : cases) {
        // Counts JPEG images only. The first capture also creates two folders, which would
        // otherwise upset the before + 1 check in the first case.
        const auto images = [&] {
            std::vector<ObjectHandle> handles;
            EXPECT_EQ(store.Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &handles), kRcOk);
            return handles.size();
        };
        const std::size_t before = images();
        if (c.by_host) {
            ASSERT_EQ(Do(kOpInitiateCapture, {0, 0}).response, kRcOk) << c.what;
        } else {
            ASSERT_EQ(Run(R"({"command":"press-shutter"})")["ok"], true) << c.what;
        }
        ASSERT_TRUE(timer.Fire()) << c.what;
        // Drops the events of the burst so far, so that the comparison with c.announced sees only
        // what the command itself brings about.
        session->TakeEvents();
        ASSERT_EQ(Run(c.command)["ok"], true) << c.what;
        // The burst must be given up at once, not at its next picture: no shot is left waiting.
        // CaptureComplete then carries the transaction that began the burst, 5 for the host's and
        // 0 for the shutter, while a power-off announces nothing.
        EXPECT_FALSE(timer.pending()) << c.what;
        EXPECT_EQ(session->TakeEvents(), c.announced) << c.what;
        // The card goes back in, or the power on, before the images are counted, because a pulled
        // card takes its objects with it. It also shows that the return does not resume the burst.
        ASSERT_EQ(Run(c.undo)["ok"], true) << c.what;
        session->TakeEvents();
        // One picture of three made and kept; nothing more comes.
        EXPECT_EQ(images(), before + 1) << c.what;
        EXPECT_FALSE(timer.Fire()) << c.what;
    }
    // The timer is a local that ends with this test, while the state lives on in the fixture and
    // must not keep a pointer to it.
    state->set_timer(nullptr);
}

TEST_F(Control, CardFillLeavesTheFreeSpaceAskedForAndIsAnnounced)
{
    // Puts objects on the card first, so the most that can be free is less than the empty card's
    // space and the upper limit below is a real one.
    ASSERT_EQ(Run(R"({"command":"press-shutter"})")["ok"], true);
    session->TakeEvents();
    const auto free_space = [&] {
        const Reply info = Do(kOpGetStorageInfo, {0x00010001});
        std::uint64_t free = 0;
        // The free space is a 64-bit number at offset 14 of the storage info, low byte first, so
        // it is built from the highest byte down. For 1000 the last two steps read 0x03 and then
        // 0xE8: 3 * 256 + 232.
        for (std::size_t i = 8; i-- > 0;) {
            free = (free << 8) | info.data.at(14 + i);
        }
        return free;
    };
    // Taken before any fill, so this is all that the stored objects leave. It is the largest value
    // a fill may ask for, and left + 1 is the smallest that is refused.
    const std::uint64_t left = free_space();
    EXPECT_EQ(Run(R"({"command":"card","action":"fill","free":1000})"), (json{{"ok", true}}));
    EXPECT_EQ(free_space(), 1000u);
    EXPECT_EQ(session->TakeEvents(),
              (std::vector<CameraEvent>{{kEvStorageInfoChanged, 0, {0x00010001}}}));
    // The next capture finds no room.
    EXPECT_EQ(Do(kOpInitiateCapture, {0, 0}).response, kRcStoreFull);

    // More than the card's objects leave, or a card that is out: refused,
    // nothing changed.
    const json above = Run(R"({"command":"card","action":"fill","free":)" +
                           std::to_string(left + 1) + "}");
    EXPECT_EQ(above["error"], "the card cannot have " + std::to_string(left + 1) +
                                  " bytes free: what it holds leaves " + std::to_string(left));
    EXPECT_EQ(free_space(), 1000u);
    // A fill is refused while the card is out, even for 0 bytes free, which would be valid with
    // the card in.
    ASSERT_EQ(Run(R"({"command":"card","action":"remove"})")["ok"], true);
    EXPECT_EQ(Run(R"({"command":"card","action":"fill","free":0})")["error"], "the card is out");
    ASSERT_EQ(Run(R"({"command":"card","action":"insert"})")["ok"], true);
    session->TakeEvents();
    // The fill belongs to the card and not to its being inserted: pulling it and putting it back
    // changes nothing.
    EXPECT_EQ(free_space(), 1000u);
    // Back to all the objects leave.
    EXPECT_EQ(Run(R"({"command":"card","action":"fill","free":)" + std::to_string(left) + "}")["ok"],
              true);
    // A fill deletes no objects and is not final: asking for the full remainder undoes it.
    EXPECT_EQ(free_space(), left);
}

TEST_F(Control, SetIsCheckedAsTheHostsSetIsAndAnnounced)
{
    struct Case {
        const char *line;
        const char *refusal;  // null: set
    };
    // Each refusal stops at a different check: 2 fits the type but is not an allowed value, 256 is
    // one past what a UINT8 holds, "3" is a string, 0xD00D cannot be written and 0x1234 is no
    // property of this camera.
    const Case cases[] = {
        {R"({"command":"set","property":"0xD010","value":3})",     nullptr},
        {R"({"command":"set","property":"0xD010","value":2})",     "InvalidDevicePropValue"},
        {R"({"command":"set","property":"0xD010","value":256})",   "does not fit a UINT8"},
        {R"({"command":"set","property":"0xD010","value":"3"})",   "is an integer"},
        {R"({"command":"set","property":"0xD00D","value":1})",     "AccessDenied"},
        {R"({"command":"set","property":"0x1234","value":1})",     "DevicePropNotSupported"},
    };
    for (const Case &c : cases) {
        // Read anew for each case. The first case changes the value to 3, so the refusals after it
        // must leave 3 in place and not the initial 0.
        const std::vector<std::uint8_t> before = Value(0xD010);
        const json reply = Run(c.line);
        const std::vector<CameraEvent> events = session->TakeEvents();
        if (c.refusal == nullptr) {
            EXPECT_EQ(reply["ok"], true) << c.line << ": " << reply;
            EXPECT_EQ(Value(0xD010), std::vector<std::uint8_t>{3});
            EXPECT_EQ(events, (std::vector<CameraEvent>{{kEvDevicePropChanged, 0, {0xD010}}}));
            continue;
        }
        EXPECT_EQ(reply["ok"], false) << c.line;
        // Only a part of the message is compared, so its wording around the reason may change.
        EXPECT_NE(reply["error"].get<std::string>().find(c.refusal), std::string::npos)
            << c.line << ": " << reply;
        EXPECT_EQ(Value(0xD010), before) << c.line;
        EXPECT_TRUE(events.empty()) << c.line;
    }
}

TEST_F(Control, BatteryIsHeldAndAnnounced)
{
    EXPECT_EQ(Run(R"({"command":"battery","level":15})")["ok"], true);
    // The level is read back from the state as well as seen in the event, so an announcement
    // without the change would fail.
    EXPECT_EQ(state->BatteryLevel(), std::optional<std::uint8_t>(15));
    EXPECT_EQ(session->TakeEvents(),
              (std::vector<CameraEvent>{{kEvDevicePropChanged, 0, {kBatteryLevelProperty}}}));
}

TEST_F(Control, APulledCardTakesItsStorageAwayUntilItIsBack)
{
    ASSERT_EQ(Run(R"({"command":"press-shutter"})")["ok"], true);
    session->TakeEvents();

    EXPECT_EQ(Run(R"({"command":"card","action":"remove"})")["ok"], true);
    EXPECT_EQ(session->TakeEvents(),
              (std::vector<CameraEvent>{{kEvStoreRemoved, 0, {0x00010001}}}));
    // The host finds no storage and no object; a capture has nowhere to go.
    const Reply ids = Do(kOpGetStorageIDs);
    // Four zero bytes are a 32-bit count of 0: an empty list of storages, not an empty reply.
    EXPECT_EQ(ids.data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Do(kOpGetObject, {3}).response, kRcInvalidObjectHandle);
    EXPECT_EQ(Do(kOpGetStorageInfo, {0x00010001}).response, kRcInvalidStorageId);
    // A missing card is told apart from a full one, for which the fill test expects kRcStoreFull.
    EXPECT_EQ(Do(kOpInitiateCapture, {0, 0}).response, kRcStoreNotAvailable);
    EXPECT_EQ(Run(R"({"command":"press-shutter"})")["ok"], false);
    // Removing the card twice is an error and not a silent success, and it must not announce a
    // second removal.
    const json again = Run(R"({"command":"card","action":"remove"})");
    EXPECT_EQ(again["error"], "the card is already out");
    EXPECT_TRUE(session->TakeEvents().empty());

    // What the card holds comes back with it.
    EXPECT_EQ(Run(R"({"command":"card","action":"insert"})")["ok"], true);
    EXPECT_EQ(session->TakeEvents(), (std::vector<CameraEvent>{{kEvStoreAdded, 0, {0x00010001}}}));
    // Handle 3 names the same image as before. Objects keep their handles while the card is out,
    // so a host's earlier handles work again.
    EXPECT_EQ(Do(kOpGetObject, {3}).response, kRcOk);
    EXPECT_EQ(Handles().size(), 3u);
}

TEST_F(Control, PowerGoesToTheHostAndASecondSwitchIsRefused)
{
    EXPECT_EQ(Run(R"({"command":"power","action":"off"})")["ok"], true);
    EXPECT_FALSE(host.is_on);
    // The first command set the fake host's flag, and the second is refused by what the host now
    // reports through powered().
    EXPECT_EQ(Run(R"({"command":"power","action":"off"})")["error"], "the camera is already off");
    EXPECT_EQ(Run(R"({"command":"power","action":"on"})")["ok"], true);
    EXPECT_TRUE(host.is_on);
}

// The cable is the host's to plug: a camera not on USB refuses both.
TEST_F(Control, PlugAndUnplugGoToTheHost)
{
    // FakeHost overrides nothing for the cable, so this is the answer for any host that leaves
    // those calls alone.
    for (const char *line : {R"({"command":"unplug"})", R"({"command":"plug"})"}) {
        const auto reply = Run(line);
        EXPECT_EQ(reply["ok"], false) << line;
        EXPECT_EQ(reply["error"], "the camera is not on USB (serve --usb)") << line;
    }
}

TEST_F(Control, FaultRulesChangeAtRunTime)
{
    EXPECT_EQ(Run(R"({"command":"fault","action":"add","rule":"busy:GetDeviceInfo"})")["ok"], true);
    // The rule takes effect on the session that is already open; no reconnect is needed.
    EXPECT_EQ(Do(kOpGetDeviceInfo).response, kRcDeviceBusy);
    const json bad = Run(R"({"command":"fault","action":"add","rule":"busy:NoSuchOp"})");
    EXPECT_EQ(bad["ok"], false);
    // The rule that could not be parsed left the list as it was, with just the first one in it.
    EXPECT_EQ(state->faults().texts(), std::vector<std::string>{"busy:GetDeviceInfo"});
    EXPECT_EQ(Run(R"({"command":"fault","action":"clear"})")["ok"], true);
    EXPECT_EQ(Do(kOpGetDeviceInfo).response, kRcOk);
    EXPECT_TRUE(state->faults().empty());
}

TEST_F(Control, FaultRulesForOneClientAddClearAndReportWithTheirClient)
{
    // Client 8 must be listed as connected, or the rule added for it below would be refused like
    // the one for client 9.
    host.clients.push_back(ClientInfo{8, "127.0.0.1", false});
    // The fixture's own session was given no number, so rules for one client are tried on these
    // two, which share the same camera state.
    Session seven(*state, 7);
    Session eight(*state, 8);
    const char *added[] = {
        R"({"command":"fault","action":"add","rule":"busy:GetDeviceInfo","client":7})",
        R"({"command":"fault","action":"add","rule":"event-silent-after:0","client":8})",
        R"({"command":"fault","action":"add","rule":"delay:1"})",
        R"({"command":"fault","action":"add","rule":"busy:OpenSession","client":"next"})",
    };
    for (const char *line : added) {
        EXPECT_EQ(Run(line)["ok"], true) << line;
    }
    // The same request gives different answers: the busy rule is tied to 7 and passes 8 by. The
    // delay rule has no client and does not change the response code.
    EXPECT_EQ(seven.Handle(Request(kOpGetDeviceInfo), {}).response, kRcDeviceBusy);
    EXPECT_EQ(eight.Handle(Request(kOpGetDeviceInfo), {}).response, kRcOk);
    // After 0 events means from the very first, so event 1 is already withheld.
    EXPECT_EQ(eight.EventFaultFor(1).kind, EventFault::Kind::kWithhold);
    // The rules are listed in the order they were added. One that holds for all has no client key,
    // and one for the next connection has the word instead of a number.
    EXPECT_EQ(Run(R"({"command":"state"})")["faults"], json::parse(R"([
        {"rule": "busy:GetDeviceInfo", "client": 7},
        {"rule": "event-silent-after:0", "client": 8},
        {"rule": "delay:1"},
        {"rule": "busy:OpenSession", "client": "next"}])"));

    // A number no client has now is refused, and so is a bad rule for a
    // client: nothing changes.
    const json gone = Run(R"({"command":"fault","action":"add","rule":"delay:1","client":9})");
    EXPECT_EQ(gone["ok"], false);
    EXPECT_NE(gone["error"].get<std::string>().find("no client 9 is connected"), std::string::npos);
    // The rule text here carries a client prefix of its own beside the client field. It is refused
    // although both name 7.
    const json bad =
        Run(R"({"command":"fault","action":"add","rule":"client:7:delay:1","client":7})");
    EXPECT_NE(bad["error"].get<std::string>().find("names no client"), std::string::npos);
    EXPECT_EQ(state->faults().rules().size(), 4u);

    // One client's clear leaves the others' rules.
    const json cleared = Run(R"({"command":"fault","action":"clear","client":7})");
    // The count is of the rules removed. Of the four, client 7 had one and "next" had one, which
    // leaves two for the clear without a client, and that one takes rules of every kind.
    EXPECT_EQ(cleared, (json{{"ok", true}, {"cleared", 1}}));
    EXPECT_EQ(seven.Handle(Request(kOpGetDeviceInfo), {}).response, kRcOk);
    EXPECT_EQ(Run(R"({"command":"fault","action":"clear","client":"next"})")["cleared"], 1);
    EXPECT_EQ(state->faults().texts(),
              (std::vector<std::string>{"event-silent-after:0", "delay:1"}));
    EXPECT_EQ(Run(R"({"command":"fault","action":"clear"})")["cleared"], 2);
    EXPECT_TRUE(state->faults().empty());
}

TEST_F(Control, WaitReturnsOnceTheHostHasPerformedTheOperation)
{
    json reply;
    int replies = 0;
    ControlRequest wait;
    std::string error;
    ASSERT_TRUE(ParseControlLine(R"({"command":"wait","operation":"GetObjectHandles","id":1})",
                                 &wait, &error));
    // Goes to Execute directly because the answer comes later. reply and replies are declared
    // outside the callback and so are still there when it runs.
    control->Execute(wait, [&](const json &r) { reply = r, ++replies; });
    EXPECT_TRUE(control->waiting());
    // Another operation does not end the wait.
    Do(kOpGetStorageIDs);
    EXPECT_EQ(replies, 0);
    Do(kOpGetObjectHandles, {kAllStorages, 0, 0});
    // The answer arrives within the Do call itself: the session handling the operation is what
    // completes the wait, with no polling.
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(reply, (json{{"ok", true}, {"operation", "GetObjectHandles"}, {"count", 1},
                           {"response", "0x2001 OK"}, {"id", 1}}));
    EXPECT_FALSE(control->waiting());

    // A total already reached answers at once.
    EXPECT_EQ(Run(R"({"command":"wait","operation":"GetObjectHandles","count":1})")["count"], 1);

    // Time up: the wait is refused and ends.
    ASSERT_TRUE(ParseControlLine(R"({"command":"wait","operation":"GetObject","timeout_ms":5})",
                                 &wait, &error));
    control->Execute(wait, [&](const json &r) { reply = r, ++replies; });
    // Only one wait may be pending. The refusal goes to the newcomer's callback, so the first wait
    // stays and replies does not move until TimeOut.
    EXPECT_EQ(Run(R"({"command":"wait","operation":"GetObject"})")["error"],
              "a wait is already pending");
    // Time passes only by this call here; the 5 ms are not measured but do appear in the message.
    // The count rises from 1 to 2, a single answer for the wait that ran out.
    control->TimeOut();
    EXPECT_EQ(replies, 2);
    EXPECT_EQ(reply["error"], "timed out after 5 ms waiting for GetObject (performed 0 times)");
    EXPECT_FALSE(control->waiting());
}

TEST_F(Control, StateAndEventsReportWhatTheCameraHoldsAndSent)
{
    Run(R"({"command":"press-shutter"})");
    Run(R"({"command":"battery","level":40})");
    Run(R"({"command":"fault","action":"add","rule":"delay:1"})");
    Do(kOpGetStorageIDs);
    // The state is asked for last, so that it shows the effects of all four steps above together.
    const json state_report = Run(R"({"command":"state"})");
    EXPECT_EQ(state_report["battery"], 40);
    EXPECT_EQ(state_report["card"], "in");
    EXPECT_EQ(state_report["powered"], true);
    EXPECT_EQ(state_report["storages"], json::parse(R"([{"id":"0x00010001","objects":3}])"));
    ASSERT_EQ(state_report["objects"].size(), 3u);
    EXPECT_EQ(state_report["objects"][0]["name"], "DCIM");
    EXPECT_EQ(state_report["objects"][2]["name"], "IMG_0001.JPG");
    EXPECT_EQ(state_report["objects"][2]["parent"], 2);
    EXPECT_EQ(state_report["objects"][2]["format"], "0x3801");
    // Settings are reported as the hex of their raw bytes, so a one-byte 0 is "00".
    EXPECT_EQ(state_report["settings"]["0xD010"], "00");  // the description's CurrentValue
    EXPECT_EQ(state_report["faults"], json::parse(R"([{"rule":"delay:1"}])"));
    EXPECT_EQ(state_report["clients"][0]["number"], 7);
    // Only what a host performed is counted. The shutter press made an image but is no operation,
    // so it is absent.
    EXPECT_EQ(state_report["performed"], (json{{"OpenSession", 1}, {"GetStorageIDs", 1}}));

    const json events = Run(R"({"command":"events"})");
    // This list comes from the host's SentEvents, which is why it holds the fake's one fixed event
    // and not those of the shutter press.
    EXPECT_EQ(events["events"],
              json::parse(R"([{"client":7,"code":"0x4002","transaction":3,"params":[5],"sent":true}])"));
}

TEST_F(Control, ReportsTheOperationsAndEveryEventRaised)
{
    // Without a session the battery change has nobody to go to. It must still be recorded, with
    // sent false, while the capture made after the new session opens is recorded as sent.
    session.reset();  // no client: what the camera raises is kept all the same
    Run(R"({"command":"battery","level":40})");
    session = std::make_unique<Session>(*state, 7);
    Do(kOpOpenSession, {1});
    Run(R"({"command":"press-shutter"})");
    // The image is the last object the capture adds, after its two folders, so it has the last
    // handle.
    const ObjectHandle image = Handles().back();
    session->Handle(Request(kOpGetObject, {image}), {});

    const json raised = Run(R"({"command":"events"})")["raised"];
    ASSERT_GE(raised.size(), 4u);
    EXPECT_EQ(raised[0]["code"], "0x4006");
    EXPECT_EQ(raised[0]["params"], json::array({0x5001}));
    EXPECT_EQ(raised[0]["sent"], false);
    EXPECT_EQ(raised.back()["code"], "0x400D");  // CaptureComplete
    EXPECT_EQ(raised.back()["sent"], true);
    // since leaves out everything up to and including the number given, so one less than the last
    // number returns just the last event.
    const json later = Run(R"({"command":"events","since":)" +
                           std::to_string(raised.back()["number"].get<int>() - 1) + "}");
    EXPECT_EQ(later["raised"].size(), 1u);

    const json operations = Run(R"({"command":"operations"})")["operations"];
    ASSERT_EQ(operations.size(), 3u);  // the first session's OpenSession, then this one's two
    const json &download = operations[2];
    EXPECT_EQ(download["operation"], "GetObject");
    EXPECT_EQ(download["code"], "0x1009");
    EXPECT_EQ(download["client"], 7);
    // The log keeps the parameters as the host sent them, here the image's handle, so a test can
    // tell which object was fetched.
    EXPECT_EQ(download["params"], json::array({image}));
    EXPECT_EQ(download["response"], "0x2001");
    EXPECT_EQ(download["response_name"], "OK");
    EXPECT_GT(download["bytes_out"].get<std::uint64_t>(), 0u);
    // Operations are numbered from 1, so since 2 leaves only the third, the download.
    EXPECT_EQ(Run(R"({"command":"operations","since":2})")["operations"].size(), 1u);
}

TEST_F(Control, ReadsAndSetsTheClock)
{
    const json set = Run(R"({"command":"clock","set":"20270102T030405.5Z"})");
    EXPECT_EQ(set["ok"], true);
    // The first 13 characters are the date, the T, the hour and the minute. The seconds are left
    // out because the clock may have moved on between setting and reading it.
    EXPECT_EQ(set["clock"].get<std::string>().substr(0, 13), "20270102T0304");
    EXPECT_EQ(Run(R"({"command":"state"})")["clock"].get<std::string>().substr(0, 13),
              "20270102T0304");
    // Hosts are told, as for any setting the camera changes.
    const std::vector<CameraEvent> events = session->TakeEvents();
    // Looks at the last event only, so other events raised by the change would not fail the test.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().code, kEvDevicePropChanged);
    EXPECT_EQ(events.back().params, std::vector<std::uint32_t>{kPropDateTime});

    const json refused = Run(R"({"command":"clock","set":"garbage"})");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused["error"].get<std::string>().find("YYYYMMDDThhmmss"), std::string::npos);
    EXPECT_TRUE(session->TakeEvents().empty());
    // Without "set" the command only reads. The clock still shows the earlier setting, so the
    // refused text did not reset it.
    EXPECT_EQ(Run(R"({"command":"clock"})")["clock"].get<std::string>().substr(0, 13),
              "20270102T0304");
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
