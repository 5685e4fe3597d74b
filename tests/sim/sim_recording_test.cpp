// A camera recorded through RecordingConnection, written as a description
// and replayed by the simulated camera: the record made from the replay
// holds the same twenty items, byte for byte, and the replay receives the
// same calls as the original camera. Runs natively and, built by MinGW,
// under Wine at both widths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "camdata/recording_connection.h"
#include "camdata/sim.h"
#include "sim_samples.h"

namespace camdata::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The outcome of one item read. The size comes from the asking call and the bytes from the filling
// call, so a difference in either of them shows in the comparison.
struct ItemRead {
    std::uint32_t result = 0;
    std::uint32_t size = 0;
    Bytes bytes;
    bool operator==(const ItemRead &other) const
    {
        return result == other.result && size == other.size && bytes == other.bytes;
    }
};

// What a host sees of a camera: the build's result, then items 1 to 20
// read twice (items 18 and 19 ask the camera on every read).
struct Seen {
    std::uint32_t build = 0;
    std::vector<ItemRead> items;
};

// Drives the library as a host would. When the build fails, the items stay empty and nothing is
// released, so two failed builds compare equal if their results do.
Seen MakeAndRead(DeviceConnection *connection)
{
    Seen seen;
    CamData *record = nullptr;
    seen.build = QsCamDataResetByConnection(connection, 1, &record);
    if (seen.build != RESULT_OK) {
        return seen;
    }
    for (int pass = 0; pass < 2; ++pass) {
        // Items are appended in order, 20 for each pass, so entry i belongs to item i % 20 + 1.
        // The callers use that to name an item that differs.
        for (std::uint32_t item = 1; item <= 20; ++item) {
            ItemRead read;
            // With a null destination the call reports just the size, which the second call needs
            // for its buffer.
            read.result = QsGetCamData(record, item, &read.size, nullptr);
            if (read.result == RESULT_OK) {
                // A fixed nonzero filler, so a byte that one side counts as filled but leaves
                // unwritten shows as 0xA5 and does not pass for a real zero.
                read.bytes.assign(read.size, 0xA5);
                std::uint32_t filled = 0;
                read.result = QsGetCamData(record, item, &filled, read.bytes.data());
                // Keeps the bytes the second call says it filled, and none if that call failed, so
                // that leftover filler is not compared.
                read.bytes.resize(read.result == RESULT_OK ? filled : 0);
            }
            seen.items.push_back(read);
        }
    }
    QsCamDataRelease(record);
    return seen;
}

// Calls are compared as formatted lines, so a mismatch prints readable text, and the order and
// number of calls count as well.
std::vector<std::string> CallLog(const sim::SimulatedCamera &camera)
{
    std::vector<std::string> log;
    for (const sim::Call &call : camera.calls()) {
        log.push_back(sim::FormatCall(call));
    }
    return log;
}

// The recorder's calls in the simulated camera's words.
std::vector<std::string> CallLog(const RecordingConnection &recorder)
{
    std::vector<std::string> log;
    for (const RecordingConnection::Answer &answer : recorder.answers()) {
        sim::Call call;
        // The recorder's numbers are turned into the simulator's operations. Whatever is not 1, 20
        // or 24 becomes GetTableSize, so a new operation needs its own branch here, or it would be
        // logged under the wrong name.
        call.operation = answer.operation == 1    ? sim::Operation::GetIdentity
                         : answer.operation == 20 ? sim::Operation::GetDeviceData
                         : answer.operation == 24 ? sim::Operation::Transact
                                                  : sim::Operation::GetTableSize;
        call.handle = answer.handle;
        call.code = answer.code;
        // Takes at most the first 64 bytes: a 4-byte parameter is copied whole, a 100-byte one is
        // cut. The cut has to agree with what the simulated camera logs, or the two logs would
        // differ for long parameters.
        call.parameter.assign(answer.parameter.begin(),
                              answer.parameter.begin() +
                                  static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                      answer.parameter.size(), 64)));
        call.replySize = answer.replySize;
        call.result = answer.result;
        call.threw = answer.threw;
        log.push_back(sim::FormatCall(call));
    }
    return log;
}

