// Debian's gphoto2 against the whole test camera, as a user runs it: list
// and download the files and their thumbnails, capture, change settings,
// delete, upload, and wait for events. What the camera holds is read beside it
// over raw PTP/IP (GetObjectInfo, GetObject, GetThumb), and every JPEG is
// decoded by stb_image, a decoder independent of the encoder that wrote it.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <libexif/exif-data.h>
#include <stb_image.h>

#include "child_process.h"
#include "gphoto2_runner.h"
#include "fake_property_source.h"
#include "ptpip_frames.h"
#include "raw_client.h"
#include "temp_folder.h"
#include "ptpcam/camera/camera.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/session.h"
#include "ptpcam/ptpip/server.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace testing;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

const char kModel[] = "Model K10";
// gphoto2 names a store by its id in hex. The tests match this path literally in its output and
// pass it as `--folder`, so it must follow the folder the camera makes.
const char kFolder[] = "/store_00010001/DCIM/100CAMDT";

// A file that is missing or cannot be opened gives empty bytes rather than an error, so a failed
// download shows up in the caller's comparison or decode.
Bytes ReadFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
};

// Decodes the whole image to three channels and throws the pixels away: only success and the size
// matter here. Width and height mean something only when `ok` is true.
Decoded DecodeJpeg(const Bytes &jpeg)
{
    Decoded d;
    int channels = 0;
    stbi_uc *pixels = stbi_load_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &d.width,
                                            &d.height, &channels, 3);
    d.ok = pixels != nullptr;
    // Freeing a null pointer does nothing, so a failed decode needs no branch of its own.
    stbi_image_free(pixels);
    return d;
}

// The bytes of the file's EXIF segment (APP1, "Exif\0\0"), empty if none.
Bytes ExifSegment(const Bytes &jpeg)
{
    // Skips the two-byte start-of-image marker, which has no length field. Input shorter than six
    // bytes never enters the loop and yields an empty result.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        // The length is big-endian and counts its own two bytes but not the marker. With `at` 2
        // and a length of 16, the payload is bytes 6 to 19 and the next marker stands at 20.
        const std::size_t length = static_cast<std::size_t>(jpeg[at + 2] << 8 | jpeg[at + 3]);
        // After start of scan (0xDA) comes compressed image data, which cannot be walked as
        // segments. A length that runs past the end of the file stops the walk too, before the
        // copy below would read beyond it.
        if (marker == 0xDA || at + 2 + length > jpeg.size()) {
            break;
        }
        const Bytes segment(jpeg.begin() + static_cast<std::ptrdiff_t>(at + 4),
                            jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
        // APP1 also carries other metadata, such as XMP, so the marker alone does not prove EXIF.
        // The segment returned still begins with the six identifying bytes.
        if (marker == 0xE1 && segment.size() > 6 && Bytes(segment.begin(), segment.begin() + 6) ==
                                                        Bytes{'E', 'x', 'i', 'f', 0, 0}) {
            return segment;
        }
        at += 2 + length;
    }
    return {};
}

