// Control transfers on endpoint 0: the 8-byte setup packet, and the
// still-image class's own requests and their data.
//
//   Cancel                   0x64  host to device, 6 bytes: 0x4001 and the
//                                  transaction id to cancel
//   Get Extended Event Data  0x65  device to host: the last event with its
//                                  parameters sized
//   Device Reset             0x66  host to device, no data
//   Get Device Status        0x67  device to host: length, status code and
//                                  the addresses of halted endpoints
#ifndef CAMDATA_PTPCAM_USB_CLASS_REQUESTS_H
#define CAMDATA_PTPCAM_USB_CLASS_REQUESTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {

constexpr std::size_t kSetupPacketBytes = 8;

struct SetupPacket {
    std::uint8_t request_type = 0;  // bmRequestType
    std::uint8_t request = 0;       // bRequest
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    std::uint16_t length = 0;  // wLength: the data stage's most bytes

    bool device_to_host() const { return (request_type & 0x80) != 0; }
    // 0 standard, 1 class, 2 vendor.
    unsigned kind() const { return (request_type >> 5) & 3u; }
    // 0 device, 1 interface, 2 endpoint.
    unsigned recipient() const { return request_type & 0x1Fu; }
};

// The first 8 of `size` bytes; false when fewer.
bool ParseSetupPacket(const std::uint8_t *data, std::size_t size, SetupPacket *out);
void AppendSetupPacket(std::vector<std::uint8_t> *out, const SetupPacket &setup);

enum StandardRequest : std::uint8_t {
    kRequestGetStatus = 0x00,
    kRequestClearFeature = 0x01,
    kRequestSetFeature = 0x03,
    kRequestGetDescriptor = 0x06,
    kRequestGetConfiguration = 0x08,
    kRequestSetConfiguration = 0x09,
    kRequestGetInterface = 0x0A,
    kRequestSetInterface = 0x0B,
};
constexpr std::uint16_t kFeatureEndpointHalt = 0;

enum ClassRequest : std::uint8_t {
    kClassCancel = 0x64,
    kClassGetExtendedEventData = 0x65,
    kClassDeviceReset = 0x66,
    kClassGetDeviceStatus = 0x67,
};
constexpr std::uint16_t kCancellationCode = 0x4001;
constexpr std::size_t kCancelDataBytes = 6;

// Cancel's data: exactly 6 bytes, starting with the cancellation code.
bool ParseCancelData(const std::uint8_t *data, std::size_t size, std::uint32_t *transaction_id);

// Get Device Status's dataset: its length, `code` and the halted endpoints.
void AppendDeviceStatus(std::vector<std::uint8_t> *out, std::uint16_t code,
                        const std::vector<std::uint8_t> &halted_endpoints);
// Get Extended Event Data's dataset for `event`: its code, transaction id,
// the number of parameters and each as a 4-byte value with its size.
void AppendExtendedEventData(std::vector<std::uint8_t> *out, const CameraEvent &event);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_USB_CLASS_REQUESTS_H
