// SendObjectInfo and SendObject: an object a host puts on the card.
//
// SendObjectInfo (StorageID, ParentObjectHandle; either 0 for the camera's
// choice, the parent 0xFFFFFFFF for the root) brings the ObjectInfo; the
// store settles where the object goes and reserves its handle, and the
// response names the storage, the folder and the handle. A folder is made
// at once. SendObject then brings exactly the bytes the ObjectInfo
// announced; the object is listed with its ObjectInfo as sent (its place
// aside) and announced with ObjectAdded and StorageInfoChanged.
//
// A new SendObjectInfo replaces a plan not yet sent; a refused one keeps
// it, and so does a refused SendObject, so that the host may send again.
// A planned file holds its announced size of the camera's upload budget
// (CameraSetup) until its bytes are on the card or the plan goes (a new
// plan, CloseSession, the session's end); a SendObjectInfo past the
// budget answers DeviceBusy and keeps the plan before it.
#include <exception>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/handlers.h"
#include "ptpcam/storage/datasets.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {

std::size_t UploadDataLimit(const SessionStatus &session, std::uint16_t operation)
{
    if (operation == kOpSendObjectInfo) {
        return kMaxObjectInfoBytes;
    }
    const bool waiting = session.upload_planned && !session.upload.made;
    return waiting ? session.upload.info.object_compressed_size : 0;
}

Reply SendObjectInfo(OperationCall &call)
{
    ObjectStore *store = call.state.store();
    if (store == nullptr) {
        return Respond(kRcInvalidStorageId);
    }
    ObjectInfoFields info;
    if (call.data_out_refused || !ParseObjectInfo(call.data_out, &info)) {
        return Respond(kRcInvalidParameter);
    }
    // A file's bytes are held until they are on the card; when the
    // budget for them is spent the camera is busy (a folder holds none).
    const std::uint64_t holds =
        info.object_format == kFormatAssociation ? 0 : info.object_compressed_size;
    const std::uint64_t held = call.session.upload_planned ? call.session.upload_held : 0;
    const std::uint16_t refusal = store->CheckUpload(call.request.Param(0), call.request.Param(1), info);
    if (refusal != kRcOk) {
        return Respond(refusal);
    }
    if (!call.state.UploadFits(holds, held)) {
        return Respond(kRcDeviceBusy);
    }
    UploadPlan plan;
    const std::uint16_t result =
        store->PlanUpload(call.request.Param(0), call.request.Param(1), info, &plan);
    if (result != kRcOk) {
        return Respond(result);
    }
    call.state.HoldUpload(holds, held);
    call.session.upload_held = holds;
    if (plan.made) {
        call.state.events().Post(
            CameraEvent{kEvObjectAdded, call.request.transaction_id, {plan.handle}});
    }
    const std::uint32_t parent = plan.parent == 0 ? kRootParent : plan.parent;
    Reply reply = Respond(kRcOk, {plan.storage, parent, plan.handle});
    call.session.upload = std::move(plan);
    call.session.upload_planned = true;
    return reply;
}

Reply SendObject(OperationCall &call)
{
    ObjectStore *store = call.state.store();
    SessionStatus &session = call.session;
    if (store == nullptr || !session.upload_planned || session.upload.made) {
        return Respond(kRcNoValidObjectInfo);
    }
    // More bytes than announced were drained, not kept.
    if (call.data_out_refused) {
        return Respond(kRcIncompleteTransfer);
    }
    const std::uint16_t result = store->AddUpload(session.upload, call.data_out);
    if (result != kRcOk) {
        return Respond(result);
    }
    const std::uint32_t tid = call.request.transaction_id;
    call.state.events().Post(CameraEvent{kEvObjectAdded, tid, {session.upload.handle}});
    call.state.events().Post(CameraEvent{kEvStorageInfoChanged, tid, {session.upload.storage}});
    call.state.ReleaseUpload(session.upload_held);
    session.upload_held = 0;
    session.upload_planned = false;
    session.upload = UploadPlan();
    return Respond(kRcOk);
}

}  // namespace ptpcam
}  // namespace camdata
