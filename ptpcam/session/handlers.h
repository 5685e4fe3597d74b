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

#include "ptpcam/ptp_codes.h"
#include "ptpcam/session/operation_table.h"
#include "ptpcam/transport/client_session.h"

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

// capture_operation.cpp
Reply InitiateCapture(OperationCall &call);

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

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_HANDLERS_H
