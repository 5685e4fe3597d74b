// The server over real loopback sockets: a whole session, and the limits
// that keep it safe (packet bounds, client slots, idle timeout, vanished
// and unread peers).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "../fake_property_source.h"
#include "../ptpip_frames.h"
#include "../raw_client.h"
#include "../scripted_session.h"
#include "ptpcam/session/session.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptpip/server.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace testing;
using std::chrono::milliseconds;

class ServerTest : public ::testing::Test {
protected:
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    EmulatedCamera camera{source, "Model F1"};
    CameraState state{camera};
    std::unique_ptr<Server> server;
    std::thread thread;

    void Start(std::size_t max_clients = 2, milliseconds idle = milliseconds(400),
               const std::function<void(ServerConfig *)> &adjust = nullptr)
    {
        ServerConfig config;
        config.port = 0;
        config.max_clients = max_clients;
        config.idle_timeout = idle;
        config.identity = IdentityOf(camera);
        config.sessions = Session::Factory(state);
        if (adjust) {
            adjust(&config);
        }
        server = std::make_unique<Server>(config);
        std::string error;
        ASSERT_TRUE(server->Listen(&error)) << error;
        thread = std::thread([this] { server->Run(); });
    }

    void TearDown() override
    {
        if (thread.joinable()) {
            server->Stop();
            thread.join();
        }
    }

    // A command connection past its handshake; its connection number.
    std::uint32_t Init(RawClient &client)
    {
        EXPECT_TRUE(client.connected());
        EXPECT_TRUE(client.Send(InitCommandRequestFrame()));
        Received ack;
        EXPECT_TRUE(client.Read(&ack));
        EXPECT_EQ(ack.type, kInitCommandAck);
        return ack.U32At(0);
    }

    // Init, tried again while the answer is Init Fail (busy) for up to two
    // seconds: a client that has just gone frees its slot once the server
    // has seen it go, which may come after a new client's request.
    std::uint32_t InitWhenFree(std::unique_ptr<RawClient> *client)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            EXPECT_TRUE((*client)->Send(InitCommandRequestFrame()));
            Received ack;
            EXPECT_TRUE((*client)->Read(&ack));
            if (ack.type == kInitCommandAck || std::chrono::steady_clock::now() > deadline) {
                EXPECT_EQ(ack.type, kInitCommandAck);
                return ack.U32At(0);
            }
            std::this_thread::sleep_for(milliseconds(20));
            *client = std::make_unique<RawClient>(server->port());
        }
    }

    // Sends a request and reads its answer: the data (if any) and the response.
    static Response Transact(RawClient &client, const Bytes &request, Bytes *data = nullptr)
    {
        const Response response = client.Transact(request, data);
        EXPECT_NE(response.code, 0) << "no whole answer";
        return response;
    }
};

TEST_F(ServerTest, ServesASessionOverItsTwoConnections)
{
    Start();
    RawClient command(server->port());
    const std::uint32_t number = Init(command);
    RawClient event(server->port());
    ASSERT_TRUE(event.Send(InitEventRequestFrame(number)));
    Received event_ack;
    ASSERT_TRUE(event.Read(&event_ack));
    EXPECT_EQ(event_ack.type, kInitEventAck);

    Bytes data;
    EXPECT_EQ(Transact(command, OperationFrame(kOpGetDevicePropDesc, 1, {0xD010})).code,
              kRcSessionNotOpen);
    EXPECT_EQ(Transact(command, OperationFrame(kOpGetDeviceInfo, 2), &data).code, kRcOk);
    EXPECT_EQ(data, state.device_info());
    EXPECT_EQ(Transact(command, OperationFrame(kOpOpenSession, 0, {1})).code, kRcOk);
    const Response desc = Transact(command, OperationFrame(kOpGetDevicePropDesc, 3, {0xD032}), &data);
    EXPECT_EQ(desc.code, kRcOk);
    EXPECT_EQ(desc.tid, 3u);
    EXPECT_EQ(data.size(), 5u + 2u * 19u + 1u);  // two 9-character PTP strings
    EXPECT_EQ(Transact(command, OperationFrame(kOpGetDevicePropValue, 4, {0xD012}), &data).code,
              kRcOk);
    EXPECT_EQ(data, (Bytes{0, 0}));
    EXPECT_EQ(Transact(command, OperationFrame(kOpGetDevicePropDesc, 5, {0x5001})).code,
              kRcDevicePropNotSupported);
    EXPECT_EQ(Transact(command, OperationFrame(0x1009, 6, {1})).code, kRcInvalidObjectHandle);
    EXPECT_EQ(Transact(command, OperationFrame(0x1011, 6, {})).code, kRcOperationNotSupported);
    EXPECT_EQ(Transact(command, OperationFrame(kOpCloseSession, 7)).code, kRcOk);

    // Closing the command connection ends the client: its event connection closes too.
    command.Close();
    EXPECT_TRUE(event.SeesClose());
}

