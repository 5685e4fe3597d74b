// The operations of one session, socket-free: a request in, an answer out.
//
// GetDeviceInfo is answered with or without a session; every other operation
// the camera knows needs OpenSession first (SessionNotOpen). Operations the
// camera does not know answer OperationNotSupported, a property the model
// does not answer DevicePropNotSupported, and SetDevicePropValue
// AccessDenied: the emulated camera is read-only.
#ifndef CAMDATA_PTPCAM_OPERATIONS_H
#define CAMDATA_PTPCAM_OPERATIONS_H

#include <cstdint>
#include <vector>

#include "ptpcam/camera.h"
#include "ptpcam/transport/packet.h"

namespace camdata {
namespace ptpcam {

struct Session {
    bool open = false;
    std::uint32_t id = 0;
};

struct OperationAnswer {
    std::uint16_t code = 0;
    std::size_t param_count = 0;
    std::uint32_t params[kMaxOperationParams] = {};
    bool has_data = false;  // a data-in phase comes before the response
    std::vector<std::uint8_t> data;
};

OperationAnswer Perform(const EmulatedCamera &camera, Session *session,
                        const OperationRequest &request);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_OPERATIONS_H
