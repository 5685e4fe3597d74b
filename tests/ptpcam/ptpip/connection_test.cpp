// One connection's PTP/IP protocol: the handshakes, the phases of a
// transaction and what closes the connection.
#include <gtest/gtest.h>

#include "../fake_property_source.h"
#include "../ptpip_frames.h"
#include "ptpcam/session/session.h"
#include "ptpcam/ptpip/connection.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace testing;

// Feeds request bytes straight into Connection objects, without a socket, and checks the frames
// they append and whether they stay open. Send wraps one Receive call and splits its output into
// frames, while Handshake takes a connection to the point where it accepts operations. Connections
// of one test share the fixture's slot table, and the number in a command connection's
// acknowledgement is what an event connection must present to join the same client. The later
// tests build on that order: handshake first, then operations, then a data phase where the
// operation has one.
class ConnectionTest : public ::testing::Test {
protected:
    // The fields are initialised in declaration order and each builds on earlier ones: camera
    // takes source, identity and state take camera, and sessions takes state. Reordering them
    // would pass objects that are not constructed yet.
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    EmulatedCamera camera{source, "Model F1"};
    CameraIdentity identity = IdentityOf(camera);
    CameraState state{camera};
    SessionFactory sessions = Session::Factory(state);
    // Two slots let two clients in and make the third one busy. Tests that complete more
    // handshakes than that rely on earlier connections being destroyed first.
    ClientSlots slots{2};
    static constexpr const char *kPeer = "127.0.0.1";

    // Sends `bytes` in one piece; the frames answered, and whether the
    // connection stays open.
    static std::vector<Received> Send(Connection &c, const Bytes &bytes, bool *open = nullptr)
    {
        // A fresh buffer for each call, so the returned frames are the answer to these bytes alone
        // and not to earlier ones.
        Bytes out;
        const bool stays = c.Receive(bytes.data(), bytes.size(), &out);
        if (open != nullptr) {
            *open = stays;
        }
        return Frames(out);
    }

    // A command connection past its handshake, with its connection number.
    std::uint32_t Handshake(Connection &c)
    {
        const auto frames = Send(c, InitCommandRequestFrame());
        EXPECT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].type, kInitCommandAck);
        // The connection number is the first field of the acknowledgement's payload, at offset 0.
        return frames[0].U32At(0);
    }
};

TEST_F(ConnectionTest, AcknowledgesACommandThenItsEventConnection)
{
    Connection command(identity, &slots, sessions, nullptr, "c", kPeer);
    const auto ack = Send(command, InitCommandRequestFrame());
    ASSERT_EQ(ack.size(), 1u);
    ASSERT_EQ(ack[0].type, kInitCommandAck);
    const std::uint32_t number = ack[0].U32At(0);
    EXPECT_NE(number, 0u);
    // The payload holds the number in bytes 0 to 3 and the GUID in bytes 4 to 19. The name that
    // follows varies in length, so the version is read from the last four bytes instead of a fixed
    // offset.
    EXPECT_EQ(Bytes(ack[0].payload.begin() + 4, ack[0].payload.begin() + 20),
              Bytes(camera.guid().begin(), camera.guid().end()));
    EXPECT_EQ(ack[0].U32At(ack[0].payload.size() - 4), kProtocolVersion);
    EXPECT_EQ(command.role(), Connection::Role::kCommand);

    Connection event(identity, &slots, sessions, nullptr, "e", kPeer);
    // The event connection is tied to its client only by this number; number() must then report
    // the same value on both sides.
    const auto event_ack = Send(event, InitEventRequestFrame(number));
    ASSERT_EQ(event_ack.size(), 1u);
    EXPECT_EQ(event_ack[0].type, kInitEventAck);
    EXPECT_EQ(event.number(), number);

    // A second event connection for the same client is refused.
    Connection second(identity, &slots, sessions, nullptr, "e2", kPeer);
    // Starts as true so that the final check can only pass if Send stored a false result.
    bool open = true;
    const auto refused = Send(second, InitEventRequestFrame(number), &open);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].type, kInitFail);
    EXPECT_FALSE(open);
}