// The check is non-fatal because GoogleTest's fatal ones need a function returning void. After a
// failure the caller goes on with a default description, in a test that has already failed.
sim::CameraDescription Parsed(const std::string &text)
{
    sim::CameraDescription description;
    std::string error;
    EXPECT_TRUE(sim::ParseCameraDescription(text, &description, &error)) << error << "\n" << text;
    return description;
}

// Records `camera` through the library, replays the recording, and checks
// that the replay shows the host the same record and receives the same
// calls. Returns the recording.
std::string CheckRoundTrip(DeviceConnection &camera)
{
    RecordingConnection recorder(camera);
    const Seen original = MakeAndRead(&recorder);
    EXPECT_TRUE(recorder.complete());
    const std::string recording = recorder.Description();

    // The replay is built from the text alone, so whatever the recording leaves out is missing
    // here and shows as a difference.
    sim::SimulatedCamera replay(Parsed(recording));
    const Seen replayed = MakeAndRead(&replay);
    EXPECT_EQ(replayed.build, original.build) << recording;
    EXPECT_EQ(replayed.items.size(), original.items.size());
    // Bounded by both lengths, because the size check above does not stop the function when they
    // differ.
    for (std::size_t i = 0; i < original.items.size() && i < replayed.items.size(); ++i) {
        // Index 37, for example, is item 18 of the second pass.
        EXPECT_TRUE(replayed.items[i] == original.items[i]) << "item " << i % 20 + 1;
    }
    // The replay adds a note to its log line when an answer was not recorded or did not fit, and
    // the recorder's lines carry no such note. Equal logs therefore also mean that the recording
    // had an answer for each call.
    EXPECT_EQ(CallLog(replay), CallLog(recorder)) << recording;
    return recording;
}

// ---- Each sample camera, and variations of it --------------------------

struct SampleCase {
    // Becomes part of the GoogleTest test name, so it may hold only letters, digits and
    // underscores and must be unique within the suite.
    const char *name;
    std::string text;
};

// GoogleTest prints a parameter it cannot name byte by byte, a string's
// unused buffer included; the name says which case it is.
void PrintTo(const SampleCase &c, std::ostream *out) { *out << c.name; }

class SampleRoundTrip : public testing::TestWithParam<SampleCase> {};

TEST_P(SampleRoundTrip, ReplayShowsTheSameItemsAndReceivesTheSameCalls)
{
    sim::SimulatedCamera camera(Parsed(GetParam().text));
    CheckRoundTrip(camera);
    // Guards against an empty success: two logs without any calls would compare equal too.
    EXPECT_FALSE(camera.calls().empty());
    // The recording of a recording is the same recording.
    RecordingConnection first(camera);
    camera.ClearCalls();
    MakeAndRead(&first);
    // The chain is camera, first recording, replay, second recording. Comparing the two texts
    // shows that writing and parsing lose nothing the format can hold.
    sim::SimulatedCamera replay(Parsed(first.Description()));
    RecordingConnection second(replay);
    MakeAndRead(&second);
    EXPECT_EQ(second.Description(), first.Description());
}

// A failure line is appended to the K40 text, which must therefore end with a newline. Calls are
// counted for each operation separately: a build asks GetDeviceData for code 7 and then for code
// 9, the block, so "fail GetDeviceData 2" hits the block whatever other calls come before it.
INSTANTIATE_TEST_SUITE_P(
    Sim, SampleRoundTrip,
    testing::Values(
        SampleCase{"model_k40", kSample_model_k40}, SampleCase{"model_k10", kSample_model_k10},
        SampleCase{"hostile", kSample_hostile},
        // The third Transact fails; then the block of the build.
        SampleCase{"k40_third_transact_fails", std::string(kSample_model_k40) +
                                                   "fail Transact 3 0x2019\n"},
        SampleCase{"k40_block_fails", std::string(kSample_model_k40) +
                                          "fail GetDeviceData 2 0x2002\n"},
        SampleCase{"k40_identity_fails", std::string(kSample_model_k40) +
                                             "fail GetIdentity 1 0x2003\n"},
        SampleCase{"k40_table_size_fails", std::string(kSample_model_k40) +
                                               "fail GetTableSize 1 0x2004\n"},
        // Throws the kind the library stops on every platform.
        SampleCase{"k40_block_throws", std::string(kSample_model_k40) +
                                           "fail GetDeviceData 2 throw\n"},
        SampleCase{"k40_live_item_throws", std::string(kSample_model_k40) +
                                               "fail Transact 2 throw\n"}),
    [](const testing::TestParamInfo<SampleCase> &param) { return std::string(param.param.name); });

