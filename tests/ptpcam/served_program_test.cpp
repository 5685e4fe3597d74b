// The served program itself, spoken to in raw PTP/IP: the library's answers
// on the wire (values included, which gphoto2's summary does not ask for),
// the error answers, a malformed packet, and the way the program ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "child_process.h"
#include "ptpcam/camera/camera_identity.h"
#include "ptp_text.h"
#include "ptpip_frames.h"
#include "temp_folder.h"
#include "raw_client.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace testing;

// The expected bytes come from calling the library in this process, so the served answer is
// compared with the library itself and not with a copy kept in the test. A null `context` asks for
// the description without a context value. The checks are EXPECT because ASSERT cannot be used in
// a function that returns a value.
Bytes LibraryDesc(const char *model, std::uint32_t code, const std::uint32_t *context)
{
    std::uint32_t size = 0;
    // The first call has no buffer and only reports the size; the second fills a buffer of that
    // size. Both must succeed.
    EXPECT_EQ(ZvGetDevicePropDesc(model, code, &size, nullptr, context), RESULT_OK);
    Bytes b(size);
    EXPECT_EQ(ZvGetDevicePropDesc(model, code, &size, b.data(), context), RESULT_OK);
    return b;
}

// The same two calls, size first and bytes second, for a bare value. There is no context to pass
// here.
Bytes LibraryValue(const char *model, std::uint32_t code)
{
    std::uint32_t size = 0;
    EXPECT_EQ(ZvGetDevicePropValue(model, code, &size, nullptr, 0), RESULT_OK);
    Bytes b(size);
    EXPECT_EQ(ZvGetDevicePropValue(model, code, &size, b.data(), 0), RESULT_OK);
    return b;
}

// Each test starts its own program with Serve, which also connects both channels. Requests then go
// through Transact, and the program is stopped either by Ended, when it should finish by itself,
// or by TearDown. A test may go through Serve and TearDown several times, since TearDown leaves
// the fixture ready for another start.
class ServedProgram : public ::testing::Test {
protected:
    // A pid above 0 means a program still to be stopped and reaped. Ended and TearDown set it to
    // -1, so that a process already reaped is never signalled or waited for again.
    Child server;
    std::string log;
    std::unique_ptr<RawClient> command;
    // The second connection of the PTP/IP pair. Most tests only keep it open beside the command
    // channel.
    std::unique_ptr<RawClient> event;

    // The ASSERTs in here return from this function only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. The order is fixed: the command channel
    // must be acknowledged first, because the event channel's request needs a number from that
    // answer.
    void Serve(std::vector<std::string> options)
    {
        std::string port;
        ASSERT_TRUE(StartServer(options, &server, &port, &log)) << log;
        const auto number = static_cast<std::uint16_t>(std::stoul(port));
        command = std::make_unique<RawClient>(number);
        ASSERT_TRUE(command->Send(InitCommandRequestFrame()));
        Received ack;
        ASSERT_TRUE(command->Read(&ack));
        ASSERT_EQ(ack.type, kInitCommandAck);
        event = std::make_unique<RawClient>(number);
        // The first four bytes of the Init Command Ack are the connection number; sending it back
        // ties the event channel to this command channel.
        ASSERT_TRUE(event->Send(InitEventRequestFrame(ack.U32At(0))));
        ASSERT_TRUE(event->Read(&ack));
        ASSERT_EQ(ack.type, kInitEventAck);
    }

    // The test framework calls this after each test, and some tests call it themselves to stop a
    // program early. A second call finds the pid at -1 and does nothing. SIGKILL ends the program
    // whatever state the test left it in.
    void TearDown() override
    {
        if (server.pid > 0) {
            ::kill(server.pid, SIGKILL);
            Reap(server.pid, std::chrono::seconds(5));
            ::close(server.out);
            server.pid = -1;
        }
    }

