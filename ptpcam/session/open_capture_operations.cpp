// InitiateOpenCapture and TerminateOpenCapture: a capture that lasts as
// long as the host holds it open, as a bulb exposure or a continuous burst
// does. One capture is open at a time, for the whole camera.
//
// InitiateOpenCapture (StorageID, ObjectFormatCode, as InitiateCapture)
// opens it; another while one is open, or while a capture's pictures are
// still being made, answers DeviceBusy; on a storage that takes no
// pictures (a folder's), StoreReadOnly. TerminateOpenCapture (the
// TransactionID that opened it) closes it and starts the capture of its
// pictures (capture.h): one in StillCaptureMode normal (bulb), BurstNumber
// in burst (continuous), announced with the opening transaction's id as
// InitiateCapture announces its images. Without an open capture it
// answers CaptureAlreadyTerminated; with another transaction id, or from
// another session, InvalidTransactionID. A session that ends with a
// capture open closes it, and nothing is made.
#include <algorithm>
#include <optional>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/session/handlers.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {

Reply InitiateOpenCapture(OperationCall &call)
{
    ObjectStore *store = call.state.store();
    if (store == nullptr || call.state.images() == nullptr) {
        return Respond(kRcOperationNotSupported);
    }
    const std::uint32_t storage = call.request.Param(0);
    const std::uint32_t format = call.request.Param(1);
    if (format != 0 && format != kFormatExifJpeg) {
        return Respond(kRcInvalidObjectFormatCode);
    }
    const std::vector<StorageId> ids = store->StorageIds();
    if (storage != 0 && std::find(ids.begin(), ids.end(), storage) == ids.end()) {
        return Respond(kRcInvalidStorageId);
    }
    // A storage that takes no pictures says so now, not at the end.
    if (store->Room(storage, 0) == kRcStoreReadOnly) {
        return Respond(kRcStoreReadOnly);
    }
    if (CaptureBusy(call.state)) {
        return Respond(kRcDeviceBusy);
    }
    std::optional<OpenCapture> &open = call.state.open_capture();
    open = OpenCapture{call.session.event_queue, call.request.transaction_id, storage};
    return Respond(kRcOk);
}

Reply TerminateOpenCapture(OperationCall &call)
{
    std::optional<OpenCapture> &open = call.state.open_capture();
    if (!open) {
        return Respond(kRcCaptureAlreadyTerminated);
    }
    if (open->owner != call.session.event_queue ||
        open->transaction_id != call.request.Param(0)) {
        return Respond(kRcInvalidTransactionId);
    }
    const OpenCapture closed = *open;
    open.reset();
    const std::uint32_t count = BurstMode(call.state) ? BurstSetting(call.state) : 1;
    // The capture is over either way; a card that was full made nothing.
    return StartCapture(call.state, closed.storage, count, closed.transaction_id,
                        call.session.event_queue);
}

}  // namespace ptpcam
}  // namespace camdata