TEST_F(ServerTest, ClosesAConnectionOnAPacketLengthOutOfBounds)
{
    Start();
    const Bytes lengths[] = {
        {0x00, 0x00, 0x20, 0x00, 6, 0, 0, 0},  // 2 MiB
        {0x04, 0x00, 0x00, 0x00, 6, 0, 0, 0},  // shorter than its header
    };
    for (const Bytes &header : lengths) {
        RawClient before_init(server->port());
        ASSERT_TRUE(before_init.Send(header));
        Received fail;
        ASSERT_TRUE(before_init.Read(&fail));
        EXPECT_EQ(fail.type, kInitFail);
        EXPECT_TRUE(before_init.SeesClose());

        RawClient after_init(server->port());
        Init(after_init);
        ASSERT_TRUE(after_init.Send(header));
        EXPECT_TRUE(after_init.SeesClose());
    }
    // The server goes on serving.
    RawClient next(server->port());
    EXPECT_NE(Init(next), 0u);
}

TEST_F(ServerTest, RefusesClientsBeyondItsLimitWithInitFail)
{
    Start(2);
    RawClient a(server->port());
    RawClient b(server->port());
    Init(a);
    Init(b);
    RawClient c(server->port());
    ASSERT_TRUE(c.Send(InitCommandRequestFrame()));
    Received fail;
    ASSERT_TRUE(c.Read(&fail));
    EXPECT_EQ(fail.type, kInitFail);
    EXPECT_EQ(fail.U32At(0), kInitFailBusy);
    EXPECT_TRUE(c.SeesClose());

    // Connections that never say who they are take no client's place: past
    // the pool of pending handshakes the oldest of them gives way.
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(std::make_unique<RawClient>(server->port()));
    }
    EXPECT_TRUE(silent.front()->SeesClose());

    // A freed slot is taken again, the silent ones still there.
    a.Close();
    auto d = std::make_unique<RawClient>(server->port());
    EXPECT_NE(InitWhenFree(&d), 0u);
}

