// How a connection puts a session's reply on the wire, socket-free: the
// data-in phase in bounded packets from shared bytes, each fault as the
// bytes it leaves out, and how much of a data-out phase is kept.
#include <gtest/gtest.h>

#include <memory>

#include "ptpip_frames.h"
#include "scripted_session.h"
#include "ptpcam/transport/connection.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace testing;
using Kind = TransportFault::Kind;

// Each test scripts the session's reply, feeds frames through Answer and reads the result from an
// Outgoing, so no socket is involved. The tests that loop over cases call SetUp again for a fresh
// connection, while script and slots carry over from case to case.
class ConnectionReply : public ::testing::Test {
protected:
    Script script;
    CameraIdentity identity;
    ClientSlots slots{1};
    // Declared last so that it is destroyed first, while the script, identity and slots it was
    // built from still exist.
    std::unique_ptr<Connection> connection;

    void SetUp() override
    {
        // On a repeated SetUp the new connection is built first and the assignment then destroys
        // the old one, so the old one is gone before the init frame below is received.
        connection = std::make_unique<Connection>(identity, &slots, script.Factory(), nullptr,
                                                  "c", "127.0.0.1");
        const Bytes init = InitCommandRequestFrame();
        Bytes ack;
        ASSERT_TRUE(connection->Receive(init.data(), init.size(), &ack));
    }

    // Feeds `bytes` and takes the one answer they give.
    Connection::Step Answer(const Bytes &bytes, Outgoing *out)
    {
        connection->Feed(bytes.data(), bytes.size());
        return connection->Next(out);
    }

    // Joins the pieces into one run of bytes and parses that, so the tests judge what the peer
    // would read, however the reply was split into own and shared pieces.
    static std::vector<Received> FramesOf(const Outgoing &out)
    {
        Bytes bytes;
        out.AppendTo(&bytes);
        return Frames(bytes);
    }
};

TEST_F(ConnectionReply, SendsSharedBytesInBoundedPacketsWithoutACopy)
{
    // Two and a half packets' worth.
    auto object = std::make_shared<const Bytes>(kDataInPacketBytes * 5 / 2, 0x5A);
    // Five halves of a packet make two full data packets and a half one that ends the phase. With
    // the start-data packet and the response that gives the five frames expected below.
    script.reply = [&](const OperationRequest &, const Bytes &) { return SharedDataReply(object); };
    Outgoing out;
    ASSERT_EQ(Answer(OperationFrame(0x1009, 7, {1}), &out), Connection::Step::kSend);

    std::size_t shared_bytes = 0;
    for (const Outgoing::Piece &piece : out.pieces) {
        if (piece.shared.length != 0) {
            // Comparing addresses, not contents, is what shows that nothing was copied: the piece
            // must point at the very buffer the session handed over.
            EXPECT_EQ(piece.shared.bytes.get(), object.get());
            shared_bytes += piece.shared.length;
        }
        EXPECT_LE(piece.own.size(), 64u);  // headers only
    }
    EXPECT_EQ(shared_bytes, object->size());

    const auto frames = FramesOf(out);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].type, kStartData);
    // The start-data payload is the transaction ID in bytes 0 to 3, then the total length, whose
    // low 32 bits are read here.
    EXPECT_EQ(frames[0].U32At(4), object->size());
    const std::uint32_t types[] = {kData, kData, kEndData};
    Bytes received;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[1 + i].type, types[i]);
        EXPECT_EQ(frames[1 + i].U32At(0), 7u);
        // The first four payload bytes repeat the transaction ID, so they come off before
        // comparing with the data limit. The whole packet adds eight bytes of length and type in
        // front of the payload, hence the + 8 on the next check.
        EXPECT_LE(frames[1 + i].payload.size() - 4, kDataInPacketBytes);
        EXPECT_LE(frames[1 + i].payload.size() + 8, kMaxPacketBytes);
        received.insert(received.end(), frames[1 + i].payload.begin() + 4,
                        frames[1 + i].payload.end());
    }
    EXPECT_EQ(received, *object);
    EXPECT_EQ(frames[4].type, kOperationResponse);
    EXPECT_EQ(ResponseOf(frames[4]).tid, 7u);
}

