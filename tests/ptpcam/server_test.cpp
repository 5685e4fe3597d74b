// The server over real loopback sockets: a whole session, and the limits
// that keep it safe (packet bounds, client slots, idle timeout, vanished
// and unread peers).
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "fake_property_source.h"
#include "ptpip_frames.h"
#include "raw_client.h"
#include "ptpcam/session/session.h"
#include "ptpcam/transport/server.h"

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

    void Start(std::size_t max_clients = 2, milliseconds idle = milliseconds(400))
    {
        ServerConfig config;
        config.port = 0;
        config.max_clients = max_clients;
        config.idle_timeout = idle;
        config.identity = IdentityOf(camera);
        config.sessions = Session::Factory(state);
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
        EXPECT_TRUE(client.Send(request));
        Received packet;
        EXPECT_TRUE(client.Read(&packet));
        if (packet.type == kStartData) {
            Received end;
            EXPECT_TRUE(client.Read(&end));
            EXPECT_EQ(end.type, kEndData);
            if (data != nullptr) {
                data->assign(end.payload.begin() + 4, end.payload.end());
            }
            EXPECT_TRUE(client.Read(&packet));
        }
        EXPECT_EQ(packet.type, kOperationResponse);
        return ResponseOf(packet);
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
    EXPECT_EQ(data, camera.device_info());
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
    EXPECT_EQ(Transact(command, OperationFrame(0x1009, 6, {1})).code, kRcOperationNotSupported);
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
    EXPECT_EQ(data, camera.device_info());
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
