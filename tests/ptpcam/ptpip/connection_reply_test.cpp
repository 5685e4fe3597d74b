// How a connection puts a session's reply on the wire, socket-free: the
// data-in phase in bounded packets from shared bytes, each fault as the
// bytes it leaves out, and how much of a data-out phase is kept.
#include <gtest/gtest.h>

#include <memory>

#include "../ptpip_frames.h"
#include "../scripted_session.h"
#include "ptpcam/ptpip/connection.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace testing;
using Kind = TransportFault::Kind;

// Each test talks to a Connection over plain buffers, with a Script in the session's place that
// gives the replies and records what it was asked. Members are destroyed in reverse order, so the
// connection goes first, while the slots it was given and the script its factory came from still
// exist; keep it declared last.
class ConnectionReply : public ::testing::Test {
protected:
    Script script;
    CameraIdentity identity;
    ClientSlots slots{1};
    std::unique_ptr<Connection> connection;

    // Leaves a connection past its init request, ready for operations. Tests with a table call
    // this again for each case, since a case may close the connection or stop its answers; the
    // assignment destroys the old connection before the new one gets its init request. The script
    // is not reset here, so such a test sets its own fields back.
    void SetUp() override
    {
        connection = std::make_unique<Connection>(identity, &slots, script.Factory(), nullptr,
                                                  "c", "127.0.0.1");
        const Bytes init = InitCommandRequestFrame();
        Bytes ack;
        ASSERT_TRUE(connection->Receive(init.data(), init.size(), &ack));
    }

    // Feeds `bytes` and takes the one answer they give.
    Connection::Step Answer(const Bytes &bytes, Outgoing *out)
    {
        // Feed only hands the bytes over and Next takes one step, so a test can look at each
        // answer, or send something, before the next one. Receive gathers the answers in one
        // buffer instead.
        connection->Feed(bytes.data(), bytes.size());
        return connection->Next(out);
    }

    // Joins an answer's own bytes and shared slices, then splits them into packets. This needs
    // whole packets in each Outgoing, not one packet spread over two.
    static std::vector<Received> FramesOf(const Outgoing &out)
    {
        Bytes bytes;
        out.AppendTo(&bytes);
        return Frames(bytes);
    }
};

// The five packets come in three sends: StartData with the first Data, then the second Data, then
// EndData with the response.
TEST_F(ConnectionReply, SendsSharedBytesInBoundedPacketsWithoutACopy)
{
    // Two and a half packets' worth.
    auto object = std::make_shared<const Bytes>(kDataInPacketBytes * 5 / 2, 0x5A);
    script.reply = [&](const OperationRequest &, const Bytes &) { return SharedDataReply(object); };
    Outgoing out;
    ASSERT_EQ(Answer(OperationFrame(0x1009, 7, {1}), &out), Connection::Step::kSend);

    // One Data packet per Next, each a slice of the object.
    std::size_t shared_bytes = 0;
    std::vector<Received> frames;
    std::size_t sends = 0;
    for (;;) {
        ++sends;
        std::size_t shared_pieces = 0;
        for (const Outgoing::Piece &piece : out.pieces) {
            if (piece.shared.length != 0) {
                // The same pointer as the session's object shows that the bytes are referred to
                // and not copied; the limit on own bytes below would catch a copy put there.
                EXPECT_EQ(piece.shared.bytes.get(), object.get());
                shared_bytes += piece.shared.length;
                ++shared_pieces;
            }
            EXPECT_LE(piece.own.size(), 64u);  // headers only
        }
        EXPECT_EQ(shared_pieces, 1u);
        const std::vector<Received> more = FramesOf(out);
        frames.insert(frames.end(), more.begin(), more.end());
        if (!connection->sending_data()) {
            break;
        }
        ASSERT_LT(sends, 8u);
        ASSERT_EQ(connection->Next(&out), Connection::Step::kSend);
    }
    EXPECT_EQ(sends, 3u);
    EXPECT_EQ(shared_bytes, object->size());

    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].type, kStartData);
    EXPECT_EQ(frames[0].U32At(4), object->size());
    const std::uint32_t types[] = {kData, kData, kEndData};
    Bytes received;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[1 + i].type, types[i]);
        EXPECT_EQ(frames[1 + i].U32At(0), 7u);
        // A payload starts with the 4-byte transaction ID, which is taken off to get the data
        // size. The whole packet adds 8 bytes of length and type in front.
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
    // With 10 bytes of data, both faults that cut it send 5. Dropping mid data sends them as Data
    // and closes, with no EndData and no response. Short data ends the phase in the normal way and
    // still answers, so only the announced length gives it away.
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
        SetUp();
        // The lambda holds this by reference and sets it to kNone once used, so the fault hits
        // only the first request and the second one shows what state it left.
        Kind kind = c.kind;
        script.reply = [&](const OperationRequest &, const Bytes &) {
            Reply r = SharedDataReply(data, kind);
            r.has_data = c.has_data;
            r.fault.delay = std::chrono::milliseconds(250);
            kind = Kind::kNone;  // the next request is answered normally
            return r;
        };
        Outgoing out;
        // Even a fault that sends no bytes comes back as kSend: the answer then carries only the
        // delay and what to do afterwards.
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
        const Outgoing::After after = c.after == Connection::Step::kClosed
                                          ? Outgoing::After::kClose
                                          : c.kind == Kind::kStopAnswering
                                                ? Outgoing::After::kStopAnswering
                                                : Outgoing::After::kGoOn;
        EXPECT_EQ(out.after, after);

        Outgoing next;
        const Connection::Step step = Answer(OperationFrame(0x1009, 4, {1}), &next);
        EXPECT_EQ(step, c.answers_next ? Connection::Step::kSend : c.after);
        EXPECT_EQ(connection->open(), c.after != Connection::Step::kClosed);
    }
}

