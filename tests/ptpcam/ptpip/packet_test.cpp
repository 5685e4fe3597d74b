// The packet layer: framing, the bounds on packet lengths, the parsers of
// what initiators send and the bytes of what the server answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../fake_property_source.h"
#include "ptpcam/ptpip/packet.h"
#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::Put32;

// Checks the packet layer from both ends: PacketDecoder and the parsers on bytes as a client sends
// them, and the Append functions against literal bytes. Packet builds a complete packet for the
// decoder, while View wraps a bare payload so that a parser can be tested without framing. The
// decoder tests cover how a stream is cut into packets and which lengths are refused; the parser
// tests cover the exact size and layout of each payload.
Bytes Packet(std::uint32_t type, const Bytes &payload)
{
    Bytes b;
    // The length field counts its own 8-byte header, so an empty payload gives 8 and not 0.
    Put32(&b, static_cast<std::uint32_t>(8 + payload.size()));
    Put32(&b, type);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Only borrows the payload, without copying it. A braced payload in a call lives until the end of
// that full expression, so the view may be parsed there but must not be stored for later.
PacketView View(std::uint32_t type, const Bytes &payload)
{
    PacketView v;
    v.type = type;
    v.payload = payload.data();
    v.size = payload.size();
    return v;
}

TEST(PacketDecoder, SplitsAStreamIntoPacketsWhateverTheChunks)
{
    const Bytes first = Packet(kProbeRequest, {});
    const Bytes second = Packet(kOperationRequest, {1, 0, 0, 0, 0x01, 0x10, 7, 0, 0, 0});
    Bytes stream = first;
    stream.insert(stream.end(), second.begin(), second.end());

    // The stream is 8 + 18 = 26 bytes. Chunks of 1, 3 and 7 cut through header fields and across
    // the packet boundary, and the full size delivers both packets in one Feed.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
        PacketDecoder decoder;
        std::vector<std::pair<std::uint32_t, Bytes>> seen;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            // The last chunk may be short: with 7 the pieces are 7, 7, 7 and 5 bytes.
            decoder.Feed(stream.data() + at, std::min(chunk, stream.size() - at));
            PacketView p;
            // Drained in a loop, because one Feed can complete more than one packet.
            while (decoder.Next(&p) == PacketDecoder::Status::kPacket) {
                // The payload is copied out at once, so the checks after the loop do not depend on
                // a view that later Feed calls might invalidate.
                seen.emplace_back(p.type, Bytes(p.payload, p.payload + p.size));
            }
        }
        ASSERT_EQ(seen.size(), 2u) << "chunk " << chunk;
        EXPECT_EQ(seen[0].first, kProbeRequest);
        EXPECT_TRUE(seen[0].second.empty());
        EXPECT_EQ(seen[1].first, kOperationRequest);
        EXPECT_EQ(seen[1].second, Bytes(second.begin() + 8, second.end()));
        EXPECT_EQ(decoder.buffered(), 0u);
    }
}

TEST(PacketDecoder, RefusesALengthBelowTheHeaderOrAboveTheBoundAtOnce)
{
    struct Case {
        std::uint32_t length;
        PacketDecoder::Status status;
    };
    // A length of 7 is one below the header size, and the row above the bound exceeds it by one,
    // so both edges are tested at their nearest wrong value.
    const Case cases[] = {
        {0, PacketDecoder::Status::kMalformed},
        {7, PacketDecoder::Status::kMalformed},
        {kMaxPacketBytes + 1, PacketDecoder::Status::kMalformed},
        {0xFFFFFFFF, PacketDecoder::Status::kMalformed},
        // The bound itself is allowed: the decoder waits for the body.
        {kMaxPacketBytes, PacketDecoder::Status::kNeedMore},
    };
    for (const Case &c : cases) {
        PacketDecoder decoder;
        Bytes header;
        Put32(&header, c.length);  // only the length: judged before the type arrives
        decoder.Feed(header.data(), header.size());
        PacketView p;
        EXPECT_EQ(decoder.Next(&p), c.status) << c.length;
        if (c.status == PacketDecoder::Status::kMalformed) {
            // A refused length also empties the buffer, so a bad stream holds no memory.
            EXPECT_EQ(decoder.buffered(), 0u);
            // Nothing after a broken length is trusted.
            const Bytes probe = Packet(kProbeRequest, {});
            // The error is final: even a well-formed probe fed afterwards gets the malformed
            // status.
            decoder.Feed(probe.data(), probe.size());
            EXPECT_EQ(decoder.Next(&p), PacketDecoder::Status::kMalformed);
        }
    }
}

TEST(PacketDecoder, DeliversAPacketOfExactlyTheBound)
{
    // Eight bytes less than the bound, so that the length field, which includes the header, equals
    // the bound exactly.
    Bytes big(kMaxPacketBytes - 8, 0xAB);
    const Bytes packet = Packet(kData, big);
    PacketDecoder decoder;
    decoder.Feed(packet.data(), packet.size());
    PacketView p;
    ASSERT_EQ(decoder.Next(&p), PacketDecoder::Status::kPacket);
    EXPECT_EQ(p.size, big.size());
}