TEST_F(ServerTest, ClosesIdleConnections)
{
    Start(2, milliseconds(200));
    RawClient silent(server->port());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(silent.SeesClose(milliseconds(3000)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(150));

    RawClient command(server->port());
    const std::uint32_t number = Init(command);
    RawClient event(server->port());
    ASSERT_TRUE(event.Send(InitEventRequestFrame(number)));
    EXPECT_TRUE(command.SeesClose(milliseconds(3000)));
    EXPECT_TRUE(event.SeesClose(milliseconds(3000)));
}

TEST_F(ServerTest, ForgetsClientsThatVanishMidTransaction)
{
    Start(1);
    const Bytes request = OperationFrame(kOpGetDeviceInfo, 1);
    for (int round = 0; round < 3; ++round) {
        auto client = std::make_unique<RawClient>(server->port());
        InitWhenFree(&client);
        // Half a request, then gone.
        ASSERT_TRUE(client->Send(Bytes(request.begin(), request.begin() + 11)));
    }
    for (int round = 0; round < 3; ++round) {
        auto client = std::make_unique<RawClient>(server->port());
        InitWhenFree(&client);
        // A data phase announced and never sent.
        ASSERT_TRUE(client->Send(OperationFrame(kOpSetDevicePropValue, 1, {0xD010}, kDataPhaseOut)));
        ASSERT_TRUE(client->Send(StartDataFrame(1, 100)));
    }
    for (int round = 0; round < 3; ++round) {
        // A request whose answer nobody reads.
        auto client = std::make_unique<RawClient>(server->port());
        InitWhenFree(&client);
        ASSERT_TRUE(client->Send(request));
    }
    // With one slot, each vanished client has freed it.
    auto last = std::make_unique<RawClient>(server->port());
    InitWhenFree(&last);
    EXPECT_EQ(Transact(*last, request).code, kRcOk);
}

TEST_F(ServerTest, ServesOthersWhileAPeerDoesNotReadItsAnswers)
{
    Start(2, milliseconds(2000));
    RawClient flooder(server->port());
    Init(flooder);
    Bytes flood;
    const Bytes request = OperationFrame(kOpGetDeviceInfo, 1);
    for (int i = 0; i < 20000; ++i) {
        flood.insert(flood.end(), request.begin(), request.end());
    }
    const std::size_t sent = flooder.SendWithoutWaiting(flood);
    EXPECT_GT(sent, 0u);

    RawClient other(server->port());
    Init(other);
    Bytes data;
    EXPECT_EQ(Transact(other, OperationFrame(kOpGetDeviceInfo, 1), &data).code, kRcOk);
    EXPECT_EQ(data, state.device_info());
}

TEST_F(ServerTest, TakesAnEventConnectionOnlyFromItsClientsAddressAndOnce)
{
    Start();
    RawClient command(server->port());
    const std::uint32_t number = Init(command);

    struct Attempt {
        const char *source;
        std::uint32_t number;
    };
    // Another address with the right number, and the numbers beside it.
    const Attempt intruders[] = {{"127.0.0.2", number}, {"127.0.0.1", number + 1},
                                 {"127.0.0.1", number - 1}};
    for (const Attempt &a : intruders) {
        RawClient intruder(server->port(), a.source);
        ASSERT_TRUE(intruder.connected()) << a.source;
        ASSERT_TRUE(intruder.Send(InitEventRequestFrame(a.number)));
        Received fail;
        ASSERT_TRUE(intruder.Read(&fail));
        EXPECT_EQ(fail.type, kInitFail);
        EXPECT_EQ(fail.U32At(0), kInitFailRejected);
    }
    {
        RawClient event(server->port());
        ASSERT_TRUE(event.Send(InitEventRequestFrame(number)));
        Received ack;
        ASSERT_TRUE(event.Read(&ack));
        EXPECT_EQ(ack.type, kInitEventAck);

        RawClient second(server->port());
        ASSERT_TRUE(second.Send(InitEventRequestFrame(number)));
        Received fail;
        ASSERT_TRUE(second.Read(&fail));
        EXPECT_EQ(fail.type, kInitFail);
    }
    // Neither the refused connections nor the end of the event connection
    // closed the command connection.
    Bytes data;
    EXPECT_EQ(Transact(command, OperationFrame(kOpGetDeviceInfo, 1), &data).code, kRcOk);
    // Once is once: the event connection is not taken again.
    RawClient again(server->port());
    ASSERT_TRUE(again.Send(InitEventRequestFrame(number)));
    Received fail;
    ASSERT_TRUE(again.Read(&fail));
    EXPECT_EQ(fail.type, kInitFail);
}

TEST_F(ServerTest, LetsAClientInWhileSlowConnectionsTrickleTheirHandshakes)
{
    Start(2, milliseconds(60000), [](ServerConfig *c) {
        c->handshake_timeout = milliseconds(600);
        c->max_handshakes = 8;
    });
    // More trickling connections than the pool of pending handshakes,
    // each sending an Init Command Request a byte at a time.
    const Bytes init = InitCommandRequestFrame();
    std::vector<std::unique_ptr<RawClient>> loris;
    for (int i = 0; i < 12; ++i) {
        loris.push_back(std::make_unique<RawClient>(server->port()));
        loris.back()->Send(Bytes(init.begin(), init.begin() + 1));
    }
    RawClient real(server->port());
    EXPECT_NE(Init(real), 0u);
    EXPECT_EQ(Transact(real, OperationFrame(kOpGetDeviceInfo, 1)).code, kRcOk);

    // The trickle does not move the handshake's deadline: a byte every
    // 100 ms for 2.5 s, and each connection is gone before the trickle
    // ends (the last byte was sent 100 ms ago).
    for (std::size_t at = 1; at < 26; ++at) {
        for (auto &l : loris) {
            l->SendWithoutWaiting(Bytes(init.begin() + static_cast<std::ptrdiff_t>(at),
                                        init.begin() + static_cast<std::ptrdiff_t>(at) + 1));
        }
        std::this_thread::sleep_for(milliseconds(100));
    }
    for (auto &l : loris) {
        EXPECT_TRUE(l->SeesClose(milliseconds(50)));
    }
    // The real client kept its place.
    EXPECT_EQ(Transact(real, OperationFrame(kOpGetDeviceInfo, 2)).code, kRcOk);
}

// The descriptors this process has open.
std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        static_cast<void>(entry);
        ++count;
    }
    return count;
}

