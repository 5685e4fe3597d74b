/*
 * Acts as the initiator of a PTP/IP session with a camera and records what it answers. Connect
 * opens a command connection and then an event connection; after that Transact runs one operation
 * at a time on the first, and Events collects what arrives on the second. All of them read through
 * Receive, which takes packets from a decoder belonging to that connection. The decoders outlive a
 * call, so bytes read past one packet serve the next one. Connect must succeed before Transact or
 * Events is used.
 */
#include "ptpcam/record/camera_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptpip/initiator_packets.h"
#include "ptpcam/record/tcp_socket.h"

namespace camdata {
namespace ptpcam {
namespace record {

namespace {

using Clock = std::chrono::steady_clock;

// The recorder's own GUID and name in its Init Command Request.
const Guid kRecorderGuid = {0x63, 0x61, 0x6d, 0x64, 0x61, 0x74, 0x61, 0x2d,
                            0x72, 0x65, 0x63, 0x6f, 0x72, 0x64, 0x65, 0x72};
const std::u16string kRecorderName = u"camdata record";

}  // namespace

// A negative descriptor means the connection was never opened; 0 is a valid descriptor, so the
// tests include it.
CameraLink::~CameraLink()
{
    if (command_ >= 0) {
        ::close(command_);
    }
    if (event_ >= 0) {
        ::close(event_);
    }
}

// Returns true only once the kernel has taken all the bytes, which does not mean that the camera
// has read them.
bool CameraLink::Send(int fd, const std::vector<std::uint8_t> &bytes, std::string *error)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the camera has closed would raise SIGPIPE,
        // which by default ends the process; with it, send fails and the error is returned.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            *error = std::string("the camera's connection failed: ") + std::strerror(errno);
            return false;
        }
        // send may take only part of the bytes: if it takes 60 of 100, the next round starts at
        // offset 60 with 40 left.
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Waits for one whole packet. *timed_out separates a camera that stayed silent from a malformed
// packet or a closed connection, which also return false.
bool CameraLink::Receive(int fd, PacketDecoder &decoder, std::chrono::milliseconds wait,
                         std::uint32_t *type, std::vector<std::uint8_t> *payload, bool *timed_out,
                         std::string *error)
{
    *timed_out = false;
    // Fixed once for the whole packet, so fragments and interrupted calls use up the same wait:
    // with 1000 ms, a fragment arriving after 300 ms leaves about 700 ms for the next poll.
    const Clock::time_point until = Clock::now() + wait;
    for (;;) {
        PacketView packet;
        // The decoder is asked before the socket, because one recv can bring several packets;
        // polling first could wait for bytes that are already here.
        const PacketDecoder::Status status = decoder.Next(&packet);
        if (status == PacketDecoder::Status::kPacket) {
            *type = packet.type;
            // The caller gets its own copy, which later feeding of the decoder cannot change.
            payload->assign(packet.payload, packet.payload + packet.size);
            return true;
        }
        if (status == PacketDecoder::Status::kMalformed) {
            *error = "the camera sent a malformed packet";
            return false;
        }
        // What has arrived already is read even when the time is up.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            *timed_out = true;
            *error = "the camera answered nothing within " + std::to_string(wait.count()) + " ms";
            return false;
        }
        std::uint8_t buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            *error = "the camera closed the connection";
            return false;
        }
        decoder.Feed(buffer, static_cast<std::size_t>(n));
    }
}

// On failure, a socket already opened stays in its member and is closed by the destructor.
bool CameraLink::Connect(const std::string &host, std::uint16_t port, std::string *error)
{
    command_ = ConnectTcp(host, port, error);
    if (command_ < 0) {
        return false;
    }
    std::vector<std::uint8_t> request;
    AppendInitCommandRequest(&request, kRecorderGuid, kRecorderName);
    std::uint32_t type = 0;
    std::vector<std::uint8_t> payload;
    bool timed_out = false;
    if (!Send(command_, request, error) ||
        !Receive(command_, command_decoder_, deadline, &type, &payload, &timed_out, error)) {
        return false;
    }
    InitCommandAck ack;
    const PacketView view{type, payload.data(), payload.size()};
    if (type != kInitCommandAck || !ParseInitCommandAck(view, &ack)) {
        *error = type == kInitFail ? "the camera refused the connection (Init Fail)"
                                   : "the camera's answer is not an Init Command Ack";
        return false;
    }
    identity_.transport = "ptpip";
    identity_.guid = ack.guid;
    identity_.name = Utf16ToUtf8(ack.name);

    // The event connection has to come second: its request carries the connection number from the
    // command connection's ack, which ties the two together.
    event_ = ConnectTcp(host, port, error);
    if (event_ < 0) {
        return false;
    }
    request.clear();
    AppendInitEventRequest(&request, ack.connection_number);
    if (!Send(event_, request, error) ||
        !Receive(event_, event_decoder_, deadline, &type, &payload, &timed_out, error)) {
        return false;
    }
    if (type != kInitEventAck) {
        *error = "the camera's answer is not an Init Event Ack";
        return false;
    }
    return true;
}

