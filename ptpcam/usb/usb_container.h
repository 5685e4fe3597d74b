// The containers of the USB still-image class: what goes over the bulk and
// interrupt pipes. Every container starts with a 12-byte header: a 32-bit
// length (the whole container, header included), a 16-bit type, a 16-bit
// code (operation, response or event) and a 32-bit transaction id.
//
// Command and response containers carry up to five 32-bit parameters,
// event containers up to three; a data container carries its phase's
// bytes, and a length of 0xFFFFFFFF says that they do not fit the field
// (the phase then ends with a short packet). Each parser checks the length
// field against the bytes it is given before it reads anything else; false
// means malformed, with *out unspecified.
#ifndef CAMDATA_PTPCAM_USB_USB_CONTAINER_H
#define CAMDATA_PTPCAM_USB_USB_CONTAINER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {

constexpr std::size_t kContainerHeaderBytes = 12;
constexpr std::size_t kMaxCommandContainerBytes = kContainerHeaderBytes + 4 * 5;
constexpr std::size_t kMaxEventContainerBytes = kContainerHeaderBytes + 4 * 3;
// The length field of a data container too long for it.
constexpr std::uint32_t kUnknownContainerLength = 0xFFFFFFFF;

enum ContainerType : std::uint16_t {
    kContainerCommand = 1,
    kContainerData = 2,
    kContainerResponse = 3,
    kContainerEvent = 4,
};

struct ContainerHeader {
    std::uint32_t length = 0;
    std::uint16_t type = 0;
    std::uint16_t code = 0;
    std::uint32_t transaction_id = 0;
};

// The header at the start of `size` bytes; false when fewer than 12.
bool ParseContainerHeader(const std::uint8_t *data, std::size_t size, ContainerHeader *out);

// A whole command container, exactly `size` bytes: its length field says
// `size`, its type is Command and its parameters are whole. The request's
// data phase is left for the caller to set.
bool ParseCommandContainer(const std::uint8_t *data, std::size_t size, OperationRequest *out);

// The header of a data container and its payload's length: the length
// field is 12 or more (or unknown); `unknown_length` is set for 0xFFFFFFFF.
bool ParseDataHeader(const std::uint8_t *data, std::size_t size, ContainerHeader *out,
                     bool *unknown_length);

// Appenders: each appends one whole container (parameters beyond the most
// a container carries are not sent).
void AppendCommandContainer(std::vector<std::uint8_t> *out, const OperationRequest &request);
void AppendResponseContainer(std::vector<std::uint8_t> *out, std::uint16_t code,
                             std::uint32_t transaction_id, const std::uint32_t *params,
                             std::size_t param_count);
void AppendEventContainer(std::vector<std::uint8_t> *out, std::uint16_t code,
                          std::uint32_t transaction_id, const std::uint32_t *params,
                          std::size_t param_count);
// The header of a data container whose payload of `payload_bytes` the
// caller sends after it (the length field unknown past its range).
void AppendDataContainerHeader(std::vector<std::uint8_t> *out, std::uint16_t code,
                      std::uint32_t transaction_id, std::uint64_t payload_bytes);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_USB_USB_CONTAINER_H
