// The control channel with the real gphoto2 as the host under test: each
// command acts on the camera while gphoto2 uses it, and gphoto2 sees what
// a camera doing the same would show it (the body's capture as events, a
// pulled card, a camera switched off, a dial turned, a fault switched on).
// The test synchronises on the channel's own wait, never on a sleep.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "control_client.h"
#include "controlled_camera.h"
#include "gphoto2_runner.h"

namespace camdata {
namespace ptpcam {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using std::chrono::seconds;
using testing::Child;
using testing::Clock;
using testing::ControlClient;
using testing::Finish;
using testing::Finished;

// Serve adds this to every camera started here, after the test's own options.
const char kModel[] = "Model K10";
// Where gphoto2 sees the served images. The store number in the path, 00010001, is the one the
// StoreFull event carries in the burst test below.
const char kFolder[] = "/store_00010001/DCIM/100CAMDT";

// A test calls Serve first: it starts the camera and only then connects `control`, which Ask,
// Expect and WaitFor all need. Start leaves gphoto2 running so that the test can act on the camera
// meanwhile; Run waits for it to end.
class Gphoto2Control : public testing::ControlledCamera {
protected:
    ControlClient control;

    void Serve(std::vector<std::string> options)
    {
        options.insert(options.end(), {"--model", kModel});
        // A fatal assertion returns only from the function it stands in, so without this wrapper a
        // camera that failed to start would still be asked for a control connection. The tests
        // wrap their calls to Serve for the same reason.
        ASSERT_NO_FATAL_FAILURE(ControlledCamera::Serve(options));
        ASSERT_TRUE(control.Connect(socket)) << log;
    }

    json Ask(const json &request) { return control.Ask(request); }
    void Expect(const json &request)
    {
        // Fails on any reply whose "ok" is not true. The failure ends Expect alone: a test that
        // calls it bare is marked failed but runs on, which is why the WaitFor calls are wrapped.
        const json reply = Ask(request);
        ASSERT_EQ(reply["ok"], true) << request << " -> " << reply;
    }
    // Returns once the host has performed `operation` `count` times in all.
    void WaitFor(const char *operation, int count)
    {
        // The count is a total, so a host that was quicker than this request, its session already
        // open, satisfies it as well.
        Expect({{"command", "wait"}, {"operation", operation}, {"count", count}});
    }

    Child Start(const std::vector<std::string> &args) const
    {
        // `folder` is both HOME and working directory, so downloads land where the tests look for
        // them. Error output is captured too by default, which lets a test search `output` for
        // gphoto2's messages.
        return testing::StartGphoto2(port, folder, folder, args);
    }
    Finished Run(const std::vector<std::string> &args) const { return Finish(Start(args)); }
};

TEST_F(Gphoto2Control, WaitEventSeesTheShutterPressedOnTheBody)
{
    // One image on the card is IMG_0001.JPG, so the body's capture becomes IMG_0002.JPG.
    ASSERT_NO_FATAL_FAILURE(Serve({"--images", "1"}));
    Child waiting = Start({"--wait-event=CAPTURECOMPLETE"});
    // The press has to come after the session is open, so that the host is there to hear of the
    // capture.
    ASSERT_NO_FATAL_FAILURE(WaitFor("OpenSession", 1));
    Expect({{"command", "press-shutter"}});
    const Finished waited = Finish(waiting);
    EXPECT_NE(waited.output.find("FILEADDED IMG_0002.JPG " + std::string(kFolder)),
              std::string::npos)
        << waited.output;
    EXPECT_NE(waited.output.find("CAPTURECOMPLETE"), std::string::npos) << waited.output;

    // The events went to that client, as the camera's own (no transaction).
    const json events = Ask({{"command", "events"}});
    // Fatal, because back() on an empty array is undefined.
    ASSERT_FALSE(events["events"].empty()) << events;
    // 0x400D is PTP's CaptureComplete; it must be the last event of the capture.
    EXPECT_EQ(events["events"].back()["code"], "0x400D");
    EXPECT_EQ(events["events"].back()["transaction"], 0);
}

TEST_F(Gphoto2Control, APulledCardFailsTheDownloadUntilItIsBack)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--images", "2"}));
    Expect({{"command", "card"}, {"action", "remove"}});
    const Finished without = Run({"--get-file", "1", "--folder", kFolder});
    EXPECT_NE(without.status, 0) << without.output;
    // Also gives the check after the card's return its meaning: a file found then can only come
    // from the second download.
    EXPECT_FALSE(fs::exists(folder / "IMG_0001.JPG"));
    // Only the missing name counts here; the exit status of a listing without a card is left open.
    const Finished listed = Run({"--list-files"});
    EXPECT_EQ(listed.output.find("IMG_0001.JPG"), std::string::npos) << listed.output;

