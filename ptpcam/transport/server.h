// The socket layer: one thread, one poll loop, non-blocking sockets.
//
// The server listens where it is told (loopback unless told otherwise),
// holds at most `max_clients` clients (further ones get Init Fail), closes
// a command or unpaired connection that has been idle for `idle_timeout`,
// and stops reading from a peer that does not read its answers. A client
// that vanishes costs the server its connections and nothing else; closing
// either connection of a client closes the other. Run returns once Stop is
// called or, with `once`, when the first client's session has ended.
#ifndef CAMDATA_PTPCAM_TRANSPORT_SERVER_H
#define CAMDATA_PTPCAM_TRANSPORT_SERVER_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ptpcam/camera.h"
#include "ptpcam/transport/client_slots.h"
#include "ptpcam/transport/connection.h"

namespace camdata {
namespace ptpcam {

struct ServerConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 15740;  // 0: any free port (see Server::port)
    std::size_t max_clients = 4;
    std::chrono::milliseconds idle_timeout{std::chrono::seconds(60)};
    bool once = false;
    LogSink log;
};

class Server {
public:
    // `camera` must outlive the server.
    Server(const EmulatedCamera &camera, ServerConfig config);
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Binds and listens; false with a one-line reason in *error.
    bool Listen(std::string *error);
    // The port listened on, once Listen succeeded.
    std::uint16_t port() const { return bound_port_; }
    // Serves until Stop or, with `once`, the end of the first session.
    void Run();
    // Makes Run return soon. Safe from another thread and from a signal
    // handler.
    void Stop();

private:
    struct Peer;

    void Accept();
    void ReadFrom(Peer &peer);
    void WriteTo(Peer &peer);
    void CloseFinished();

    const EmulatedCamera &camera_;
    ServerConfig config_;
    ClientSlots slots_;
    int listener_ = -1;
    int wake_read_ = -1;
    int wake_write_ = -1;
    std::uint16_t bound_port_ = 0;
    std::uint64_t next_tag_ = 1;
    bool session_served_ = false;
    std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_TRANSPORT_SERVER_H