TEST_F(ConnectionReply, KeepsNoMoreDataOutThanTheOperationTakes)
{
    script.data_out_limit = 8;
    struct Case {
        const char *name;
        std::uint64_t announced;
        std::vector<Bytes> chunks;
        bool refused;
    };
    const std::uint64_t unknown = ~std::uint64_t{0};
    // The limit is 8 bytes. An announced length above it is refused on its own, even when 1 byte
    // follows. With the length unknown, all 64 bits set, the bytes that arrive decide: 4 + 4 fits
    // and 4 + 5 does not.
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
        script.data_out_sizes.clear();
        script.refused = 0;
        Outgoing out;
        ASSERT_EQ(Answer(OperationFrame(0x1016, 5, {0xD010}, kDataPhaseOut), &out),
                  Connection::Step::kNeedMore);
        ASSERT_EQ(Answer(StartDataFrame(5, c.announced), &out), Connection::Step::kNeedMore);
        for (std::size_t i = 0; i < c.chunks.size(); ++i) {
            const bool last = i + 1 == c.chunks.size();
            const auto step = Answer(DataFrame(last ? kEndData : kData, 5, c.chunks[i]), &out);
            // A refused upload is still read to its EndData before the one response goes out, so
            // the rest of it is not taken for a new request.
            ASSERT_EQ(step, last ? Connection::Step::kSend : Connection::Step::kNeedMore);
        }
        const auto frames = FramesOf(out);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(ResponseOf(frames[0]).code, c.refused ? kRcInvalidParameter : kRcOk);
        EXPECT_EQ(ResponseOf(frames[0]).tid, 5u);
        EXPECT_EQ(script.refused, c.refused ? 1 : 0);
        if (!c.refused) {
            // One call with 8 bytes: the chunks of 5 and 3, or of 4 and 4, arrive joined. A
            // refused operation never reaches the session.
            EXPECT_EQ(script.data_out_sizes, std::vector<std::size_t>{8});
        } else {
            EXPECT_TRUE(script.data_out_sizes.empty());
        }
    }
}

TEST_F(ConnectionReply, AnswersGeneralErrorForSharedBytesOutsideTheirBuffer)
{
    const auto data = std::make_shared<const Bytes>(Bytes(10, 1));
    // The two numbers add up to 11, 11 and, by wrapping round, 0, for a buffer of 10 bytes. The
    // last pair would get past a check that only compares their sum with the size.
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
        // The range must be checked before StartData goes out: the error can be the whole answer
        // only while no data phase has begun.
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(ResponseOf(frames[0]).code, kRcGeneralError);
    }
}

// Bytes as a file would give them (byte i is i mod 251), every read
// recorded; reads at or past `fail_from` fail, as of a file cut short.
class CountingSource : public DataSource {
public:
    bool Read(std::uint64_t offset, std::size_t count, std::uint8_t *into) override
    {
        reads.push_back({offset, count});
        // The end of the read decides: one that ends right at fail_from still works, and one that
        // goes a byte past it fails as a whole. With the default no read fails, since no 64-bit
        // sum is above it.
        if (offset + count > fail_from) {
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            // 251 is prime, so data shifted by a power of two gives other bytes and is noticed.
            into[i] = static_cast<std::uint8_t>((offset + i) % 251);
        }
        return true;
    }
    std::vector<std::pair<std::uint64_t, std::size_t>> reads;
    std::uint64_t fail_from = ~std::uint64_t{0};
};