    Expect({{"command", "card"}, {"action", "insert"}});
    const Finished with = Run({"--get-file", "1", "--folder", kFolder});
    EXPECT_EQ(with.status, 0) << with.output;
    EXPECT_TRUE(fs::exists(folder / "IMG_0001.JPG")) << with.output;
}

TEST_F(Gphoto2Control, ACameraSwitchedOffCannotBeReachedUntilItIsOn)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--images", "1"}));
    // Switched off under a connected host: its connection ends at once.
    Child waiting = Start({"--wait-event=60s"});
    ASSERT_NO_FATAL_FAILURE(WaitFor("OpenSession", 1));
    Expect({{"command", "power"}, {"action", "off"}});
    // Taken after the camera has confirmed the power off, so the bound measures only how long the
    // host takes to notice and exit.
    const auto cut = Clock::now();
    const Finished cut_off = Finish(waiting);
    EXPECT_LT(Clock::now() - cut, seconds(30)) << cut_off.output;
    EXPECT_EQ(Ask({{"command", "state"}})["clients"], json::array());

    const Finished refused = Run({"--list-files"});
    EXPECT_NE(refused.status, 0) << refused.output;

    Expect({{"command", "power"}, {"action", "on"}});
    const Finished listed = Run({"--list-files"});
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("IMG_0001.JPG"), std::string::npos) << listed.output;
}

TEST_F(Gphoto2Control, ADialTurnedOnTheBodyIsWhatTheHostReads)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--images", "0"}));
    Expect({{"command", "set"}, {"property", "0xD010"}, {"value", 3}});
    // gphoto2 shows the property under its code in lower case, so 0xD010 on the control channel is
    // d010 here.
    const Finished read = Run({"--get-config", "/main/other/d010"});
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_NE(read.output.find("Current: 3"), std::string::npos) << read.output;
}

TEST_F(Gphoto2Control, AFaultSwitchedOnFailsTheHostAndClearedLetsItThrough)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--images", "1"}));
    Expect({{"command", "fault"}, {"action", "add"}, {"rule", "busy:GetObject"}});
    const Finished busy = Run({"--get-file", "1", "--folder", kFolder});
    EXPECT_NE(busy.status, 0) << busy.output;
    EXPECT_FALSE(fs::exists(folder / "IMG_0001.JPG"));
    // The refused operation is counted as performed, which proves that the download got as far as
    // GetObject and did not fail on something earlier.
    EXPECT_GE(Ask({{"command", "state"}})["performed"]["GetObject"], 1) << log;

    Expect({{"command", "fault"}, {"action", "clear"}});
    const Finished got = Run({"--get-file", "1", "--folder", kFolder});
    EXPECT_EQ(got.status, 0) << got.output;
    EXPECT_TRUE(fs::exists(folder / "IMG_0001.JPG"));
}

TEST_F(Gphoto2Control, TheSecondHostToConnectGetsDeviceBusyAndTheFirstGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--images", "1"}));
    Child first = Start({"--wait-event=CAPTURECOMPLETE"});
    // The first host must be in before the rule is added: "next" means the next client to connect,
    // which could otherwise be this one.
    ASSERT_NO_FATAL_FAILURE(WaitFor("OpenSession", 1));
    Expect({{"command", "fault"},
            {"action", "add"},
            {"rule", "busy:OpenSession"},
            {"client", "next"}});
    // No client has connected since, so the rule is still listed as waiting for its client.
    EXPECT_EQ(Ask({{"command", "state"}})["faults"],
              json::parse(R"([{"rule": "busy:OpenSession", "client": "next"}])"));
    const Finished second = Run({"--list-files"});
    EXPECT_NE(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("PTP Device Busy"), std::string::npos) << second.output;

    // The first host's session is untouched: it sees the body's capture.
    Expect({{"command", "press-shutter"}});
    const Finished waited = Finish(first);
    EXPECT_EQ(waited.status, 0) << waited.output;
    EXPECT_NE(waited.output.find("CAPTURECOMPLETE"), std::string::npos) << waited.output;
    // The rule was the second host's alone: the next one lists the card.
    const Finished third = Run({"--list-files"});
    EXPECT_EQ(third.status, 0) << third.output;
    EXPECT_NE(third.output.find("IMG_0002.JPG"), std::string::npos) << third.output;
}

