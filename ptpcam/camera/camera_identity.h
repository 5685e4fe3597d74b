// Who the camera says it is: its serial number (DeviceInfo's SerialNumber),
// the PTP/IP GUID made from it, and the friendly name of its Init Command
// Ack. A host tells two cameras apart by serial number and GUID, so a camera
// that is given no serial draws one: two instances on one machine differ.
#ifndef CAMDATA_PTPCAM_CAMERA_CAMERA_IDENTITY_H
#define CAMDATA_PTPCAM_CAMERA_CAMERA_IDENTITY_H

#include <cstddef>
#include <string>

#include "ptpcam/ptp/guid.h"

namespace camdata {
namespace ptpcam {

// A serial number is 1 to this many letters, digits and '-'.
constexpr std::size_t kMaxSerialLength = 32;
// A friendly name is 1 to this many printable ASCII characters.
constexpr std::size_t kMaxFriendlyNameLength = 64;

// The serial number of a camera that is given none.
extern const char kFixedSerial[];
// The friendly name of a camera that is given none.
extern const char kDefaultFriendlyName[];

// Sixteen hex digits drawn from std::random_device.
std::string RandomSerial();
// False with a one-line reason for a serial number a host could not show.
bool CheckSerial(const std::string &serial, std::string *why);
bool CheckFriendlyName(const std::string &name, std::string *why);
// The same serial number gives the same GUID; different ones differ.
Guid GuidOfSerial(const std::string &serial);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CAMERA_CAMERA_IDENTITY_H
