// "HOST:PORT" as the camera's listening options take it: a name or an IPv4
// address, or an IPv6 address in brackets ("[::1]:15740"), then a decimal
// port from 0 to 65535 (0: any free one).
#ifndef CAMDATA_PTPCAM_PTPIP_HOST_PORT_H
#define CAMDATA_PTPCAM_PTPIP_HOST_PORT_H

#include <cstdint>
#include <string>

namespace camdata {
namespace ptpcam {

// Splits `text` into *host (without the brackets) and *port; false, both
// unchanged, when it is not of that form.
bool SplitHostPort(const std::string &text, std::string *host, std::uint16_t *port);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTPIP_HOST_PORT_H