TEST_F(ServerTest, ComesThroughQuickConnectAndCloseCyclesWithNothingLeft)
{
    Start(2, milliseconds(5000));
    // Let the server's own descriptors settle first.
    {
        RawClient warm(server->port());
        Init(warm);
    }
    std::this_thread::sleep_for(milliseconds(100));
    const std::size_t before = OpenDescriptors();
    const Bytes init = InitCommandRequestFrame();
    for (int i = 0; i < 2000; ++i) {
        RawClient client(server->port());
        switch (i % 4) {
        case 0:
            break;  // connect, close
        case 1:
            client.Send(Bytes(init.begin(), init.begin() + 5));  // half a header
            break;
        case 2:
            client.Send(init);  // a whole handshake, its answer never read
            break;
        default:
            client.Send(InitEventRequestFrame(static_cast<std::uint32_t>(i)));
            break;
        }
    }
    // Both slots are free again and the server serves.
    auto pa = std::make_unique<RawClient>(server->port());
    auto pb = std::make_unique<RawClient>(server->port());
    EXPECT_NE(InitWhenFree(&pa), 0u);
    EXPECT_NE(InitWhenFree(&pb), 0u);
    EXPECT_EQ(Transact(*pa, OperationFrame(kOpGetDeviceInfo, 1)).code, kRcOk);
    pa.reset();
    pb.reset();
    // Every connection of the cycles is closed: the server holds no
    // descriptor more than before (a moment for the last closes).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (OpenDescriptors() > before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(20));
    }
    EXPECT_LE(OpenDescriptors(), before);
}

TEST_F(ServerTest, CountsOnlyWholePacketsAsAClientsActivity)
{
    Start(2, milliseconds(400));
    RawClient trickler(server->port());
    Init(trickler);
    RawClient busy(server->port());
    Init(busy);
    // One byte of a request every 100 ms keeps nothing open; a probe every
    // 100 ms does.
    const Bytes request = OperationFrame(kOpGetDeviceInfo, 1);
    bool closed = false;
    for (std::size_t at = 0; at < request.size() && !closed; ++at) {
        trickler.SendWithoutWaiting(Bytes(1, request[at]));
        ASSERT_TRUE(busy.Send(Frame(kProbeRequest, {})));
        Received probe;
        ASSERT_TRUE(busy.Read(&probe));
        closed = trickler.SeesClose(milliseconds(100));
    }
    // Closed while its bytes still came (the request takes 1.8 s).
    EXPECT_TRUE(closed);
    EXPECT_EQ(Transact(busy, OperationFrame(kOpGetDeviceInfo, 2)).code, kRcOk);
}

