// A large file served from a folder by the program itself: what a small
// read of it costs the process, other clients answered while it goes out
// whole, and a host's Cancel in the middle of it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "child_process.h"
#include "ptpip_frames.h"
#include "raw_client.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace testing;
using std::chrono::milliseconds;

constexpr std::uint32_t kFileHandle = 1;  // the folder's one file

// The process's peak resident memory in bytes (VmHWM), 0 when unknown.
std::uint64_t PeakResident(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

class ServedLargeFile : public ::testing::Test {
protected:
    std::string folder;
    Child server;
    std::uint16_t port = 0;

    // Serves a folder holding one sparse file of `size` bytes (no disk
    // space, and read as zeros), with a session open on `command`.
    void Serve(std::uint64_t size, RawClient **command)
    {
        // A sparse file's holes are read at memory speed from tmpfs; from
        // a disk's file system the first read of a hole costs the kernel
        // seconds per GiB.
        const bool shm = std::filesystem::is_directory("/dev/shm");
        std::string pattern = shm ? "/dev/shm/camdata-large-XXXXXX" : "/tmp/camdata-large-XXXXXX";
        char *name = &pattern[0];
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        const int fd = ::open((folder + "/big.bin").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
        ::close(fd);
        std::string text;
        std::string log;
        ASSERT_TRUE(StartServer({"--model", "Model K10", "--files", folder}, &server, &text, &log))
            << log;
        port = static_cast<std::uint16_t>(std::stoul(text));
        client = std::make_unique<RawClient>(port);
        OpenSession(*client);
        *command = client.get();
    }

    static void OpenSession(RawClient &c)
    {
        ASSERT_TRUE(c.Send(InitCommandRequestFrame()));
        Received ack;
        ASSERT_TRUE(c.Read(&ack));
        ASSERT_EQ(ack.type, kInitCommandAck);
        ASSERT_EQ(c.Transact(OperationFrame(kOpOpenSession, 1, {1})).code, kRcOk);
    }

    void TearDown() override
    {
        client.reset();
        if (server.pid > 0) {
            ::kill(server.pid, SIGKILL);
            Reap(server.pid, std::chrono::seconds(5));
            ::close(server.out);
        }
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    std::unique_ptr<RawClient> client;
};

TEST_F(ServedLargeFile, ReadsOnlyTheAskedRangeOfAGibibyteFile)
{
    RawClient *command = nullptr;
    ASSERT_NO_FATAL_FAILURE(Serve(std::uint64_t{1} << 30, &command));
    Bytes data;
    const Response r = command->Transact(
        OperationFrame(kOpGetPartialObject, 2, {kFileHandle, 512u << 20, 16}), &data);
    EXPECT_EQ(r.code, kRcOk);
    EXPECT_EQ(data, Bytes(16, 0));
    // The whole file in memory would be 1 GiB; the camera itself is a few MB.
    const std::uint64_t peak = PeakResident(server.pid);
    EXPECT_GT(peak, 0u);
    EXPECT_LT(peak, std::uint64_t{64} << 20) << "peak resident bytes";
}

TEST_F(ServedLargeFile, AnswersAnotherClientWhileAGibibyteGoesOut)
{
    RawClient *command = nullptr;
    ASSERT_NO_FATAL_FAILURE(Serve(std::uint64_t{1} << 30, &command));
    ASSERT_TRUE(command->Send(OperationFrame(kOpGetObject, 2, {kFileHandle})));
    std::atomic<std::uint64_t> received{0};
    std::atomic<bool> done{false};
    std::uint16_t response = 0;
    std::thread download([&] {
        Received packet;
        while (command->Read(&packet, milliseconds(10000))) {
            if (packet.type == kData || packet.type == kEndData) {
                received += packet.payload.size() - 4;
            } else if (packet.type == kOperationResponse) {
                response = ResponseOf(packet).code;
                break;
            }
        }
        done = true;
    });
    while (received < (std::uint64_t{16} << 20) && !done) {
        std::this_thread::yield();
    }
    // The handshake and GetDeviceInfo of a second client, timed from its
    // connect to its answer.
    const auto start = std::chrono::steady_clock::now();
    RawClient other(port);
    ASSERT_TRUE(other.Send(InitCommandRequestFrame()));
    Received ack;
    ASSERT_TRUE(other.Read(&ack));
    EXPECT_EQ(ack.type, kInitCommandAck);
    EXPECT_EQ(other.Transact(OperationFrame(kOpGetDeviceInfo, 1)).code, kRcOk);
    const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    const bool during = !done;
    download.join();
    RecordProperty("other_client_ms", static_cast<int>(took.count()));
    EXPECT_LT(took.count(), 250) << "ms for another client's handshake and GetDeviceInfo";
    EXPECT_TRUE(during) << "the transfer ended before the other client was answered";
    EXPECT_EQ(response, kRcOk);
    EXPECT_EQ(received.load(), std::uint64_t{1} << 30);
}

TEST_F(ServedLargeFile, EndsAGetObjectTheHostCancelsAndGoesOn)
{
    RawClient *command = nullptr;
    const std::uint64_t size = std::uint64_t{16} << 20;
    ASSERT_NO_FATAL_FAILURE(Serve(size, &command));
    ASSERT_TRUE(command->Send(OperationFrame(kOpGetObject, 2, {kFileHandle})));
    Received packet;
    ASSERT_TRUE(command->Read(&packet));
    ASSERT_EQ(packet.type, kStartData);
    ASSERT_TRUE(command->Read(&packet));
    ASSERT_EQ(packet.type, kData);
    std::uint64_t received = packet.payload.size() - 4;
    Bytes cancel;
    Put32(&cancel, 2);
    ASSERT_TRUE(command->Send(Frame(kCancel, cancel)));
    // What was on its way still comes, then the response.
    std::uint16_t response = 0;
    while (command->Read(&packet)) {
        if (packet.type == kData) {
            received += packet.payload.size() - 4;
            continue;
        }
        ASSERT_EQ(packet.type, kOperationResponse) << "no End Data after a Cancel";
        response = ResponseOf(packet).code;
        EXPECT_EQ(ResponseOf(packet).tid, 2u);
        break;
    }
    EXPECT_EQ(response, kRcTransactionCancelled);
    EXPECT_LT(received, size);
    // The session goes on.
    Bytes data;
    EXPECT_EQ(command->Transact(OperationFrame(kOpGetPartialObject, 3, {kFileHandle, 0, 4}), &data).code,
              kRcOk);
    EXPECT_EQ(data, Bytes(4, 0));
}

// A file of 4 GiB and more: ObjectInfo states 0xFFFFFFFF, GetPartialObject
// reads within its first 0xFFFFFFFF bytes, and GetObject, which would send
// more than ObjectInfo states, answers GeneralError.
TEST_F(ServedLargeFile, ReadsTheFirstFourGibibytesOfALargerFile)
{
    RawClient *command = nullptr;
    ASSERT_NO_FATAL_FAILURE(Serve(std::uint64_t{5} << 30, &command));
    const struct {
        std::uint32_t offset;
        std::uint32_t length;
        std::size_t sent;
    } reads[] = {
        {0, 16, 16},
        {0xFFFFFFF0u, 0x20, 15},  // up to the last byte ObjectInfo states
        {0xFFFFFFFFu, 16, 0},
    };
    std::uint32_t tid = 2;
    for (const auto &r : reads) {
        Bytes data;
        const Response answer = command->Transact(
            OperationFrame(kOpGetPartialObject, tid++, {kFileHandle, r.offset, r.length}), &data);
        EXPECT_EQ(answer.code, kRcOk) << r.offset;
        EXPECT_EQ(data, Bytes(r.sent, 0)) << r.offset;
    }
    Bytes info;
    ASSERT_EQ(command->Transact(OperationFrame(kOpGetObjectInfo, tid++, {kFileHandle}), &info).code,
              kRcOk);
    const Received dataset{0, info};
    EXPECT_EQ(dataset.U32At(8), 0xFFFFFFFFu) << "ObjectCompressedSize";
    EXPECT_EQ(command->Transact(OperationFrame(kOpGetObject, tid++, {kFileHandle})).code,
              kRcGeneralError);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
