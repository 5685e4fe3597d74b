// The recording format: what the writer writes the reader reads back as it
// was; each kind of bad recording is refused with its file and line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/hex_text.h"
#include "ptpcam/recording/recording_reader.h"
#include "ptpcam/recording/recording_writer.h"
#include "ptpcam/recording/sha256.h"
#include "ptpcam/recording/recording_samples.h"

namespace {

using namespace camdata::ptpcam;
using namespace camdata::ptpcam::testing;

// Test bytes that start at `seed` and rise by 7, wrapping at 256: seed 1 gives 1, 8, 15 and so on.
// Different seeds keep the object, the thumbnail and the large answer apart, so contents that were
// mixed up do not compare equal.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

// The file's lines without their line breaks, so the index is the line number less one. WriteLines
// puts the breaks back.
std::vector<std::string> Lines(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Ends the last line with a break too, so an edited file is refused for its edit and not as
// truncated. Binary mode keeps the break a single byte.
void WriteLines(const std::string &path, const std::vector<std::string> &lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto &line : lines) {
        out << line << '\n';
    }
}

// Writes a sample recording before each test, with most kinds of line in it. The tests read it
// back or damage it first, and rely on the line numbers listed at WriteSample; a line added or
// moved there changes what they must expect.
class RecordingFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("camdata-recording-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "camera.jsonl").string();
        // Comes last, as it writes to path_ inside the folder just made.
        WriteSample();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Lines: 1 header, 2 identity, 3 device_info, 4-5 descriptions, 6 value,
    // 7 storage ids, 8 storage info, 9 object info, 10-11 its files,
    // 12 a vendor transaction, 13 a GetObject with its bytes by hash,
    // 14 an event.
    void WriteSample()
    {
        // Local, so the file is closed on return and the tests may rewrite it.
        RecordingWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(path_, "probe", &error)) << error;
        RecordedIdentity identity;
        identity.transport = "ptpip";
        // The first and the last byte are set, so a GUID read back shifted, reversed or cut short
        // would show.
        identity.guid[0] = 0xAB;
        identity.guid[15] = 0x01;
        identity.name = "desk camera";
        writer.Identity(identity);
        writer.DeviceInfo(SampleDeviceInfo());
        writer.PropDesc(0x5001, SampleBatteryDesc());
        writer.PropDesc(0x5007, SampleFNumberDesc());
        writer.PropValue(0x5001, {100});
        writer.StorageIds({0x00010001});
        writer.StorageInfo(0x00010001, SampleStorageInfo());
        // The sizes given are those of object_ and thumb_, so the info agrees with the files that
        // follow. It must come before them: the reader refuses an object file that precedes its
        // object_info.
        writer.ObjectInfo(0x00000001, 0x00010001, SampleObjectInfo(1000, 200));
        writer.ObjectFile(1, "object", object_);
        writer.ObjectFile(1, "thumb", thumb_);
        RecordedTransaction vendor;
        vendor.transaction_id = 7;
        vendor.code = 0x9001;
        vendor.params = {1, 2};
        // A PTP transaction moves data in one direction at most; both are filled here so that one
        // line tests both fields.
        vendor.has_data_out = true;
        vendor.data_out = {0xDE, 0xAD};
        vendor.has_data_in = true;
        vendor.data_in = {0x01, 0x02, 0x03};
        vendor.response = 0x2001;
        vendor.response_params = {9};
        writer.Transaction(vendor);
        RecordedTransaction get;
        get.transaction_id = 8;
        get.code = 0x1009;
        get.params = {1};
        get.has_data_in = true;
        // One byte over the inline limit, so the line refers to a file by its hash instead of
        // holding the bytes itself.
        get.data_in = large_;
        get.response = 0x2001;
        writer.Transaction(get);
        // The 8 is the id of the transaction above, which the reader gives back as the event's
        // `after`.
        writer.Event(0x4002, 8, {0x00000002});
        // The calls above return nothing that is checked, so a failure in any of them is looked
        // for here.
        ASSERT_TRUE(writer.ok());
    }

    // Reads the damaged file, expects it to be refused and returns the message. The marker in
    // `source` shows that a failed read leaves the caller's recording as it was, with no half-read
    // data in it.
    std::string Refusal()
    {
        Recording recording;
        recording.source = "untouched";
        std::string error;
        EXPECT_FALSE(ReadRecording(path_, &recording, &error));
        EXPECT_EQ(recording.source, "untouched");
        return error;
    }

    std::filesystem::path dir_;
    std::string path_;
    std::vector<std::uint8_t> object_ = Pattern(1000, 1);
    std::vector<std::uint8_t> thumb_ = Pattern(200, 2);
    // The smallest size that no longer fits in a line.
    std::vector<std::uint8_t> large_ = Pattern(kMaxInlineDataBytes + 1, 3);
};

