// The socket layer, over standalone Asio: one thread runs every connection.
//
// The server listens where it is told (loopback unless told otherwise) and
// gives each connection a Connection for its protocol. A connection that
// has not completed its handshake within `handshake_timeout` is closed,
// however it trickles its bytes, and at most `max_handshakes` are pending
// at once (a new one closes the oldest), so that they cannot hold the
// places of real clients. Only clients past their handshake take one of
// the `max_clients` slots (further ones get Init Fail). A command
// connection that has carried no packet for `idle_timeout` is closed, with
// its event connection. A peer that does not read its answers is not read
// from until it does. The end of a command connection ends its client and
// closes its event connection; the end of an event connection closes
// nothing else. Events wait for their connection however many one
// operation raises; one whose peer takes none for `event_stall_timeout`
// while they wait is closed (a wait the session asked for does not count).
// The session says what becomes of each event (EventFaultFor): it goes
// out, perhaps late, or is kept back, or the event connection closes
// before it once what it holds has gone out. Run returns once Stop is called or, with `once`, when the
// first client's session has ended.
#ifndef CAMDATA_PTPCAM_PTPIP_SERVER_H
#define CAMDATA_PTPCAM_PTPIP_SERVER_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/ptpip/connection.h"

namespace asio {
class io_context;
}

namespace camdata {
namespace ptpcam {

// A client past its handshake.
struct ClientInfo {
    std::uint32_t number = 0;  // its connection number
    std::string address;       // its command connection's peer address
    bool has_event_connection = false;
};

// An event the server had for a client's event connection.
struct SentEvent {
    std::uint32_t client = 0;  // the client's connection number
    CameraEvent event;
    // Queued for the connection; false: a fault rule kept it back or
    // dropped the connection before it.
    bool sent = true;
};

// The most sent events the server remembers (the oldest go first).
constexpr std::size_t kSentEventsKept = 1024;

struct ServerConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 15740;  // 0: any free port (see Server::port)
    std::size_t max_clients = 4;
    std::size_t max_handshakes = 16;
    std::chrono::milliseconds handshake_timeout{std::chrono::seconds(5)};
    std::chrono::milliseconds idle_timeout{std::chrono::seconds(60)};
    // An event connection whose peer lets events wait this long without
    // taking any is closed.
    std::chrono::milliseconds event_stall_timeout{std::chrono::seconds(10)};
    bool once = false;
    // See ClientSlots::AttachWaitingEvent.
    bool any_event_number = false;
    // SIGINT and SIGTERM make Run return.
    bool stop_on_signals = false;
    LogSink log;
    CameraIdentity identity;
    SessionFactory sessions;
};

class Server {
public:
    explicit Server(ServerConfig config);
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Binds and listens; false with a one-line reason in *error.
    bool Listen(std::string *error);
    // The port listened on, once Listen succeeded.
    std::uint16_t port() const;
    // Serves until Stop or, with `once`, the end of the first session.
    void Run();
    // Makes Run return soon. Safe from another thread.
    void Stop();
    // Runs `work` on the server's thread and returns once it has run, so
    // that another thread (the USB bus's) touches the camera's state only
    // there. While Run is not running, and on the server's own thread,
    // `work` runs at once in the caller's.
    void RunOnLoop(const std::function<void()> &work);

    // The rest is for the server's own thread (a handler run by context()).
    // The context Run runs: other services of the camera (its control
    // channel) share its thread, and so the camera's state.
    asio::io_context &context();
    // Sends the events the camera raised outside any client's operation.
    void DeliverEvents();
    // Switched off, the camera closes every connection at once and closes
    // each new one as soon as it is accepted, until it is switched on.
    void SetPowered(bool on);
    bool powered() const;
    // The clients past their handshake, in the order they came.
    std::vector<ClientInfo> Clients() const;
    // The events the server had for event connections, queued or kept
    // back by a fault rule, oldest first (at most kSentEventsKept).
    std::vector<SentEvent> SentEvents() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTPIP_SERVER_H
