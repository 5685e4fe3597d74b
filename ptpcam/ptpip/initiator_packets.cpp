/*
 * Builds the packets a host sends to a camera and takes apart the ones a camera answers with. A
 * builder passes a payload-writing lambda to Append, which puts the length and type in front; the
 * data-out phase borrows the packet layer's AppendDataIn instead. The parsers read a framed
 * packet's payload and may leave *out half filled when they return false. Nothing is kept between
 * calls.
 */
#include "ptpcam/ptpip/initiator_packets.h"

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {

namespace {

template <typename Body>
void Append(std::vector<std::uint8_t> *out, std::uint32_t type, Body &&body)
{
    // The body runs twice, first into a scratch writer just to learn its size, because the length
    // goes out before the payload. It must therefore write the same bytes both times. A 4-byte
    // body gives a length of 8 + 4 = 12.
    BuildBytes(
        [&](WireWriter &w) {
            WireWriter counter;
            body(counter);
            w.U32(static_cast<std::uint32_t>(kPacketHeaderBytes + counter.size()));
            w.U32(type);
            body(w);
            return true;
        },
        out);
}

bool ParseCodeAndParams(const PacketView &packet, std::size_t most, CodeAndParams *out)
{
    WireReader reader(packet.payload, packet.size);
    // After the 6 fixed bytes only whole 32-bit parameters may follow: an 18-byte payload holds
    // (18 - 6) / 4 = 3 of them, while 17 bytes leave a remainder and are refused.
    if (!reader.U16(&out->code) || !reader.U32(&out->transaction_id) || reader.left() % 4 != 0 ||
        reader.left() / 4 > most) {
        return false;
    }
    // Without this a reused *out would keep the previous packet's parameters.
    out->params.clear();
    std::uint32_t param = 0;
    while (reader.U32(&param)) {
        out->params.push_back(param);
    }
    return true;
}

}  // namespace

void AppendInitCommandRequest(std::vector<std::uint8_t> *out, const Guid &guid,
                              const std::u16string &name)
{
    Append(out, kInitCommandRequest, [&](WireWriter &w) {
        w.Bytes(guid.data(), guid.size());
        for (const char16_t unit : name) {
            w.U16(static_cast<std::uint16_t>(unit));
        }
        w.U16(0);
        w.U32(kProtocolVersion);
    });
}

void AppendInitEventRequest(std::vector<std::uint8_t> *out, std::uint32_t connection_number)
{
    Append(out, kInitEventRequest, [&](WireWriter &w) { w.U32(connection_number); });
}

void AppendOperationRequest(std::vector<std::uint8_t> *out, std::uint32_t data_phase,
                            std::uint16_t code, std::uint32_t transaction_id,
                            const std::vector<std::uint32_t> &params)
{
    Append(out, kOperationRequest, [&](WireWriter &w) {
        w.U32(data_phase);
        w.U16(code);
        w.U32(transaction_id);
        // Parameters past the limit are dropped without an error.
        for (std::size_t i = 0; i < params.size() && i < kMaxOperationParams; ++i) {
            w.U32(params[i]);
        }
    });
}

void AppendDataOut(std::vector<std::uint8_t> *out, std::uint32_t transaction_id,
                   const std::vector<std::uint8_t> &data)
{
    // The same packets as a camera's data-in phase.
    AppendDataIn(out, transaction_id, data);
}

bool ParseInitCommandAck(const PacketView &packet, InitCommandAck *out)
{
    WireReader reader(packet.payload, packet.size);
    const std::uint8_t *guid = nullptr;
    if (!reader.U32(&out->connection_number) || !reader.Take(out->guid.size(), &guid)) {
        return false;
    }
    for (std::size_t i = 0; i < out->guid.size(); ++i) {
        out->guid[i] = guid[i];
    }
    // The name runs to its terminator; the version is the last four bytes.
    out->name.clear();
    std::uint16_t unit = 0;
    for (;;) {
        // Six bytes are one name unit plus the version, so an unterminated name fails here before
        // it can eat into the version.
        if (reader.left() < 6 || !reader.U16(&unit)) {
            return false;
        }
        if (unit == 0) {
            break;
        }
        out->name.push_back(static_cast<char16_t>(unit));
    }
    // No padding is accepted between the terminator and the version, unlike in
    // ParseInitCommandRequest.
    return reader.U32(&out->version) && reader.at_end();
}

bool ParseOperationResponse(const PacketView &packet, CodeAndParams *out)
{
    return ParseCodeAndParams(packet, kMaxOperationParams, out);
}

bool ParseEvent(const PacketView &packet, CodeAndParams *out)
{
    return ParseCodeAndParams(packet, kMaxEventParams, out);
}

}  // namespace ptpcam
}  // namespace camdata