TEST_F(ServerTest, EndsATransferOfACardObjectTheHostCancelsAndGoesOn)
{
    // A card holding one 24 MiB image: big enough to be in flight when the
    // host's Cancel comes after the first Data packet.
    const std::size_t size = std::size_t{24} << 20;
    ObjectStore card;
    MadeImage image;
    image.jpeg.assign(size, 0xA5);
    image.thumb_jpeg.assign(100, 0x5A);
    AddedObjects added;
    ASSERT_EQ(card.Add(0, std::move(image), &added), kRcOk);
    CameraSetup setup;
    setup.store = &card;
    CameraState card_state(camera, setup);
    Start(2, milliseconds(2000),
          [&](ServerConfig *config) { config->sessions = Session::Factory(card_state); });
    struct Case {
        const char *what;
        Bytes request;  // transaction id 2
    };
    const Case cases[] = {
        {"GetObject", OperationFrame(kOpGetObject, 2, {added.image})},
        {"GetPartialObject", OperationFrame(kOpGetPartialObject, 2, {added.image, 16, 0xFFFFFFFF})},
    };
    for (const Case &c : cases) {
        RawClient command(server->port());
        Init(command);
        ASSERT_EQ(Transact(command, OperationFrame(kOpOpenSession, 1, {1})).code, kRcOk) << c.what;
        ASSERT_TRUE(command.Send(c.request));
        Received packet;
        ASSERT_TRUE(command.Read(&packet));
        ASSERT_EQ(packet.type, kStartData) << c.what;
        ASSERT_TRUE(command.Read(&packet));
        ASSERT_EQ(packet.type, kData) << c.what;
        std::uint64_t received = packet.payload.size() - 4;
        Bytes cancel;
        Put32(&cancel, 2);
        ASSERT_TRUE(command.Send(Frame(kCancel, cancel)));
        // What was on its way still comes, then the response.
        std::uint16_t response = 0;
        while (command.Read(&packet)) {
            if (packet.type == kData) {
                received += packet.payload.size() - 4;
                continue;
            }
            ASSERT_EQ(packet.type, kOperationResponse) << c.what << ": no End Data after a Cancel";
            response = ResponseOf(packet).code;
            EXPECT_EQ(ResponseOf(packet).tid, 2u) << c.what;
            break;
        }
        EXPECT_EQ(response, kRcTransactionCancelled) << c.what;
        EXPECT_LT(received, size - 16) << c.what;
        // The session goes on.
        Bytes data;
        EXPECT_EQ(Transact(command, OperationFrame(kOpGetThumb, 3, {added.image}), &data).code,
                  kRcOk)
            << c.what;
        EXPECT_EQ(data, Bytes(100, 0x5A)) << c.what;
    }
    // The server and its sessions go before the card and its state.
    server->Stop();
    thread.join();
    server.reset();
}

class ScriptedServerTest : public ServerTest {
protected:
    Script script;

    void StartScripted()
    {
        Start(2, milliseconds(5000), [this](ServerConfig *c) { c->sessions = script.Factory(); });
    }
};

TEST_F(ScriptedServerTest, SendsTheSessionsEventsOnItsClientsEventConnection)
{
    script.events_per_request = {CameraEvent{0x4002, 0, {0x11, 0x22}},
                                 CameraEvent{0x400D, 0, {}}};
    StartScripted();
    RawClient command(server->port());
    const std::uint32_t number = Init(command);
    RawClient event(server->port());
    ASSERT_TRUE(event.Send(InitEventRequestFrame(number)));
    Received ack;
    ASSERT_TRUE(event.Read(&ack));

    EXPECT_EQ(Transact(command, OperationFrame(0x100E, 41, {0, 0})).code, kRcOk);
    Received first;
    ASSERT_TRUE(event.Read(&first));
    EXPECT_EQ(first.type, kEvent);
    EXPECT_EQ(first.payload.size(), 2u + 4u + 8u);
    EXPECT_EQ(first.U16At(0), 0x4002);
    EXPECT_EQ(first.U32At(2), 41u);
    EXPECT_EQ(first.U32At(6), 0x11u);
    EXPECT_EQ(first.U32At(10), 0x22u);
    Received second;
    ASSERT_TRUE(event.Read(&second));
    EXPECT_EQ(second.U16At(0), 0x400D);
    EXPECT_EQ(second.payload.size(), 6u);

    // Probes are answered on the event connection.
    ASSERT_TRUE(event.Send(Frame(kProbeRequest, {})));
    Received probe;
    ASSERT_TRUE(event.Read(&probe));
    EXPECT_EQ(probe.type, kProbeResponse);
}