    // The program's exit code once it ends by itself.
    int Ended()
    {
        // Waits up to ten seconds without sending a signal, so the caller must already have given
        // the program its reason to end. Resetting the pid below keeps TearDown from killing the
        // process or closing its output a second time.
        const int code = Reap(server.pid, std::chrono::seconds(10));
        ::close(server.out);
        server.pid = -1;
        return code;
    }

    // A response code of 0 means that no complete answer came, which counts as a failure here.
    // Tests that expect silence call the client's own Transact instead.
    Response Transact(const Bytes &request, Bytes *data = nullptr)
    {
        const Response response = command->Transact(request, data);
        EXPECT_NE(response.code, 0) << "no whole answer";
        return response;
    }
};

TEST_F(ServedProgram, AnswersWithTheLibrarysPropertiesAndItsErrors)
{
    // With --once the program ends after its first client, which is what lets Ended return at the
    // bottom.
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--once"}));
    Bytes data;
    // The same request succeeds right after OpenSession, so the missing session is the only reason
    // for this refusal.
    EXPECT_EQ(Transact(OperationFrame(kOpGetDevicePropDesc, 1, {0xD00A})).code, kRcSessionNotOpen);
    EXPECT_EQ(Transact(OperationFrame(kOpOpenSession, 0, {1})).code, kRcOk);

    // Descriptions: the library's bytes, the string code in PTP strings.
    EXPECT_EQ(Transact(OperationFrame(kOpGetDevicePropDesc, 2, {0xD00A}), &data).code, kRcOk);
    EXPECT_EQ(data, LibraryDesc("Model K10", 0xD00A, nullptr));
    EXPECT_EQ(Transact(OperationFrame(kOpGetDevicePropDesc, 3, {0xD032}), &data).code, kRcOk);
    // The expected description is built by hand: the code 0xD032 with its low byte first, the data
    // type 0xFFFF for a string, and 0 for get-only. The model's name follows twice, as default and
    // as current value, and the last 0 says that no form follows.
    Bytes string_desc = {0x32, 0xD0, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 2; ++i) {
        const Bytes s = PtpText("Model K10");
        string_desc.insert(string_desc.end(), s.begin(), s.end());
    }
    string_desc.push_back(0x00);
    EXPECT_EQ(data, string_desc);

    // Values: the library's bare value, or the description's CurrentValue.
    EXPECT_EQ(Transact(OperationFrame(kOpGetDevicePropValue, 4, {0xD048}), &data).code, kRcOk);
    EXPECT_EQ(data, LibraryValue("Model K10", 0xD048));
    EXPECT_EQ(Transact(OperationFrame(kOpGetDevicePropValue, 5, {0xD032}), &data).code, kRcOk);
    EXPECT_EQ(data, PtpText("Model K10"));
    EXPECT_EQ(Transact(OperationFrame(kOpGetDevicePropValue, 6, {0xD012}), &data).code, kRcOk);
    EXPECT_EQ(data, (Bytes{0x00, 0x00}));

    struct Case {
        Bytes request;
        std::uint16_t response;
    };
    // All of these are sent within the open session, and the writes that follow show that refusals
    // do not end it.
    const Case refused[] = {
        // Not a property of the system.
        {OperationFrame(kOpGetDevicePropDesc, 7, {0xD020}), kRcDevicePropNotSupported},
        // 0xD040 needs a context value of 1 or 4 to be filled.
        {OperationFrame(kOpGetDevicePropDesc, 8, {0xD040}), kRcDevicePropNotSupported},
        // Model K10 has no row for 0x0002.
        {OperationFrame(kOpGetDevicePropValue, 9, {0x0002}), kRcDevicePropNotSupported},
        {OperationFrame(0x1008, 10, {0x7777}), kRcInvalidObjectHandle},
        {OperationFrame(0x1011, 10, {}), kRcOperationNotSupported},  // SelfTest
    };
    for (const Case &c : refused) {
        const Response r = Transact(c.request);
        EXPECT_EQ(r.code, c.response);
    }
    // A write takes three packets: the request, a Start Data announcing one byte, and an End Data
    // that carries it. The answer comes only after the last, so the first two are sent without
    // waiting and Transact is used for the third.
    ASSERT_TRUE(command->Send(OperationFrame(kOpSetDevicePropValue, 11, {0xD010}, kDataPhaseOut)));
    ASSERT_TRUE(command->Send(StartDataFrame(11, 1)));
    const Response set = Transact(DataFrame(kEndData, 11, {0x03}));
    EXPECT_EQ(set.code, kRcOk);  // 3 is one of the values 0xD010 lists
    EXPECT_EQ(set.tid, 11u);
    // The same write with 2, which is not among the values listed, must be refused although its
    // size is right.
    ASSERT_TRUE(command->Send(OperationFrame(kOpSetDevicePropValue, 12, {0xD010}, kDataPhaseOut)));
    ASSERT_TRUE(command->Send(StartDataFrame(12, 1)));
    EXPECT_EQ(Transact(DataFrame(kEndData, 12, {0x02})).code, kRcInvalidDevicePropValue);

    // A packet longer than the bound ends the connection, the session, and
    // with --once the program.
    ASSERT_TRUE(command->Send({0x00, 0x00, 0x00, 0x40, 6, 0, 0, 0}));
    // The four length bytes, low byte first, make 0x40000000, or 1 GiB, yet only eight bytes are
    // sent. The program has to close on the length alone; waiting for the rest would leave this
    // check hanging until its time is up.
    EXPECT_TRUE(command->SeesClose());
    EXPECT_TRUE(event->SeesClose());
    EXPECT_EQ(Ended(), 0);
}