// ---- A camera of the test's own, answering from code ---------------------

// A camera that answers from code: byte counts that grow on every read, a
// serial number and an owner text where the library does not read, and a
// chosen call of command 28 that fails.
class CodeCamera final : public DeviceConnection {
public:
    // Zero means no failure, because the counter is raised before it is compared and so starts at
    // 1.
    std::uint32_t failTable = 0;  // the call of command 28 that fails (from 1)
    int reads = 0;

    // Fills just the first 30 bytes of the area: 4 of serial number and 26 of name. The name ends
    // at its first NUL, and the text behind it is there for the redaction test to find.
    uint32_t GetIdentity(uint32_t, void *identity) override
    {
        auto *bytes = static_cast<std::uint8_t *>(identity);
        // An array and not a pointer, so that sizeof counts past the inner NUL: 11 + 1 + 13 + 1 =
        // 26 bytes.
        const char name[] = "Code Camera\0owner: J. Doe";
        std::memcpy(bytes, "\x53\x4e\x31\x32", 4);  // a serial number
        std::memcpy(bytes + 4, name, sizeof name);
        return 0;
    }
    // Writes only the bytes that matter and leaves the rest of the area as the caller prepared it.
    // Code 7 gives the version and code 9 the block; any other code fails.
    uint32_t GetDeviceData(uint32_t, uint32_t code, void *area) override
    {
        auto *bytes = static_cast<std::uint8_t *>(area);
        if (code == 7) {
            bytes[1] = 0x07;  // version 0x0700
            return 0;
        }
        if (code != 9) {
            return 0x2005;
        }
        bytes[0] = 0xEE;
        bytes[2] = 0x77;
        std::memcpy(bytes + 6, "Code Camera", 11);
        // One image size follows. Its entry starts at byte 42 with a 20-byte text field, then the
        // height at offset 20 and the width at offset 24, the lowest byte first.
        bytes[38] = 1;
        std::memcpy(bytes + 42, "Large:J", 7);
        bytes[42 + 20] = 0x10;  // height 16
        bytes[42 + 24] = 0x20;  // width 32
        // Lies in bytes 570 to 651, which the redaction test expects to be blanked because the
        // library does not read them.
        std::memcpy(bytes + 570, "owner text", 10);
        bytes[652] = 2;  // two capability entries, within the room of 2
        // Entries take four bytes each from byte 654, so this is the top byte of the second one,
        // which becomes 0xC0000000. Byte 661 is the highest written; it fits because GetTableSize
        // answers 2, which makes the block 664 bytes long.
        bytes[654 + 4 + 3] = 0xC0;
        return 0;
    }
    // Answers command 27 with the size of a table, command 28 with the table and command 29 with a
    // count. Other commands, and reply areas too small for 27 or 29, end in the failure at the
    // bottom.
    uint32_t Transact(uint32_t, uint32_t command, uint32_t, const void *, uint32_t reply_size,
                      void *reply) override
    {
        auto *bytes = static_cast<std::uint8_t *>(reply);
        if (command == 27 && reply_size >= 2) {
            // The size is a header of 8 bytes plus two entries of 6, so 20. The library then asks
            // command 28 for a reply of that many bytes.
            bytes[0] = 8 + 2 * 6;
            return 0;
        }
        if (command == 28) {
            if (++tableCalls_ == failTable) {
                return 0x201D;
            }
            for (std::uint32_t i = 0; i < reply_size; ++i) {
                // In the header every byte is zero but byte 4, which is 2. From byte 8 on, each
                // byte follows from its position, 0x58 at byte 8 up to 0x63 at byte 19, so a byte
                // that ends up in the wrong place shows.
                bytes[i] = static_cast<std::uint8_t>(i < 8 ? (i == 4 ? 2 : 0) : 0x50 + i);
            }
            return 0;
        }
        if (command == 29 && reply_size >= 4) {
            // The low byte counts the reads while byte 2 stays 1, so the reply, read lowest byte
            // first, is 65537 and then 65538.
            bytes[0] = static_cast<std::uint8_t>(++reads);  // changes on every read
            bytes[2] = 1;
            return 0;
        }
        return 0x2005;
    }
    uint32_t GetTableSize(uint32_t, uint32_t *count) override
    {
        *count = 2;
        return 0;
    }

private:
    // Counts the calls of command 28 over the whole life of the camera, not for each record, so a
    // test needs a fresh camera to make failTable predictable.
    std::uint32_t tableCalls_ = 0;
};