// Builds a good reply whose data stay in the source until the connection reads them. The test
// keeps its own shared pointer and looks at the recorded reads through it afterwards.
Reply SourceReply(const std::shared_ptr<CountingSource> &source, std::uint64_t offset,
                  std::uint64_t length)
{
    Reply r;
    r.response = kRcOk;
    r.has_data = true;
    r.source = SourceSlice{source, offset, length};
    r.params = {static_cast<std::uint32_t>(length)};
    return r;
}

TEST_F(ConnectionReply, ReadsASourceOnlyOverItsRangeAPacketAtATime)
{
    // Two and a half packets' worth from 1 GiB in: nothing before is read,
    // and no answer holds more than one packet of it.
    const auto source = std::make_shared<CountingSource>();
    const std::uint64_t offset = std::uint64_t{1} << 30;
    const std::uint64_t length = kDataInPacketBytes * 5 / 2;
    script.reply = [&](const OperationRequest &, const Bytes &) {
        return SourceReply(source, offset, length);
    };
    Outgoing out;
    ASSERT_EQ(Answer(OperationFrame(0x101B, 7, {1, 0, 0}), &out), Connection::Step::kSend);
    std::vector<Received> frames = FramesOf(out);
    std::size_t answers = 1;
    while (connection->sending_data()) {
        EXPECT_LE(out.size(), kMaxPacketBytes + 64);
        ASSERT_EQ(connection->Next(&out), Connection::Step::kSend);
        const std::vector<Received> more = FramesOf(out);
        frames.insert(frames.end(), more.begin(), more.end());
        ++answers;
    }
    EXPECT_EQ(answers, 3u);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].type, kStartData);
    EXPECT_EQ(frames[0].U32At(4), length);
    Bytes received;
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(frames[i].type, i == 3 ? kEndData : kData);
        received.insert(received.end(), frames[i].payload.begin() + 4, frames[i].payload.end());
    }
    ASSERT_EQ(received.size(), length);
    // A sample keeps the loop short. 4099 is 83 modulo 251, so neighbouring samples expect
    // different bytes.
    for (std::size_t i = 0; i < received.size(); i += 4099) {
        ASSERT_EQ(received[i], static_cast<std::uint8_t>((offset + i) % 251)) << i;
    }
    EXPECT_EQ(ResponseOf(frames[4]).code, kRcOk);
    std::uint64_t read = 0;
    for (const auto &r : source->reads) {
        EXPECT_GE(r.first, offset);
        EXPECT_LE(r.second, kDataInPacketBytes);
        read += r.second;
    }
    EXPECT_EQ(read, length);
}

TEST_F(ConnectionReply, EndsADataPhaseAtTheNextPacketOnItsCancel)
{
    // A 16 MiB GetObject, read from a source (a file) or shared from the
    // camera's memory; after its first packet the peer sends what the case
    // says. Then the next request must be answered as ever.
    const std::uint64_t length = 16u << 20;
    struct Case {
        const char *what;
        Bytes sent;
        std::uint16_t response;   // 0: the connection closes
        bool whole;               // every byte went out
        bool probe_answered;
    };
    // Transaction 7 is running. A Cancel with its own ID, 7 in little-endian bytes, stops it,
    // while one for 6 is passed over. A probe gets its answer and the data go on, and a new
    // request before the end closes the connection.
    const Case cases[] = {
        {"its Cancel", Frame(kCancel, {7, 0, 0, 0}), kRcTransactionCancelled, false, false},
        {"a Cancel of another transaction", Frame(kCancel, {6, 0, 0, 0}), kRcOk, true, false},
        {"a probe", Frame(kProbeRequest, {}), kRcOk, true, true},
        {"another request", OperationFrame(0x1001, 8), 0, false, false},
    };
    const auto object = std::make_shared<const Bytes>(length, 0x5A);
    for (const bool memory : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(memory ? "from memory" : "from a source");
            SetUp();
            const auto source = std::make_shared<CountingSource>();
            script.reply = [&](const OperationRequest &request, const Bytes &) {
                if (request.code == 0x1009) {
                    return memory ? SharedDataReply(object) : SourceReply(source, 0, length);
                }
                Reply ok;
                ok.response = kRcOk;
                return ok;
            };
            Outgoing out;
            ASSERT_EQ(Answer(OperationFrame(0x1009, 7, {1}), &out), Connection::Step::kSend);
            // Fed without a Next, so the loop below shows what the connection makes of it when
            // asked for its next packet.
            connection->Feed(c.sent.data(), c.sent.size());
            std::vector<Received> frames;
            Connection::Step step = Connection::Step::kSend;
            // Runs until Next has no more to send. An answer that asks for the close counts as
            // kClosed, and the guard of 64 stops a transfer that never ends.
            for (int guard = 0; guard < 64 && step == Connection::Step::kSend; ++guard) {
                if (out.after == Outgoing::After::kClose) {
                    step = Connection::Step::kClosed;
                    break;
                }
                step = connection->Next(&out);
                const std::vector<Received> more = FramesOf(out);
                frames.insert(frames.end(), more.begin(), more.end());
            }
            std::uint64_t data = 0;
            bool probe_answered = false;
            std::uint16_t response = 0;
            for (const Received &f : frames) {
                if (f.type == kData || f.type == kEndData) {
                    data += f.payload.size() - 4;
                }
                probe_answered = probe_answered || f.type == kProbeResponse;
                if (f.type == kOperationResponse) {
                    response = ResponseOf(f).code;
                }
            }
            EXPECT_EQ(response, c.response) << c.what;
            EXPECT_EQ(probe_answered, c.probe_answered) << c.what;
            if (c.whole) {
                EXPECT_EQ(data, length - kDataInPacketBytes) << c.what;  // the first went before
            } else {
                EXPECT_EQ(data, 0u) << c.what;
                // Nothing read past the first packet.
                EXPECT_EQ(source->reads.size(), memory ? 0u : 1u) << c.what;
            }
            if (c.response == 0) {
                EXPECT_FALSE(connection->open()) << c.what;
                continue;
            }
            EXPECT_FALSE(connection->sending_data()) << c.what;
            const Bytes next = OperationFrame(0x1001, 8);
            Bytes answer;
            ASSERT_TRUE(connection->Receive(next.data(), next.size(), &answer)) << c.what;
            const std::vector<Received> after = Frames(answer);
            // One response with ID 8 and nothing else shows that no packet of the ended transfer
            // was left to send.
            ASSERT_EQ(after.size(), 1u) << c.what;
            EXPECT_EQ(ResponseOf(after[0]).code, kRcOk) << c.what;
            EXPECT_EQ(ResponseOf(after[0]).tid, 8u) << c.what;
        }
    }
}

