// The operations the camera knows: one row each, the code beside its name,
// the data phase it takes, whether it needs an open session, and the
// handler that answers it. A code without a row answers
// OperationNotSupported; DeviceInfo lists the rows' codes in table order.
#ifndef CAMDATA_PTPCAM_SESSION_OPERATION_TABLE_H
#define CAMDATA_PTPCAM_SESSION_OPERATION_TABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {

class CameraState;

// The data phase of an operation: none, data-in (camera to host) or
// data-out (host to camera).
enum class Phase { kNone, kIn, kOut };

// One session's own part: whether it is open, and its id.
struct SessionStatus {
    bool open = false;
    std::uint32_t id = 0;
    std::uint32_t event_queue = 0;  // the session's key in the camera's EventQueues
    // What the last SendObjectInfo settled, for the SendObject that follows.
    bool upload_planned = false;
    UploadPlan upload;
    // What the plan holds of the camera's upload budget (its bytes, until
    // they are on the card or the plan goes).
    std::uint64_t upload_held = 0;
};

// What a handler works with. `data_out_refused` is set when the host sent a
// data-out phase larger than the operation takes: `data_out` is then empty
// and the handler answers as the refusal asks.
struct OperationCall {
    CameraState &state;
    SessionStatus &session;
    const OperationRequest &request;
    const std::vector<std::uint8_t> &data_out;
    bool data_out_refused;
};

using OperationHandler = Reply (*)(OperationCall &call);

struct Operation {
    std::uint16_t code;
    const char *name;
    Phase phase;
    bool needs_session;
    OperationHandler handler;
};

// The table, in DeviceInfo order.
const std::vector<Operation> &Operations();
// The row of `code`; null for an operation the camera does not know.
const Operation *FindOperation(std::uint16_t code);
// The row named `name` (exact, e.g. "GetObject"); null when none is.
const Operation *FindOperationByName(const char *name);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_OPERATION_TABLE_H
