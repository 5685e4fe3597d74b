#include "ptpcam/session/operation_table.h"

#include <cstring>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/handlers.h"

namespace camdata {
namespace ptpcam {

// Built on the first call and constant afterwards, so row addresses hold until static objects are
// destroyed at exit. A new Phase::kOut row also needs its own branch in Session::DataOutLimit,
// which takes the first parameter of any data-out operation except SendObjectInfo and SendObject
// for a property code.
const std::vector<Operation> &Operations()
{
    //  code                      name                    phase        session  handler
    static const std::vector<Operation> kTable = {
        {kOpGetDeviceInfo,        "GetDeviceInfo",        Phase::kIn,   false, GetDeviceInfo},
        {kOpOpenSession,          "OpenSession",          Phase::kNone, false, OpenSession},
        {kOpCloseSession,         "CloseSession",         Phase::kNone, true,  CloseSession},
        {kOpGetStorageIDs,        "GetStorageIDs",        Phase::kIn,   true,  GetStorageIDs},
        {kOpGetStorageInfo,       "GetStorageInfo",       Phase::kIn,   true,  GetStorageInfo},
        {kOpGetNumObjects,        "GetNumObjects",        Phase::kNone, true,  GetNumObjects},
        {kOpGetObjectHandles,     "GetObjectHandles",     Phase::kIn,   true,  GetObjectHandles},
        {kOpGetObjectInfo,        "GetObjectInfo",        Phase::kIn,   true,  GetObjectInfo},
        {kOpGetObject,            "GetObject",            Phase::kIn,   true,  GetObject},
        {kOpGetThumb,             "GetThumb",             Phase::kIn,   true,  GetThumb},
        {kOpDeleteObject,         "DeleteObject",         Phase::kNone, true,  DeleteObject},
        {kOpSendObjectInfo,       "SendObjectInfo",       Phase::kOut,  true,  SendObjectInfo},
        {kOpSendObject,           "SendObject",           Phase::kOut,  true,  SendObject},
        {kOpInitiateCapture,      "InitiateCapture",      Phase::kNone, true,  InitiateCapture},
        {kOpFormatStore,          "FormatStore",          Phase::kNone, true,  FormatStore},
        {kOpSetObjectProtection,  "SetObjectProtection",  Phase::kNone, true,  SetObjectProtection},
        {kOpTerminateOpenCapture, "TerminateOpenCapture", Phase::kNone, true,  TerminateOpenCapture},
        {kOpGetDevicePropDesc,    "GetDevicePropDesc",    Phase::kIn,   true,  GetDevicePropDesc},
        {kOpGetDevicePropValue,   "GetDevicePropValue",   Phase::kIn,   true,  GetDevicePropValue},
        {kOpSetDevicePropValue,   "SetDevicePropValue",   Phase::kOut,  true,  SetDevicePropValue},
        {kOpResetDevicePropValue, "ResetDevicePropValue", Phase::kNone, true,  ResetDevicePropValue},
        {kOpMoveObject,           "MoveObject",           Phase::kNone, true,  MoveObject},
        {kOpCopyObject,           "CopyObject",           Phase::kNone, true,  CopyObject},
        {kOpGetPartialObject,     "GetPartialObject",     Phase::kIn,   true,  GetPartialObject},
        {kOpInitiateOpenCapture,  "InitiateOpenCapture",  Phase::kNone, true,  InitiateOpenCapture},
    };
    return kTable;
}

// A linear scan in which the first match wins, so a second row with the same code would never be
// reached.
const Operation *FindOperation(std::uint16_t code)
{
    for (const Operation &operation : Operations()) {
        if (operation.code == code) {
            return &operation;
        }
    }
    // Null is a normal result: Perform then skips the per-code count and, unless a fault rule says
    // busy, answers OperationNotSupported.
    return nullptr;
}

// `name` must not be null, as strcmp reads it; case counts, so "getobject" finds no row.
const Operation *FindOperationByName(const char *name)
{
    for (const Operation &operation : Operations()) {
        if (std::strcmp(operation.name, name) == 0) {
            return &operation;
        }
    }
    return nullptr;
}

}  // namespace ptpcam
}  // namespace camdata
