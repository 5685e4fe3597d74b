// A PTP/IP initiator over a real loopback socket, for the tests: sends
// bytes, reads whole packets with a deadline, sees the server close.
#ifndef CAMDATA_TESTS_PTPCAM_RAW_CLIENT_H
#define CAMDATA_TESTS_PTPCAM_RAW_CLIENT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "ptpip_frames.h"

namespace camdata {
namespace ptpcam {
namespace testing {

class RawClient {
public:
    // Connects to 127.0.0.1:`port`, from `source` (another loopback address,
    // such as 127.0.0.2) when given.
    explicit RawClient(std::uint16_t port, const char *source = nullptr)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (source != nullptr) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            ::inet_pton(AF_INET, source, &from.sin_addr);
            if (::bind(fd_, reinterpret_cast<const sockaddr *>(&from), sizeof from) != 0) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool connected() const { return fd_ >= 0; }
    void Close()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    bool Send(const Bytes &bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Sends what the socket takes without waiting; the bytes sent.
    std::size_t SendWithoutWaiting(const Bytes &bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
        return sent;
    }

    // The next packet within `timeout`; false on timeout or when the server
    // closed the connection.
    bool Read(Received *packet, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        Bytes header;
        if (!ReadExactly(8, &header, timeout)) {
            return false;
        }
        WireReader r(header.data(), header.size());
        std::uint32_t length = 0;
        r.U32(&length);
        r.U32(&packet->type);
        if (length < 8) {
            return false;
        }
        return ReadExactly(length - 8, &packet->payload, timeout);
    }

    // Sends `request` and reads its answer: the data-in phase, if any (Start
    // Data, any Data packets, End Data), into *data, then the response. A
    // response code of 0 when no whole answer comes.
    Response Transact(const Bytes &request, Bytes *data = nullptr,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        Response failed{0, 0};
        if (!Send(request)) {
            return failed;
        }
        Received packet;
        if (!Read(&packet, timeout)) {
            return failed;
        }
        if (packet.type == kStartData) {
            if (data != nullptr) {
                data->clear();
            }
            do {
                if (!Read(&packet, timeout) ||
                    (packet.type != kData && packet.type != kEndData) ||
                    packet.payload.size() < 4) {
                    return failed;
                }
                if (data != nullptr) {
                    data->insert(data->end(), packet.payload.begin() + 4, packet.payload.end());
                }
            } while (packet.type == kData);
            if (!Read(&packet, timeout)) {
                return failed;
            }
        }
        return packet.type == kOperationResponse ? ResponseOf(packet) : failed;
    }

    // True when the server closes the connection within `timeout` (any
    // bytes before the close are skipped).
    bool SeesClose(std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::uint8_t buffer[4096];
        for (;;) {
            if (!Wait(deadline)) {
                return false;
            }
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno == ECONNRESET)) {
                return true;
            }
            if (n < 0) {
                return false;
            }
        }
    }

private:
    bool Wait(std::chrono::steady_clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(left.count())) == 1;
    }

    bool ReadExactly(std::size_t size, Bytes *out, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        out->assign(size, 0);
        std::size_t got = 0;
        while (got < size) {
            if (!Wait(deadline)) {
                return false;
            }
            const ssize_t n = ::recv(fd_, out->data() + got, size - got, 0);
            if (n <= 0) {
                return false;
            }
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

    int fd_ = -1;
};

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_RAW_CLIENT_H
