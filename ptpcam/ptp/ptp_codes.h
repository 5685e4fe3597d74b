// The PTP and PTP/IP numbers that the server speaks.
#ifndef CAMDATA_PTPCAM_PTP_PTP_CODES_H
#define CAMDATA_PTPCAM_PTP_PTP_CODES_H

#include <cstdint>

namespace camdata {
namespace ptpcam {

// PTP/IP packet types.
enum PacketType : std::uint32_t {
    kInitCommandRequest = 1,
    kInitCommandAck = 2,
    kInitEventRequest = 3,
    kInitEventAck = 4,
    kInitFail = 5,
    kOperationRequest = 6,
    kOperationResponse = 7,
    kEvent = 8,
    kStartData = 9,
    kData = 10,
    kCancel = 11,
    kEndData = 12,
    kProbeRequest = 13,
    kProbeResponse = 14,
};

// Reasons carried by Init Fail.
enum InitFailReason : std::uint32_t {
    kInitFailRejected = 1,
    kInitFailBusy = 2,
    kInitFailUnspecified = 3,
};

// The data phase field of an Operation Request.
enum DataPhase : std::uint32_t {
    kDataPhaseNoneOrIn = 1,
    kDataPhaseOut = 2,
};

// PTP/IP protocol version 1.0 (major in the high half).
constexpr std::uint32_t kProtocolVersion = 0x00010000;

// Operation codes.
enum OperationCode : std::uint16_t {
    kOpGetDeviceInfo = 0x1001,
    kOpOpenSession = 0x1002,
    kOpCloseSession = 0x1003,
    kOpGetStorageIDs = 0x1004,
    kOpGetStorageInfo = 0x1005,
    kOpGetNumObjects = 0x1006,
    kOpGetObjectHandles = 0x1007,
    kOpGetObjectInfo = 0x1008,
    kOpGetObject = 0x1009,
    kOpGetThumb = 0x100A,
    kOpDeleteObject = 0x100B,
    kOpSendObjectInfo = 0x100C,
    kOpSendObject = 0x100D,
    kOpInitiateCapture = 0x100E,
    kOpFormatStore = 0x100F,
    kOpSetObjectProtection = 0x1012,
    kOpTerminateOpenCapture = 0x1018,
    kOpGetDevicePropDesc = 0x1014,
    kOpGetDevicePropValue = 0x1015,
    kOpSetDevicePropValue = 0x1016,
    kOpResetDevicePropValue = 0x1017,
    kOpMoveObject = 0x1019,
    kOpCopyObject = 0x101A,
    kOpGetPartialObject = 0x101B,
    kOpInitiateOpenCapture = 0x101C,
};

// Response codes: every standard one.
enum ResponseCode : std::uint16_t {
    kRcOk = 0x2001,
    kRcGeneralError = 0x2002,
    kRcSessionNotOpen = 0x2003,
    kRcInvalidTransactionId = 0x2004,
    kRcOperationNotSupported = 0x2005,
    kRcParameterNotSupported = 0x2006,
    kRcIncompleteTransfer = 0x2007,
    kRcInvalidStorageId = 0x2008,
    kRcInvalidObjectHandle = 0x2009,
    kRcDevicePropNotSupported = 0x200A,
    kRcInvalidObjectFormatCode = 0x200B,
    kRcStoreFull = 0x200C,
    kRcObjectWriteProtected = 0x200D,
    kRcStoreReadOnly = 0x200E,
    kRcAccessDenied = 0x200F,
    kRcNoThumbnailPresent = 0x2010,
    kRcSelfTestFailed = 0x2011,
    kRcPartialDeletion = 0x2012,
    kRcStoreNotAvailable = 0x2013,
    kRcSpecificationByFormatUnsupported = 0x2014,
    kRcNoValidObjectInfo = 0x2015,
    kRcInvalidCodeFormat = 0x2016,
    kRcUnknownVendorCode = 0x2017,
    kRcCaptureAlreadyTerminated = 0x2018,
    kRcDeviceBusy = 0x2019,
    kRcInvalidParentObject = 0x201A,
    kRcInvalidDevicePropFormat = 0x201B,
    kRcInvalidDevicePropValue = 0x201C,
    kRcInvalidParameter = 0x201D,
    kRcSessionAlreadyOpen = 0x201E,
    kRcTransactionCancelled = 0x201F,
    kRcSpecificationOfDestinationUnsupported = 0x2020,
};

// Object format codes: the standard ones that a camera's files take.
enum ObjectFormat : std::uint16_t {
    kFormatUndefined = 0x3000,
    kFormatAssociation = 0x3001,  // a folder
    kFormatScript = 0x3002,
    kFormatExecutable = 0x3003,
    kFormatText = 0x3004,
    kFormatHtml = 0x3005,
    kFormatDpof = 0x3006,
    kFormatAiff = 0x3007,
    kFormatWav = 0x3008,
    kFormatMp3 = 0x3009,
    kFormatAvi = 0x300A,
    kFormatMpeg = 0x300B,
    kFormatAsf = 0x300C,
    kFormatExifJpeg = 0x3801,
    kFormatTiffEp = 0x3802,
    kFormatBmp = 0x3804,
    kFormatGif = 0x3807,
    kFormatJfif = 0x3808,
    kFormatPng = 0x380B,
    kFormatTiff = 0x380D,
};

// Whether `code` has the form of an object format code: ISO 15740 gives
// them the high nibble 0x3 (standard) or 0xB (vendor).
constexpr bool IsObjectFormatCode(std::uint16_t code)
{
    return (code & 0xF000) == 0x3000 || (code & 0xF000) == 0xB000;
}

// AssociationType of an association.
enum AssociationType : std::uint16_t {
    kAssociationNone = 0x0000,
    kAssociationGenericFolder = 0x0001,
};

// Event codes.
enum EventCode : std::uint16_t {
    kEvObjectAdded = 0x4002,
    kEvObjectRemoved = 0x4003,
    kEvStoreAdded = 0x4004,
    kEvStoreRemoved = 0x4005,
    kEvDevicePropChanged = 0x4006,
    kEvObjectInfoChanged = 0x4007,
    kEvStoreFull = 0x400A,
    kEvStorageInfoChanged = 0x400C,
    kEvCaptureComplete = 0x400D,
};

// Datatype codes.
enum DataTypeCode : std::uint16_t {
    kTypeUint16 = 0x0004,
    kTypeArrayMask = 0x4000,
    kTypeString = 0xFFFF,
};

// DevicePropDesc form flags.
enum FormFlag : std::uint8_t {
    kFormNone = 0x00,
    kFormRange = 0x01,
    kFormEnumeration = 0x02,
};

// A name for logs; null for a code the camera does not know by name.
const char *OperationName(std::uint16_t code);
const char *ResponseName(std::uint16_t code);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTP_PTP_CODES_H
