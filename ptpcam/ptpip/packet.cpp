/*
 * Cuts a byte stream into packets, reads their payloads and builds packets to send. Fed bytes
 * gather in one buffer; Next hands out views into it and moves start_ past them, and the used
 * front is erased at the following Feed, so a view must be parsed before that. On the way out,
 * AppendPacket puts a header before a payload it is given, while AppendDataHeader writes a header
 * alone for bytes the caller adds.
 */
#include "ptpcam/ptpip/packet.h"

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {
namespace {

// Reads a UTF-16LE text up to and including its 0x0000 terminator.
bool ReadTerminatedUtf16(WireReader &reader, std::u16string *text)
{
    text->clear();
    std::uint16_t unit = 0;
    while (reader.U16(&unit)) {
        if (unit == 0) {
            return true;
        }
        text->push_back(static_cast<char16_t>(unit));
    }
    return false;
}

// Appends one packet: the header, then what `body` writes.
template <typename Body>
void AppendPacket(std::vector<std::uint8_t> *out, std::uint32_t type, Body &&body)
{
    // The length precedes the payload, so the body is run once into a counting writer and again
    // for real; it must write the same bytes both times.
    BuildBytes(
        [&](WireWriter &w) {
            WireWriter count;
            body(count);
            w.U32(static_cast<std::uint32_t>(kPacketHeaderBytes + count.size()));
            w.U32(type);
            body(w);
            return true;
        },
        out);
}

}  // namespace

void PacketDecoder::Feed(const std::uint8_t *data, std::size_t size)
{
    if (malformed_ || size == 0) {
        return;
    }
    // Drop what was handed out before the buffer grows.
    if (start_ != 0) {
        // This moves the remaining bytes to the front, which invalidates views handed out earlier.
        // Doing it here and not in Next means that several packets from one Feed cost a single
        // move.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

PacketDecoder::Status PacketDecoder::Next(PacketView *packet)
{
    if (malformed_) {
        return Status::kMalformed;
    }
    // Reading begins afresh at start_ on each call, so an incomplete packet is simply looked at
    // again once more bytes have come.
    WireReader reader(buffer_.data() + start_, buffer_.size() - start_);
    std::uint32_t length = 0;
    std::uint32_t type = 0;
    if (!reader.U32(&length)) {
        return Status::kNeedMore;
    }
    // The length is judged as soon as it is known, before any body is kept.
    if (length < kPacketHeaderBytes || length > kMaxPacketBytes) {
        malformed_ = true;
        buffer_.clear();
        start_ = 0;
        return Status::kMalformed;
    }
    // A length of 20 needs 12 bytes after the header; with 11 there, start_ stays put and the
    // caller is asked for more.
    if (!reader.U32(&type) || reader.left() < length - kPacketHeaderBytes) {
        return Status::kNeedMore;
    }
    packet->type = type;
    packet->payload = buffer_.data() + start_ + kPacketHeaderBytes;
    packet->size = length - kPacketHeaderBytes;
    start_ += length;
    return Status::kPacket;
}

bool ParseInitCommandRequest(const PacketView &packet, InitCommandRequest *out)
{
    WireReader reader(packet.payload, packet.size);
    const std::uint8_t *guid = nullptr;
    if (!reader.Take(out->guid.size(), &guid)) {
        return false;
    }
    for (std::size_t i = 0; i < out->guid.size(); ++i) {
        out->guid[i] = guid[i];
    }
    // The version is the packet's last four bytes. Before it the name runs
    // to its terminator; a client that writes the name into a fixed-size
    // field pads it after the terminator with zero units, which are skipped.
    if (reader.left() < 6) {
        return false;
    }
    const std::size_t name_field = reader.left() - 4;
    // A reader of its own keeps the name inside its field, so a missing terminator cannot run into
    // the version. With 14 bytes left the field is 10: a two-letter name, its terminator and two
    // zero units of padding.
    WireReader name(packet.payload + reader.position(), name_field);
    // An odd remainder would be half a unit, which the padding loop below would stop at without
    // noticing.
    if (!ReadTerminatedUtf16(name, &out->name) || name.left() % 2 != 0) {
        return false;
    }
    std::uint16_t pad = 0;
    while (name.U16(&pad)) {
        if (pad != 0) {
            return false;
        }
    }
    // The outer reader has not moved while the name was read, so it skips the whole field to reach
    // the version.
    return reader.Skip(name_field) && reader.U32(&out->version) && reader.at_end();
}

bool ParseInitEventRequest(const PacketView &packet, std::uint32_t *connection_number)
{
    WireReader reader(packet.payload, packet.size);
    return reader.U32(connection_number) && reader.at_end();
}

bool ParseOperationRequest(const PacketView &packet, OperationRequest *out)
{
    WireReader reader(packet.payload, packet.size);
    if (!reader.U32(&out->data_phase) || !reader.U16(&out->code) ||
        !reader.U32(&out->transaction_id)) {
        return false;
    }
    // The fixed fields take 10 bytes, so a 22-byte payload carries (22 - 10) / 4 = 3 parameters.
    if (reader.left() % 4 != 0 || reader.left() / 4 > kMaxOperationParams) {
        return false;
    }
    out->param_count = reader.left() / 4;
    for (std::size_t i = 0; i < out->param_count; ++i) {
        // The result needs no check, since the count was worked out from the bytes left.
        reader.U32(&out->params[i]);
    }
    return true;
}

bool ParseStartData(const PacketView &packet, StartData *out)
{
    WireReader reader(packet.payload, packet.size);
    return reader.U32(&out->transaction_id) && reader.U64(&out->total_length) &&
           reader.at_end();
}

bool ParseDataChunk(const PacketView &packet, DataChunk *out)
{
    WireReader reader(packet.payload, packet.size);
    if (!reader.U32(&out->transaction_id)) {
        return false;
    }
    // Only the size is recorded; the bytes themselves start 4 bytes into the packet's payload.
    out->size = reader.left();
    return true;
}

bool ParseCancel(const PacketView &packet, std::uint32_t *transaction_id)
{
    WireReader reader(packet.payload, packet.size);
    return reader.U32(transaction_id) && reader.at_end();
}

void AppendInitCommandAck(std::vector<std::uint8_t> *out, std::uint32_t connection_number,
                          const Guid &guid, const std::u16string &name)
{
    AppendPacket(out, kInitCommandAck, [&](WireWriter &w) {
        w.U32(connection_number);
        w.Bytes(guid.data(), guid.size());
        for (char16_t unit : name) {
            w.U16(static_cast<std::uint16_t>(unit));
        }
        w.U16(0);
        w.U32(kProtocolVersion);
    });
}

void AppendInitEventAck(std::vector<std::uint8_t> *out)
{
    // With an empty body the packet is the 8-byte header alone.
    AppendPacket(out, kInitEventAck, [](WireWriter &) {});
}

void AppendInitFail(std::vector<std::uint8_t> *out, std::uint32_t reason)
{
    AppendPacket(out, kInitFail, [&](WireWriter &w) { w.U32(reason); });
}

void AppendOperationResponse(std::vector<std::uint8_t> *out, std::uint16_t code,
                             std::uint32_t transaction_id, const std::uint32_t *params,
                             std::size_t param_count)
{
    AppendPacket(out, kOperationResponse, [&](WireWriter &w) {
        w.U16(code);
        w.U32(transaction_id);
        // Parameters past the limit are left out silently, and the packet's length counts only
        // those written.
        for (std::size_t i = 0; i < param_count && i < kMaxOperationParams; ++i) {
            w.U32(params[i]);
        }
    });
}

void AppendDataIn(std::vector<std::uint8_t> *out, std::uint32_t transaction_id,
                  const std::vector<std::uint8_t> &data)
{
    AppendStartData(out, transaction_id, data.size());
    // Start Data announces the same size that the single End Data packet carries.
    AppendDataHeader(out, kEndData, transaction_id, data.size());
    out->insert(out->end(), data.begin(), data.end());
}

void AppendStartData(std::vector<std::uint8_t> *out, std::uint32_t transaction_id,
                     std::uint64_t total_length)
{
    AppendPacket(out, kStartData, [&](WireWriter &w) {
        w.U32(transaction_id);
        w.U64(total_length);
    });
}

void AppendDataHeader(std::vector<std::uint8_t> *out, std::uint32_t type,
                      std::uint32_t transaction_id, std::size_t payload_size)
{
    // The length covers bytes not yet appended: for 100 of them it is 12 + 100 = 112. The caller
    // must follow with exactly that many, or the receiver takes the next packet's start from the
    // wrong place.
    BuildBytes(
        [&](WireWriter &w) {
            w.U32(static_cast<std::uint32_t>(kDataHeaderBytes + payload_size));
            w.U32(type);
            w.U32(transaction_id);
            return true;
        },
        out);
}

void AppendEvent(std::vector<std::uint8_t> *out, std::uint16_t code,
                 std::uint32_t transaction_id, const std::uint32_t *params,
                 std::size_t param_count)
{
    AppendPacket(out, kEvent, [&](WireWriter &w) {
        w.U16(code);
        w.U32(transaction_id);
        // As with responses, extra parameters are cut off, here at the event limit.
        for (std::size_t i = 0; i < param_count && i < kMaxEventParams; ++i) {
            w.U32(params[i]);
        }
    });
}

void AppendProbeResponse(std::vector<std::uint8_t> *out)
{
    AppendPacket(out, kProbeResponse, [](WireWriter &) {});
}

}  // namespace ptpcam
}  // namespace camdata