// The scenarios that ptpcam/README.md gives, each run against gphoto2.
std::string ScenarioFile(const char *name)
{
    // CAMDATA_SCENARIOS is the scenario directory, set by the build. It becomes a std::string
    // first because + cannot join two C strings.
    return std::string(CAMDATA_SCENARIOS) + "/" + name;
}

TEST_F(Gphoto2Control, ScenarioTheCardIsPulledDuringADownload)
{
    ASSERT_NO_FATAL_FAILURE(
        Serve({"--images", "2", "--scenario", ScenarioFile("card-pulled-during-download.jsonl")}));
    const Finished get = Run({"--get-all-files"});
    EXPECT_NE(get.status, 0) << get.output;
    // The first file is complete and the second absent, which places the card's removal between
    // the start of the run and the end of the second download.
    EXPECT_TRUE(fs::exists(folder / "IMG_0001.JPG")) << get.output;
    EXPECT_FALSE(fs::exists(folder / "IMG_0002.JPG")) << get.output;
    EXPECT_EQ(Ask({{"command", "state"}})["card"], "out");
}

TEST_F(Gphoto2Control, ScenarioTheBatteryDiesDuringADownload)
{
    ASSERT_NO_FATAL_FAILURE(
        Serve({"--images", "2", "--scenario", ScenarioFile("battery-dies-during-download.jsonl")}));
    const Finished get = Run({"--get-all-files"});
    EXPECT_NE(get.status, 0) << get.output;
    EXPECT_FALSE(fs::exists(folder / "IMG_0002.JPG")) << get.output;
    const json state = Ask({{"command", "state"}});
    EXPECT_EQ(state["battery"], 0);
    EXPECT_EQ(state["powered"], false);
    // The camera is now off, so a new host fails as well, not just the one that was downloading.
    EXPECT_NE(Run({"--list-files"}).status, 0);
}

TEST_F(Gphoto2Control, ScenarioTheShutterIsPressedDuringADownload)
{
    // The body's picture is made one capture time after the press: none
    // here, so that it is made while the host is still downloading.
    ASSERT_NO_FATAL_FAILURE(Serve({"--images", "2", "--capture-ms", "0", "--scenario",
                                   ScenarioFile("shutter-during-download.jsonl")}));
    const Finished get = Run({"--get-all-files"});
    EXPECT_EQ(get.status, 0) << get.output;
    EXPECT_TRUE(fs::exists(folder / "IMG_0002.JPG")) << get.output;
    // The body's image arrived, announced to the downloading host.
    const json state = Ask({{"command", "state"}});
    // The card began with two images, so the newest object being IMG_0003.JPG means that the
    // body's picture was stored.
    EXPECT_EQ(state["objects"].back()["name"], "IMG_0003.JPG") << state;
    const json sent = Ask({{"command", "events"}});
    // Any position will do: a capture also sends other events, and their order is not the point
    // here.
    bool announced = false;
    for (const json &event : sent["events"]) {
        announced = announced || event["code"] == "0x400D";
    }
    EXPECT_TRUE(announced) << sent;
}

TEST_F(Gphoto2Control, ScenarioTheBodyCapturesAfterTheSessionOpens)
{
    ASSERT_NO_FATAL_FAILURE(
        Serve({"--images", "1", "--scenario", ScenarioFile("body-capture-after-start.jsonl")}));
    // Started before gphoto2 is launched, so the 500 ms below take in its start-up as well as the
    // delay before the capture.
    const auto start = Clock::now();
    const Finished waited = Run({"--wait-event=CAPTURECOMPLETE"});
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_NE(waited.output.find("FILEADDED IMG_0002.JPG " + std::string(kFolder)),
              std::string::npos)
        << waited.output;
}

