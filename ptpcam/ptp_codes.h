// The PTP and PTP/IP numbers that the server speaks.
#ifndef CAMDATA_PTPCAM_PTP_CODES_H
#define CAMDATA_PTPCAM_PTP_CODES_H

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
    kOpGetDevicePropDesc = 0x1014,
    kOpGetDevicePropValue = 0x1015,
    kOpSetDevicePropValue = 0x1016,
};

// Response codes.
enum ResponseCode : std::uint16_t {
    kRcOk = 0x2001,
    kRcGeneralError = 0x2002,
    kRcSessionNotOpen = 0x2003,
    kRcOperationNotSupported = 0x2005,
    kRcDevicePropNotSupported = 0x200A,
    kRcAccessDenied = 0x200F,
    kRcInvalidParameter = 0x201D,
    kRcSessionAlreadyOpen = 0x201E,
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

// A name for logs; null for a code the server does not know by name.
const char *OperationName(std::uint16_t code);
const char *ResponseName(std::uint16_t code);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTP_CODES_H
