// The initiator's side of PTP/IP, for the tests: packets to send and the
// packets read back from the server's bytes.
#ifndef CAMDATA_TESTS_PTPCAM_PTPIP_FRAMES_H
#define CAMDATA_TESTS_PTPCAM_PTPIP_FRAMES_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fake_property_source.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/wire_reader.h"

namespace camdata {
namespace ptpcam {
namespace testing {

// Builds the packets an initiator sends and reads back those a server returns. The builders lay
// out a payload field by field and pass it to this function, which puts the 8-byte header in
// front. In the other direction the splitter cuts a byte run at each length field into payloads
// without headers, and typed reads pick values out of them by offset. The length field counts the
// header too, so an empty payload gives 8.
inline Bytes Frame(std::uint32_t type, const Bytes &payload)
{
    Bytes b;
    Put32(&b, static_cast<std::uint32_t>(8 + payload.size()));
    Put32(&b, type);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// The 16 leading identity bytes are the same in each call, so only the name tells two hosts apart.
// The name ends with a zero unit, and the version follows it directly.
inline Bytes InitCommandRequestFrame(const std::u16string &name = u"test host")
{
    Bytes payload(16, 0x42);
    for (char16_t unit : name) {
        Put16(&payload, static_cast<std::uint16_t>(unit));
    }
    Put16(&payload, 0);
    Put32(&payload, kProtocolVersion);
    return Frame(kInitCommandRequest, payload);
}

// `number` is the one the command connection's ack carries at payload offset 0; it ties the two
// connections together.
inline Bytes InitEventRequestFrame(std::uint32_t number)
{
    Bytes payload;
    Put32(&payload, number);
    return Frame(kInitEventRequest, payload);
}

// No parameter count is written; the packet length implies it. One parameter gives a payload of 4
// + 2 + 4 + 4 = 14 bytes and a length field of 22.
inline Bytes OperationFrame(std::uint16_t code, std::uint32_t tid,
                            std::initializer_list<std::uint32_t> params = {},
                            std::uint32_t data_phase = kDataPhaseNoneOrIn)
{
    Bytes payload;
    Put32(&payload, data_phase);
    Put16(&payload, code);
    Put32(&payload, tid);
    for (std::uint32_t p : params) {
        Put32(&payload, p);
    }
    return Frame(kOperationRequest, payload);
}

inline Bytes StartDataFrame(std::uint32_t tid, std::uint64_t total)
{
    Bytes payload;
    Put32(&payload, tid);
    // The low half goes first: a total of 0x100000002 is written as 2, then 1.
    Put32(&payload, static_cast<std::uint32_t>(total));
    Put32(&payload, static_cast<std::uint32_t>(total >> 32));
    return Frame(kStartData, payload);
}

// Data and End Data share this layout, so the caller picks `type`.
inline Bytes DataFrame(std::uint32_t type, std::uint32_t tid, const Bytes &data)
{
    Bytes payload;
    Put32(&payload, tid);
    payload.insert(payload.end(), data.begin(), data.end());
    return Frame(type, payload);
}

// Offsets count from the payload's start, after the 8-byte header.
struct Received {
    std::uint32_t type = 0;
    Bytes payload;

    std::uint32_t U32At(std::size_t offset) const
    {
        // `offset` must not exceed the payload's size, because the subtraction is unsigned.
        WireReader r(payload.data() + offset, payload.size() - offset);
        std::uint32_t v = 0;
        r.U32(&v);
        return v;
    }
    std::uint16_t U16At(std::size_t offset) const
    {
        WireReader r(payload.data() + offset, payload.size() - offset);
        std::uint16_t v = 0;
        r.U16(&v);
        return v;
    }
};

// Splits the server's bytes into packets; a trailing partial packet fails
// the test.
inline std::vector<Received> Frames(const Bytes &bytes)
{
    std::vector<Received> frames;
    WireReader r(bytes.data(), bytes.size());
    while (!r.at_end()) {
        std::uint32_t length = 0;
        std::uint32_t type = 0;
        const std::uint8_t *body = nullptr;
        // The check against 8 comes before `length - 8`, which would otherwise wrap. Packets split
        // off before a bad one are still returned.
        if (!r.U32(&length) || length < 8 || !r.U32(&type) || !r.Take(length - 8, &body)) {
            ADD_FAILURE() << "partial packet in the server's bytes";
            break;
        }
        frames.push_back(Received{type, Bytes(body, body + length - 8)});
    }
    return frames;
}

// The response code and transaction id of an Operation Response.
struct Response {
    std::uint16_t code;
    std::uint32_t tid;
};

inline Response ResponseOf(const Received &frame)
{
    // The code takes two bytes, so the transaction id starts at 2. The packet type is not checked
    // here.
    return Response{frame.U16At(0), frame.U32At(2)};
}

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_PTPIP_FRAMES_H