TEST_F(ConnectionReply, CarriesOutEachFaultOnTheWire)
{
    const auto data = std::make_shared<const Bytes>(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct Case {
        const char *name;
        Kind kind;
        bool has_data;
        // The packet types sent, then whether the connection stays open
        // and answers the next request.
        std::vector<std::uint32_t> types;
        std::size_t data_bytes;
        Connection::Step after;
        bool answers_next;
    };
    // Both data faults send 5 of the 10 bytes, but differ in the ending: a drop leaves a data
    // packet with no end and closes, while short data is ended properly, gets its response and
    // keeps the connection usable.
    const Case cases[] = {
        {"none", Kind::kNone, true, {kStartData, kEndData, kOperationResponse}, 10,
         Connection::Step::kSend, true},
        {"drop before the response", Kind::kDropBeforeResponse, true, {}, 0,
         Connection::Step::kClosed, false},
        {"drop mid data", Kind::kDropMidData, true, {kStartData, kData}, 5,
         Connection::Step::kClosed, false},
        {"drop mid data, no data phase", Kind::kDropMidData, false, {}, 0,
         Connection::Step::kClosed, false},
        {"short data", Kind::kShortData, true, {kStartData, kEndData, kOperationResponse}, 5,
         Connection::Step::kSend, true},
        {"stop answering", Kind::kStopAnswering, true, {}, 0, Connection::Step::kNeedMore,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A drop leaves the connection closed, so every case needs a new one.
        SetUp();
        // Captured by reference: the first reply takes the case's fault and then resets it, so the
        // second request shows what the fault did to the connection and not a second fault.
        Kind kind = c.kind;
        script.reply = [&](const OperationRequest &, const Bytes &) {
            Reply r = SharedDataReply(data, kind);
            r.has_data = c.has_data;
            r.fault.delay = std::chrono::milliseconds(250);
            kind = Kind::kNone;  // the next request is answered normally
            return r;
        };
        Outgoing out;
        ASSERT_EQ(Answer(OperationFrame(0x1009, 3, {1}), &out), Connection::Step::kSend);
        EXPECT_EQ(out.delay, std::chrono::milliseconds(250));
        const auto frames = FramesOf(out);
        std::vector<std::uint32_t> types;
        std::size_t data_bytes = 0;
        for (const Received &f : frames) {
            types.push_back(f.type);
            if (f.type == kData || f.type == kEndData) {
                data_bytes += f.payload.size() - 4;
            }
        }
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(data_bytes, c.data_bytes);
        if (!frames.empty() && frames[0].type == kStartData) {
            EXPECT_EQ(frames[0].U32At(4), 10u);  // the whole length is announced
        }
        // The table gives only what Next returns afterwards, so the expected After is derived from
        // it. Stop answering needs its own branch because its connection is not closed.
        const Outgoing::After after = c.after == Connection::Step::kClosed
                                          ? Outgoing::After::kClose
                                          : c.kind == Kind::kStopAnswering
                                                ? Outgoing::After::kStopAnswering
                                                : Outgoing::After::kGoOn;
        EXPECT_EQ(out.after, after);

        Outgoing next;
        const Connection::Step step = Answer(OperationFrame(0x1009, 4, {1}), &next);
        // After a drop the next request gives kClosed. After stop answering it gives kNeedMore,
        // the same as an incomplete request, and the connection still counts as open.
        EXPECT_EQ(step, c.answers_next ? Connection::Step::kSend : c.after);
        EXPECT_EQ(connection->open(), c.after != Connection::Step::kClosed);
    }
}

TEST_F(ConnectionReply, KeepsNoMoreDataOutThanTheOperationTakes)
{
    // The cases lie on both sides of this limit: 5 + 3 and 4 + 4 bytes just fit, while 4 + 5 is
    // one too many even though no length was announced.
    script.data_out_limit = 8;
    struct Case {
        const char *name;
        std::uint64_t announced;
        std::vector<Bytes> chunks;
        bool refused;
    };
    const std::uint64_t unknown = ~std::uint64_t{0};
    const Case cases[] = {
        {"within the limit", 8, {Bytes(5, 1), Bytes(3, 2)}, false},
        {"announced longer", 9, {Bytes(9, 1)}, true},
        {"announced 4 GiB", 0xFFFFFFFFu, {Bytes(1, 1)}, true},
        {"unknown length, within", unknown, {Bytes(4, 1), Bytes(4, 1)}, false},
        {"unknown length, past the limit", unknown, {Bytes(4, 1), Bytes(5, 1)}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The script outlives SetUp, so its records of the previous case must be emptied for the
        // counts below to hold.
        script.data_out_sizes.clear();
        script.refused = 0;
        Outgoing out;
        ASSERT_EQ(Answer(OperationFrame(0x1016, 5, {0xD010}, kDataPhaseOut), &out),
                  Connection::Step::kNeedMore);
        ASSERT_EQ(Answer(StartDataFrame(5, c.announced), &out), Connection::Step::kNeedMore);
        for (std::size_t i = 0; i < c.chunks.size(); ++i) {
            const bool last = i + 1 == c.chunks.size();
            const auto step = Answer(DataFrame(last ? kEndData : kData, 5, c.chunks[i]), &out);
            // Even a phase refused for its announced length gets no answer until its end-data
            // packet has come. The 4 GiB case sends a single byte, so it is the announcement that
            // has it refused.
            ASSERT_EQ(step, last ? Connection::Step::kSend : Connection::Step::kNeedMore);
        }
        const auto frames = FramesOf(out);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(ResponseOf(frames[0]).code, c.refused ? kRcInvalidParameter : kRcOk);
        EXPECT_EQ(ResponseOf(frames[0]).tid, 5u);
        EXPECT_EQ(script.refused, c.refused ? 1 : 0);
        if (!c.refused) {
            // One entry of 8 means the chunks reached the session joined, in a single call.
            EXPECT_EQ(script.data_out_sizes, std::vector<std::size_t>{8});
        } else {
            EXPECT_TRUE(script.data_out_sizes.empty());
        }
    }
}

TEST_F(ConnectionReply, AnswersGeneralErrorForSharedBytesOutsideTheirBuffer)
{
    const auto data = std::make_shared<const Bytes>(Bytes(10, 1));
    // Against ten bytes, the first slice has an 11, the second adds up to 4 + 7 = 11, and the
    // third adds 1 to the largest size_t, which wraps to 0 and would pass a check that simply
    // summed the two.
    const SharedSlice wrong[] = {{data, 11, 0}, {data, 4, 7}, {data, 1, ~std::size_t{0}}};
    for (const SharedSlice &slice : wrong) {
        SetUp();
        script.reply = [&](const OperationRequest &, const Bytes &) {
            Reply r = SharedDataReply(data);
            r.shared = slice;
            return r;
        };
        Outgoing out;
        ASSERT_EQ(Answer(OperationFrame(0x1009, 2, {1}), &out), Connection::Step::kSend);
        const auto frames = FramesOf(out);
        // The response stands alone: the slice is checked before any start-data packet goes out,
        // so the host is never promised data that cannot follow.
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(ResponseOf(frames[0]).code, kRcGeneralError);
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