TEST_F(ConnectionTest, RefusesEveryBadStartWithInitFail)
{
    // A length field of 4 is smaller than the 8-byte header that the length itself includes.
    Bytes short_length = {4, 0, 0, 0};
    Bytes long_length = {0x01, 0x00, 0x10, 0x00, 1, 0, 0, 0};  // 1 MiB + 1
    // The type is right but the payload is not: 16 bytes go to the GUID and the last 4 to the
    // version, which leaves nothing for the name's terminator.
    Bytes malformed_init = Frame(kInitCommandRequest, Bytes(20, 0x41));
    struct Case {
        Bytes bytes;
        std::uint32_t reason;
    };
    // Only the event request for number 77 expects the rejected reason: it is well formed, but no
    // client holds that number. The other rows are the wrong packet or a broken one, and get the
    // unspecified reason.
    const Case cases[] = {
        {OperationFrame(kOpGetDeviceInfo, 1), kInitFailUnspecified},
        {Frame(kProbeRequest, {}), kInitFailUnspecified},
        {InitEventRequestFrame(77), kInitFailRejected},
        {malformed_init, kInitFailUnspecified},
        {short_length, kInitFailUnspecified},
        {long_length, kInitFailUnspecified},
    };
    for (const Case &c : cases) {
        Connection connection(identity, &slots, sessions, nullptr, "c", kPeer);
        bool open = true;
        const auto frames = Send(connection, c.bytes, &open);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].type, kInitFail);
        EXPECT_EQ(frames[0].U32At(0), c.reason);
        EXPECT_FALSE(open);
        // A closed connection answers nothing more.
        EXPECT_TRUE(Send(connection, InitCommandRequestFrame()).empty());
    }
    // Six refused starts shared the fixture's slots, so a refusal that kept a slot would show up
    // here.
    EXPECT_EQ(slots.open_count(), 0u);
}

TEST_F(ConnectionTest, RefusesAClientBeyondTheSlotsAndFreesASlotOnClose)
{
    // Held by pointer so that the test can destroy this connection while the second one stays
    // open.
    auto first = std::make_unique<Connection>(identity, &slots, sessions, nullptr, "1", kPeer);
    Connection second(identity, &slots, sessions, nullptr, "2", kPeer);
    Handshake(*first);
    Handshake(second);
    Connection third(identity, &slots, sessions, nullptr, "3", kPeer);
    const auto busy = Send(third, InitCommandRequestFrame());
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_EQ(busy[0].type, kInitFail);
    EXPECT_EQ(busy[0].U32At(0), kInitFailBusy);

    // Destroying the connection must give its slot back. The refused third connection is still
    // alive here, so the fourth handshake also shows that a refusal holds no slot.
    first.reset();
    Connection fourth(identity, &slots, sessions, nullptr, "4", kPeer);
    EXPECT_NE(Handshake(fourth), 0u);
}

TEST_F(ConnectionTest, AnswersWithDataThenTheResponseEchoingTheTransactionId)
{
    Connection c(identity, &slots, sessions, nullptr, "c", kPeer);
    Handshake(c);
    // Both requests go into one buffer to show that a single Receive answers several packets in
    // order: one frame for OpenSession, then Start Data, End Data and the response for the
    // property, four in all.
    Bytes requests = OperationFrame(kOpOpenSession, 0, {1});
    // The transaction id has four different bytes, so a swapped or truncated echo cannot match.
    const Bytes desc = OperationFrame(kOpGetDevicePropDesc, 0xA1B2C3D4, {0xD010});
    requests.insert(requests.end(), desc.begin(), desc.end());
    const auto frames = Send(c, requests);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].type, kOperationResponse);
    EXPECT_EQ(ResponseOf(frames[0]).code, kRcOk);
    EXPECT_EQ(ResponseOf(frames[0]).tid, 0u);
    EXPECT_EQ(frames[1].type, kStartData);
    EXPECT_EQ(frames[1].U32At(0), 0xA1B2C3D4u);
    // Offset 4 is the low half of the 64-bit total length, which is enough for this small dataset.
    EXPECT_EQ(frames[1].U32At(4), FakeDatasets::ByteList().size());
    EXPECT_EQ(frames[2].type, kEndData);
    // The whole dataset travels in End Data after the 4-byte transaction id, with no Data packet
    // between.
    EXPECT_EQ(Bytes(frames[2].payload.begin() + 4, frames[2].payload.end()),
              FakeDatasets::ByteList());
    EXPECT_EQ(frames[3].type, kOperationResponse);
    EXPECT_EQ(ResponseOf(frames[3]).code, kRcOk);
    EXPECT_EQ(ResponseOf(frames[3]).tid, 0xA1B2C3D4u);
}

