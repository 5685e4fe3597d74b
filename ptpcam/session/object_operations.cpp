// GetNumObjects, GetObjectHandles, GetObjectInfo, GetObject,
// GetPartialObject, GetThumb and DeleteObject, over the camera's store.
// Protected objects are not deleted: one named alone answers
// ObjectWriteProtected, and a deletion that leaves some answers
// PartialDeletion and announces what went.
#include <algorithm>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/handlers.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {
namespace {

// The most bytes an ObjectInfo's ObjectCompressedSize states.
constexpr std::uint64_t kMostStatedObjectBytes = 0xFFFFFFFFu;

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

// `length` bytes of an object's content from `offset`: shared from memory,
// or read from its file as they go out.
Reply RespondWithContent(ObjectContent content, std::uint64_t offset, std::uint64_t length)
{
    if (content.file == nullptr) {
        return RespondWithShared(std::move(content.bytes), static_cast<std::size_t>(offset),
                                 static_cast<std::size_t>(length));
    }
    Reply reply = Respond(kRcOk);
    reply.has_data = true;
    reply.source = SourceSlice{std::move(content.file), offset, length};
    return reply;
}

std::uint16_t ObjectContentOf(OperationCall &call, ObjectContent *content)
{
    const ObjectStore *store = call.state.store();
    if (store == nullptr) {
        return kRcInvalidObjectHandle;
    }
    return store->Content(call.request.Param(0), content);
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
    ObjectContent content;
    const std::uint16_t result = ObjectContentOf(call, &content);
    if (result != kRcOk) {
        return Respond(result);
    }
    // A file of 4 GiB or more is more than ObjectInfo states; its first
    // 4 GiB are there for GetPartialObject.
    if (content.size > kMostStatedObjectBytes) {
        return Respond(kRcGeneralError);
    }
    const std::uint64_t size = content.size;
    return RespondWithContent(std::move(content), 0, size);
}

Reply GetThumb(OperationCall &call)
{
    return SendObject(call, &ObjectStore::Thumb);
}

Reply GetPartialObject(OperationCall &call)
{
    // Handle, offset in bytes, the most bytes to send; the response's
    // parameter is the number of bytes sent.
    // Only the asked range of a file is ever read.
    ObjectContent content;
    const std::uint16_t result = ObjectContentOf(call, &content);
    if (result != kRcOk) {
        return Respond(result);
    }
    // What ObjectCompressedSize states, a larger file's first bytes.
    const std::uint64_t size = std::min(content.size, kMostStatedObjectBytes);
    const std::uint64_t offset = call.request.Param(1);
    if (offset > size) {
        return Respond(kRcInvalidParameter);
    }
    const std::uint64_t length = std::min<std::uint64_t>(call.request.Param(2), size - offset);
    Reply reply = RespondWithContent(std::move(content), offset, length);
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
    if (result != kRcOk && result != kRcPartialDeletion) {
        return Respond(result);
    }
    AnnounceRemoval(call, removed, storages);
    return Respond(result);
}

void AnnounceRemoval(OperationCall &call, const std::vector<ObjectHandle> &removed,
                     const std::vector<StorageId> &storages)
{
    const std::uint32_t tid = call.request.transaction_id;
    for (ObjectHandle gone : removed) {
        call.state.events().Post(CameraEvent{kEvObjectRemoved, tid, {gone}});
    }
    if (!removed.empty()) {
        for (StorageId storage : storages) {
            call.state.events().Post(CameraEvent{kEvStorageInfoChanged, tid, {storage}});
        }
    }
}

}  // namespace ptpcam
}  // namespace camdata