// Checks the sample against the values WriteSample passed in, with the datasets compared byte for
// byte.
TEST_F(RecordingFormat, WhatIsWrittenIsReadBack)
{
    Recording r;
    std::string error;
    ASSERT_TRUE(ReadRecording(path_, &r, &error)) << error;
    EXPECT_EQ(r.source, "probe");
    EXPECT_EQ(r.identity.transport, "ptpip");
    EXPECT_EQ(r.identity.name, "desk camera");
    EXPECT_EQ(r.identity.guid[0], 0xAB);
    EXPECT_EQ(r.identity.guid[15], 0x01);
    EXPECT_EQ(r.device_info, SampleDeviceInfo());
    // The count comes first, because operator[] below would add a missing property instead of
    // failing.
    ASSERT_EQ(r.properties.size(), 2u);
    // at() throws on an empty list, which the test framework reports as a failure, where an index
    // would read past the end.
    EXPECT_EQ(r.properties[0x5001].descriptions.at(0).bytes, SampleBatteryDesc());
    EXPECT_EQ(r.properties[0x5001].values.at(0).bytes, std::vector<std::uint8_t>{100});
    EXPECT_EQ(r.properties[0x5007].descriptions.at(0).bytes, SampleFNumberDesc());
    EXPECT_EQ(r.storage_ids, std::vector<std::uint32_t>{0x00010001});
    EXPECT_EQ(r.storage_infos.at(0x00010001), SampleStorageInfo());
    ASSERT_EQ(r.objects.count(1), 1u);
    EXPECT_EQ(r.objects[1].storage, 0x00010001u);
    EXPECT_EQ(r.objects[1].file.bytes, object_);
    EXPECT_EQ(r.objects[1].thumb.bytes, thumb_);
    ASSERT_EQ(r.transcript.size(), 2u);
    const RecordedTransaction &vendor = r.transcript[0];
    EXPECT_EQ(vendor.code, 0x9001);
    EXPECT_EQ(vendor.transaction_id, 7u);
    EXPECT_EQ(vendor.params, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(vendor.data_out, (std::vector<std::uint8_t>{0xDE, 0xAD}));
    EXPECT_EQ(vendor.data_in, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(vendor.response, 0x2001);
    EXPECT_EQ(vendor.response_params, std::vector<std::uint32_t>{9});
    EXPECT_FALSE(r.transcript[1].has_data_out);
    // The bytes that went by hash come back in the same field as inline ones, so a user of the
    // recording need not tell them apart.
    EXPECT_EQ(r.transcript[1].data_in, large_);
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].code, 0x4002);
    EXPECT_EQ(r.events[0].after, 8u);
    EXPECT_EQ(r.events[0].params, std::vector<std::uint32_t>{2});
}

// Every line is whole on disk as soon as its call returns: a recorder that
// stops leaves what it wrote.
TEST_F(RecordingFormat, EachLineIsOnDiskWhenWritten)
{
    // Stays open to the end of the test, so the read below sees what is on disk and not what
    // closing would flush.
    RecordingWriter writer;
    std::string error;
    const std::string path = (dir_ / "live.jsonl").string();
    ASSERT_TRUE(writer.Open(path, "proxy", &error));
    writer.DeviceInfo(SampleDeviceInfo());
    Recording r;
    ASSERT_TRUE(ReadRecording(path, &r, &error)) << error;
    EXPECT_EQ(r.device_info, SampleDeviceInfo());
}

