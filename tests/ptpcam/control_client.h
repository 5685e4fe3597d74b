// A control-channel client for the tests: one JSON request per line out,
// one reply per line in, over a Unix socket, every read bounded in time.
#ifndef CAMDATA_TESTS_PTPCAM_CONTROL_CLIENT_H
#define CAMDATA_TESTS_PTPCAM_CONTROL_CLIENT_H

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

namespace camdata {
namespace ptpcam {
namespace testing {

class ControlClient {
public:
    ControlClient() = default;
    ControlClient(const ControlClient &) = delete;
    ControlClient &operator=(const ControlClient &) = delete;
    ~ControlClient()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    bool Connect(const std::string &path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return fd_ >= 0 &&
               ::connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }

    // To a TCP control channel on the loopback address.
    bool ConnectTcp(std::uint16_t port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return fd_ >= 0 &&
               ::connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }

    bool Send(const std::string &text)
    {
        std::size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next reply line; empty when none comes within `timeout` or the
    // channel closes.
    std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) != 1) {
                return std::string();
            }
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return std::string();
            }
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Sends `request` as one line and reads its reply (null when none came).
    nlohmann::json Ask(const nlohmann::json &request,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        if (!Send(request.dump() + "\n")) {
            return nullptr;
        }
        const std::string line = ReadLine(timeout);
        return line.empty() ? nlohmann::json() : nlohmann::json::parse(line, nullptr, false);
    }

    // Waits until the camera has read every byte sent (the socket's queue
    // empty: a Unix socket holds what was sent until its peer reads it);
    // false when it has not within `timeout`.
    bool Delivered(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int queued = 0;
            if (::ioctl(fd_, SIOCOUTQ, &queued) != 0) {
                return false;
            }
            if (queued == 0) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            ::poll(nullptr, 0, 1);
        }
    }

    // Whether the camera has closed the connection: what it sent before
    // is skipped, and the end read.
    bool Closed(std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) != 1) {
                return false;
            }
            char buffer[65536];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                return true;
            }
        }
    }

    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::string pending_;
};

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_CONTROL_CLIENT_H