TEST_F(ConnectionTest, AnswersADataOutOperationOnlyAfterItsEndData)
{
    Connection c(identity, &slots, sessions, nullptr, "c", kPeer);
    Handshake(c);
    Send(c, OperationFrame(kOpOpenSession, 0, {1}));
    EXPECT_TRUE(Send(c, OperationFrame(kOpSetDevicePropValue, 3, {0xD010}, kDataPhaseOut)).empty());
    // Announces three bytes, which arrive as two in Data and one in End Data. Each step before End
    // Data must stay silent, since an early response would break the order of the phases.
    EXPECT_TRUE(Send(c, StartDataFrame(3, 3)).empty());
    EXPECT_TRUE(Send(c, DataFrame(kData, 3, {1, 2})).empty());
    const auto frames = Send(c, DataFrame(kEndData, 3, {3}));
    ASSERT_EQ(frames.size(), 1u);
    // Three bytes for a UINT8 property: drained, and no value of its type.
    EXPECT_EQ(ResponseOf(frames[0]).code, kRcInvalidDevicePropFormat);
    EXPECT_EQ(ResponseOf(frames[0]).tid, 3u);

    // A data phase for another operation is drained the same way.
    Send(c, OperationFrame(0x1011, 4, {}, kDataPhaseOut));  // SelfTest, with data
    Send(c, StartDataFrame(4, ~std::uint64_t{0}));           // length unknown
    // An announced length of all ones sets no total to compare with, so 100 bytes are accepted and
    // the refusal concerns the operation alone. It also shows that the error response above left
    // the connection usable.
    const auto unsupported = Send(c, DataFrame(kEndData, 4, Bytes(100, 0)));
    ASSERT_EQ(unsupported.size(), 1u);
    EXPECT_EQ(ResponseOf(unsupported[0]).code, kRcOperationNotSupported);
}

TEST_F(ConnectionTest, ClosesOnABrokenDataPhase)
{
    // Each row is one or two packets sent after an operation with transaction id 3; an empty
    // second entry means the first packet alone must close the connection. In the third row one
    // byte is announced and two arrive.
    const Bytes broken[][2] = {
        {StartDataFrame(9, 3), {}},                              // another transaction
        {DataFrame(kData, 3, {1}), {}},                          // data before Start Data
        {StartDataFrame(3, 1), DataFrame(kEndData, 3, {1, 2})},  // more than announced
        {StartDataFrame(3, 1), DataFrame(kEndData, 8, {1})},     // another transaction
        {StartDataFrame(3, 1), OperationFrame(kOpGetDeviceInfo, 4)},
    };
    for (const auto &steps : broken) {
        // Declared before the connection, so it is destroyed after it; the connection keeps a
        // pointer to the slots and gives its slot back when it goes.
        ClientSlots own_slots(1);
        Connection c(identity, &own_slots, sessions, nullptr, "c", kPeer);
        Send(c, InitCommandRequestFrame());
        Send(c, OperationFrame(kOpSetDevicePropValue, 3, {0xD010}, kDataPhaseOut));
        bool open = true;
        Bytes all = steps[0];
        all.insert(all.end(), steps[1].begin(), steps[1].end());
        // After the handshake a protocol error closes without any frame, unlike a bad start, which
        // is answered with Init Fail.
        EXPECT_TRUE(Send(c, all, &open).empty());
        EXPECT_FALSE(open);
    }
}

