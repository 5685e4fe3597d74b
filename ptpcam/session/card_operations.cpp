// FormatStore, SetObjectProtection, MoveObject and CopyObject: what a host
// does to the card besides sending and deleting objects. Each answers as
// the store does and announces what changed:
//
// - FormatStore (StorageID, FilesystemFormat: 0 or DCF): ObjectRemoved for
//   every object, protected ones included, then StorageInfoChanged;
// - SetObjectProtection (ObjectHandle, ProtectionStatus 0 or 1):
//   ObjectInfoChanged;
// - MoveObject (ObjectHandle, StorageID, ParentObjectHandle):
//   ObjectInfoChanged, and StorageInfoChanged for both storages when it
//   changes storage;
// - CopyObject (the same parameters; the response's parameter is the
//   copy's handle): ObjectAdded for each object made, then
//   StorageInfoChanged.
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/handlers.h"
#include "ptpcam/storage/datasets.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {

Reply FormatStore(OperationCall &call)
{
    ObjectStore *store = call.state.store();
    if (store == nullptr) {
        return Respond(kRcInvalidStorageId);
    }
    const StorageId storage = call.request.Param(0);
    const std::uint32_t filesystem = call.request.Param(1);
    if (filesystem != 0 && filesystem != kFilesystemDcf) {
        return Respond(kRcInvalidParameter);
    }
    std::vector<ObjectHandle> removed;
    const std::uint16_t result = store->Format(storage, &removed);
    if (result != kRcOk) {
        return Respond(result);
    }
    AnnounceRemoval(call, removed, {storage});
    return Respond(kRcOk);
}

Reply SetObjectProtection(OperationCall &call)
{
    ObjectStore *store = call.state.store();
    if (store == nullptr) {
        return Respond(kRcInvalidObjectHandle);
    }
    const ObjectHandle handle = call.request.Param(0);
    const std::uint32_t status = call.request.Param(1);
    const std::uint16_t result =
        status > 0xFFFF ? std::uint16_t{kRcInvalidParameter}
                        : store->Protect(handle, static_cast<std::uint16_t>(status));
    if (result == kRcOk) {
        call.state.events().Post(
            CameraEvent{kEvObjectInfoChanged, call.request.transaction_id, {handle}});
    }
    return Respond(result);
}

Reply MoveObject(OperationCall &call)
{
    ObjectStore *store = call.state.store();
    if (store == nullptr) {
        return Respond(kRcInvalidObjectHandle);
    }
    const ObjectHandle handle = call.request.Param(0);
    const StorageId from = store->StorageOf(handle);
    const std::uint16_t result = store->Move(handle, call.request.Param(1), call.request.Param(2));
    if (result != kRcOk) {
        return Respond(result);
    }
    const std::uint32_t tid = call.request.transaction_id;
    call.state.events().Post(CameraEvent{kEvObjectInfoChanged, tid, {handle}});
    const StorageId to = store->StorageOf(handle);
    if (to != from) {
        call.state.events().Post(CameraEvent{kEvStorageInfoChanged, tid, {from}});
        call.state.events().Post(CameraEvent{kEvStorageInfoChanged, tid, {to}});
    }
    return Respond(kRcOk);
}

Reply CopyObject(OperationCall &call)
{
    ObjectStore *store = call.state.store();
    if (store == nullptr) {
        return Respond(kRcInvalidObjectHandle);
    }
    std::vector<ObjectHandle> made;
    const std::uint16_t result =
        store->Copy(call.request.Param(0), call.request.Param(1), call.request.Param(2), &made);
    if (result != kRcOk) {
        return Respond(result);
    }
    const std::uint32_t tid = call.request.transaction_id;
    for (ObjectHandle handle : made) {
        call.state.events().Post(CameraEvent{kEvObjectAdded, tid, {handle}});
    }
    call.state.events().Post(CameraEvent{kEvStorageInfoChanged, tid, {store->StorageOf(made[0])}});
    return Respond(kRcOk, {made[0]});
}

}  // namespace ptpcam
}  // namespace camdata