TEST_F(ScriptedServerTest, SendsEveryEventOfABurstToAPromptReader)
{
    // A deletion of 5,000 objects: one ObjectRemoved each, all raised by
    // one operation, far more than may wait for a peer that does not read.
    constexpr std::uint32_t kBurst = 5000;
    for (std::uint32_t i = 1; i <= kBurst; ++i) {
        script.events_per_request.push_back(CameraEvent{kEvObjectRemoved, 0, {i}});
    }
    StartScripted();
    RawClient command(server->port());
    const std::uint32_t number = Init(command);
    RawClient event(server->port());
    ASSERT_TRUE(event.Send(InitEventRequestFrame(number)));
    Received ack;
    ASSERT_TRUE(event.Read(&ack));

    for (std::uint32_t tid = 1; tid <= 2; ++tid) {
        EXPECT_EQ(Transact(command, OperationFrame(kOpDeleteObject, tid, {0xFFFFFFFF})).code,
                  kRcOk);
        for (std::uint32_t i = 1; i <= kBurst; ++i) {
            Received e;
            ASSERT_TRUE(event.Read(&e)) << "event " << i << " of burst " << tid;
            ASSERT_EQ(e.U16At(0), kEvObjectRemoved);
            ASSERT_EQ(e.U32At(2), tid);
            ASSERT_EQ(e.U32At(6), i);
        }
    }
}

TEST_F(ScriptedServerTest, ClosesAnEventConnectionWhosePeerLeavesEventsUnread)
{
    for (std::uint32_t i = 1; i <= 5000; ++i) {
        script.events_per_request.push_back(CameraEvent{kEvObjectRemoved, 0, {i, i, i}});
    }
    // The command connection's idle time is not what is tested: long enough
    // for a slow run (valgrind) to wait for the event connection's close.
    Start(2, milliseconds(60000), [this](ServerConfig *c) {
        c->sessions = script.Factory();
        c->event_stall_timeout = milliseconds(100);
    });
    RawClient command(server->port());
    const std::uint32_t number = Init(command);
    RawClient event(server->port());
    ASSERT_TRUE(event.Send(InitEventRequestFrame(number)));
    Received ack;
    ASSERT_TRUE(event.Read(&ack));

    // 130 KB of events per request, never read: the socket's buffers fill,
    // then the events wait in the camera, which closes the connection once
    // its writes have made no progress for 100 ms (or sooner, at the bound
    // on what may wait). At least 120 requests (16 MB, more than loopback's
    // largest buffers and the bound together), however slow the run.
    const auto until = std::chrono::steady_clock::now() + milliseconds(1000);
    std::uint32_t tid = 0;
    while ((std::chrono::steady_clock::now() < until || tid < 120) && tid < 1000) {
        ASSERT_EQ(Transact(command, OperationFrame(kOpDeleteObject, ++tid, {0xFFFFFFFF})).code,
                  kRcOk);
    }
    EXPECT_TRUE(event.SeesClose(milliseconds(5000)));
    // The client itself goes on.
    EXPECT_EQ(Transact(command, OperationFrame(kOpGetDeviceInfo, ++tid)).code, kRcOk);
}

// A scripted client with its event connection, and a request that raises
// the script's events.
struct EventedClient {
    explicit EventedClient(std::uint16_t port) : command(port), event(port) {}
    RawClient command;
    RawClient event;
};

TEST_F(ScriptedServerTest, DropsOnlyTheEventConnectionWhereTheSessionSays)
{
    script.events_per_request = {CameraEvent{0x4002, 0, {1}}, CameraEvent{0x4002, 0, {2}},
                                 CameraEvent{0x4002, 0, {3}}};
    script.event_fault = [](std::uint64_t nth) {
        EventFault fault;
        fault.kind = nth > 2 ? EventFault::Kind::kDrop : EventFault::Kind::kNone;
        return fault;
    };
    StartScripted();
    EventedClient client(server->port());
    const std::uint32_t number = Init(client.command);
    ASSERT_TRUE(client.event.Send(InitEventRequestFrame(number)));
    Received ack;
    ASSERT_TRUE(client.event.Read(&ack));

    EXPECT_EQ(Transact(client.command, OperationFrame(0x100E, 1, {0, 0})).code, kRcOk);
    // The two before the drop arrive, then the connection closes.
    for (std::uint32_t param = 1; param <= 2; ++param) {
        Received e;
        ASSERT_TRUE(client.event.Read(&e)) << param;
        EXPECT_EQ(e.type, kEvent);
        EXPECT_EQ(e.U32At(6), param);
    }
    EXPECT_TRUE(client.event.SeesClose());
    // The command connection goes on, and its next events have nowhere to go.
    EXPECT_EQ(Transact(client.command, OperationFrame(0x100E, 2, {0, 0})).code, kRcOk);
    EXPECT_EQ(Transact(client.command, OperationFrame(kOpGetDeviceInfo, 3)).code, kRcOk);
}

