/*
 * Opens the TCP sockets of the recorder, one function for connecting and one for listening, and
 * converts UTF-16 text to UTF-8. Both socket functions resolve the host, try its addresses in
 * order and keep the first that works. They return a descriptor that the caller must close, or -1
 * with the reason in *error.
 */
#include "ptpcam/record/tcp_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace camdata {
namespace ptpcam {
namespace record {

int ConnectTcp(const std::string &host, std::uint16_t port, std::string *error)
{
    addrinfo hints{};
    // Allows IPv4 and IPv6 alike; the socket type keeps getaddrinfo from listing each address
    // again for datagrams.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const std::string service = std::to_string(port);
    const int failed = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (failed != 0) {
        *error = "cannot find " + host + ": " + ::gai_strerror(failed);
        return -1;
    }
    int fd = -1;
    int why = 0;
    // The loop ends at the first address that connects, as fd is then no longer negative. A name
    // with an IPv6 and an IPv4 address still connects when only the second answers.
    for (addrinfo *a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            // Saved before close, which may change errno. If every address is refused, the message
            // gives the last reason kept.
            why = errno;
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        *error = "cannot connect to " + host + ":" + service + ": " + std::strerror(why);
    }
    return fd;
}

// UTF-16 units as UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string Utf16ToUtf8(const std::u16string &units)
{
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t c = units[i];
        // A high surrogate counts as half of a pair only if a low one follows; the size test comes
        // first so that the last unit does not read past the end.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // Each half gives ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600,
            // which the last branch below writes as F0 9F 98 80. The extra ++i steps over the low
            // half.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // Only this one unit is used up, so the unit after it is still converted by itself.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // The lead byte holds the top bits and each following byte six more: U+00E9 becomes C3
            // A9.
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            text.push_back(static_cast<char>(0xE0 | (c >> 12)));
            text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xF0 | (c >> 18)));
            text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

// *port is both input and output: 0 asks the system for a free port, and the number really bound
// is stored back.
int ListenTcp(const std::string &host, std::uint16_t *port, std::string *error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo *found = nullptr;
    const std::string service = std::to_string(*port);
    const int failed = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (failed != 0) {
        *error = "cannot find " + host + ": " + ::gai_strerror(failed);
        return -1;
    }
    int fd = -1;
    int why = 0;
    for (addrinfo *a = found; a != nullptr && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        const int on = 1;
        if (fd >= 0) {
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        }
        // Bind and listen count as one step, so an address that fails at either is closed and the
        // next one tried. One address is listened on, not all that the name has.
        if (fd >= 0 && (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 8) != 0)) {
            why = errno;
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        *error = "cannot listen on " + host + ":" + service + ": " + std::strerror(why);
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &size) == 0) {
        if (bound.ss_family == AF_INET) {
            sockaddr_in in4{};
            // Copied out instead of read through a cast pointer, which keeps within C++'s aliasing
            // rules. The port is stored in network byte order, hence ntohs.
            std::memcpy(&in4, &bound, sizeof in4);
            *port = ntohs(in4.sin_port);
        } else if (bound.ss_family == AF_INET6) {
            sockaddr_in6 in6{};
            std::memcpy(&in6, &bound, sizeof in6);
            *port = ntohs(in6.sin6_port);
        }
    }
    return fd;
}

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata
