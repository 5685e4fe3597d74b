// The control channel's socket: a TCP address (loopback unless told
// otherwise) or a Unix socket path, up to kMaxControlClients clients side
// by side, one JSON object per line each way, request and reply.
//
// One client more gets one refusal line and is closed; those connected
// keep their places. A line longer than kMaxControlLine closes the client
// after a refusal. The next line is read only once the last reply has gone
// out, so a client that never reads its replies is no longer read from and
// holds one reply at most. A client that sends no line, or does not take
// its reply, for the idle time (kControlIdleTime unless set) is closed; a
// wait is not idleness. A wait holds its reply until the host has
// performed the operation or the wait's time is up, and ends when its
// client goes. Each client's wait is its own.
//
// A TCP client is served only once its first line is the camera's token,
// {"token": "..."} (answered {"ok": true}); any other first line, or a
// wrong token, closes it after a refusal and is told to the refusals' log.
// A Unix socket's client is trusted by the socket's mode; a token line
// from it is checked the same way.
//
// Runs on the server's context, in its thread (camera_control.h).
#ifndef CAMDATA_PTPCAM_CONTROL_CONTROL_CHANNEL_H
#define CAMDATA_PTPCAM_CONTROL_CONTROL_CHANNEL_H

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ptpcam/control/camera_control.h"
#include "ptpcam/ptpip/connection.h"

namespace asio {
class io_context;
}

namespace camdata {
namespace ptpcam {

constexpr std::size_t kMaxControlLine = 64 * 1024;
constexpr std::size_t kMaxControlClients = 8;
constexpr std::chrono::milliseconds kControlIdleTime{60000};

// Where the channel listens: "HOST:PORT" ("[V6ADDR]:PORT"), or a path of a
// Unix socket (anything with a '/').
struct ControlAddress {
    bool unix_socket = false;
    std::string host;
    std::uint16_t port = 0;
    std::string path;
};

// Reads `text` as a ControlAddress; false when it is neither form.
bool ParseControlAddress(const std::string &text, ControlAddress *address);

class ControlChannel {
public:
    // `io` and `control` must outlive the channel.
    ControlChannel(asio::io_context &io, CameraControl &control, LogSink log);
    // A channel for several cameras (a request's "camera" picks one, from
    // 1); each of `controls` must outlive it.
    ControlChannel(asio::io_context &io, std::vector<CameraControl *> controls, LogSink log);
    ~ControlChannel();
    ControlChannel(const ControlChannel &) = delete;
    ControlChannel &operator=(const ControlChannel &) = delete;

    // Binds and listens; false with a one-line reason in *error. A Unix
    // socket's path must not exist yet (nothing is removed to make room);
    // the socket is made readable and writable by its owner only and
    // removed when the channel goes.
    bool Listen(const ControlAddress &address, std::string *error);
    // The TCP port listened on (0 for a Unix socket).
    std::uint16_t port() const;
    // How long a client may send no line, or leave its reply unread,
    // before it is closed (kControlIdleTime unless set; set before Start).
    void set_idle_time(std::chrono::milliseconds idle);
    // The token a TCP client must give, and where a refused one is told
    // (set before Start; without a token no TCP client is served).
    void set_token(const std::string &token, LogSink refusals);
    // Starts accepting clients (on the context's thread, once it runs).
    void Start();

private:
    struct Impl;
    // Shared with the handlers still queued on the context when the channel
    // goes.
    std::shared_ptr<Impl> impl_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_CONTROL_CHANNEL_H