// Replaces one line of a good recording at a time and checks that the refusal starts with that
// file and line and names the reason.
TEST_F(RecordingFormat, BadLinesAreRefusedWithTheirLine)
{
    struct Case {
        const char *name;
        std::size_t line;  // the line replaced, from 1
        std::string text;  // its new text
        const char *said;  // part of the refusal, after "FILE:LINE: "
    };
    // 26 digits for 13 bytes. The enumeration's count is bytes 8 and 9, digits 16 to 19: one row
    // puts "0900" there, claiming nine values where three follow.
    const std::string desc = ToHex(SampleBatteryDesc());
    // The first 16 digits are the 8 bytes of fixed fields; the next two are the count of the first
    // string. One row makes it "ff", claiming 255 units, 510 bytes, more than the dataset has.
    const std::string info = ToHex(SampleDeviceInfo());
    // Each row is made to fail on one thing alone: the row with bytes left over raises its size
    // too, so the size check passes. The wide numbers would look right if cut to 16 bits: 0x15001
    // to 0x5001, 0x11209 to 0x1209. In "AR==" the R leaves the bits 0001 after the one byte, where
    // "AQ==" leaves zeros, so it is a second spelling of the same byte and is refused.
    const std::vector<Case> cases = {
        {"another format", 1, R"({"format":"pictures","version":1})", "not a recording"},
        {"a later version", 1, R"({"format":"camdata-recording","version":2})", "version 2 is not"},
        {"not JSON", 4, R"({"kind":"prop_desc",)", "not a line of JSON"},
        {"unknown kind", 4, R"({"kind":"weather"})", "unknown kind \"weather\""},
        {"not hex", 4, R"({"kind":"prop_desc","code":"0x5001","size":2,"data":"zz01"})",
         "\"data\" is not hex"},
        {"odd hex", 4, R"({"kind":"prop_desc","code":"0x5001","size":1,"data":"501"})",
         "\"data\" is not hex"},
        {"neither hex nor base64", 4, R"({"kind":"prop_desc","code":"0x5001","size":2})",
         "no \"data\" (hex) or \"base64\" text"},
        {"both hex and base64", 4, R"({"kind":"prop_desc","code":"0x5001","size":1,"data":"01","base64":"AQ=="})",
         "both \"data\" and \"base64\""},
        {"not base64", 4, R"({"kind":"prop_desc","code":"0x5001","size":3,"base64":"AB$D"})",
         "\"base64\" is not base64"},
        {"base64 unpadded", 4, R"({"kind":"prop_desc","code":"0x5001","size":1,"base64":"AQ"})",
         "\"base64\" is not base64"},
        {"base64 padded inside", 4, R"({"kind":"prop_desc","code":"0x5001","size":1,"base64":"A=A="})",
         "\"base64\" is not base64"},
        {"base64 with bits left over", 4, R"({"kind":"prop_desc","code":"0x5001","size":1,"base64":"AR=="})",
         "\"base64\" is not base64"},
        {"base64 with a space", 4, R"({"kind":"prop_desc","code":"0x5001","size":3,"base64":"AQID AQID"})",
         "\"base64\" is not base64"},
        {"base64 size lies", 4, R"({"kind":"prop_desc","code":"0x5001","size":3,"base64":"AQI="})",
         "\"size\" says 3 bytes, \"base64\" holds 2"},
        {"a data phase not base64", 12,
         R"({"kind":"transaction","tid":7,"code":"0x9001","params":[],"data_in":{"size":3,"base64":"AQI*"},)"
         R"("response":"0x2001"})",
         "\"data_in\": \"base64\" is not base64"},
        {"size lies", 4,
         R"({"kind":"prop_desc","code":"0x5001","size":99,"data":")" + desc + R"("})",
         "\"size\" says 99 bytes"},
        {"enumeration count lies", 4,
         R"({"kind":"prop_desc","code":"0x5001","size":13,"data":")" + desc.substr(0, 16) +
             "0900" + desc.substr(20) + R"("})",
         "DevicePropDesc: a length or count runs past"},
        {"description of another code", 4,
         R"({"kind":"prop_desc","code":"0x5002","size":13,"data":")" + desc + R"("})",
         "describes another property"},
        {"DeviceInfo string count lies", 3,
         R"({"kind":"device_info","size":)" + std::to_string(info.size() / 2) + R"(,"data":")" +
             info.substr(0, 16) + "ff" + info.substr(18) + R"("})",
         "DeviceInfo: a length or count"},
        {"bytes left over", 8,
         R"({"kind":"storage_info","storage":"0x00010001","size":)" +
             std::to_string(SampleStorageInfo().size() + 1) + R"(,"data":")" +
             ToHex(SampleStorageInfo()) + R"(00"})",
         "1 bytes left over"},
        {"value of the wrong size", 6, R"({"kind":"prop_value","code":"0x5001","size":2,"data":"6400"})",
         "value: 1 bytes left over"},
        {"code too wide", 6, R"({"kind":"prop_value","code":"0x15001","size":1,"data":"64"})",
         "\"code\" is not a number up to 65535"},
        {"too many parameters", 12,
         R"({"kind":"transaction","tid":1,"code":"0x1001","params":[1,2,3,4,5,6],"response":"0x2001"})",
         "\"params\" is not a list of at most 5"},
        {"a USB id too wide", 2,
         R"({"kind":"identity","transport":"usb","guid":"00000000000000000000000000000000",)"
         R"("name":"K","vendor_id":"0x11209","product_id":"0x0001","manufacturer":"m",)"
         R"("product":"K","serial":"S"})",
         "\"vendor_id\" is not a number up to 65535"},
        {"a USB identity without its serial", 2,
         R"({"kind":"identity","transport":"usb","guid":"00000000000000000000000000000000",)"
         R"("name":"K","vendor_id":"0x1209","product_id":"0x0001","manufacturer":"m","product":"K"})",
         "a USB identity needs a \"serial\" text"},
        {"a file for no object", 10,
         R"({"kind":"object_file","handle":"0x00000009","part":"object","size":1,"sha256":"00"})",
         "before its object_info"},
    };
    const std::vector<std::string> lines = Lines(path_);
    // The line numbers in the table hold just as long as the sample has these 14 lines.
    ASSERT_EQ(lines.size(), 14u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the good lines each time, so one case's damage does not carry over into the
        // next.
        std::vector<std::string> edited = lines;
        edited.at(c.line - 1) = c.text;
        WriteLines(path_, edited);
        const std::string error = Refusal();
        const std::string where = path_ + ":" + std::to_string(c.line) + ": ";
        // rfind with position 0 can match at the start alone, so this asks whether the message
        // begins with the file and line.
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

// A person may give opaque bytes in base64 instead of hex, in a line or a
// data phase: read as the same bytes.
TEST_F(RecordingFormat, OpaqueBytesMayBeBase64)
{
    // The sample as written, in hex, is the standard that the base64 version is held to.
    Recording hex;
    std::string error;
    ASSERT_TRUE(ReadRecording(path_, &hex, &error)) << error;
    std::vector<std::string> lines = Lines(path_);
    lines.at(3) = R"({"kind":"prop_desc","t":2,"code":"0x5001","size":13,"base64":"AVACAABkMgIDAAAyZA=="})";
    lines.at(11) = R"({"kind":"transaction","t":3,"tid":7,"code":"0x9001","params":[1,2],)"
                   R"("data_out":{"size":2,"base64":"3q0="},"data_in":{"size":3,"base64":"AQID"},)"
                   R"("response":"0x2001","response_params":[9]})";
    WriteLines(path_, lines);
    Recording base64;
    ASSERT_TRUE(ReadRecording(path_, &base64, &error)) << error;
    EXPECT_EQ(base64.properties[0x5001].descriptions[0].bytes, hex.properties[0x5001].descriptions[0].bytes);
    ASSERT_EQ(base64.transcript.size(), hex.transcript.size());
    EXPECT_EQ(base64.transcript[0].data_out, hex.transcript[0].data_out);
    EXPECT_EQ(base64.transcript[0].data_in, hex.transcript[0].data_in);
}

TEST_F(RecordingFormat, ACutShortLastLineIsRefused)
{
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same file is opened again for writing below.
    in.close();
    text.resize(text.size() - 10);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    const std::string error = Refusal();
    EXPECT_EQ(error.rfind(path_ + ":14: the file is truncated", 0), 0u) << error;
}

TEST_F(RecordingFormat, AHugeLineIsRefusedWithoutBeingHeld)
{
    std::vector<std::string> lines = Lines(path_);
    lines.insert(lines.begin() + 3, std::string(kMaxRecordingLineBytes + 10, ' '));
    WriteLines(path_, lines);
    const std::string error = Refusal();
    EXPECT_EQ(error.rfind(path_ + ":4: the line is longer than", 0), 0u) << error;
}

TEST_F(RecordingFormat, AMissingOrChangedObjectFileIsRefused)
{
    const std::string folder = RecordingObjectFolder(path_);
    // An object's file is named by the SHA-256 of its contents, so the test can work out the name
    // from the bytes it wrote.
    const std::string name = Sha256Hex(object_.data(), object_.size());
    const std::filesystem::path file = std::filesystem::path(folder) / name;
    std::vector<std::uint8_t> changed = object_;
    // Flips one bit and keeps the size at 1000, so a comparison of lengths would not notice; the
    // hash does.
    changed[500] ^= 1;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(changed.data()),
               static_cast<std::streamsize>(changed.size()));
    std::string error = Refusal();
    EXPECT_EQ(error.rfind(path_ + ":10: ", 0), 0u) << error;
    EXPECT_NE(error.find("has changed"), std::string::npos) << error;

    std::filesystem::remove(file);
    // The same line is refused again, now with a different reason, so a missing file is not
    // reported as a changed one.
    error = Refusal();
    EXPECT_EQ(error.rfind(path_ + ":10: ", 0), 0u) << error;
    EXPECT_NE(error.find("is missing"), std::string::npos) << error;
}

// Checks the hash by itself, since the names of object files and the test for changed ones depend
// on it.
TEST(RecordingSha256, KnownDigests)
{
    struct Case {
        std::string text;
        const char *digest;
    };
    // The lengths are chosen around the 64-byte block. Padding adds at least one byte and an
    // 8-byte length: 56 + 9 = 65 no longer fits in one block, and a message of exactly 64 bytes
    // needs a further block of padding alone. The empty text is a block of nothing but padding.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: two tail blocks
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    // A failure prints the text's length, which tells the cases apart, as 0, 3, 56 and 64 all
    // differ.
    for (const Case &c : cases) {
        EXPECT_EQ(Sha256Hex(reinterpret_cast<const std::uint8_t *>(c.text.data()), c.text.size()),
                  c.digest)
            << c.text.size();
    }
}

}  // namespace
