/*
 * Translates control-transfer bytes to and from structs, field by field in wire order. The parsers
 * chain their WireReader reads with &&, so the first failure ends the parse with false. The
 * appenders give BuildBytes a lambda that writes the fields and the vector they go to. No state is
 * kept between calls.
 */
#include "ptpcam/usb/class_requests.h"

#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {

bool ParseSetupPacket(const std::uint8_t *data, std::size_t size, SetupPacket *out)
{
    WireReader reader(data, size);
    return reader.U8(&out->request_type) && reader.U8(&out->request) && reader.U16(&out->value) &&
           reader.U16(&out->index) && reader.U16(&out->length);
}

void AppendSetupPacket(std::vector<std::uint8_t> *out, const SetupPacket &setup)
{
    BuildBytes(
        [&setup](WireWriter &writer) {
            writer.U8(setup.request_type);
            writer.U8(setup.request);
            writer.U16(setup.value);
            writer.U16(setup.index);
            writer.U16(setup.length);
            return true;
        },
        out);
}

bool ParseCancelData(const std::uint8_t *data, std::size_t size, std::uint32_t *transaction_id)
{
    WireReader reader(data, size);
    std::uint16_t code = 0;
    // The exact size is tested first, so 5 or 7 bytes fail before a field is read, and the id is
    // read only once the code has matched.
    return size == kCancelDataBytes && reader.U16(&code) && code == kCancellationCode &&
           reader.U32(transaction_id);
}

void AppendDeviceStatus(std::vector<std::uint8_t> *out, std::uint16_t code,
                        const std::vector<std::uint8_t> &halted_endpoints)
{
    BuildBytes(
        [&](WireWriter &writer) {
            // The length counts itself and the code: 4 with no halted endpoint, 4 + 4 * 2 = 12
            // with two.
            writer.U16(static_cast<std::uint16_t>(4 + 4 * halted_endpoints.size()));
            writer.U16(code);
            for (std::uint8_t endpoint : halted_endpoints) {
                writer.U32(endpoint);
            }
            return true;
        },
        out);
}

void AppendExtendedEventData(std::vector<std::uint8_t> *out, const CameraEvent &event)
{
    // At most three parameters go out: an event with five is written with a count of 3.
    const std::size_t count = event.params.size() < 3 ? event.params.size() : 3;
    BuildBytes(
        [&](WireWriter &writer) {
            writer.U16(event.code);
            writer.U32(event.transaction_id);
            writer.U16(static_cast<std::uint16_t>(count));
            for (std::size_t i = 0; i < count; ++i) {
                writer.U16(4);
                writer.U32(event.params[i]);
            }
            return true;
        },
        out);
}

}  // namespace ptpcam
}  // namespace camdata