// An empty haystack never matches, so a JPEG without an EXIF segment fails the model checks
// instead of passing them.
bool Contains(const Bytes &haystack, const std::string &needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

// What the camera says it holds, read over raw PTP/IP.
struct HeldObject {
    std::uint32_t handle = 0;
    std::uint16_t format = 0;
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t thumb_width = 0;
    std::uint32_t thumb_height = 0;
    Bytes bytes;
    Bytes thumb;
};

// Reads a PTP string: a count byte, then that many two-byte little-endian characters, the last a
// terminating zero. A count of 4 gives three characters, from `at` + 1, + 3 and + 5. Only the low
// byte is kept, which is enough for ASCII names. A zero count or an offset past the end gives an
// empty string.
std::string PtpStringAt(const Bytes &b, std::size_t at)
{
    std::string text;
    const std::size_t count = at < b.size() ? b[at] : 0;
    for (std::size_t i = 0; i + 1 < count && at + 2 + 2 * i < b.size(); ++i) {
        text.push_back(static_cast<char>(b[at + 1 + 2 * i]));
    }
    return text;
}

// Asks the camera over a connection and session of its own, giving the tests a reference that does
// not depend on gphoto2. Checks are EXPECT because gtest's ASSERT cannot be used in a function
// that returns a value. The map is keyed by name, so of two files with the same name in different
// folders only the later one would be kept.
std::map<std::string, HeldObject> HeldFiles(std::uint16_t port)
{
    std::map<std::string, HeldObject> files;
    RawClient client(port);
    EXPECT_TRUE(client.Send(InitCommandRequestFrame()));
    Received ack;
    EXPECT_TRUE(client.Read(&ack));
    EXPECT_EQ(client.Transact(OperationFrame(kOpOpenSession, 0, {7})).code, kRcOk);
    Bytes handles;
    // The parameters ask for all stores, any format and no particular parent, so the answer lists
    // objects at every depth, folders included.
    EXPECT_EQ(client.Transact(OperationFrame(0x1007, 1, {0xFFFFFFFF, 0, 0}), &handles).code, kRcOk);
    // Wrapped only to borrow the integer readers of `Received`. The array is a 32-bit count
    // followed by the handles, so handle 0 is at offset 4 and handle 2 at 12.
    Received list{0, handles};
    // Transaction ids 0 and 1 went to opening the session and listing the handles; each later
    // request takes the next one.
    std::uint32_t tid = 2;
    for (std::uint32_t i = 0; i < list.U32At(0); ++i) {
        HeldObject o;
        o.handle = list.U32At(4 + 4 * i);
        Bytes info;
        EXPECT_EQ(client.Transact(OperationFrame(0x1008, tid++, {o.handle}), &info).code, kRcOk);
        const Received dataset{0, info};
        // Offsets here follow the fixed layout of the PTP ObjectInfo dataset: format at 4,
        // thumbnail size at 18 and 22, image size at 26 and 30, and the file name after the 52
        // bytes of fixed fields.
        o.format = dataset.U16At(4);
        // Folders have no image or thumbnail to fetch, and keeping them would upset the tests that
        // compare the map's size with `--images`.
        if (o.format == 0x3001) {
            continue;  // a folder
        }
        o.thumb_width = dataset.U32At(18);
        o.thumb_height = dataset.U32At(22);
        o.width = dataset.U32At(26);
        o.height = dataset.U32At(30);
        o.name = PtpStringAt(info, 52);
        EXPECT_EQ(client.Transact(OperationFrame(0x1009, tid++, {o.handle}), &o.bytes).code, kRcOk);
        EXPECT_EQ(client.Transact(OperationFrame(0x100A, tid++, {o.handle}), &o.thumb).code, kRcOk);
        files[o.name] = o;
    }
    return files;
}

// Each test gets a fresh fixture, and so a camera process and folders of its own. A test calls
// `Serve` first, since `port` is empty until then; `TearDown` ends the camera even when the test
// has failed.
class Gphoto2Camera : public ::testing::Test {
protected:
    Child server;
    std::string port;
    std::string log;
    TempFolder home;
    TempFolder downloads;

    // A failed ASSERT returns from this function only. Callers wrap it in ASSERT_NO_FATAL_FAILURE,
    // or they would go on without a camera, and `Port` would throw on the empty string.
    void Serve(std::vector<std::string> options)
    {
        ASSERT_TRUE(StartServer(options, &server, &port, &log)) << log;
    }
    void TearDown() override
    {
        // The guard matters: kill with a pid of -1 signals every process the user may signal, and
        // 0 signals the test's own process group.
        if (server.pid > 0) {
            ::kill(server.pid, SIGTERM);
            // The pipe is closed only after the camera has ended, so it can still write to its log
            // while shutting down.
            EXPECT_EQ(Reap(server.pid, seconds(10)), 0);
            ::close(server.out);
            server.pid = -1;
        }
    }
    std::uint16_t Port() const { return static_cast<std::uint16_t>(std::stoul(port)); }

    // gphoto2 with `args`, in the downloads folder; started, or run to its end.
    Child Start(const std::vector<std::string> &args) const
    {
        return StartGphoto2(port, home.path, downloads.path, args);
    }
    Finished Run(const std::vector<std::string> &args) const { return Finish(Start(args)); }
};

TEST_F(Gphoto2Camera, ListsAndDownloadsEveryFileAsTheCameraHoldsIt)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", kModel, "--images", "3"}));
    const auto held = HeldFiles(Port());
    // Fatal, because the loop below runs over this map and would pass without checking anything if
    // it were empty.
    ASSERT_EQ(held.size(), 3u);

    const Finished list = Run({"--list-files"});
    EXPECT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("There are 3 files in folder '" + std::string(kFolder) + "'"),
              std::string::npos)
        << list.output;

    const Finished get = Run({"--get-all-files"});
    EXPECT_EQ(get.status, 0) << get.output;
    for (const auto &[name, object] : held) {
        SCOPED_TRACE(name);
        EXPECT_NE(list.output.find(name), std::string::npos) << list.output;
        const Bytes file = ReadFile(downloads.path / name);
        EXPECT_EQ(file, object.bytes);
        const Decoded d = DecodeJpeg(file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(static_cast<std::uint32_t>(d.width), object.width);
        EXPECT_EQ(static_cast<std::uint32_t>(d.height), object.height);
        EXPECT_TRUE(Contains(ExifSegment(file), kModel));
    }
}