TEST_F(ScriptedServerTest, WithholdsTheEventsTheSessionSaysAndKeepsTheConnection)
{
    script.events_per_request = {CameraEvent{0x4002, 0, {1}}, CameraEvent{0x4002, 0, {2}}};
    // Every other event is kept back.
    script.event_fault = [](std::uint64_t nth) {
        EventFault fault;
        fault.kind = nth % 2 == 0 ? EventFault::Kind::kWithhold : EventFault::Kind::kNone;
        return fault;
    };
    StartScripted();
    EventedClient client(server->port());
    const std::uint32_t number = Init(client.command);
    ASSERT_TRUE(client.event.Send(InitEventRequestFrame(number)));
    Received ack;
    ASSERT_TRUE(client.event.Read(&ack));

    for (std::uint32_t tid = 1; tid <= 2; ++tid) {
        EXPECT_EQ(Transact(client.command, OperationFrame(0x100E, tid, {0, 0})).code, kRcOk);
        Received e;
        ASSERT_TRUE(client.event.Read(&e));
        EXPECT_EQ(e.U32At(2), tid);
        EXPECT_EQ(e.U32At(6), 1u);
        // Had the second of the two been sent, it would have come before
        // the probe's answer: both were raised at once.
        ASSERT_TRUE(client.event.Send(Frame(kProbeRequest, {})));
        Received probe;
        ASSERT_TRUE(client.event.Read(&probe));
        EXPECT_EQ(probe.type, kProbeResponse) << "request " << tid;
    }
}

TEST_F(ScriptedServerTest, HoldsEventsBackForTheSessionsDelayBeyondTheStallTimeout)
{
    script.events_per_request = {CameraEvent{0x4002, 0, {1}}, CameraEvent{0x4002, 0, {2}}};
    script.event_fault = [](std::uint64_t) {
        EventFault fault;
        fault.delay = milliseconds(300);
        return fault;
    };
    // A delay longer than an unread connection may stall: the camera's own
    // wait is not the peer's.
    Start(2, milliseconds(60000), [this](ServerConfig *c) {
        c->sessions = script.Factory();
        c->event_stall_timeout = milliseconds(100);
    });
    EventedClient client(server->port());
    const std::uint32_t number = Init(client.command);
    ASSERT_TRUE(client.event.Send(InitEventRequestFrame(number)));
    Received ack;
    ASSERT_TRUE(client.event.Read(&ack));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Transact(client.command, OperationFrame(0x100E, 1, {0, 0})).code, kRcOk);
    for (std::uint32_t param = 1; param <= 2; ++param) {
        Received e;
        ASSERT_TRUE(client.event.Read(&e)) << param;
        EXPECT_EQ(e.U32At(6), param);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(300));
    // The command connection is not held back by its events.
    EXPECT_EQ(Transact(client.command, OperationFrame(kOpGetDeviceInfo, 2)).code, kRcOk);
}