TEST(PacketParsers, ReadWellFormedRequests)
{
    // Init Command Request: GUID, "ab" and its terminator, version 1.0.
    Bytes init(16, 0x11);
    // Six bytes of UTF-16 name and terminator, then the version in little-endian order: 00 00 01
    // 00 reads as 0x00010000.
    init.insert(init.end(), {'a', 0, 'b', 0, 0, 0, 0x00, 0x00, 0x01, 0x00});
    InitCommandRequest request;
    ASSERT_TRUE(ParseInitCommandRequest(View(kInitCommandRequest, init), &request));
    // Looks at the last GUID byte, which is filled only if all 16 were copied.
    EXPECT_EQ(request.guid[15], 0x11);
    EXPECT_EQ(request.name, u"ab");
    EXPECT_EQ(request.version, 0x00010000u);

    // Operation Request: data phase 1, GetDevicePropDesc, tid 9, one parameter.
    const Bytes op = {1, 0, 0, 0, 0x14, 0x10, 9, 0, 0, 0, 0x0A, 0xD0, 0, 0};
    OperationRequest operation;
    ASSERT_TRUE(ParseOperationRequest(View(kOperationRequest, op), &operation));
    EXPECT_EQ(operation.data_phase, 1u);
    EXPECT_EQ(operation.code, 0x1014);
    EXPECT_EQ(operation.transaction_id, 9u);
    ASSERT_EQ(operation.param_count, 1u);
    EXPECT_EQ(operation.Param(0), 0xD00Au);
    // A parameter that was not sent reads as zero instead of whatever lies past the count.
    EXPECT_EQ(operation.Param(1), 0u);

    StartData start;
    // The 64-bit length has 5 in its lowest byte and 1 in its highest, so a parser that kept only
    // 32 bits would return 5 and fail.
    ASSERT_TRUE(ParseStartData(View(kStartData, {9, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 1}), &start));
    EXPECT_EQ(start.transaction_id, 9u);
    EXPECT_EQ(start.total_length, 0x0100000000000005ull);
}

TEST(PacketParsers, TakeANameWrittenIntoAFixedSizeField)
{
    // GUID, then the name field as the client writes it, then version 1.0.
    struct Case {
        const char *what;
        Bytes name_field;
        bool accepted;
    };
    Bytes padded = {'a', 0, 'b', 0, 0, 0};
    padded.resize(64, 0);
    Bytes padded_after_junk = padded;
    // Byte 40 lies far behind the terminator at bytes 4 and 5, so a check of only the first bytes
    // of padding would miss it.
    padded_after_junk[40] = 'x';
    // The version is always the last four bytes, and the rest after the GUID is the name field. In
    // the last row this matters: the version starts with two zero bytes, which must not be taken
    // for the missing terminator.
    const Case cases[] = {
        {"name and terminator", {'a', 0, 'b', 0, 0, 0}, true},
        {"zero-padded to 64 bytes", padded, true},
        {"a second name after the terminator", {'a', 0, 'b', 0, 0, 0, 'c', 0, 0, 0}, false},
        {"padding that is not zero", padded_after_junk, false},
        {"padding of an odd length", {'a', 0, 'b', 0, 0, 0, 0}, false},
        {"no terminator before the version", {'a', 0, 'b', 0}, false},
    };
    for (const Case &c : cases) {
        // Reserved whole first: GCC 12 at -O3 reports growing a 16-byte
        // vector by a range as a read past its end (-Warray-bounds).
        Bytes payload;
        // Room for the GUID, the name field and the version, so the inserts below never
        // reallocate.
        payload.reserve(16 + c.name_field.size() + 4);
        payload.assign(16, 0x22);
        payload.insert(payload.end(), c.name_field.begin(), c.name_field.end());
        payload.insert(payload.end(), {0x00, 0x00, 0x01, 0x00});
        InitCommandRequest request;
        const bool parsed =
            ParseInitCommandRequest(View(kInitCommandRequest, payload), &request);
        EXPECT_EQ(parsed, c.accepted) << c.what;
        if (parsed) {
            EXPECT_EQ(request.name, u"ab") << c.what;
            EXPECT_EQ(request.version, 0x00010000u) << c.what;
        }
    }
}