TEST(RecordingConnection, CameraOfCodeWhoseAnswersChangeReplaysTheSame)
{
    CodeCamera camera;
    const std::string recording = CheckRoundTrip(camera);
    // Shows that the camera was asked repeatedly and gave differing answers to the same command.
    // The replay can match only by giving them back in recorded order, not by repeating one of
    // them.
    EXPECT_GT(camera.reads, 2);
}

TEST(RecordingConnection, CameraOfCodeFailingTheThirdTableCallReplaysTheSame)
{
    CodeCamera camera;
    camera.failTable = 3;
    const std::string recording = CheckRoundTrip(camera);
    // The parameter is written as hex in memory order, so the four bytes 27 00 00 00 appear as
    // 27000000. A failed Transact ends its line after the result, with no reply bytes.
    EXPECT_NE(recording.find("answer Transact 28 27000000 0x201D\n"), std::string::npos)
        << recording;
}

// ---- Forwarding --------------------------------------------------------

struct HostError {
    int code;
};

// Throws a type of its own from every operation.
class ThrowingCamera final : public DeviceConnection {
public:
    // The codes 1, 20, 24 and 48 differ by operation, so a call forwarded to the wrong one is
    // noticed.
    uint32_t GetIdentity(uint32_t, void *) override { throw HostError{1}; }
    uint32_t GetDeviceData(uint32_t, uint32_t, void *) override { throw HostError{20}; }
    uint32_t Transact(uint32_t, uint32_t, uint32_t, const void *, uint32_t, void *) override
    {
        throw HostError{24};
    }
    uint32_t GetTableSize(uint32_t, uint32_t *) override { throw HostError{48}; }
};

TEST(RecordingConnection, HostExceptionPassesThroughAndIsKeptAsThrown)
{
    ThrowingCamera camera;
    RecordingConnection recorder(camera);
    std::uint8_t area[68] = {};
    std::uint32_t count = 44;
    // Runs one call and returns the code of the HostError it threw, or 0 if it returned normally.
    // An exception of another type is not caught here and fails the test.
    const auto code = [](auto call) {
        try {
            call();
        } catch (const HostError &error) {
            return error.code;
        }
        return 0;
    };
    EXPECT_EQ(code([&] { recorder.GetIdentity(1, area); }), 1);
    EXPECT_EQ(code([&] { recorder.GetDeviceData(1, 7, area); }), 20);
    EXPECT_EQ(code([&] { recorder.Transact(1, 27, 4, area, 2, area); }), 24);
    EXPECT_EQ(code([&] { recorder.GetTableSize(1, &count); }), 48);
    // All four calls must be kept although none of them returned: the recorder has to store the
    // answer before it lets the exception go on.
    ASSERT_EQ(recorder.answers().size(), 4u);
    for (const RecordingConnection::Answer &answer : recorder.answers()) {
        EXPECT_TRUE(answer.threw);
    }
    const std::string recording = recorder.Description();
    EXPECT_NE(recording.find("answer GetIdentity throw\n"), std::string::npos) << recording;
    // The parameter is the first four bytes of the zeroed area, and "throw" stands in the place of
    // the result.
    EXPECT_NE(recording.find("answer Transact 27 00000000 throw\n"), std::string::npos);
    // Replayed, the call throws again, in the form the library stops on
    // every platform (on 32-bit Windows not one this program could catch).
    sim::SimulatedCamera replay(Parsed(recording));
    CamData *record = nullptr;
    // The library turns the exception into an error result, so the host gets a code and no record.
    EXPECT_EQ(QsCamDataResetByConnection(&replay, 1, &record), RESULT_INVALID_PARAMETER);
    EXPECT_EQ(record, nullptr);
    // GetIdentity is the first call of a build, and its failure ends the build, so the other three
    // recorded answers are not asked for.
    ASSERT_EQ(replay.calls().size(), 1u);
    EXPECT_EQ(sim::FormatCall(replay.calls()[0]), "GetIdentity(handle 1) -> throws");
}