TEST_F(Gphoto2Camera, DownloadsEveryThumbnail)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", kModel, "--images", "2"}));
    const auto held = HeldFiles(Port());
    ASSERT_EQ(held.size(), 2u);
    const Finished get = Run({"--get-all-thumbnails"});
    EXPECT_EQ(get.status, 0) << get.output;
    for (const auto &[name, object] : held) {
        SCOPED_TRACE(name);
        // gphoto2 puts `thumb_` before the name, and the extension follows the thumbnail's type:
        // IMG_0001.JPG is saved as thumb_IMG_0001.jpg.
        fs::path thumb = downloads.path / ("thumb_" + fs::path(name).stem().string() + ".jpg");
        const Bytes file = ReadFile(thumb);
        EXPECT_EQ(file, object.thumb);
        const Decoded d = DecodeJpeg(file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(static_cast<std::uint32_t>(d.width), object.thumb_width);
        EXPECT_EQ(static_cast<std::uint32_t>(d.height), object.thumb_height);
    }
}

TEST_F(Gphoto2Camera, CapturesAnImageAndDownloadsIt)
{
    // One image is there from the start, so the captured one must be numbered 2.
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", kModel, "--images", "1"}));
    const Finished capture = Run({"--capture-image-and-download"});
    EXPECT_EQ(capture.status, 0) << capture.output;
    EXPECT_NE(capture.output.find("New file is in location " + std::string(kFolder) +
                                  "/IMG_0002.JPG"),
              std::string::npos)
        << capture.output;
    const Bytes file = ReadFile(downloads.path / "IMG_0002.JPG");
    const Decoded d = DecodeJpeg(file);
    ASSERT_TRUE(d.ok);
    EXPECT_GT(d.width, 0);
    EXPECT_TRUE(Contains(ExifSegment(file), kModel));
}

TEST_F(Gphoto2Camera, CaptureImageAndDownloadWaitsTheCaptureTime)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", kModel, "--images", "0", "--capture-ms", "800"}));
    // The time covers the whole gphoto2 run, connecting and downloading included. Only a lower
    // bound can be asserted, and a slow machine cannot break it.
    const auto start = Clock::now();
    const Finished capture = Run({"--capture-image-and-download"});
    const auto took = Clock::now() - start;
    EXPECT_EQ(capture.status, 0) << capture.output;
    EXPECT_NE(capture.output.find("IMG_0001.JPG"), std::string::npos) << capture.output;
    EXPECT_GE(took, milliseconds(800));
}

TEST_F(Gphoto2Camera, WaitEventSeesTheObjectAddedByAnotherClientsCapture)
{
    // The log says when the waiting client has opened its session: events
    // are for clients in a session.
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", kModel, "--images", "1", "--verbose"}));
    // Started without waiting for its end, because it has to stay connected while a second gphoto2
    // takes the picture.
    Child waiting = Start({"--wait-event=CAPTURECOMPLETE"});
    // Appends to the log, as `Serve` has already consumed its first lines. `back` is reached only
    // once the text was found, so never on an empty string, and the newline makes the reading stop
    // at a whole line.
    log += ReadUntil(server.out, Clock::now() + seconds(20), [](const std::string &t) {
        return t.find("OpenSession") != std::string::npos && t.back() == '\n';
    });
    ASSERT_NE(log.find("OpenSession"), std::string::npos) << log;
    const Finished capture = Run({"--capture-image"});
    EXPECT_EQ(capture.status, 0) << capture.output;
    const Finished waited = Finish(waiting, "CAPTURECOMPLETE");
    EXPECT_NE(waited.output.find("FILEADDED IMG_0002.JPG " + std::string(kFolder)),
              std::string::npos)
        << waited.output;
    EXPECT_NE(waited.output.find("CAPTURECOMPLETE"), std::string::npos) << waited.output;
}

