/*
 * Turns operation and response codes into fixed names through two constant tables. Both public
 * functions hand their own table to one shared linear search, so a code is looked up only among
 * codes of its kind. Nothing here changes at run time and no call depends on an earlier one.
 */
#include "ptpcam/ptp/ptp_codes.h"

#include <cstddef>

namespace camdata {
namespace ptpcam {
namespace {

// One table row. `name` points to a string literal, which lives as long as the program, so the
// pointers handed out stay valid and must not be freed.
struct CodeName {
    std::uint16_t code;
    const char *name;
};

// clang-format off
// The operations this camera speaks, by their standard names.
constexpr CodeName kOperationNames[] = {
    {kOpGetDeviceInfo,         "GetDeviceInfo"},
    {kOpOpenSession,           "OpenSession"},
    {kOpCloseSession,          "CloseSession"},
    {kOpGetStorageIDs,         "GetStorageIDs"},
    {kOpGetStorageInfo,        "GetStorageInfo"},
    {kOpGetNumObjects,         "GetNumObjects"},
    {kOpGetObjectHandles,      "GetObjectHandles"},
    {kOpGetObjectInfo,         "GetObjectInfo"},
    {kOpGetObject,             "GetObject"},
    {kOpGetThumb,              "GetThumb"},
    {kOpDeleteObject,          "DeleteObject"},
    {kOpSendObjectInfo,        "SendObjectInfo"},
    {kOpSendObject,            "SendObject"},
    {kOpInitiateCapture,       "InitiateCapture"},
    {kOpFormatStore,           "FormatStore"},
    {kOpSetObjectProtection,   "SetObjectProtection"},
    {kOpGetDevicePropDesc,     "GetDevicePropDesc"},
    {kOpGetDevicePropValue,    "GetDevicePropValue"},
    {kOpSetDevicePropValue,    "SetDevicePropValue"},
    {kOpResetDevicePropValue,  "ResetDevicePropValue"},
    {kOpTerminateOpenCapture,  "TerminateOpenCapture"},
    {kOpMoveObject,            "MoveObject"},
    {kOpCopyObject,            "CopyObject"},
    {kOpGetPartialObject,      "GetPartialObject"},
    {kOpInitiateOpenCapture,   "InitiateOpenCapture"},
};

// Holds a row for each ResponseCode enumerator, 0x2001 to 0x2020. The compiler does not check
// this: a code added to the enum without a row here still builds, and its lookup gives null.
constexpr CodeName kResponseNames[] = {
    {kRcOk,                                     "OK"},
    {kRcGeneralError,                           "GeneralError"},
    {kRcSessionNotOpen,                         "SessionNotOpen"},
    {kRcInvalidTransactionId,                   "InvalidTransactionID"},
    {kRcOperationNotSupported,                  "OperationNotSupported"},
    {kRcParameterNotSupported,                  "ParameterNotSupported"},
    {kRcIncompleteTransfer,                     "IncompleteTransfer"},
    {kRcInvalidStorageId,                       "InvalidStorageID"},
    {kRcInvalidObjectHandle,                    "InvalidObjectHandle"},
    {kRcDevicePropNotSupported,                 "DevicePropNotSupported"},
    {kRcInvalidObjectFormatCode,                "InvalidObjectFormatCode"},
    {kRcStoreFull,                              "StoreFull"},
    {kRcObjectWriteProtected,                   "ObjectWriteProtected"},
    {kRcStoreReadOnly,                          "StoreReadOnly"},
    {kRcAccessDenied,                           "AccessDenied"},
    {kRcNoThumbnailPresent,                     "NoThumbnailPresent"},
    {kRcSelfTestFailed,                         "SelfTestFailed"},
    {kRcPartialDeletion,                        "PartialDeletion"},
    {kRcStoreNotAvailable,                      "StoreNotAvailable"},
    {kRcSpecificationByFormatUnsupported,       "SpecificationByFormatUnsupported"},
    {kRcNoValidObjectInfo,                      "NoValidObjectInfo"},
    {kRcInvalidCodeFormat,                      "InvalidCodeFormat"},
    {kRcUnknownVendorCode,                      "UnknownVendorCode"},
    {kRcCaptureAlreadyTerminated,               "CaptureAlreadyTerminated"},
    {kRcDeviceBusy,                             "DeviceBusy"},
    {kRcInvalidParentObject,                    "InvalidParentObject"},
    {kRcInvalidDevicePropFormat,                "InvalidDevicePropFormat"},
    {kRcInvalidDevicePropValue,                 "InvalidDevicePropValue"},
    {kRcInvalidParameter,                       "InvalidParameter"},
    {kRcSessionAlreadyOpen,                     "SessionAlreadyOpen"},
    {kRcTransactionCancelled,                   "TransactionCancelled"},
    {kRcSpecificationOfDestinationUnsupported,  "SpecificationOfDestinationUnsupported"},
};
// clang-format on

template <std::size_t N>
const char *Find(const CodeName (&names)[N], std::uint16_t code)
{
    // The array is taken by reference, so its length is part of the type and a new row is searched
    // without a count to update. The first match wins, so row order matters only if a code appears
    // twice. For 0x1009 the search passes eight operation rows and returns "GetObject" from the
    // ninth.
    for (const CodeName &row : names) {
        if (row.code == code) {
            return row.name;
        }
    }
    // Null rather than a placeholder text, so the caller can choose how to show an unnamed code;
    // it must test the result before printing it as a string.
    return nullptr;
}

}  // namespace

// A response code passed here, such as 0x2001, finds no row and gives null.
const char *OperationName(std::uint16_t code)
{
    return Find(kOperationNames, code);
}

// Likewise null for operation codes: 0x1001 is named only by OperationName.
const char *ResponseName(std::uint16_t code)
{
    return Find(kResponseNames, code);
}

}  // namespace ptpcam
}  // namespace camdata