TEST(PacketParsers, RefuseEveryWrongLength)
{
    // Each of these four payloads misses the layout in its own way: no terminator, no room left
    // for the version, half a character, and one stray byte after an empty name and a whole
    // version.
    Bytes unterminated(16, 0);
    unterminated.insert(unterminated.end(), {'a', 0, 'b', 0});
    Bytes no_version(16, 0);
    no_version.insert(no_version.end(), {'a', 0, 0, 0});
    Bytes odd_name(16, 0);
    odd_name.insert(odd_name.end(), {'a'});
    Bytes trailing(16, 0);
    trailing.insert(trailing.end(), {0, 0, 0, 0, 1, 0, 9});

    InitCommandRequest init;
    EXPECT_FALSE(ParseInitCommandRequest(View(1, Bytes(15, 0)), &init));
    EXPECT_FALSE(ParseInitCommandRequest(View(1, unterminated), &init));
    EXPECT_FALSE(ParseInitCommandRequest(View(1, no_version), &init));
    EXPECT_FALSE(ParseInitCommandRequest(View(1, odd_name), &init));
    EXPECT_FALSE(ParseInitCommandRequest(View(1, trailing), &init));

    std::uint32_t number = 0;
    // The payload is exactly one 4-byte number, so one byte less and one byte more are both
    // refused.
    EXPECT_FALSE(ParseInitEventRequest(View(3, {1, 0, 0}), &number));
    EXPECT_FALSE(ParseInitEventRequest(View(3, {1, 0, 0, 0, 0}), &number));

    OperationRequest op;
    // Ten bytes are the fixed part (data phase, code, transaction id), so nine are too few, and
    // eleven leave a parameter of one byte where four are needed.
    EXPECT_FALSE(ParseOperationRequest(View(6, {1, 0, 0, 0, 1, 0x10, 0, 0, 0}), &op));
    EXPECT_FALSE(ParseOperationRequest(View(6, {1, 0, 0, 0, 1, 0x10, 0, 0, 0, 0, 1}), &op));
    Bytes six_params = {1, 0, 0, 0, 1, 0x10, 0, 0, 0, 0};
    // Adds 24 zero bytes, which is six parameters. Taking four bytes off again leaves five, the
    // largest count accepted.
    six_params.resize(six_params.size() + 24, 0);
    EXPECT_FALSE(ParseOperationRequest(View(6, six_params), &op));
    six_params.resize(six_params.size() - 4);
    EXPECT_TRUE(ParseOperationRequest(View(6, six_params), &op));
    EXPECT_EQ(op.param_count, 5u);

    StartData start;
    // Start Data is exactly 12 bytes: a 4-byte transaction id and an 8-byte length.
    EXPECT_FALSE(ParseStartData(View(9, Bytes(11, 0)), &start));
    EXPECT_FALSE(ParseStartData(View(9, Bytes(13, 0)), &start));
    DataChunk chunk;
    // Three bytes cannot hold the transaction id that comes before the data.
    EXPECT_FALSE(ParseDataChunk(View(10, {1, 2, 3}), &chunk));
    std::uint32_t tid = 0;
    EXPECT_FALSE(ParseCancel(View(11, {1, 2, 3, 4, 5}), &tid));
}

TEST(PacketBuilders, WriteTheAnswersByteForByte)
{
    Bytes out;
    Guid guid{};
    guid[0] = 0xA0;
    guid[15] = 0xAF;
    AppendInitCommandAck(&out, 7, guid, u"cd");
    // The length is 8 of header, 4 of number, 16 of GUID, 6 of name and 4 of version: 38, or 0x26.
    const Bytes ack = {
        0x26, 0, 0, 0, 2, 0, 0, 0,                                    // length 38, type 2
        7, 0, 0, 0,                                                   // connection number
        0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAF,         // GUID
        'c', 0, 'd', 0, 0, 0,                                         // name and terminator
        0x00, 0x00, 0x01, 0x00};                                      // version 1.0
    EXPECT_EQ(out, ack);

    out.clear();
    AppendInitFail(&out, kInitFailBusy);
    EXPECT_EQ(out, (Bytes{12, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0}));

    out.clear();
    // Both packets go into one buffer without clearing it, which shows that the builders append
    // and leave earlier bytes in place. Neither has a payload, so each is 8 bytes long.
    AppendInitEventAck(&out);
    AppendProbeResponse(&out);
    EXPECT_EQ(out, (Bytes{8, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0, 14, 0, 0, 0}));

    out.clear();
    const std::uint32_t params[] = {0x01020304};
    AppendOperationResponse(&out, 0x201E, 0x0A0B0C0D, params, 1);
    // The length is 8 + 2 + 4 + 4 = 18. The id and the parameter have distinct bytes, so each
    // field's little-endian order is visible in the result.
    EXPECT_EQ(out, (Bytes{18, 0, 0, 0, 7, 0, 0, 0, 0x1E, 0x20, 0x0D, 0x0C, 0x0B, 0x0A,
                          4, 3, 2, 1}));

    out.clear();
    AppendDataIn(&out, 3, {0xEE, 0xFF});
    // One call writes two packets: Start Data of 8 + 4 + 8 = 20 bytes announcing a length of 2,
    // then End Data of 8 + 4 + 2 = 14 bytes carrying the data. Both repeat transaction id 3.
    EXPECT_EQ(out, (Bytes{20, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                          14, 0, 0, 0, 12, 0, 0, 0, 3, 0, 0, 0, 0xEE, 0xFF}));
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
