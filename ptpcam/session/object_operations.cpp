// GetNumObjects, GetObjectHandles, GetObjectInfo, GetObject,
// GetPartialObject, GetThumb and DeleteObject, over the camera's store.
#include <algorithm>

#include "ptpcam/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/handlers.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {
namespace {

// The handles the request's StorageID, ObjectFormatCode and association
// parameters select. A camera without a store holds nothing: every
// storage but "all" is unknown to it.
std::uint16_t SelectedHandles(OperationCall &call, std::vector<ObjectHandle> *handles)
{
    const OperationRequest &r = call.request;
    ObjectStore *store = call.state.store();
    if (r.Param(1) > 0xFFFF) {
        return kRcInvalidCodeFormat;  // a 16-bit code in a 32-bit field
    }
    if (store == nullptr) {
        return r.Param(0) == kAllStorages ? std::uint16_t{kRcOk}
                                          : std::uint16_t{kRcInvalidStorageId};
    }
    return store->Handles(r.Param(0), static_cast<std::uint16_t>(r.Param(1)), r.Param(2),
                          handles);
}

using ObjectRead = std::uint16_t (ObjectStore::*)(ObjectHandle, SharedBytes *) const;

std::uint16_t ReadObject(OperationCall &call, ObjectRead read, SharedBytes *bytes)
{
    ObjectStore *store = call.state.store();
    if (store == nullptr) {
        return kRcInvalidObjectHandle;
    }
    return (store->*read)(call.request.Param(0), bytes);
}

Reply SendObject(OperationCall &call, ObjectRead read)
{
    SharedBytes bytes;
    const std::uint16_t result = ReadObject(call, read, &bytes);
    if (result != kRcOk) {
        return Respond(result);
    }
    const std::size_t size = bytes ? bytes->size() : 0;
    return RespondWithShared(std::move(bytes), 0, size);
}

}  // namespace

Reply GetNumObjects(OperationCall &call)
{
    std::vector<ObjectHandle> handles;
    const std::uint16_t result = SelectedHandles(call, &handles);
    return result != kRcOk ? Respond(result)
                           : Respond(kRcOk, {static_cast<std::uint32_t>(handles.size())});
}

Reply GetObjectHandles(OperationCall &call)
{
    std::vector<ObjectHandle> handles;
    const std::uint16_t result = SelectedHandles(call, &handles);
    return result != kRcOk ? Respond(result) : RespondWithData(U32Array(handles));
}

Reply GetObjectInfo(OperationCall &call)
{
    return StoreDataset(call, kRcInvalidObjectHandle,
                        [&](const ObjectStore &store, std::vector<std::uint8_t> *dataset) {
                            return store.Info(call.request.Param(0), dataset);
                        });
}

Reply GetObject(OperationCall &call)
{
    return SendObject(call, &ObjectStore::Bytes);
}

Reply GetThumb(OperationCall &call)
{
    return SendObject(call, &ObjectStore::Thumb);
}

Reply GetPartialObject(OperationCall &call)
{
    // Handle, offset in bytes, the most bytes to send; the response's
    // parameter is the number of bytes sent.
    SharedBytes bytes;
    const std::uint16_t result = ReadObject(call, &ObjectStore::Bytes, &bytes);
    if (result != kRcOk) {
        return Respond(result);
    }
    const std::size_t size = bytes ? bytes->size() : 0;
    const std::size_t offset = call.request.Param(1);
    if (offset > size) {
        return Respond(kRcInvalidParameter);
    }
    const std::size_t length = std::min<std::size_t>(call.request.Param(2), size - offset);
    Reply reply = RespondWithShared(std::move(bytes), offset, length);
    reply.params = {static_cast<std::uint32_t>(length)};
    return reply;
}

Reply DeleteObject(OperationCall &call)
{
    ObjectStore *store = call.state.store();
    if (store == nullptr) {
        return Respond(kRcInvalidObjectHandle);
    }
    const ObjectHandle handle = call.request.Param(0);
    if (call.request.Param(1) > 0xFFFF) {
        return Respond(kRcInvalidCodeFormat);
    }
    // The storages that change: the object's, or every one for "all".
    std::vector<StorageId> storages;
    if (handle == kAllObjects) {
        storages = store->StorageIds();
    } else if (const StorageId storage = store->StorageOf(handle)) {
        storages.push_back(storage);
    }
    std::vector<ObjectHandle> removed;
    const std::uint16_t result =
        store->Delete(handle, static_cast<std::uint16_t>(call.request.Param(1)), &removed);
    if (result != kRcOk) {
        return Respond(result);
    }
    const std::uint32_t tid = call.request.transaction_id;
    for (ObjectHandle gone : removed) {
        call.state.events().Post(CameraEvent{kEvObjectRemoved, tid, {gone}});
    }
    if (!removed.empty()) {
        for (StorageId storage : storages) {
            call.state.events().Post(CameraEvent{kEvStorageInfoChanged, tid, {storage}});
        }
    }
    return Respond(kRcOk);
}

}  // namespace ptpcam
}  // namespace camdata