TEST_F(ServedProgram, PassesItsContextValueToTheCodesThatReadOne)
{
    // A variable, because the library takes the context by address.
    const std::uint32_t four = 4;
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--context", "4", "--once"}));
    Bytes data;
    EXPECT_EQ(Transact(OperationFrame(kOpOpenSession, 0, {1})).code, kRcOk);
    EXPECT_EQ(Transact(OperationFrame(kOpGetDevicePropDesc, 1, {0xD00A}), &data).code, kRcOk);
    EXPECT_EQ(data, LibraryDesc("Model K10", 0xD00A, &four));
    // Shows that the context makes a difference for 0xD00A. Without this line, the comparison
    // above would also pass if the program ignored --context.
    EXPECT_NE(data, LibraryDesc("Model K10", 0xD00A, nullptr));
    // The previous test has 0xD040 refused for want of a context; with 4 it gets a full
    // description.
    EXPECT_EQ(Transact(OperationFrame(kOpGetDevicePropDesc, 2, {0xD040}), &data).code, kRcOk);
    EXPECT_EQ(data, LibraryDesc("Model K10", 0xD040, &four));
    // Closing the command channel is enough to end the session, and with --once the program, even
    // though this side still holds the event channel open.
    command->Close();
    EXPECT_EQ(Ended(), 0);
}

TEST_F(ServedProgram, EndsCleanlyOnSigterm)
{
    // There is no --once, and both connections stay open, so the signal is what makes the program
    // end. It must still exit with 0.
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model X1", "--verbose"}));
    // GetDeviceInfo is answered without an open session. The answer also shows that the program is
    // serving before it gets the signal.
    EXPECT_EQ(Transact(OperationFrame(kOpGetDeviceInfo, 1)).code, kRcOk);
    ::kill(server.pid, SIGTERM);
    EXPECT_EQ(Ended(), 0);
}