// Every argument reaches the camera as the recorder received it, and every
// result comes back unchanged.
class EchoCamera final : public DeviceConnection {
public:
    // Holds the arguments of the latest call only, so a test must check them before it makes the
    // next call.
    const void *lastArea = nullptr;
    std::uint32_t lastHandle = 0, lastCode = 0, lastSize = 0, lastReplySize = 0;

    uint32_t GetIdentity(uint32_t handle, void *identity) override
    {
        lastHandle = handle;
        lastArea = identity;
        // Each operation returns its own nonzero result, so results mixed up between operations
        // would show.
        return 0x1001;
    }
    uint32_t GetDeviceData(uint32_t handle, uint32_t code, void *area) override
    {
        lastHandle = handle;
        lastCode = code;
        lastArea = area;
        return 0x1020;
    }
    uint32_t Transact(uint32_t handle, uint32_t command, uint32_t param_size, const void *param,
                      uint32_t reply_size, void *reply) override
    {
        lastHandle = handle;
        lastCode = command;
        lastSize = param_size;
        lastReplySize = reply_size;
        // Caller and camera must see one shared buffer for parameter and reply. If the recorder
        // passed a copy for one of them, the pointers would differ and null would be kept, which
        // fails the test's comparison.
        lastArea = param == reply ? reply : nullptr;
        return 0x1024;
    }
    uint32_t GetTableSize(uint32_t handle, uint32_t *count) override
    {
        lastHandle = handle;
        lastArea = count;
        return 0x1048;
    }
};

TEST(RecordingConnection, ForwardsArgumentsAndResultsUnchanged)
{
    EchoCamera camera;
    RecordingConnection recorder(camera);
    std::uint8_t area[68] = {};
    std::uint32_t count = 44;
    EXPECT_EQ(recorder.GetIdentity(0xAABBCCDD, area), 0x1001u);
    EXPECT_EQ(camera.lastHandle, 0xAABBCCDDu);
    // Compares addresses, not contents: the recorder has to hand on the caller's own area.
    EXPECT_EQ(camera.lastArea, area);
    EXPECT_EQ(recorder.GetDeviceData(5, 7, area), 0x1020u);
    EXPECT_EQ(camera.lastCode, 7u);
    // The two sizes differ, 3 and 4, so that swapping them would be caught.
    EXPECT_EQ(recorder.Transact(6, 29, 3, area, 4, area), 0x1024u);
    EXPECT_EQ(camera.lastSize, 3u);
    EXPECT_EQ(camera.lastReplySize, 4u);
    EXPECT_EQ(camera.lastArea, area);
    EXPECT_EQ(recorder.GetTableSize(7, &count), 0x1048u);
    EXPECT_EQ(camera.lastArea, &count);
    // Failures are kept as failures.
    const std::string recording = recorder.Description();
    EXPECT_NE(recording.find("answer GetIdentity 0x1001\n"), std::string::npos) << recording;
    // The count is 44, or 0x2C, written as four bytes with the lowest first. It is kept even
    // though the call failed, while the failed GetIdentity line ends after its result.
    EXPECT_NE(recording.find("answer GetTableSize 0x1048 2c000000\n"), std::string::npos);
}

// ---- Redaction -----------------------------------------------------------

