// The recorder's TCP sockets, blocking: a connection to a camera and a
// listening socket for a host, and the UTF-16 names PTP/IP carries.
#ifndef CAMDATA_PTPCAM_RECORD_TCP_SOCKET_H
#define CAMDATA_PTPCAM_RECORD_TCP_SOCKET_H

#include <cstdint>
#include <string>

namespace camdata {
namespace ptpcam {
namespace record {

// A connected socket, or -1 with *error saying why.
int ConnectTcp(const std::string &host, std::uint16_t port, std::string *error);
// A listening socket on host:port (0: any free port, stored in *port), or
// -1 with *error.
int ListenTcp(const std::string &host, std::uint16_t *port, std::string *error);

// UTF-16 units as UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string Utf16ToUtf8(const std::u16string &units);

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_TCP_SOCKET_H