TEST_F(Gphoto2Control, ScenarioTheEventConnectionDropsDuringADownload)
{
    ASSERT_NO_FATAL_FAILURE(Serve(
        {"--images", "1", "--scenario", ScenarioFile("event-connection-drops-during-download.jsonl")}));
    // The download ends well; the wait for the body's capture that follows
    // it finds the event connection gone, and hears of no new image.
    const Finished run =
        Run({"--get-file", "1", "--folder", kFolder, "--wait-event=CAPTURECOMPLETE"});
    // The file's presence shows that the download part succeeded, so the non-zero status belongs
    // to the wait after it.
    EXPECT_TRUE(fs::exists(folder / "IMG_0001.JPG")) << run.output;
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("FILEADDED"), std::string::npos) << run.output;

    // The capture was made, and its events were not sent.
    const json state = Ask({{"command", "state"}});
    EXPECT_EQ(state["objects"].back()["name"], "IMG_0002.JPG") << state;
    EXPECT_GE(state["performed"]["CloseSession"], 1) << state;  // the command connection went on
    const json sent = Ask({{"command", "events"}});
    // Fatal, since the elements are indexed below. The camera keeps a record of events it could
    // not deliver, marked as not sent: 0x4002 (ObjectAdded), then 0x400D (CaptureComplete).
    ASSERT_EQ(sent["events"].size(), 2u) << sent;
    for (const json &event : sent["events"]) {
        EXPECT_EQ(event["sent"], false) << event;
    }
    EXPECT_EQ(sent["events"][0]["code"], "0x4002");
    EXPECT_EQ(sent["events"][1]["code"], "0x400D");
}

TEST_F(Gphoto2Control, ScenarioTheCardFillsInTheMiddleOfABurst)
{
    ASSERT_NO_FATAL_FAILURE(
        Serve({"--images", "1", "--scenario", ScenarioFile("card-fills-during-burst.jsonl")}));
    // Two hosts take part: this one only listens, while the one started next asks for the burst
    // and gets the error.
    Child waiting = Start({"--wait-event=CAPTURECOMPLETE"});
    ASSERT_NO_FATAL_FAILURE(WaitFor("OpenSession", 1));
    const Finished capture = Run({"--capture-image"});
    EXPECT_NE(capture.status, 0) << capture.output;
    EXPECT_NE(capture.output.find("Camera memorycard ran full during capture."), std::string::npos)
        << capture.output;
    // The other client sees the pictures made so far, StoreFull, then
    // CaptureComplete, in that order.
    const Finished waited = Finish(waiting);
    const std::string folder_text = std::string(" ") + kFolder;
    const std::vector<std::string> seen = {"FILEADDED IMG_0002.JPG" + folder_text,
                                           "FILEADDED IMG_0003.JPG" + folder_text,
                                           "UNKNOWN PTP Event 400a, Param1 00010001",
                                           "CAPTURECOMPLETE"};
    // Each search starts where the last match was found, which enforces the order. If the 400a
    // line came before IMG_0003.JPG, the search for it from there would reach the end and fail.
    std::size_t at = 0;
    for (const std::string &line : seen) {
        at = waited.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << waited.output;
    }
    // The card held one image and took two more; the picture that no longer fitted must not be
    // announced.
    EXPECT_EQ(waited.output.find("IMG_0004.JPG"), std::string::npos) << waited.output;
    // Both pictures are kept.
    const json state = Ask({{"command", "state"}});
    EXPECT_EQ(state["objects"].back()["name"], "IMG_0003.JPG") << state;
}

TEST(ScenarioFiles, StandInTheReadmeAsTheyAre)
{
    std::ifstream readme_file(std::string(CAMDATA_SCENARIOS) + "/../README.md");
    // The extra parentheses keep this from being parsed as a function declaration. The iterators
    // copy every character, line breaks included, so the comparison below is exact.
    const std::string readme((std::istreambuf_iterator<char>(readme_file)),
                             std::istreambuf_iterator<char>());
    int found = 0;
    for (const auto &entry : fs::directory_iterator(CAMDATA_SCENARIOS)) {
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        // The whole file must stand in the README as one unbroken piece, so a change to either has
        // to be made in both. An unreadable README leaves `readme` empty, and the file name check
        // then fails.
        EXPECT_NE(readme.find(text), std::string::npos) << entry.path();
        EXPECT_NE(readme.find(entry.path().filename().string()), std::string::npos);
        ++found;
    }
    // One for each scenario run above. A file added or removed fails here until the count is
    // changed, and so does an empty directory.
    EXPECT_EQ(found, 6);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
