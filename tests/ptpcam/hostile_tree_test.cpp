// Trees a hostile host builds on the card, served by the program itself:
// folders that double with each copy, a folder as full of folders as it
// can be, a chain as deep as folders go. Each shape stops at the card's
// bounds, and while it is built, copied, listed and formatted another
// client's handshake, GetDeviceInfo and OpenSession are answered within
// 250 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "child_process.h"
#include "ptpcam/storage/datasets.h"
#include "ptpcam/storage/object_store.h"
#include "ptpip_frames.h"
#include "raw_client.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace testing;
using std::chrono::milliseconds;

constexpr StorageId kCard = 0x00010001;

// Whether this test or the camera it starts runs instrumented: under a
// sanitizer, or this test under valgrind (LD_PRELOAD names its preload).
bool Instrumented()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#endif
#endif
    const char *preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::strstr(preload, "vgpreload") != nullptr;
#endif
}

// The longest another client may wait: 250 ms in a plain build. An
// instrumented build is many times slower at everything, so there the
// bound only catches a walk that has gone quadratic again (which froze the
// others for a minute).
const std::int64_t kMostWaitMs = Instrumented() ? 5000 : 250;

// A response's code and first parameter; code 0 when none came.
struct Answer {
    std::uint16_t code = 0;
    std::uint32_t param = 0;
};

Answer ReadAnswer(RawClient &c)
{
    Received packet;
    if (!c.Read(&packet, std::chrono::seconds(60)) || packet.type != kOperationResponse) {
        return Answer{};
    }
    return Answer{packet.U16At(0), packet.payload.size() >= 10 ? packet.U32At(6) : 0};
}

class HostileTree : public ::testing::Test {
public:
    Child server;
    std::uint16_t port = 0;
    std::unique_ptr<RawClient> hostile;
    std::uint32_t tid = 1;

    void SetUp() override
    {
        std::string text;
        std::string log;
        ASSERT_TRUE(StartServer({"--model", "Model K10"}, &server, &text, &log)) << log;
        port = static_cast<std::uint16_t>(std::stoul(text));
        hostile = std::make_unique<RawClient>(port);
        ASSERT_TRUE(hostile->Send(InitCommandRequestFrame()));
        Received ack;
        ASSERT_TRUE(hostile->Read(&ack));
        ASSERT_EQ(hostile->Transact(OperationFrame(kOpOpenSession, tid++, {1})).code, kRcOk);
    }

    void TearDown() override
    {
        hostile.reset();
        if (server.pid > 0) {
            ::kill(server.pid, SIGKILL);
            Reap(server.pid, std::chrono::seconds(5));
            ::close(server.out);
        }
    }

    // A folder named `name` in `parent` (0: the root).
    Answer MakeFolder(ObjectHandle parent, const std::string &name)
    {
        ObjectInfoFields info;
        info.object_format = kFormatAssociation;
        info.association_type = kAssociationGenericFolder;
        info.filename = name;
        const Bytes dataset = BuildObjectInfo(info);
        const std::uint32_t t = tid++;
        // One write: the request and its data phase in separate small
        // writes would each wait for the last one's acknowledgement.
        Bytes request = OperationFrame(kOpSendObjectInfo, t, {kCard, parent}, kDataPhaseOut);
        for (const Bytes &part : {StartDataFrame(t, dataset.size()), DataFrame(kEndData, t, dataset)}) {
            request.insert(request.end(), part.begin(), part.end());
        }
        if (!hostile->Send(request)) {
            return Answer{};
        }
        Answer a = ReadAnswer(*hostile);
        if (a.code == kRcOk) {
            // SendObjectInfo names storage, parent and handle.
            a.param = 0;
        }
        return a;
    }

    Answer Call(std::uint16_t code, std::initializer_list<std::uint32_t> params)
    {
        if (!hostile->Send(OperationFrame(code, tid++, params))) {
            return Answer{};
        }
        return ReadAnswer(*hostile);
    }

    // The handle of the newest object, by listing them all.
    ObjectHandle Newest()
    {
        Bytes data;
        const Response r =
            hostile->Transact(OperationFrame(kOpGetObjectHandles, tid++, {kCard, 0, 0}), &data);
        if (r.code != kRcOk || data.size() < 8) {
            return 0;
        }
        const Received list{0, data};
        return list.U32At(data.size() - 4);
    }