TEST(RecordingConnection, RedactionReplacesWhatTheLibraryDoesNotReadAndNamesIt)
{
    CodeCamera camera;
    RecordingConnection recorder(camera);
    const Seen original = MakeAndRead(&recorder);
    RecordingOptions options;
    options.redact = true;
    options.origin = "a customer's camera";
    std::vector<std::string> redacted;
    const std::string recording = recorder.Description(options, &redacted);
    // The list is compared in this order. Each entry matches something CodeCamera plants: the
    // serial number, the text behind the name, the 0xEE in byte 0, the owner text at byte 570, and
    // the patterned bytes of the table entries.
    const std::vector<std::string> expected = {
        "GetIdentity bytes 0-3",
        "GetIdentity name field after its NUL",
        "GetDeviceData 9 bytes 0-1",
        "GetDeviceData 9 bytes 570-651",
        "Transact 28 entry bytes 3-5",
    };
    EXPECT_EQ(redacted, expected);
    // The recording itself must name each field too. These are comment lines, which the parser
    // skips, so they do not disturb the replay.
    for (const std::string &field : expected) {
        EXPECT_NE(recording.find("# redacted (written as zeros): " + field + "\n"),
                  std::string::npos);
    }
    EXPECT_NE(recording.find("# origin: a customer's camera\n"), std::string::npos);
    // Neither the serial number nor the owner texts are left ("SN12",
    // "owner" in hex), and the replay still shows the same items.
    EXPECT_EQ(recording.find("534e3132"), std::string::npos) << recording;
    // One search covers both planted texts, since the one in the identity and the one in the block
    // both begin with the same word.
    EXPECT_EQ(recording.find("6f776e65"), std::string::npos) << recording;
    sim::SimulatedCamera replay(Parsed(recording));
    const Seen replayed = MakeAndRead(&replay);
    // Fatal, because the loop below indexes both lists by the length of the original one.
    ASSERT_EQ(replayed.items.size(), original.items.size());
    for (std::size_t i = 0; i < original.items.size(); ++i) {
        EXPECT_TRUE(replayed.items[i] == original.items[i]) << "item " << i % 20 + 1;
    }
}

// ---- Bad recordings ----------------------------------------------------

struct BadRecording {
    // Doubles as the test name, so it too is limited to letters, digits and underscores.
    const char *name;
    std::string text;
    const char *error;
};

void PrintTo(const BadRecording &c, std::ostream *out) { *out << c.name; }