TEST_F(ConnectionTest, ClosesOnWhatACommandConnectionMustNotCarry)
{
    // The first row is long enough for an init request (16 bytes of GUID, 2 of terminator, 4 of
    // version), but comes after the handshake. The End Data row has no data phase to end.
    const Bytes bad[] = {
        Frame(kInitCommandRequest, Bytes(22, 0)),
        Frame(kEndData, {1, 0, 0, 0}),
        Frame(kOperationRequest, {1, 0, 0, 0, 1, 0x10, 0, 0, 0}),  // one byte short
        Frame(99, {}),
        {0xFF, 0xFF, 0xFF, 0xFF, 6, 0, 0, 0},  // 4 GiB packet
    };
    for (const Bytes &bytes : bad) {
        Connection c(identity, &slots, sessions, nullptr, "c", kPeer);
        // The connection is destroyed at the end of each pass; otherwise five handshakes would run
        // out of the two shared slots.
        Handshake(c);
        bool open = true;
        EXPECT_TRUE(Send(c, bytes, &open).empty());
        EXPECT_FALSE(open);
    }
}

TEST_F(ConnectionTest, AnswersProbesAndIgnoresEventsOnTheEventConnection)
{
    Connection command(identity, &slots, sessions, nullptr, "c", kPeer);
    const std::uint32_t number = Handshake(command);
    Connection event(identity, &slots, sessions, nullptr, "e", kPeer);
    Send(event, InitEventRequestFrame(number));
    const auto probe = Send(event, Frame(kProbeRequest, {}));
    ASSERT_EQ(probe.size(), 1u);
    EXPECT_EQ(probe[0].type, kProbeResponse);
    // Starts as false here, because the next check expects the connection to stay open.
    bool open = false;
    EXPECT_TRUE(Send(event, Frame(kEvent, Bytes(6, 0)), &open).empty());
    EXPECT_TRUE(open);
    // Operations belong to the command connection, so one arriving here gets no response and ends
    // the event connection.
    EXPECT_TRUE(Send(event, OperationFrame(kOpGetDeviceInfo, 1), &open).empty());
    EXPECT_FALSE(open);
}

TEST_F(ConnectionTest, GivesTheSameBytesWhateverTheChunks)
{
    Bytes stream = InitCommandRequestFrame();
    for (const Bytes &b : {OperationFrame(kOpGetDeviceInfo, 1), OperationFrame(kOpOpenSession, 2, {1}),
                           OperationFrame(kOpGetDevicePropDesc, 3, {0xD032}),
                           OperationFrame(kOpGetDevicePropValue, 4, {0xD02D})}) {
        stream.insert(stream.end(), b.begin(), b.end());
    }
    // The same connection number both times.
    const auto seven = [] { return 7u; };
    Bytes whole;
    {
        ClientSlots own(1, seven);
        Connection c(identity, &own, sessions, nullptr, "c", kPeer);
        c.Receive(stream.data(), stream.size(), &whole);
    }
    Bytes bytewise;
    {
        ClientSlots own(1, seven);
        Connection c(identity, &own, sessions, nullptr, "c", kPeer);
        for (std::uint8_t byte : stream) {
            // Receive appends to its output, so the answers collect across the calls, and most
            // calls add nothing because no packet is complete yet.
            c.Receive(&byte, 1, &bytewise);
        }
    }
    // One acknowledgement, three frames for GetDeviceInfo, one for OpenSession and three for each
    // property request, 11 in all. The count keeps the comparison below from passing on two
    // equally empty outputs.
    EXPECT_EQ(Frames(whole).size(), 1u + 3u + 1u + 3u + 3u);
    EXPECT_EQ(bytewise, whole);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