TEST_F(ConnectionReply, AnswersACancelledUploadWithTransactionCancelledAndGoesOn)
{
    // Well above the 3000 bytes announced, so the Cancel and not the limit ends the upload.
    script.data_out_limit = 1 << 20;
    const Bytes part(1000, 0x42);
    Bytes stream = OperationFrame(0x100D, 4, {}, kDataPhaseOut);
    const Bytes start = StartDataFrame(4, 3 * part.size());
    const Bytes data = DataFrame(kData, 4, part);
    Bytes cancel;
    Put32(&cancel, 4);
    const Bytes cancel_frame = Frame(kCancel, cancel);
    // What the host had sent before it saw its own Cancel go.
    const Bytes late = DataFrame(kEndData, 4, part);
    const Bytes next = OperationFrame(0x1001, 5);
    // The Cancel comes after 1000 of 3000 bytes, yet another Data and the EndData follow it. The
    // connection has to drop both and take up again at operation 5. One Receive gets it all, with
    // no pause between the old upload and the new request.
    for (const Bytes *b : {&start, &data, &cancel_frame, &data, &late, &next}) {
        stream.insert(stream.end(), b->begin(), b->end());
    }
    Bytes out;
    ASSERT_TRUE(connection->Receive(stream.data(), stream.size(), &out));
    const std::vector<Received> frames = Frames(out);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(ResponseOf(frames[0]).code, kRcTransactionCancelled);
    EXPECT_EQ(ResponseOf(frames[0]).tid, 4u);
    EXPECT_EQ(ResponseOf(frames[1]).code, kRcOk);
    EXPECT_EQ(ResponseOf(frames[1]).tid, 5u);
    // The cancelled operation was never handed to the session.
    EXPECT_EQ(script.data_out_sizes, std::vector<std::size_t>{0});
}

TEST_F(ConnectionReply, ClosesWhenASourceCanNoLongerBeRead)
{
    const auto source = std::make_shared<CountingSource>();
    // The first packet's bytes end at kDataInPacketBytes, below this mark, and go out; the second
    // packet's would end at twice that.
    source->fail_from = kDataInPacketBytes + 10;  // the second packet's read fails
    script.reply = [&](const OperationRequest &, const Bytes &) {
        return SourceReply(source, 0, kDataInPacketBytes * 3);
    };
    Outgoing out;
    ASSERT_EQ(Answer(OperationFrame(0x1009, 3, {1}), &out), Connection::Step::kSend);
    EXPECT_EQ(out.after, Outgoing::After::kGoOn);
    // Next still returns kSend here: the order to close travels in the answer, and the connection
    // itself already counts as closed. StartData has gone out by now, so a lone error response, as
    // for a bad shared slice, is no longer possible.
    ASSERT_EQ(connection->Next(&out), Connection::Step::kSend);
    EXPECT_EQ(out.after, Outgoing::After::kClose);
    EXPECT_FALSE(connection->open());
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