class BadRecordingTest : public testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordingTest, IsRefusedWithItsLine)
{
    sim::CameraDescription description;
    // A marker, as a refused recording must leave the caller's description as it was.
    description.identityName = "kept";
    std::string error;
    EXPECT_FALSE(sim::ParseCameraDescription(GetParam().text, &description, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(description.identityName, "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Sim, BadRecordingTest,
    testing::Values(
        BadRecording{"cut_short", "answer GetIdentity 0 41\nanswer GetDeviceData 7 0 0006\n",
                     "line 3: the recording ends without its end-of-recording line (cut short?)"},
        BadRecording{"cut_in_a_line", "answer GetIdentity 0 41\nanswer Transact 27\n",
                     "line 2: expected answer GetIdentity RESULT [BYTES], answer GetDeviceData "
                     "CODE RESULT [BYTES], answer Transact COMMAND PARAMETER RESULT [BYTES] or "
                     "answer GetTableSize RESULT [BYTES]"},
        BadRecording{"not_hex", "answer GetIdentity 0 4g\nend-of-recording\n",
                     "line 1: answer bytes: \"4g\" is not hex (two digits 0-9, a-f per byte)"},
        BadRecording{"odd_digits", "answer GetIdentity 0 414\nend-of-recording\n",
                     "line 1: answer bytes: \"414\" has an odd number of hex digits"},
        BadRecording{"parameter_not_hex", "answer Transact 27 xy 0\nend-of-recording\n",
                     "line 1: answer parameter: \"xy\" is not hex (two digits 0-9, a-f per byte)"},
        BadRecording{"identity_too_long",
                     "answer GetIdentity 0 " + std::string(2 * 69, '0') + "\nend-of-recording\n",
                     "line 1: answer GetIdentity: 69 bytes are more than the 68-byte area the "
                     "library hands over"},
        BadRecording{"version_too_long", "answer GetDeviceData 7 0 0006000000\nend-of-recording\n",
                     "line 1: answer GetDeviceData: 5 bytes are more than the 4-byte area the "
                     "library hands over"},
        BadRecording{"throw_with_bytes", "answer GetIdentity throw 00\nend-of-recording\n",
                     "line 1: answer: a call that throws answers no bytes"},
        BadRecording{"after_the_end", "end-of-recording\nanswer GetIdentity 0\n",
                     "line 2: answer after end-of-recording"},
        BadRecording{"unknown_operation", "answer Open 0\nend-of-recording\n",
                     "line 1: answer: unknown operation \"Open\" (GetIdentity, GetDeviceData, "
                     "Transact or GetTableSize)"}),
    [](const testing::TestParamInfo<BadRecording> &param) { return std::string(param.param.name); });

TEST(Replay, BlockLongerThanTheAreaIsCutToItAndTheCallSaysSo)
{
    // The camera reported room for 2 entries (a 664-byte block) but the
    // recording holds 700 bytes; the area is the library's, exactly 664.
    std::string block;
    // Each round adds two hex digits, so the text has 1400 digits for 700 bytes, of which the last
    // 36 do not fit into the area.
    for (int i = 0; i < 700; ++i) {
        block += i == 6 ? "42" : "01";
    }
    const std::string text = "answer GetIdentity 0 00000000 42\n"
                             "answer GetDeviceData 7 0 0007\n"
                             "answer GetTableSize 0 02000000\n"
                             "answer GetDeviceData 9 0 " +
                             block + "\nend-of-recording\n";
    sim::SimulatedCamera replay(Parsed(text));
    CamData *record = nullptr;
    // The build still succeeds: the surplus is dropped and noted in the call log, not treated as
    // an error.
    ASSERT_EQ(QsCamDataResetByConnection(&replay, 1, &record), RESULT_OK);
    QsCamDataRelease(record);
    // Fatal, because calls()[3] is read next. The four calls are the identity, the version, the
    // table size and the block.
    ASSERT_EQ(replay.calls().size(), 4u);
    EXPECT_EQ(sim::FormatCall(replay.calls()[3]),
              "GetDeviceData(handle 1, code 9) -> 0 [line 4: 700 bytes recorded, the area holds "
              "664: the rest not written]");
}

TEST(Replay, AnswersThatRunOutAreGivenByTheDescriptionAndShown)
{
    // One answer of command 27 recorded: the second read of item 18 is
    // answered from the description's quality lines.
    const std::string text = "identity \"Replayed\"\n"
                             "quality 5 1 0 100\n"
                             "answer GetIdentity 0 00000000 52\n"
                             "answer GetDeviceData 7 0\n"
                             "answer GetDeviceData 9 0\n"
                             "answer Transact 27 27000000 0 20\n"
                             "end-of-recording\n";
    sim::SimulatedCamera replay(Parsed(text));
    CamData *record = nullptr;
    ASSERT_EQ(QsCamDataResetByConnection(&replay, 1, &record), RESULT_OK);
    // Item 18's count: four little-endian bytes on every host.
    Bytes count(4, 0xAA);
    std::uint32_t size = 0;
    EXPECT_EQ(QsGetCamData(record, 18, &size, count.data()), RESULT_OK);
    EXPECT_EQ(count, (Bytes{4, 0, 0, 0}));  // (0x20 - 8) / 6
    // The one recorded answer is used up, so the description now gives the size: 8 + 6 = 14 for
    // its single quality line, and (14 - 8) / 6 = 1.
    EXPECT_EQ(QsGetCamData(record, 18, &size, count.data()), RESULT_OK);
    EXPECT_EQ(count, (Bytes{1, 0, 0, 0}));  // the description's one quality line
    QsCamDataRelease(record);
    // Three calls come from the build and two from each read of item 18. Command 28 was not
    // recorded at all, so even the first read takes its table from the description; the count of 4
    // follows from the size that command 27 gave. That size is also the reply size asked of
    // command 28, 32 and then 14.
    const std::vector<std::string> expected = {
        "GetIdentity(handle 1) -> 0",
        "GetDeviceData(handle 1, code 7) -> 0",
        "GetDeviceData(handle 1, code 9) -> 0",
        "Transact(handle 1, command 27, parameter 27 00 00 00, reply 2) -> 0",
        "Transact(handle 1, command 28, parameter 27 00 00 00, reply 32) -> 0 "
        "[not recorded, answered from the description]",
        "Transact(handle 1, command 27, parameter 27 00 00 00, reply 2) -> 0 "
        "[not recorded, answered from the description]",
        "Transact(handle 1, command 28, parameter 27 00 00 00, reply 14) -> 0 "
        "[not recorded, answered from the description]",
    };
    EXPECT_EQ(CallLog(replay), expected);
}

}  // namespace
}  // namespace camdata::test