// Every standard refusal reaches the wire from the program, with the
// transaction id echoed. The card holds DCIM (handle 1), 100CAMDT (2),
// IMG_0001.JPG (3) and IMG_0002.JPG (4).
TEST_F(ServedProgram, AnswersEachRefusalWithItsStandardResponse)
{
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--images", "2"}));
    const std::uint32_t kNoHandle = 999;
    // The card's own storage is 0x00010001, as the card size test reads it, so this one names a
    // storage that is not there.
    const std::uint32_t kNoStorage = 0x00020001;
    struct Case {
        const char *what;
        std::uint16_t code;
        std::vector<std::uint32_t> params;
        // Points at one of the byte strings declared just below, which outlive the table.
        const Bytes *data_out;  // null: no data-out phase
        std::uint16_t response;
    };
    const Bytes one_byte = {0x01};
    const Bytes two_bytes = {0x03, 0x00};
    const Bytes not_listed = {0x02};
    // The rows run in order on one connection, and the session's state depends on that order: the
    // first row needs no session, the second opens it, and the last comes after it is closed.
    // Storage 0xFFFFFFFF means every storage, so those rows get past the storage check and fail on
    // the format or the parent. The delete and capture rows are all refused, which leaves handles
    // 1 to 4 valid for the rows after them.
    const Case cases[] = {
        {"before OpenSession", 0x1004, {}, nullptr, kRcSessionNotOpen},
        {"OpenSession", kOpOpenSession, {1}, nullptr, kRcOk},
        {"OpenSession again", kOpOpenSession, {2}, nullptr, kRcSessionAlreadyOpen},
        {"an operation the camera lacks", 0x1011, {}, nullptr, kRcOperationNotSupported},
        {"GetStorageInfo of no storage", 0x1005, {kNoStorage}, nullptr, kRcInvalidStorageId},
        {"handles of no storage", 0x1007, {kNoStorage, 0, 0}, nullptr, kRcInvalidStorageId},
        {"handles of no format", 0x1007, {0xFFFFFFFF, 0x1234, 0}, nullptr,
         kRcInvalidCodeFormat},
        {"handles under a file", 0x1007, {0xFFFFFFFF, 0, 3}, nullptr, kRcInvalidParentObject},
        {"handles under no object", 0x1007, {0xFFFFFFFF, 0, kNoHandle}, nullptr,
         kRcInvalidObjectHandle},
        {"GetObjectInfo of no object", 0x1008, {kNoHandle}, nullptr, kRcInvalidObjectHandle},
        {"GetObject of handle 0", 0x1009, {0}, nullptr, kRcInvalidObjectHandle},
        {"GetThumb of a folder", 0x100A, {1}, nullptr, kRcNoThumbnailPresent},
        {"GetPartialObject past the end", 0x101B, {3, 0x7FFFFFFF, 10}, nullptr,
         kRcInvalidParameter},
        {"DeleteObject of no object", 0x100B, {kNoHandle}, nullptr, kRcInvalidObjectHandle},
        {"DeleteObject of every object of no format", 0x100B, {0xFFFFFFFF, 0x1234}, nullptr,
         kRcInvalidCodeFormat},
        {"a capture in another format", 0x100E, {0, 0x3000}, nullptr,
         kRcInvalidObjectFormatCode},
        {"no such property", kOpGetDevicePropDesc, {0xD020}, nullptr, kRcDevicePropNotSupported},
        {"setting a get-only property", kOpSetDevicePropValue, {0xD00D}, &one_byte,
         kRcAccessDenied},
        {"two bytes for a UINT8", kOpSetDevicePropValue, {0xD010}, &two_bytes,
         kRcInvalidDevicePropFormat},
        {"a value the enumeration lacks", kOpSetDevicePropValue, {0xD010}, &not_listed,
         kRcInvalidDevicePropValue},
        {"resetting a get-only property", 0x1017, {0xD00D}, nullptr, kRcAccessDenied},
        {"CloseSession", kOpCloseSession, {}, nullptr, kRcOk},
        {"after CloseSession", 0x1006, {0xFFFFFFFF}, nullptr, kRcSessionNotOpen},
    };
    // Raised before each use, so the first request carries 101. Each row has its own id, which
    // makes an answer to an earlier request show up as a mismatch.
    std::uint32_t tid = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++tid;
        Bytes request = OperationFrame(c.code, tid, {}, c.data_out ? kDataPhaseOut : kDataPhaseNoneOrIn);
        // The parameters after the header's transaction id.
        for (std::uint32_t p : c.params) {
            Put32(&request, p);
        }
        // The frame was built without parameters, so its length has to be corrected once they are
        // appended. Only the lowest length byte is written, which is enough below 256 bytes: 18
        // bytes of header and three parameters make 30.
        request[0] = static_cast<std::uint8_t>(request.size());
        Response r{0, 0};
        if (c.data_out != nullptr) {
            ASSERT_TRUE(command->Send(request));
            ASSERT_TRUE(command->Send(StartDataFrame(tid, c.data_out->size())));
            r = Transact(DataFrame(kEndData, tid, *c.data_out));
        } else {
            r = Transact(request);
        }
        EXPECT_EQ(r.code, c.response);
        EXPECT_EQ(r.tid, tid);
    }
}