TEST_F(Gphoto2Camera, SetsAnEnumeratedPropertyForEveryClientAndRefusesAnotherValue)
{
    // 0xD010 of Model K10 is get/set and lists the values 1 and 3.
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", kModel, "--images", "0"}));
    // gphoto2 accepts a property's bare hex code as its name. Each run is a new process with its
    // own session, so reading 3 back in the next run shows that the camera keeps the value, not
    // the client.
    const Finished set = Run({"--set-config", "d010=3"});
    EXPECT_EQ(set.status, 0) << set.output;
    const Finished get = Run({"--get-config", "d010"});
    EXPECT_NE(get.output.find("Current: 3\n"), std::string::npos) << get.output;

    const Finished refused = Run({"--set-config", "d010=7"});
    // The refusal is recognised by the PTP error text gphoto2 prints; its exit status is not
    // checked.
    EXPECT_NE(refused.output.find("PTP Invalid Device Prop Value"), std::string::npos)
        << refused.output;
    EXPECT_NE(Run({"--get-config", "d010"}).output.find("Current: 3\n"), std::string::npos);
}

TEST_F(Gphoto2Camera, DeletesAFileForTheRun)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", kModel, "--images", "2"}));
    // The 1 is the file's position in gphoto2's listing of the folder, not an object handle.
    const Finished deleted = Run({"--folder", kFolder, "--delete-file", "1"});
    EXPECT_EQ(deleted.status, 0) << deleted.output;
    const auto held = HeldFiles(Port());
    EXPECT_EQ(held.size(), 1u);
    EXPECT_EQ(held.count("IMG_0001.JPG"), 0u);
    const Finished list = Run({"--list-files"});
    EXPECT_NE(list.output.find("There is 1 file in folder"), std::string::npos) << list.output;
}

TEST_F(Gphoto2Camera, ShowsTheStandardPropertiesByNameAndCapturesWithTheirValues)
{
    // Model K90 makes 3072 by 2048, 2048 by 1360 and 1536 by 1024.
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K90", "--images", "0"}));
    // Each text is searched for as a substring of the output. The clock moves on, so for the date
    // only the type is compared.
    const struct {
        const char *name;
        const char *current;
    } shown[] = {
        {"datetime", "Type: DATE"},        {"batterylevel", "Current: 100%"},
        {"imagesize", "Current: 3072x2048"}, {"f-number", "Current: f/5.6"},
        {"iso", "Current: 200"},           {"shutterspeed", "Current: 0.0080s"},
    };
    for (const auto &p : shown) {
        const Finished get = Run({"--get-config", p.name});
        EXPECT_EQ(get.status, 0) << p.name << ": " << get.output;
        EXPECT_NE(get.output.find(p.current), std::string::npos) << p.name << ": " << get.output;
    }

    // Four settings go in one run and the capture comes in another, so the picture can only show
    // them if the camera kept them between sessions.
    const Finished set = Run({"--set-config", "imagesize=2048x1360", "--set-config", "f-number=f/8",
                                "--set-config", "iso=1600", "--set-config", "shutterspeed=1/60"});
    EXPECT_EQ(set.status, 0) << set.output;
    const Finished capture = Run({"--capture-image-and-download"});
    EXPECT_EQ(capture.status, 0) << capture.output;
    const Bytes file = ReadFile(downloads.path / "IMG_0001.JPG");
    const Decoded d = DecodeJpeg(file);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 2048);
    EXPECT_EQ(d.height, 1360);

    ExifData *exif = exif_data_new_from_data(file.data(), static_cast<unsigned int>(file.size()));
    ASSERT_NE(exif, nullptr);
    // libexif leaves entry data in the file's own byte order, so each number below has to be read
    // with it.
    const ExifByteOrder order = exif_data_get_byte_order(exif);
    auto entry = [&](ExifTag tag) { return exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], tag); };
    ASSERT_NE(entry(EXIF_TAG_FNUMBER), nullptr);
    ASSERT_NE(entry(EXIF_TAG_EXPOSURE_TIME), nullptr);
    ASSERT_NE(entry(EXIF_TAG_ISO_SPEED_RATINGS), nullptr);
    const ExifRational f = exif_get_rational(entry(EXIF_TAG_FNUMBER)->data, order);
    const ExifRational t = exif_get_rational(entry(EXIF_TAG_EXPOSURE_TIME)->data, order);
    // Scaled by ten to compare in whole numbers: 8/1 and 80/10 both give 80, while the initial
    // f/5.6 would give 56.
    EXPECT_EQ(f.numerator * 10 / f.denominator, 80u);  // f/8
    // 10000 / 60 is 166.67, so the exposure time must be rounded; cutting it off would give 166.
    EXPECT_EQ(t.numerator, 167u);                       // 1/60 s in 0.1 ms
    EXPECT_EQ(t.denominator, 10000u);
    EXPECT_EQ(exif_get_short(entry(EXIF_TAG_ISO_SPEED_RATINGS)->data, order), 1600);
    exif_data_unref(exif);
}