    // Runs `build` while another client connects again and again; the
    // longest it waited for its handshake, GetDeviceInfo and OpenSession.
    std::int64_t LongestWaitDuring(const std::function<void()> &build)
    {
        std::atomic<bool> done{false};
        std::int64_t longest = 0;
        int tries = 0;
        std::thread other([&] {
            while (!done) {
                const auto start = std::chrono::steady_clock::now();
                RawClient c(port);
                Received ack;
                const bool answered = c.Send(InitCommandRequestFrame()) &&
                                      c.Read(&ack, std::chrono::seconds(120)) &&
                                      ack.type == kInitCommandAck &&
                                      c.Transact(OperationFrame(kOpGetDeviceInfo, 1), nullptr,
                                                 std::chrono::seconds(120)).code == kRcOk &&
                                      c.Transact(OperationFrame(kOpOpenSession, 2, {1}), nullptr,
                                                 std::chrono::seconds(120)).code == kRcOk;
                const auto took = std::chrono::duration_cast<milliseconds>(
                    std::chrono::steady_clock::now() - start);
                longest = std::max<std::int64_t>(longest, answered ? took.count() : 1000000);
                tries += 1;
                std::this_thread::sleep_for(milliseconds(5));
            }
        });
        build();
        done = true;
        other.join();
        RecordProperty("other_client_tries", tries);
        return longest;
    }
};

// Each shape is grown until the card refuses it, and then the whole card
// is listed and formatted; `refusal` is what stops it.
TEST_F(HostileTree, AnotherClientIsAnsweredWhileEachShapeGrowsToItsBound)
{
    const struct {
        const char *shape;
        std::uint16_t refusal;
        std::function<void(HostileTree &, std::uint16_t *)> grow;
    } shapes[] = {
        // Folder n+1 holds two copies of folder n: the objects double
        // with every two copies, until the card holds as many as it can.
        {"doubling copies", kRcStoreFull,
         [](HostileTree &t, std::uint16_t *stop) {
             ASSERT_EQ(t.MakeFolder(0, "D0").code, kRcOk);
             ObjectHandle previous = t.Newest();
             for (int level = 1; level < 40; ++level) {
                 ASSERT_EQ(t.MakeFolder(0, "D" + std::to_string(level)).code, kRcOk);
                 const ObjectHandle next = t.Newest();
                 for (int copy = 0; copy < 2; ++copy) {
                     const Answer a = t.Call(kOpCopyObject, {previous, kCard, next});
                     if (a.code != kRcOk) {
                         *stop = a.code;
                         return;
                     }
                 }
                 previous = next;
             }
         }},
        // One folder of as many folders as a folder holds, then copies of
        // it side by side until the card is full.
        {"many flat folders", kRcStoreFull,
         [](HostileTree &t, std::uint16_t *stop) {
             ASSERT_EQ(t.MakeFolder(0, "FLAT").code, kRcOk);
             const ObjectHandle flat = t.Newest();
             for (std::uint64_t n = 0;; ++n) {
                 const Answer a = t.MakeFolder(flat, "F" + std::to_string(n));
                 if (a.code != kRcOk) {
                     ASSERT_EQ(a.code, kRcStoreFull);
                     ASSERT_EQ(n, kMostEntriesPerFolder);
                     break;
                 }
             }
             for (;;) {
                 const Answer a = t.Call(kOpCopyObject, {flat, kCard, 0});
                 if (a.code != kRcOk) {
                     *stop = a.code;
                     return;
                 }
             }
         }},
        // A chain of folders each in the last, then the chain copied into
        // its own deepest folder's neighbour until it goes no deeper.
        {"a deep chain", kRcAccessDenied,
         [](HostileTree &t, std::uint16_t *stop) {
             ObjectHandle parent = 0;
             for (int level = 0;; ++level) {
                 const Answer a = t.MakeFolder(parent, "L" + std::to_string(level));
                 if (a.code != kRcOk) {
                     *stop = a.code;
                     ASSERT_EQ(level, static_cast<int>(kMostFolderDepth) + 1);
                     return;
                 }
                 parent = t.Newest();
             }
         }},
    };
    for (const auto &s : shapes) {
        SCOPED_TRACE(s.shape);
        std::uint16_t stop = 0;
        const std::int64_t growing = LongestWaitDuring([&] { s.grow(*this, &stop); });
        EXPECT_EQ(stop, s.refusal);
        EXPECT_LE(growing, kMostWaitMs) << "ms another client waited while the tree grew";
        const std::int64_t clearing = LongestWaitDuring([&] {
            Bytes data;
            EXPECT_EQ(hostile->Transact(OperationFrame(kOpGetObjectHandles, tid++, {0xFFFFFFFF, 0, 0}),
                                        &data, std::chrono::seconds(60)).code,
                      kRcOk);
            EXPECT_EQ(Call(kOpFormatStore, {kCard, 0}).code, kRcOk);
        });
        EXPECT_LE(clearing, kMostWaitMs) << "ms another client waited while the card was listed and formatted";
        RecordProperty(std::string(s.shape) + " ms", static_cast<int>(std::max(growing, clearing)));
        std::printf("%s: another client waited at most %lld ms growing, %lld ms clearing\n", s.shape,
                    static_cast<long long>(growing), static_cast<long long>(clearing));
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
