// One TCP connection's PTP/IP protocol, socket-free: bytes from the peer in,
// bytes to send out.
//
// A new connection's first packet makes it a command connection (Init
// Command Request, answered with Init Command Ack) or the event connection
// of an existing client (Init Event Request, answered with Init Event Ack).
// A malformed or unexpected start, or no free client slot, is answered with
// Init Fail and closes the connection. On a command connection each
// Operation Request is answered (after its data-out phase, if it announced
// one) with an optional data-in phase and an Operation Response carrying
// the request's transaction id. Anything the protocol does not allow where
// it comes closes the connection; nothing a peer sends is read past its
// packet's checked length.
#ifndef CAMDATA_PTPCAM_TRANSPORT_CONNECTION_H
#define CAMDATA_PTPCAM_TRANSPORT_CONNECTION_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ptpcam/camera.h"
#include "ptpcam/transport/client_slots.h"
#include "ptpcam/operations.h"
#include "ptpcam/transport/packet.h"

namespace camdata {
namespace ptpcam {

// Takes one log line (without its newline); empty means no log.
using LogSink = std::function<void(const std::string &)>;

class Connection {
public:
    enum class Role { kPending, kCommand, kEvent };

    // `camera` and `slots` must outlive the connection; `tag` names the
    // connection in log lines.
    Connection(const EmulatedCamera &camera, ClientSlots *slots, LogSink log, std::string tag);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Consumes `size` bytes from the peer and appends what to send to *out.
    // False once the connection is to close (after *out is sent); later
    // calls then do nothing.
    bool Receive(const std::uint8_t *data, std::size_t size, std::vector<std::uint8_t> *out);

    // Gives up the client's slot at once, before the connection object
    // goes (a closing client's place is free for the next one).
    void Release();

    Role role() const { return role_; }
    // The client's connection number (command and event connections).
    std::uint32_t number() const { return number_; }
    bool open() const { return open_; }

private:
    bool Handle(const PacketView &packet, std::vector<std::uint8_t> *out);
    bool HandlePending(const PacketView &packet, std::vector<std::uint8_t> *out);
    bool HandleCommand(const PacketView &packet, std::vector<std::uint8_t> *out);
    bool HandleDataOut(const PacketView &packet, std::vector<std::uint8_t> *out);
    bool HandleEvent(const PacketView &packet, std::vector<std::uint8_t> *out);
    void Answer(const OperationRequest &request, std::vector<std::uint8_t> *out);
    bool Refuse(std::uint32_t reason, const std::string &why, std::vector<std::uint8_t> *out);
    bool Drop(const std::string &why);
    void Log(const std::string &line) const;

    const EmulatedCamera &camera_;
    ClientSlots *slots_;
    LogSink log_;
    std::string tag_;
    PacketDecoder decoder_;
    Role role_ = Role::kPending;
    std::uint32_t number_ = 0;
    bool open_ = true;
    bool released_ = false;
    Session session_;

    // A data-out phase in progress: the request it belongs to, whether Start
    // Data has come, the length it announced and the bytes received so far.
    bool in_data_out_ = false;
    bool data_started_ = false;
    OperationRequest pending_;
    std::uint64_t data_expected_ = 0;
    std::uint64_t data_received_ = 0;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_TRANSPORT_CONNECTION_H
