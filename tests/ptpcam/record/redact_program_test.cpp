// `camdata record --redact` of a camera serving a picture that says where
// it was taken and one whose EXIF block is broken: the recording keeps the
// picture at its size with no coordinates left, leaves the broken one's
// bytes out, and says both; through the proxy the host still gets every
// byte as the camera sent it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/record/camera_link.h"
#include "ptpcam/record/gps_picture.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/recording_reader.h"
#include "temp_folder.h"

namespace {

using namespace camdata::ptpcam;
using namespace camdata::ptpcam::testing;
using std::chrono::seconds;
namespace fs = std::filesystem;

// Serves a card folder with two pictures made from the same bytes: one whole, with coordinates,
// and one with its EXIF length spoiled. The tests record that camera by probe or through the
// proxy, and both end in CheckRecording, so the two ways are held to the same result. picture_ and
// broken_ keep the bytes as served, for comparison with what the recording and the host got.
class RedactedRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "card" / "DCIM" / "100TEST");
        picture_ = GpsJpeg();
        broken_ = picture_;
        // FF E1 is the JPEG marker of an APP1 segment, where EXIF is kept. The two bytes after it
        // are the segment's length, high byte first, so FF F0 below reads as 65520.
        const std::vector<std::uint8_t> app1 = {0xFF, 0xE1};
        const auto at = static_cast<std::size_t>(
            std::search(broken_.begin(), broken_.end(), app1.begin(), app1.end()) - broken_.begin());
        // If the marker is not found, search returns the end and `at` equals the file's size, so
        // this fails before the writes below could go out of bounds.
        ASSERT_LT(at + 3, broken_.size());
        broken_[at + 2] = 0xFF;  // the EXIF segment's length now runs past the file
        broken_[at + 3] = 0xF0;
        // Both files are written before the server starts on the folder, so it finds them
        // whichever moment it reads the card.
        Write("GPS_0001.JPG", picture_);
        Write("BAD_0002.JPG", broken_);
        std::string log;
        ASSERT_TRUE(StartServer({"--model", "Model K10", "--files", (dir_ / "card").string(),
                                 "--serial", "SN-SECRET"},
                                &server_, &port_, &log))
            << log;
    }
    // The server stops here, while its card folder is still there: folder_ is a member and is
    // destroyed after TearDown.
    void TearDown() override { Stop(server_); }
    void Write(const std::string &name, const std::vector<std::uint8_t> &bytes)
    {
        // Binary mode keeps the bytes as they are, and the unnamed stream closes the file at the
        // end of the statement.
        std::ofstream(dir_ / "card" / "DCIM" / "100TEST" / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Next to the card folder, not inside it, so the recording does not become one of the camera's
    // own files.
    std::string Out() const { return (dir_ / "camera.jsonl").string(); }

    // The recording read back, checked as the cameras' files.
    void CheckRecording(const std::string &said)
    {
        // `said` must be the command's whole output. The location entry names the cleaned picture,
        // while the broken one is named in a message of its own with the reason.
        EXPECT_NE(said.find("location (1: GPS_0001.JPG)"), std::string::npos) << said;
        EXPECT_NE(said.find("serial number (1)"), std::string::npos) << said;
        EXPECT_NE(said.find("its EXIF cannot be read, so its location cannot be removed): BAD_0002.JPG"),
                  std::string::npos)
            << said;
        Recording r;
        std::string error;
        // A failed ASSERT in here returns from this function alone; the calling test goes on with
        // its next statement.
        ASSERT_TRUE(ReadRecording(Out(), &r, &error)) << error;
        // Counts the two pictures met, so a recording that lacks one of them fails instead of
        // skipping its checks.
        std::size_t seen = 0;
        for (const auto &object : r.objects) {
            const std::string name = ObjectInfoFilename(object.second.info);
            SCOPED_TRACE(name);
            if (name == "GPS_0001.JPG") {
                ++seen;
                ASSERT_TRUE(object.second.file.present);
                // The cleaned picture must be as long as the original, otherwise the size in its
                // ObjectInfo would no longer be true.
                EXPECT_EQ(object.second.file.size, picture_.size());
                EXPECT_EQ(ObjectInfoSize(object.second.info), picture_.size());
                EXPECT_FALSE(HoldsCoordinates(object.second.file.bytes));
            } else if (name == "BAD_0002.JPG") {
                ++seen;
                // The object stays listed with its info; its contents alone are missing.
                EXPECT_FALSE(object.second.file.present);
            }
        }
        EXPECT_EQ(seen, 2u);
        // Goes through the files on disk whatever line refers to them, so a copy that no object in
        // the recording points to is checked as well.
        for (const fs::directory_entry &file : fs::directory_iterator(Out() + ".objects")) {
            std::ifstream in(file.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
            EXPECT_FALSE(HoldsCoordinates(bytes)) << file.path();
            EXPECT_NE(bytes, broken_) << file.path();
        }
        // The serial would stand in the recording as the hex of its UTF-16LE units, so that is the
        // form searched for.
        std::ifstream in(Out());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("53004e002d00530045004300520045005400"), std::string::npos);  // "SN-SECRET"
    }

    // Must stay above dir_: members are initialised in the order they are declared, and dir_ is
    // made from folder_.path.
    TempFolder folder_{"camdata-redact"};
    const fs::path dir_ = folder_.path;
    Child server_;
    std::string port_;
    std::vector<std::uint8_t> picture_;
    std::vector<std::uint8_t> broken_;
};

// The recorder fetches the objects itself here, with "all" so that full contents and not just
// thumbnails pass through the redaction.
TEST_F(RedactedRecording, ByProbeWithEveryObject)
{
    const Finished record = Finish(Spawn({CAMDATA_SERVE_COMMAND, "record", "--camera", "127.0.0.1:" + port_,
                                          "--probe", "--out", Out(), "--objects", "all", "--event-wait", "0",
                                          "--redact"},
                                         Environment(), true));
    ASSERT_EQ(record.status, 0) << record.output;
    CheckRecording(record.output);
}

// A host talks to the camera through the proxy and must get the original bytes, coordinates and
// broken EXIF included, while the recording made on the way holds the redacted ones.
TEST_F(RedactedRecording, ByProxyWhileTheHostGetsEveryByte)
{
    // Port 0 lets the system choose a free port, so the real one has to be read from the proxy's
    // output.
    Child proxy = Spawn({CAMDATA_SERVE_COMMAND, "record", "--camera", "127.0.0.1:" + port_, "--listen",
                         "127.0.0.1:0", "--out", Out(), "--redact"},
                        Environment(), true);
    // Ends the proxy when one of the ASSERTs below leaves the test early.
    const StopAtEnd stop_proxy{proxy};
    const std::string marker = " on 127.0.0.1:";
    // Waiting for the line break after the marker matters: output can arrive in pieces, and a port
    // of 49152 could otherwise be read as 49.
    std::string said = ReadUntil(proxy.out, Clock::now() + seconds(20), [&](const std::string &t) {
        const auto at = t.find(marker);
        return at != std::string::npos && t.find('\n', at) != std::string::npos;
    });
    const auto at = said.find(marker);
    ASSERT_NE(at, std::string::npos) << said;
    const auto proxy_port = static_cast<std::uint16_t>(
        std::stoul(said.substr(at + marker.size(), said.find('\n', at) - at - marker.size())));
    {
        // The link lives in a block of its own, so it is destroyed before the proxy is told to
        // stop.
        record::CameraLink host;
        std::string error;
        ASSERT_TRUE(host.Connect("127.0.0.1", proxy_port, &error)) << error;
        RecordedTransaction t;
        // PTP allows GetDeviceInfo before a session is open; the operations after OpenSession need
        // one.
        ASSERT_TRUE(host.Transact(kOpGetDeviceInfo, {}, nullptr, &t, &error)) << error;
        ASSERT_TRUE(host.Transact(kOpOpenSession, {1}, nullptr, &t, &error)) << error;
        // In PTP these parameters ask for all storages, any format and no parent folder to narrow
        // the list, so one call gives the handles of the whole card.
        ASSERT_TRUE(host.Transact(kOpGetObjectHandles, {0xFFFFFFFF, 0, 0}, nullptr, &t, &error)) << error;
        std::vector<std::uint32_t> handles;
        ASSERT_TRUE(ReadU32Array(t.data_in, &handles));
        std::size_t fetched = 0;
        for (const std::uint32_t handle : handles) {
            ASSERT_TRUE(host.Transact(kOpGetObjectInfo, {handle}, nullptr, &t, &error)) << error;
            const std::string name = ObjectInfoFilename(t.data_in);
            // The card's folders have handles too, and are passed over.
            if (name != "GPS_0001.JPG" && name != "BAD_0002.JPG") {
                continue;
            }
            ASSERT_TRUE(host.Transact(kOpGetObject, {handle}, nullptr, &t, &error)) << error;
            // Compared with the bytes as served, so a redaction that leaked into the host's answer
            // would show here.
            EXPECT_EQ(t.data_in, name == "GPS_0001.JPG" ? picture_ : broken_) << name;
            ++fetched;
        }
        EXPECT_EQ(fetched, 2u);
        host.Transact(kOpCloseSession, {}, nullptr, &t, &error);
    }
    ::kill(proxy.pid, SIGTERM);
    // Finish collects the rest of the output and the exit status; a proxy stopped by SIGTERM must
    // still end with 0.
    const Finished ended = Finish(proxy);
    // The child has been waited for, and the system may give its number to another process, so the
    // number must not be signalled when the test ends.
    proxy.pid = -1;
    // The start-up text and the rest are joined so that CheckRecording searches all that the proxy
    // said.
    said += ended.output;
    ASSERT_EQ(ended.status, 0) << said;
    CheckRecording(said);

    // The transcript's own copies: the picture cleaned, the broken one
    // zeros of its length.
    Recording r;
    std::string error;
    ASSERT_TRUE(ReadRecording(Out(), &r, &error)) << error;
    // The object's own copy serves as the expected value for the transcript's copy: the two must
    // hold the same cleaned bytes.
    std::vector<std::uint8_t> cleaned;
    for (const auto &object : r.objects) {
        if (ObjectInfoFilename(object.second.info) == "GPS_0001.JPG") {
            cleaned = object.second.file.bytes;
        }
    }
    std::vector<std::vector<std::uint8_t>> answered;
    for (const RecordedTransaction &t : r.transcript) {
        if (t.code == kOpGetObject) {
            answered.push_back(t.data_in);
        }
    }
    const std::vector<std::uint8_t> zeros(broken_.size(), 0);
    EXPECT_EQ(answered.size(), 2u);
    // With two answers in all, one match here and one below leave no room for an unredacted
    // answer. Counting also avoids relying on the order in which the handles came.
    EXPECT_EQ(std::count(answered.begin(), answered.end(), cleaned), 1);
    EXPECT_EQ(std::count(answered.begin(), answered.end(), zeros), 1);
}

}  // namespace
