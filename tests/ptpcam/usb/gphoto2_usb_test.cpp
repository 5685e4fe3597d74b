// gphoto2, unmodified, against the camera on the emulated USB bus: found,
// summarised as over PTP/IP, its files listed and downloaded as held, a
// capture, events, settings and an upload. Each test runs a camera of its
// own in this process; gphoto2 runs with a HOME of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ptpcam/ptpip/server.h"
#include "ptpcam/temp_folder.h"
#include "ptpcam/usb/usb_camera.h"

namespace camdata {
namespace ptpcam {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Child;
using testing::Clock;
using testing::UsbCamera;

constexpr const char *kFolder = "/store_00010001/DCIM/100CAMDT";

using testing::TempFolder;

Bytes ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Gphoto2OverUsb : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(camera.ready()) << camera.error(); }

    using Run = testing::Finished;
    std::vector<std::string> Env()
    {
        std::vector<std::string> env = camera.Environment();
        env.push_back("HOME=" + home.path.string());
        return env;
    }
    Child Start(const std::vector<std::string> &args)
    {
        std::vector<std::string> argv = {CAMDATA_GPHOTO2};
        argv.insert(argv.end(), args.begin(), args.end());
        return testing::Spawn(argv, Env(), false, downloads.path.string(), true);
    }
    static Run Finish(Child child, const std::string &stop_at = std::string())
    {
        return testing::Finish(child, stop_at);
    }
    Run Gphoto2(const std::vector<std::string> &args) { return Finish(Start(args)); }

    UsbCamera camera;
    TempFolder home;
    TempFolder downloads;
};

TEST_F(Gphoto2OverUsb, AutoDetectListsAUsbPtpCamera)
{
    const Run detect = Gphoto2({"--auto-detect"});
    EXPECT_EQ(detect.status, 0) << detect.output;
    EXPECT_NE(detect.output.find("USB PTP Class Camera           usb:001,002"), std::string::npos)
        << detect.output;
}

// Two devices on one bus (here two nodes of one camera): both listed, and
// each opened as a host of its own.
TEST(Gphoto2OverUsbBus, AutoDetectListsTwoCamerasOnOneBus)
{
    UsbCamera camera("Model K10", 2);
    ASSERT_TRUE(camera.ready()) << camera.error();
    std::string output;
    EXPECT_EQ(camera.Run({CAMDATA_GPHOTO2, "--auto-detect"}, &output), 0) << output;
    EXPECT_NE(output.find("usb:001,002"), std::string::npos) << output;
    EXPECT_NE(output.find("usb:001,003"), std::string::npos) << output;
    EXPECT_EQ(camera.Run({CAMDATA_GPHOTO2, "--port", "usb:001,003", "--summary"}, &output), 0)
        << output;
    EXPECT_NE(output.find("Model: Model K10"), std::string::npos) << output;
}

