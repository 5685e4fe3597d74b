// One TCP connection's PTP/IP protocol, socket-free: bytes from the peer in,
// what to send out.
//
// A new connection's first packet makes it a command connection (Init
// Command Request, answered with Init Command Ack) or the event connection
// of an existing client (Init Event Request, answered with Init Event Ack).
// A malformed or unexpected start, or no free client slot, is answered with
// Init Fail and closes the connection. On a command connection each
// Operation Request goes to the client's session (after its data-out phase,
// if it announced one) and its reply goes out as an optional data-in phase
// and an Operation Response carrying the request's transaction id, altered
// as the reply's fault says. Anything the protocol does not allow where it
// comes closes the connection; nothing a peer sends is read past its
// packet's checked length, and no more of a data-out phase is kept than the
// session says the operation can take.
//
// One transaction at a time: Next hands out what to send for one packet,
// and the caller sends it before it asks again, so a peer that sends
// without reading its answers makes the connection wait, not grow. A
// data-in phase goes out a Data packet per Next, whether its bytes are read
// from a source (a file) or shared from the camera's memory; meanwhile the
// caller goes on feeding what the peer sends, and a Cancel of the
// transaction ends it at the next packet with TransactionCancelled.
#ifndef CAMDATA_PTPCAM_PTPIP_CONNECTION_H
#define CAMDATA_PTPCAM_PTPIP_CONNECTION_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/ptpip/client_slots.h"
#include "ptpcam/ptpip/outgoing.h"
#include "ptpcam/ptpip/packet.h"

namespace camdata {
namespace ptpcam {

// Takes one log line (without its newline); empty means no log.
using LogSink = std::function<void(const std::string &)>;

// Data-in phases go out in Data packets of at most this many bytes, so that
// every packet the camera sends is within the bound it holds clients to.
constexpr std::size_t kDataInPacketBytes = kMaxPacketBytes - kDataHeaderBytes;

class Connection {
public:
    enum class Role { kPending, kCommand, kEvent };
    enum class Step {
        kNeedMore,  // nothing to send until more bytes come
        kSend,      // send *out, then ask again
        kClosed,    // the connection is to close now
    };

    // `identity` and `slots` must outlive the connection; `sessions` makes
    // the session of a command connection; `tag` names the connection in
    // log lines; `peer` is the address it comes from.
    Connection(const CameraIdentity &identity, ClientSlots *slots, SessionFactory sessions,
               LogSink log, std::string tag, std::string peer);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Takes bytes from the peer (ignored once the connection is closed or
    // has stopped answering).
    void Feed(const std::uint8_t *data, std::size_t size);
    // Handles the packets fed so far until one gives something to send.
    Step Next(Outgoing *out);

    // Feed, then Next until it needs more, every answer appended to *out
    // with its delay ignored (for tests and the fuzzer). False once the
    // connection is to close (after *out is sent); later calls then do
    // nothing.
    bool Receive(const std::uint8_t *data, std::size_t size, std::vector<std::uint8_t> *out);

    // Gives up the client's slot at once, before the connection object
    // goes (a closing client's place is free for the next one), and ends
    // its session (what the session holds for the client goes with it).
    // Not to be called from inside the session's own calls.
    void Release();

    Role role() const { return role_; }
    // The client's connection number (command and event connections).
    std::uint32_t number() const { return number_; }
    bool open() const { return open_; }
    // The address the connection comes from.
    const std::string &address() const { return peer_; }
    // Whole packets handled so far: what counts as the peer's activity.
    std::uint64_t packets() const { return packets_; }
    // Whether a data-in phase is going out (the peer's Cancel is awaited).
    bool sending_data() const { return data_in_.active; }
    // The session of a command connection, else null (and null once
    // released).
    ClientSession *session() const { return session_.get(); }

private:
    void Handle(const PacketView &packet, Outgoing *out);
    void HandlePending(const PacketView &packet, Outgoing *out);
    void HandleCommand(const PacketView &packet, Outgoing *out);
    void HandleDataOut(const PacketView &packet, Outgoing *out);
    void HandleEvent(const PacketView &packet, Outgoing *out);
    void Answer(const OperationRequest &request, Outgoing *out);
    void HandleDuringDataIn(const PacketView &packet, Outgoing *out);
    void NextDataPacket(Outgoing *out);
    void Refuse(std::uint32_t reason, const std::string &why, Outgoing *out);
    void Drop(const std::string &why);
    void Log(const std::string &line) const;

    const CameraIdentity &identity_;
    ClientSlots *slots_;
    SessionFactory sessions_;
    LogSink log_;
    std::string tag_;
    std::string peer_;
    PacketDecoder decoder_;
    Role role_ = Role::kPending;
    std::uint32_t number_ = 0;
    bool open_ = true;
    bool stopped_ = false;
    bool released_ = false;
    std::uint64_t packets_ = 0;
    std::unique_ptr<ClientSession> session_;

    // A data-out phase in progress: the request it belongs to, whether Start
    // Data has come, the length it announced, the bytes received so far and
    // those kept (none once the phase is longer than the session's limit).
    bool in_data_out_ = false;
    bool data_started_ = false;
    bool data_refused_ = false;
    OperationRequest pending_;
    std::size_t data_limit_ = 0;
    std::uint64_t data_expected_ = 0;
    std::uint64_t data_received_ = 0;
    std::vector<std::uint8_t> data_out_;
    // The transaction whose data-out phase the peer cancelled, until its
    // next request: its Data still on the way is let go. 0: none.
    std::uint32_t cancelled_ = 0;

    // A data-in phase going out: its bytes (in memory or from a source),
    // how many of them are to be sent (fewer under a fault) and have been,
    // and what follows the last: End Data and the response, or (a fault)
    // the close.
    struct DataIn {
        bool active = false;
        OperationRequest request;
        SharedSlice memory;
        SourceSlice source;
        std::uint64_t to_send = 0;
        std::uint64_t sent = 0;
        bool close_after = false;
        std::uint16_t response = 0;
        std::vector<std::uint32_t> params;
    };
    DataIn data_in_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTPIP_CONNECTION_H