TEST_F(ScriptedServerTest, CarriesOutEachFaultOnTheSocket)
{
    const auto object = std::make_shared<const Bytes>(3 * 1024 * 1024 + 17, 0xA5);
    // The fault for the next request; the server's thread reads it under
    // the script's lock.
    TransportFault next;
    script.reply = [&](const OperationRequest &, const Bytes &) {
        Reply r = SharedDataReply(object);
        r.fault = next;
        next = TransportFault{};
        return r;
    };
    const auto fault_next = [&](TransportFault::Kind kind, milliseconds delay) {
        std::lock_guard<std::mutex> hold(script.lock);
        next.kind = kind;
        next.delay = delay;
    };
    StartScripted();

    // A delay holds the answer back; the bytes of a large object arrive whole.
    RawClient client(server->port());
    Init(client);
    fault_next(TransportFault::Kind::kNone, milliseconds(300));
    auto start = std::chrono::steady_clock::now();
    Bytes data;
    EXPECT_EQ(Transact(client, OperationFrame(0x1009, 1, {1}), &data).code, kRcOk);
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(290));
    EXPECT_EQ(data.size(), object->size());

    // Stop answering: nothing comes, the connection stays open.
    fault_next(TransportFault::Kind::kStopAnswering, milliseconds(0));
    ASSERT_TRUE(client.Send(OperationFrame(0x1009, 2, {1})));
    Received nothing;
    EXPECT_FALSE(client.Read(&nothing, milliseconds(300)));
    EXPECT_FALSE(client.SeesClose(milliseconds(100)));

    // Drops: the connection closes before the response.
    for (TransportFault::Kind kind :
         {TransportFault::Kind::kDropBeforeResponse, TransportFault::Kind::kDropMidData}) {
        RawClient dropped(server->port());
        Init(dropped);
        fault_next(kind, milliseconds(0));
        ASSERT_TRUE(dropped.Send(OperationFrame(0x1009, 3, {1})));
        std::size_t got = 0;
        Received packet;
        while (dropped.Read(&packet, milliseconds(2000))) {
            EXPECT_NE(packet.type, kOperationResponse);
            EXPECT_NE(packet.type, kEndData);
            got += packet.type == kData ? packet.payload.size() - 4 : 0;
        }
        EXPECT_EQ(got, kind == TransportFault::Kind::kDropMidData ? object->size() / 2 : 0u);
        EXPECT_TRUE(dropped.SeesClose(milliseconds(100)));
    }
}

TEST_F(ScriptedServerTest, DoesNotCountADelayItWasToldToMakeAsIdleness)
{
    script.reply = [](const OperationRequest &, const Bytes &) {
        Reply r;
        r.response = kRcOk;
        r.fault.delay = milliseconds(700);
        return r;
    };
    Start(2, milliseconds(300), [this](ServerConfig *c) { c->sessions = script.Factory(); });
    RawClient client(server->port());
    Init(client);
    EXPECT_EQ(client.Transact(OperationFrame(0x1001, 1), nullptr, milliseconds(3000)).code, kRcOk);
    // Idle from the answer on, the connection goes.
    EXPECT_TRUE(client.SeesClose(milliseconds(3000)));
}

TEST_F(ScriptedServerTest, RefusesADataPhaseLongerThanTheOperationTakes)
{
    script.data_out_limit = 64;
    StartScripted();
    RawClient client(server->port());
    Init(client);
    // Announced as 4 GiB, sent as 2 MiB in half-MiB packets: drained, not kept.
    ASSERT_TRUE(client.Send(OperationFrame(0x1016, 8, {0xD010}, kDataPhaseOut)));
    ASSERT_TRUE(client.Send(StartDataFrame(8, 0xFFFFFFFFu)));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(client.Send(DataFrame(i == 3 ? kEndData : kData, 8, Bytes(512 * 1024, 1))));
    }
    Received answer;
    ASSERT_TRUE(client.Read(&answer));
    EXPECT_EQ(ResponseOf(answer).code, kRcInvalidParameter);
    EXPECT_EQ(ResponseOf(answer).tid, 8u);
    EXPECT_EQ(Transact(client, OperationFrame(0x1001, 9)).code, kRcOk);
    std::lock_guard<std::mutex> hold(script.lock);
    EXPECT_EQ(script.refused, 1);
}

TEST(ServerOnce, ReturnsWhenTheFirstSessionEnds)
{
    const FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    const EmulatedCamera camera(source, "Model F1");
    ServerConfig config;
    config.port = 0;
    config.once = true;
    config.identity = IdentityOf(camera);
    CameraState state(camera);
    config.sessions = Session::Factory(state);
    Server server(config);
    std::string error;
    ASSERT_TRUE(server.Listen(&error)) << error;
    auto done = std::async(std::launch::async, [&] { server.Run(); });

    {
        // A connection that fails its handshake is no session.
        RawClient stranger(server.port());
        ASSERT_TRUE(stranger.Send(Frame(kProbeRequest, {})));
        EXPECT_TRUE(stranger.SeesClose());
    }
    EXPECT_EQ(done.wait_for(milliseconds(200)), std::future_status::timeout);
    {
        RawClient client(server.port());
        ASSERT_TRUE(client.Send(InitCommandRequestFrame()));
        Received ack;
        ASSERT_TRUE(client.Read(&ack));
    }
    EXPECT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    if (done.wait_for(milliseconds(0)) != std::future_status::ready) {
        server.Stop();
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
