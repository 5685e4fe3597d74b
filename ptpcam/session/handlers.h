// The handlers of the operation table, by concept: the device and its
// sessions, properties, storage, objects, capture. Each answers one
// operation from the camera's state; the table has checked the session.
#ifndef CAMDATA_PTPCAM_SESSION_HANDLERS_H
#define CAMDATA_PTPCAM_SESSION_HANDLERS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/operation_table.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptp/client_session.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {

// device_operations.cpp
Reply GetDeviceInfo(OperationCall &call);
Reply OpenSession(OperationCall &call);
Reply CloseSession(OperationCall &call);

// property_operations.cpp
Reply GetDevicePropDesc(OperationCall &call);
Reply GetDevicePropValue(OperationCall &call);
Reply SetDevicePropValue(OperationCall &call);
Reply ResetDevicePropValue(OperationCall &call);

// storage_operations.cpp
Reply GetStorageIDs(OperationCall &call);
Reply GetStorageInfo(OperationCall &call);

// object_operations.cpp
Reply GetNumObjects(OperationCall &call);
Reply GetObjectHandles(OperationCall &call);
Reply GetObjectInfo(OperationCall &call);
Reply GetObject(OperationCall &call);
Reply GetPartialObject(OperationCall &call);
Reply GetThumb(OperationCall &call);
Reply DeleteObject(OperationCall &call);
// ObjectRemoved for each of `removed`, then StorageInfoChanged for each of
// `storages` (none when nothing was removed).
void AnnounceRemoval(OperationCall &call, const std::vector<ObjectHandle> &removed,
                     const std::vector<StorageId> &storages);

// upload_operations.cpp
Reply SendObjectInfo(OperationCall &call);
Reply SendObject(OperationCall &call);
// The most bytes the data-out phase of SendObjectInfo or SendObject takes.
std::size_t UploadDataLimit(const SessionStatus &session, std::uint16_t operation);

// card_operations.cpp
Reply FormatStore(OperationCall &call);
Reply SetObjectProtection(OperationCall &call);
Reply MoveObject(OperationCall &call);
Reply CopyObject(OperationCall &call);

// capture_operation.cpp (a capture's run: capture.h)
Reply InitiateCapture(OperationCall &call);
// BurstNumber (1 where the camera has no such setting), and whether
// StillCaptureMode says burst.
std::uint32_t BurstSetting(const CameraState &state);
bool BurstMode(const CameraState &state);

// open_capture_operations.cpp
Reply InitiateOpenCapture(OperationCall &call);
Reply TerminateOpenCapture(OperationCall &call);

// An AUINT32 dataset: the count, then the values (storage ids, handles).
inline std::vector<std::uint8_t> U32Array(const std::vector<std::uint32_t> &values)
{
    std::vector<std::uint8_t> bytes;
    BuildBytes(
        [&](WireWriter &writer) {
            writer.U32(static_cast<std::uint32_t>(values.size()));
            for (std::uint32_t value : values) {
                writer.U32(value);
            }
            return true;
        },
        &bytes);
    return bytes;
}

// Answers for the handlers.
inline Reply Respond(std::uint16_t code, std::vector<std::uint32_t> params = {})
{
    Reply reply;
    reply.response = code;
    reply.params = std::move(params);
    return reply;
}

inline Reply RespondWithData(std::vector<std::uint8_t> data)
{
    Reply reply = Respond(kRcOk);
    reply.has_data = true;
    reply.data = std::move(data);
    return reply;
}

// `length` bytes from `offset` of bytes the camera keeps, sent without a copy.
inline Reply RespondWithShared(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                               std::size_t offset, std::size_t length)
{
    Reply reply = Respond(kRcOk);
    reply.has_data = true;
    reply.shared = SharedSlice{std::move(bytes), offset, length};
    return reply;
}

// A dataset that `read(store, &dataset)` writes, or its refusal; a camera
// without a store answers `missing`.
template <typename Read>
Reply StoreDataset(OperationCall &call, std::uint16_t missing, Read &&read)
{
    const ObjectStore *store = call.state.store();
    std::vector<std::uint8_t> dataset;
    const std::uint16_t result = store == nullptr ? missing : read(*store, &dataset);
    return result == kRcOk ? RespondWithData(std::move(dataset)) : Respond(result);
}

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_HANDLERS_H