TEST_F(Gphoto2Camera, UploadsAFileThatIsListedAndDownloadsByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", kModel, "--images", "1"}));
    // Bytes no image maker wrote, under a JPEG name (gphoto2 downloads no
    // file of the Undefined format).
    TempFolder sent;
    Bytes bytes(300000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A fixed pattern, the same in every run, with neighbouring bytes unlike each other: byte
        // 0 is 0 and byte 1 is 187. A block lost or moved on the way would therefore show in the
        // comparison.
        bytes[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    {
        // The enclosing block closes the stream, so all bytes are on disk before gphoto2 opens the
        // file.
        std::ofstream out(sent.path / "UP.JPG", std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const Finished upload =
        Run({"--folder", kFolder, "--upload-file", (sent.path / "UP.JPG").string()});
    EXPECT_EQ(upload.status, 0) << upload.output;
    const Finished list = Run({"--list-files"});
    EXPECT_NE(list.output.find("There are 2 files in folder '" + std::string(kFolder) + "'"),
              std::string::npos)
        << list.output;
    // In name order: IMG_0001.JPG, then UP.JPG.
    const Finished get = Run({"--folder", kFolder, "--get-file", "2"});
    EXPECT_EQ(get.status, 0) << get.output;
    // The download lands in a different folder from the one uploaded from, so this cannot compare
    // the source file with itself.
    EXPECT_EQ(ReadFile(downloads.path / "UP.JPG"), bytes);

    const Finished mkdir = Run({"--mkdir", "/store_00010001/NEW"});
    EXPECT_EQ(mkdir.status, 0) << mkdir.output;
    // An empty listing for the new folder is the proof that it exists.
    EXPECT_NE(Run({"--list-folders"}).output.find("There are 0 folders in folder '/store_00010001/NEW'"),
              std::string::npos);
}

// No catalogue model describes a property by a range (the library writes
// enumerations only), so the ranged property comes from a camera of the
// test's own, served in this process to the real client.
TEST(Gphoto2RangedProperty, SetsAValueInTheRangeAndRefusesOneOffItsStep)
{
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    // 0xD0F0: UINT16, get/set, 100 to 1600 in steps of 100, now 100.
    Bytes range = DescHeader(0xD0F0, 0x0004, 1);
    // The order of the appended values is that of the PTP property description: default, current,
    // the form flag (1 for a range), then minimum, maximum and step.
    for (std::uint16_t v : {std::uint16_t{100}, std::uint16_t{100}}) {
        Put16(&range, v);  // factory default, current
    }
    range.push_back(0x01);
    for (std::uint16_t v : {std::uint16_t{100}, std::uint16_t{1600}, std::uint16_t{100}}) {
        Put16(&range, v);
    }
    source.descriptions[0xD0F0] = range;
    const EmulatedCamera camera(source, "Model F1");
    CameraState state(camera);
    ServerConfig config;
    // Port 0 lets the system pick a free port; `server.port()` is read after `Listen` for the real
    // one.
    config.port = 0;
    config.identity = IdentityOf(camera);
    config.sessions = Session::Factory(state);
    Server server(config);
    std::string error;
    ASSERT_TRUE(server.Listen(&error)) << error;
    // From here to the join, checks must not be fatal: an early return would destroy a running
    // `std::thread`, which terminates the program. The ASSERT on `Listen` comes before the thread
    // exists.
    std::thread serving([&] { server.Run(); });

    TempFolder home;
    const std::string port = std::to_string(server.port());
    const auto gphoto2 = [&](const std::vector<std::string> &args) {
        return Finish(StartGphoto2(port, home.path, home.path, args)).output;
    };
    const std::string before = gphoto2({"--get-config", "d0f0"});
    EXPECT_NE(before.find("Type: RANGE"), std::string::npos) << before;
    gphoto2({"--set-config", "d0f0=400"});
    EXPECT_NE(gphoto2({"--get-config", "d0f0"}).find("Current: 400"), std::string::npos);
    // 450 lies between 100 and 1600 but is 350 above the minimum, not a multiple of 100, whereas
    // 400 is exactly three steps up. Only the step can be the reason to refuse it.
    const std::string refused = gphoto2({"--set-config", "d0f0=450"});
    EXPECT_NE(refused.find("PTP Invalid Device Prop Value"), std::string::npos) << refused;
    EXPECT_NE(gphoto2({"--get-config", "d0f0"}).find("Current: 400"), std::string::npos);

    // `Stop` has to come before the join, which waits for `Run` to return.
    server.Stop();
    serving.join();
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