TEST_F(ServedProgram, RefusesACaptureIntoAFolderItServesAsItIs)
{
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char name[] = "/tmp/camdata-files-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    // The braces around the stream below close the file before the program starts, so its text is
    // on disk when the folder is read.
    const std::string folder = name;
    { std::ofstream(folder + "/note.txt") << "as it is\n"; }
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--files", folder}));
    EXPECT_EQ(Transact(OperationFrame(kOpOpenSession, 0, {1})).code, kRcOk);
    EXPECT_EQ(Transact(OperationFrame(0x100E, 1, {0, 0})).code, kRcStoreReadOnly);
    Bytes data;
    // Handle 1 is the note itself: a folder served as it is gets no DCIM folder in front of its
    // files. Reading still works after the refused capture.
    EXPECT_EQ(Transact(OperationFrame(0x1009, 2, {1}), &data).code, kRcOk);
    EXPECT_EQ(data, (Bytes{'a', 's', ' ', 'i', 't', ' ', 'i', 's', '\n'}));
    // Called by hand so that the program has ended before its folder is removed. The framework's
    // own call afterwards does nothing.
    TearDown();
    std::filesystem::remove_all(folder);
}

// A folder past a card's bounds is served up to them, and the start says,
// naming the folder, what was left out.
TEST_F(ServedProgram, SaysAtTheStartWhatOfAFolderItLeavesOut)
{
    const TempFolder files("camdata-files");
    std::filesystem::path deep = files.path;
    // Builds d1/d2/.../d17, one level more than the 16 folders a card allows above a file. The
    // seventeenth folder is still served, but the picture inside it is not.
    for (int level = 1; level <= 17; ++level) {
        deep /= "d" + std::to_string(level);
    }
    std::filesystem::create_directories(deep);
    { std::ofstream(deep / "IMG_0001.JPG") << "too deep\n"; }
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--files", files.path.string()}));
    EXPECT_NE(log.find("camdata serve: --files: " + deep.string() +
                       ": left empty: what it holds would stand below 17 folders, more than a "
                       "card's 16\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(Transact(OperationFrame(kOpOpenSession, 0, {1})).code, kRcOk);
    Bytes handles;
    EXPECT_EQ(Transact(OperationFrame(0x1007, 1, {0xFFFFFFFF, 0, 0}), &handles).code, kRcOk);
    // The answer is a 32-bit count and then a 32-bit handle for each object: 4 + 17 * 4 = 72
    // bytes. The picture would make it 76.
    EXPECT_EQ(handles.size(), 4u + 17u * 4u);  // the 17 folders
    TearDown();
}

// A tree that leaves something out of many folders is said in 20 lines and
// a count, not a line a folder.
TEST_F(ServedProgram, SaysAtMostTwentyFoldersAndHowManyMore)
{
    const TempFolder files("camdata-files");
    std::filesystem::path deep = files.path;
    // Sixteen shared levels put each of the 25 siblings at level 17, so each one is left empty for
    // the same reason and would be worth a line of its own.
    for (int level = 1; level <= 16; ++level) {
        deep /= "d" + std::to_string(level);
    }
    for (int sibling = 1; sibling <= 25; ++sibling) {
        const std::filesystem::path folder = deep / ("e" + std::to_string(sibling));
        std::filesystem::create_directories(folder);
        { std::ofstream(folder / "IMG_0001.JPG") << "too deep\n"; }
    }
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--files", files.path.string()}));
    std::size_t lines = 0;
    // Each search starts one character after the last match, so every folder's line is counted
    // once.
    for (std::size_t at = log.find(": left empty: "); at != std::string::npos;
         at = log.find(": left empty: ", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 20u) << log;
    // 25 folders less the 20 named leaves 5 for the closing count.
    EXPECT_NE(log.find("camdata serve: --files: and 5 more folders of which a part is left out\n"),
              std::string::npos)
        << log;
    TearDown();
}

TEST_F(ServedProgram, GivesTheCardTheSizeItIsToldAndRefusesOneTooSmall)
{
    // A card of 3 MiB with one picture, small enough for that picture's size to show in the free
    // space figures.
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--images", "1", "--card-size", "3M"}));
    EXPECT_EQ(Transact(OperationFrame(kOpOpenSession, 0, {1})).code, kRcOk);
    Bytes info;
    ASSERT_EQ(Transact(OperationFrame(0x1005, 1, {0x00010001}), &info).code, kRcOk);
    // The last field read below is four bytes at offset 22, so 26 bytes are needed; at() would
    // throw on a shorter answer.
    ASSERT_GE(info.size(), 26u);
    // Little-endian fields of `bytes` from `at`.
    const auto field = [](const Bytes &bytes, std::size_t at, std::size_t size) {
        // Goes from the highest byte down, shifting as it goes: the bytes 34 12 (hexadecimal) give
        // 0x12 and then 0x1234. The loop tests `i` before lowering it, so the unsigned counter
        // still reaches index 0.
        std::uint64_t v = 0;
        for (std::size_t i = size; i-- > 0;) {
            v = (v << 8) | bytes.at(at + i);
        }
        return v;
    };
    Bytes object;
    ASSERT_EQ(Transact(OperationFrame(0x1008, 2, {3}), &object).code, kRcOk);  // IMG_0001.JPG
    const std::uint64_t image = field(object, 8, 4);                     // ObjectCompressedSize
    const std::uint64_t capacity = std::uint64_t{3} << 20;
    EXPECT_EQ(field(info, 6, 8), capacity);                              // MaxCapacity
    // Only the picture takes up space; the two folders on the card count for nothing.
    EXPECT_EQ(field(info, 14, 8), capacity - image);                     // FreeSpaceInBytes
    // Whole-number division: how many more pictures of this size fit, with any remainder dropped.
    EXPECT_EQ(field(info, 22, 4), (capacity - image) / image);           // FreeSpaceInImages
    TearDown();

    // Started directly and not through Serve, which waits for a port that this program never gets
    // to announce.
    Child small = Spawn({CAMDATA_SERVE_COMMAND, "serve", "--model", "Model K10", "--card-size", "1K"},
                        Environment(), true);
    // The condition is never met, so the read collects all the output instead of stopping at some
    // first line.
    const std::string said = ReadUntil(small.out, Clock::now() + std::chrono::seconds(20),
                                       [](const std::string &) { return false; });
    // The option is well formed, so this is a refusal to serve, exit code 1, and not a usage
    // error. The message gives the size in bytes: 1K is 1024.
    EXPECT_EQ(Reap(small.pid, std::chrono::seconds(10)), 1) << said;
    ::close(small.out);
    EXPECT_NE(said.find("--card-size 1024 is too small for one picture: one at "), std::string::npos)
        << said;
}

TEST_F(ServedProgram, CarriesOutEachFaultItIsGiven)
{
    using std::chrono::milliseconds;
    // One frame serves for every request. Each rule gets a program of its own, so the counting in
    // rules such as "drop-after:2" starts afresh.
    const Bytes info = OperationFrame(kOpGetDeviceInfo, 1);
    // What each of three GetDeviceInfo requests gets: a response code, 0
    // for none at all. `closes`: the connection ends after the last.
    struct Case {
        const char *rule;
        std::uint16_t answers[3];
        bool closes;
    };
    // The number after a busy rule picks the request that is refused: with 2, only the second.
    // Without a number each one is, and 0x1001 names the same operation as GetDeviceInfo. After
    // "drop-after:2" the third request finds the connection closed, while "silent-after:1" keeps
    // it open and says nothing more.
    const Case cases[] = {
        {"busy:GetDeviceInfo:2", {kRcOk, kRcDeviceBusy, kRcOk}, false},
        {"busy:0x1001", {kRcDeviceBusy, kRcDeviceBusy, kRcDeviceBusy}, false},
        {"drop-after:2", {kRcOk, kRcOk, 0}, true},
        {"silent-after:1", {kRcOk, 0, 0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--images", "0", "--fault", c.rule}));
        for (std::uint16_t expected : c.answers) {
            // The client's own Transact is used because the fixture's counts a code of 0 as a
            // failure. An expected answer may take five seconds; expected silence is waited out
            // for only 300 ms.
            const Response r = command->Transact(info, nullptr, milliseconds(expected ? 5000 : 300));
            EXPECT_EQ(r.code, expected);
        }
        // The two time limits serve different ends: up to five seconds for a close that should
        // come, and 200 ms to see that the connection stays open.
        EXPECT_EQ(command->SeesClose(milliseconds(c.closes ? 5000 : 200)), c.closes);
        TearDown();
    }

    // A delay holds every answer back.
    ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--images", "0", "--fault", "delay:300"}));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(command->Transact(info).code, kRcOk);
    // Ten milliseconds less than the delay, to leave room for the two processes' timers differing
    // slightly.
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(290));
    TearDown();

    // The data-phase faults: the bytes a client gets, and what follows.
    for (const char *rule : {"drop-in-data:GetDeviceInfo", "short-data:GetDeviceInfo"}) {
        SCOPED_TRACE(rule);
        const bool drop = std::string(rule).rfind("drop", 0) == 0;
        ASSERT_NO_FATAL_FAILURE(Serve({"--model", "Model K10", "--images", "0", "--fault", rule}));
        ASSERT_TRUE(command->Send(info));
        Received start_data;
        ASSERT_TRUE(command->Read(&start_data));
        ASSERT_EQ(start_data.type, kStartData);
        // The announced length follows the transaction id. Its low 32 bits are enough for a
        // dataset as small as DeviceInfo.
        const std::uint32_t announced = start_data.U32At(4);
        std::size_t got = 0;
        Received packet;
        // The loop ends in one of two ways: the read fails because the connection was dropped, or
        // a packet of another type arrives and stays in `packet` for the check below.
        while (command->Read(&packet, milliseconds(2000)) &&
               (packet.type == kData || packet.type == kEndData)) {
            // Each data packet's payload starts with the four-byte transaction id, which is not
            // part of the data.
            got += packet.payload.size() - 4;
        }
        EXPECT_LT(got, announced);
        if (drop) {
            EXPECT_TRUE(command->SeesClose(milliseconds(100)));
        } else {
            EXPECT_EQ(packet.type, kOperationResponse);
        }
        TearDown();
    }
}

// What a host tells a camera by: the GUID of its Init Command Ack and the
// SerialNumber its start line reports (DeviceInfo's, see camera_test).
struct Seen {
    Bytes guid;
    std::string serial;
};

// Starts a program, reads its identity and kills it again, so two calls compare two separate
// starts. On failure a member stays empty; the caller checks the GUID's length before comparing,
// since two empty ones would count as equal.
Seen Identify(const std::vector<std::string> &options)
{
    Child server;
    std::string port;
    std::string log;
    Seen seen;
    EXPECT_TRUE(StartServer(options, &server, &port, &log)) << log;
    if (server.pid < 0) {
        return seen;
    }
    const std::string marker = "serial ";
    const auto at = log.find(marker);
    if (at != std::string::npos) {
        // Takes what stands between "serial " and the next closing bracket: "serial BENCH-2)"
        // gives "BENCH-2".
        seen.serial = log.substr(at + marker.size(), log.find(')', at) - at - marker.size());
    }
    {
        RawClient client(static_cast<std::uint16_t>(std::stoul(port)));
        Received ack;
        // The payload holds the connection number in its first 4 bytes and the GUID in the next
        // 16, so at least 20 are needed before those are copied.
        if (client.Send(InitCommandRequestFrame()) && client.Read(&ack) &&
            ack.type == kInitCommandAck && ack.payload.size() >= 20) {
            seen.guid.assign(ack.payload.begin() + 4, ack.payload.begin() + 20);
        }
    }
    ::kill(server.pid, SIGKILL);
    Reap(server.pid, std::chrono::seconds(5));
    ::close(server.out);
    return seen;
}

TEST(ServedProgramIdentity, TwoCamerasDifferUnlessGivenOneSerialNumber)
{
    const std::vector<std::string> plain = {"--model", "Model K10", "--images", "0"};
    const Seen a = Identify(plain);
    const Seen b = Identify(plain);
    ASSERT_EQ(a.guid.size(), 16u);
    ASSERT_EQ(b.guid.size(), 16u);
    // Without --serial each start draws its own serial number, so the same options give two
    // different cameras.
    EXPECT_NE(a.serial, b.serial);
    EXPECT_NE(a.guid, b.guid);

    std::vector<std::string> given = plain;
    given.insert(given.end(), {"--serial", "BENCH-2"});
    const Seen c = Identify(given);
    const Seen d = Identify(given);
    // The GUID follows from the serial number alone, so the expected one can be worked out here,
    // and a host finds the same camera again after a restart.
    const Guid expected = GuidOfSerial("BENCH-2");
    EXPECT_EQ(c.serial, "BENCH-2");
    EXPECT_EQ(c.guid, Bytes(expected.begin(), expected.end()));
    EXPECT_EQ(d.guid, c.guid);
}

TEST(ServedProgramJson, SaysWhereItListensInOneJsonLine)
{
    Child server = Spawn({CAMDATA_SERVE_COMMAND, "serve", "--model", "Model K10", "--images", "0",
                          "--listen", "127.0.0.1:0", "--json", "--once"},
                         Environment(), false);
    ASSERT_GT(server.pid, 0);
    // Reads up to the first newline, since the program goes on running until its client has left.
    const std::string out = ReadUntil(server.out, Clock::now() + std::chrono::seconds(20),
                                      [](const std::string &t) { return t.find('\n') != std::string::npos; });
    const std::string prefix = "{\"model\": \"Model K10\", \"host\": \"127.0.0.1\", \"port\": ";
    ASSERT_EQ(out.rfind(prefix, 0), 0u) << out;
    // The prefix check above comes first and makes sure that the text is long enough for these
    // cuts. The port is the last member, so it is whatever stands between the prefix and the final
    // "}" with its newline.
    ASSERT_EQ(out.substr(out.size() - 2), "}\n") << out;
    const std::string port = out.substr(prefix.size(), out.size() - 2 - prefix.size());
    ASSERT_EQ(port.find_first_not_of("0123456789"), std::string::npos) << out;
    {
        // The client lives only in this block. Its connection closes at the end of it, and with
        // --once that lets the program finish before Reap waits for it.
        RawClient client(static_cast<std::uint16_t>(std::stoul(port)));
        ASSERT_TRUE(client.Send(InitCommandRequestFrame()));
        Received ack;
        ASSERT_TRUE(client.Read(&ack));
        EXPECT_EQ(ack.type, kInitCommandAck);
    }
    EXPECT_EQ(Reap(server.pid, std::chrono::seconds(10)), 0);
    ::close(server.out);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