// Pulled out while gphoto2 downloads (each answer held back 150 ms, so
// that the download is under way): gphoto2 reports the lost device, the
// camera lives on with its state, and once plugged in again the next
// gphoto2 works.
TEST(Gphoto2OverUsbPlug, AnUnplugMidDownloadFailsTheHostAndThePlugBringsTheCameraBack)
{
    TempFolder home;
    TempFolder downloads;
    UsbCamera camera("Model K10", 1, {"delay:150"});
    ASSERT_TRUE(camera.ready()) << camera.error();
    std::vector<std::string> env = camera.Environment();
    env.push_back("HOME=" + home.path.string());
    const auto gphoto2 = [&](const std::vector<std::string> &args) {
        std::vector<std::string> argv = {CAMDATA_GPHOTO2};
        argv.insert(argv.end(), args.begin(), args.end());
        return testing::Spawn(argv, env, false, downloads.path.string(), true);
    };
    const auto finish = [](Child child, std::string *output) {
        *output = testing::ReadUntil(child.out, Clock::now() + std::chrono::seconds(60),
                                     [](const std::string &) { return false; });
        ::close(child.out);
        return testing::Reap(child.pid, std::chrono::seconds(10));
    };
    std::string output;
    ASSERT_EQ(finish(gphoto2({"--set-config", "d010=3"}), &output), 0) << output;

    Child downloading = gphoto2({"--get-all-files"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(camera.Unplug());
    EXPECT_NE(finish(downloading, &output), 0) << output;
    EXPECT_NE(output.find("rror"), std::string::npos) << output;
    EXPECT_FALSE(camera.Unplug()) << "out already";

    EXPECT_NE(finish(gphoto2({"--auto-detect"}), &output), -1);
    EXPECT_EQ(output.find("usb:001,002"), std::string::npos) << output;

    ASSERT_TRUE(camera.Plug());
    EXPECT_EQ(finish(gphoto2({"--get-config", "d010"}), &output), 0) << output;
    EXPECT_NE(output.find("Current: 3\n"), std::string::npos) << output;
}

// The same camera (another of the same making) over PTP/IP, served in this
// process, gives the same summary.
TEST_F(Gphoto2OverUsb, TheSummaryIsPtpIpsOwn)
{
    const Run usb = Gphoto2({"--summary"});
    EXPECT_EQ(usb.status, 0) << usb.output;
    EXPECT_NE(usb.output.find("Model: Model K10"), std::string::npos) << usb.output;
    EXPECT_NE(usb.output.find("Device Property Summary"), std::string::npos) << usb.output;

    UsbCamera twin("Model K10", 0);
    ServerConfig config;
    config.port = 0;
    config.identity = IdentityOf(twin.camera());
    config.sessions = Session::Factory(twin.state());
    Server server(config);
    std::string error;
    ASSERT_TRUE(server.Listen(&error)) << error;
    std::thread serving([&] { server.Run(); });
    const std::string port = std::to_string(server.port());
    const Run ptpip = Gphoto2({"--camera", "PTP/IP Camera", "--port",
                               "ptpip:127.0.0.1:" + port + ":" + port, "--summary"});
    server.Stop();
    serving.join();
    EXPECT_EQ(ptpip.status, 0) << ptpip.output;
    EXPECT_EQ(usb.output, ptpip.output);
}

TEST_F(Gphoto2OverUsb, ListsAndDownloadsEveryFileAsHeld)
{
    const Run list = Gphoto2({"--list-files"});
    EXPECT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("There are 2 files in folder '" + std::string(kFolder) + "'"),
              std::string::npos)
        << list.output;
    const Run get = Gphoto2({"--get-all-files"});
    EXPECT_EQ(get.status, 0) << get.output;
    for (std::uint32_t handle : {3u, 4u}) {
        SharedBytes held;
        ASSERT_EQ(camera.store().Bytes(handle, &held), kRcOk);
        const std::string name = "IMG_000" + std::to_string(handle - 2) + ".JPG";
        EXPECT_EQ(ReadFile(downloads.path / name), *held) << name;
    }
}

TEST_F(Gphoto2OverUsb, CapturesAndDownloads)
{
    const Run capture = Gphoto2({"--capture-image-and-download"});
    EXPECT_EQ(capture.status, 0) << capture.output;
    EXPECT_NE(capture.output.find("New file is in location " + std::string(kFolder) +
                                  "/IMG_0003.JPG"),
              std::string::npos)
        << capture.output;
    const Bytes file = ReadFile(downloads.path / "IMG_0003.JPG");
    ASSERT_GT(file.size(), 2u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
}

// The interrupt pipe carries what the camera raises while the host waits:
// a picture taken on the body.
TEST_F(Gphoto2OverUsb, WaitEventSeesAPictureTakenOnTheBody)
{
    Child waiting = Start({"--wait-event=CAPTURECOMPLETE"});
    // The host opens its session within the first second; the capture
    // comes after it, and again until the host has seen one.
    std::atomic<bool> done{false};
    std::thread shutter([this, &done] {
        for (int i = 0; i < 20 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            camera.PressShutter();
        }
    });
    const Run waited = Finish(waiting, "CAPTURECOMPLETE");
    done = true;
    shutter.join();
    // (A press before the host's session is one it never hears of.)
    EXPECT_NE(waited.output.find("FILEADDED IMG_000"), std::string::npos) << waited.output;
    EXPECT_NE(waited.output.find(".JPG " + std::string(kFolder)), std::string::npos)
        << waited.output;
    EXPECT_NE(waited.output.find("CAPTURECOMPLETE"), std::string::npos) << waited.output;
}

TEST_F(Gphoto2OverUsb, SetsAListedValueAndCarriesARefusalBack)
{
    // 0xD010 lists 1 and 3.
    const Run set = Gphoto2({"--set-config", "d010=3"});
    EXPECT_EQ(set.status, 0) << set.output;
    EXPECT_NE(Gphoto2({"--get-config", "d010"}).output.find("Current: 3\n"), std::string::npos);
    const Run refused = Gphoto2({"--set-config", "d010=7"});
    EXPECT_NE(refused.output.find("PTP Invalid Device Prop Value"), std::string::npos)
        << refused.output;
    EXPECT_NE(Gphoto2({"--get-config", "d010"}).output.find("Current: 3\n"), std::string::npos);
}

// A megabyte and a bit: many transfers, and a data phase whose length is
// no whole number of packets.
TEST_F(Gphoto2OverUsb, AnUploadReadsBackIdentical)
{
    TempFolder sent;
    Bytes bytes(1048576 + 333);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    {
        std::ofstream out(sent.path / "UP.JPG", std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    const Run upload = Gphoto2({"--folder", kFolder, "--upload-file", (sent.path / "UP.JPG").string()});
    EXPECT_EQ(upload.status, 0) << upload.output;
    const Run get = Gphoto2({"--folder", kFolder, "--get-file", "3"});
    EXPECT_EQ(get.status, 0) << get.output;
    EXPECT_EQ(ReadFile(downloads.path / "UP.JPG"), bytes);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