// Sends the request with any outgoing data, then reads packets until the Operation Response. True
// means the exchange completed, not that the camera accepted the operation, so callers must look
// at out->response. After a failure *out may be partly filled.
bool CameraLink::Transact(std::uint16_t code, const std::vector<std::uint32_t> &params,
                          const std::vector<std::uint8_t> *data_out, RecordedTransaction *out,
                          std::string *error)
{
    *out = NextTransaction(code, params);
    const std::uint32_t tid = out->transaction_id;
    std::vector<std::uint8_t> request;
    // The pointer decides the phase, not the size: a non-null but empty vector still announces and
    // sends a data phase.
    AppendOperationRequest(&request, data_out != nullptr ? kDataPhaseOut : kDataPhaseNoneOrIn, code,
                           tid, params);
    if (data_out != nullptr) {
        out->has_data_out = true;
        out->data_out = *data_out;
        AppendDataOut(&request, tid, *data_out);
    }
    if (!Send(command_, request, error)) {
        return false;
    }
    for (;;) {
        std::uint32_t type = 0;
        std::vector<std::uint8_t> payload;
        bool timed_out = false;
        if (!Receive(command_, command_decoder_, deadline, &type, &payload, &timed_out, error)) {
            return false;
        }
        const PacketView view{type, payload.data(), payload.size()};
        if (type == kStartData) {
            StartData start;
            if (!ParseStartData(view, &start) || start.transaction_id != tid) {
                *error = "the camera's Start Data is malformed or of another transaction";
                return false;
            }
            out->has_data_in = true;
            out->data_in.clear();
        } else if (type == kData || type == kEndData) {
            DataChunk chunk;
            if (!out->has_data_in || !ParseDataChunk(view, &chunk) || chunk.transaction_id != tid) {
                *error = "the camera's data packet is malformed or out of place";
                return false;
            }
            // The chunk's data is the tail of the payload, behind the transaction ID: a chunk size
            // of 8 in a 12-byte payload appends the last 8 bytes.
            out->data_in.insert(out->data_in.end(), payload.end() - static_cast<std::ptrdiff_t>(chunk.size),
                                payload.end());
        } else if (type == kOperationResponse) {
            CodeAndParams response;
            if (!ParseOperationResponse(view, &response) || response.transaction_id != tid) {
                *error = "the camera's Operation Response is malformed or of another transaction";
                return false;
            }
            out->response = response.code;
            out->response_params = response.params;
            return true;
        } else {
            *error = "the camera sent packet type " + std::to_string(type) + " during a transaction";
            return false;
        }
    }
}

// Gathers events for the whole of `wait`, not just until the first one. A failed read ends the
// gathering too, and the events collected so far are returned without its error.
std::vector<RecordedEvent> CameraLink::Events(std::chrono::milliseconds wait)
{
    std::vector<RecordedEvent> events;
    const Clock::time_point until = Clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        std::uint32_t type = 0;
        std::vector<std::uint8_t> payload;
        bool timed_out = false;
        std::string error;
        // A remaining time below zero is clamped to zero, and Receive then still takes what has
        // already arrived. A wait of 0 therefore collects the pending events without blocking.
        if (!Receive(event_, event_decoder_, left.count() > 0 ? left : std::chrono::milliseconds(0),
                     &type, &payload, &timed_out, &error)) {
            return events;
        }
        CodeAndParams event;
        const PacketView view{type, payload.data(), payload.size()};
        // Packets that are not events, or do not parse as one, are skipped, and the gathering goes
        // on.
        if (type == kEvent && ParseEvent(view, &event)) {
            RecordedEvent recorded;
            recorded.code = event.code;
            recorded.after = event.transaction_id;
            recorded.params = event.params;
            events.push_back(std::move(recorded));
        }
    }
}

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata
