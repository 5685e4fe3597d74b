// The 16-byte GUID a PTP device and its host know each other by (PTP/IP
// carries it in the handshake; the camera makes its own from its serial).
#ifndef CAMDATA_PTPCAM_PTP_GUID_H
#define CAMDATA_PTPCAM_PTP_GUID_H

#include <array>
#include <cstdint>

namespace camdata {
namespace ptpcam {

using Guid = std::array<std::uint8_t, 16>;

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTP_GUID_H
