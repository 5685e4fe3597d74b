/*
 * Converts between the bytes of a container and the header and request structs. Both parsers go
 * through ParseContainerHeader first and then apply the rules of their own type. Commands,
 * responses and events are written by one shared helper that differs only in type and parameter
 * limit, while a data container gets its header alone because its payload travels separately.
 * Nothing is kept between calls.
 */
#include "ptpcam/usb/usb_container.h"

#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {

namespace {

void AppendParamsContainer(std::vector<std::uint8_t> *out, std::uint16_t type,
                           std::uint16_t code, std::uint32_t transaction_id,
                           const std::uint32_t *params, std::size_t param_count,
                           std::size_t most)
{
    // The clamp comes before the length is computed, so the field always agrees with what follows:
    // an event given five parameters is written with three and a length of 12 + 4 * 3 = 24.
    const std::size_t count = param_count < most ? param_count : most;
    BuildBytes(
        [&](WireWriter &writer) {
            writer.U32(static_cast<std::uint32_t>(kContainerHeaderBytes + 4 * count));
            writer.U16(type);
            writer.U16(code);
            writer.U32(transaction_id);
            for (std::size_t i = 0; i < count; ++i) {
                writer.U32(params[i]);
            }
            return true;
        },
        out);
}

}  // namespace

bool ParseContainerHeader(const std::uint8_t *data, std::size_t size, ContainerHeader *out)
{
    WireReader reader(data, size);
    return reader.U32(&out->length) && reader.U16(&out->type) && reader.U16(&out->code) &&
           reader.U32(&out->transaction_id);
}

bool ParseCommandContainer(const std::uint8_t *data, std::size_t size, OperationRequest *out)
{
    ContainerHeader header;
    // The header parse comes first because it proves that size is at least 12, without which the
    // subtraction would wrap. A size of 20 leaves 8 bytes, two parameters; 18 leaves 6 and is
    // refused.
    if (!ParseContainerHeader(data, size, &header) || header.length != size ||
        header.type != kContainerCommand || size > kMaxCommandContainerBytes ||
        (size - kContainerHeaderBytes) % 4 != 0) {
        return false;
    }
    WireReader reader(data + kContainerHeaderBytes, size - kContainerHeaderBytes);
    out->code = header.code;
    out->transaction_id = header.transaction_id;
    out->param_count = reader.left() / 4;
    // Parameters the host did not send read as zero, not as leftovers of an earlier request in the
    // same struct.
    for (std::size_t i = 0; i < kMaxOperationParams; ++i) {
        out->params[i] = 0;
    }
    for (std::size_t i = 0; i < out->param_count; ++i) {
        if (!reader.U32(&out->params[i])) {
            return false;
        }
    }
    return reader.at_end();
}

bool ParseDataHeader(const std::uint8_t *data, std::size_t size, ContainerHeader *out,
                     bool *unknown_length)
{
    // The length is not compared with size, unlike a command's, so the bytes given may be just the
    // first piece of a long data phase.
    if (!ParseContainerHeader(data, size, out) || out->type != kContainerData) {
        return false;
    }
    *unknown_length = out->length == kUnknownContainerLength;
    return *unknown_length || out->length >= kContainerHeaderBytes;
}

void AppendCommandContainer(std::vector<std::uint8_t> *out, const OperationRequest &request)
{
    AppendParamsContainer(out, kContainerCommand, request.code, request.transaction_id,
                          request.params, request.param_count, kMaxOperationParams);
}

void AppendResponseContainer(std::vector<std::uint8_t> *out, std::uint16_t code,
                             std::uint32_t transaction_id, const std::uint32_t *params,
                             std::size_t param_count)
{
    AppendParamsContainer(out, kContainerResponse, code, transaction_id, params, param_count,
                          kMaxOperationParams);
}

void AppendEventContainer(std::vector<std::uint8_t> *out, std::uint16_t code,
                          std::uint32_t transaction_id, const std::uint32_t *params,
                          std::size_t param_count)
{
    AppendParamsContainer(out, kContainerEvent, code, transaction_id, params, param_count, 3);
}

void AppendDataContainerHeader(std::vector<std::uint8_t> *out, std::uint16_t code,
                      std::uint32_t transaction_id, std::uint64_t payload_bytes)
{
    // A payload of 0xFFFFFFF2 bytes gives 0xFFFFFFFE, the largest length that can be stated. One
    // byte more would add up to 0xFFFFFFFF, the marker itself, so the marker starts there.
    const std::uint32_t length =
        payload_bytes >= kUnknownContainerLength - kContainerHeaderBytes
            ? kUnknownContainerLength
            : static_cast<std::uint32_t>(payload_bytes + kContainerHeaderBytes);
    BuildBytes(
        [&](WireWriter &writer) {
            writer.U32(length);
            writer.U16(kContainerData);
            writer.U16(code);
            writer.U32(transaction_id);
            return true;
        },
        out);
}

}  // namespace ptpcam
}  // namespace camdata
