// One host's USB still-image function, free of any bus: the transfers a
// host submits on each endpoint in, what completes them out. It knows no
// camera: each whole command (and its data-out phase) goes to the host's
// session (ptp/client_session.h), whose reply goes out on bulk-in as an
// optional data container and a response container, and the session's
// events go out on interrupt-in once no answer is pending.
//
// Transfers follow the bus's rules. A bulk-in transfer completes when its
// buffer is full or the container ends; a container whose length is a
// multiple of the packet size ends with a zero-length packet, which a
// larger transfer absorbs and which otherwise completes the next transfer
// with 0 bytes. A transfer whose size is not a whole number of packets and
// that the container overfills completes with an overflow, the rest of
// that packet lost. On bulk-out, a command is one transfer (it is shorter
// than a packet); a data container ends at its length or at a short packet
// (one that lies about its length, or whose length is unknown, ends there),
// and a zero-length transfer between containers is taken and changes
// nothing. While an answer waits to be read, bulk-out transfers wait too,
// so a host that sends without reading costs nothing more.
//
// What breaks the protocol (a container that lies about its length, a data
// container of another transaction, a command where data is due) halts
// both bulk endpoints: their transfers fail with a stall until the host
// clears each, and Get Device Status reports them. Nothing a host sends is
// read past its checked length, and no more of a data-out phase is kept
// than the session says the operation can take; a longer one is drained
// and answered by the session's refusal.
#ifndef CAMDATA_PTPCAM_USB_STILL_IMAGE_FUNCTION_H
#define CAMDATA_PTPCAM_USB_STILL_IMAGE_FUNCTION_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/usb/class_requests.h"
#include "ptpcam/usb/usb_descriptors.h"

namespace camdata {
namespace ptpcam {

enum class UrbStatus {
    kComplete,    // done, with `actual` bytes
    kPending,     // nothing to complete it yet: ask again later
    kStall,       // the endpoint is halted (or the control request refused)
    kOverflow,    // the device sent more than the transfer holds
    kNoEndpoint,  // no such endpoint in that direction
};

struct UrbResult {
    UrbStatus status = UrbStatus::kPending;
    std::size_t actual = 0;
};

class StillImageFunction {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `identity` must outlive the function; `sessions` makes the host's
    // session (again after a reset) with the connection number `client`;
    // `clock` (default: the steady clock) times held answers.
    StillImageFunction(const UsbDeviceIdentity &identity, SessionFactory sessions,
                       std::uint32_t client, Clock clock = nullptr);
    ~StillImageFunction();
    StillImageFunction(const StillImageFunction &) = delete;
    StillImageFunction &operator=(const StillImageFunction &) = delete;

    // A transfer on `endpoint`: bulk-out takes `size` bytes of `data` (and
    // a zero-length packet after a last full one when `zero_packet`); an
    // IN endpoint writes at most `size` bytes into `data`.
    UrbResult Transfer(std::uint8_t endpoint, std::uint8_t *data, std::size_t size,
                       bool zero_packet = false);
    // A control transfer: `data` holds the host's data stage (host to
    // device) or takes the device's, at most setup.length bytes.
    UrbResult Control(const SetupPacket &setup, std::uint8_t *data, std::size_t size);

    // CLEAR_FEATURE(ENDPOINT_HALT); false for an endpoint the interface
    // does not have.
    bool ClearHalt(std::uint8_t endpoint);
    bool halted(std::uint8_t endpoint) const;
    // A port reset or the class's Device Reset: the session ends and a new
    // one starts, every queue is emptied and every halt cleared.
    void Reset();

    // When a held answer is due (the earliest time a pending transfer may
    // complete), or the epoch when nothing is held.
    std::chrono::steady_clock::time_point held_until() const;
    // The status Get Device Status reports now.
    std::uint16_t DeviceStatus() const;
    // Whether an answer waits on bulk-in (bulk-out waits meanwhile).
    bool answering() const { return !in_.empty() || zero_packet_due_; }
    ClientSession *session() const { return session_.get(); }
    // The device has gone in the middle of a data phase (a fault): what
    // runs the bus unplugs it.
    bool gone() const { return gone_; }

private:
    // A container going out on bulk-in: `head` (a data container's header,
    // or a whole response) and then a payload of `payload` bytes from
    // `memory`, `shared` or `source`.
    struct InContainer {
        std::vector<std::uint8_t> head;
        std::vector<std::uint8_t> memory;
        SharedSlice shared;
        SourceSlice source;
        std::uint64_t payload = 0;
        std::uint64_t sent = 0;
        bool stall_after = false;  // halt bulk-in once it has gone
        bool gone_after = false;   // the device goes once it has gone
        bool zero_packet = true;   // a zero-length packet after whole packets
        std::uint64_t total() const { return head.size() + payload; }
    };
    struct PendingEvent {
        std::vector<std::uint8_t> bytes;
        std::chrono::steady_clock::time_point not_before;
    };

    UrbResult BulkOut(const std::uint8_t *data, std::size_t size, bool zero_packet);
    UrbResult BulkIn(std::uint8_t *data, std::size_t size);
    UrbResult InterruptIn(std::uint8_t *data, std::size_t size);
    UrbResult StandardRequest(const SetupPacket &setup, std::uint8_t *data, std::size_t size);
    UrbResult ClassRequest(const SetupPacket &setup, std::uint8_t *data, std::size_t size);
    void Command(const OperationRequest &request);
    UrbResult DataOut(const std::uint8_t *data, std::size_t size, bool ends_short);
    void Answer(const Reply &reply);
    void Cancel(std::uint32_t transaction_id);
    void ProtocolError();
    void TakeEvents();
    bool ReadPayload(const InContainer &container, std::uint64_t offset, std::size_t count,
                     std::uint8_t *into);
    std::size_t packet() const { return BulkPacketBytes(identity_.speed); }

    const UsbDeviceIdentity &identity_;
    SessionFactory sessions_;
    std::uint32_t client_;
    Clock clock_;
    std::unique_ptr<ClientSession> session_;
    bool configured_ = true;

    bool bulk_in_halted_ = false;
    bool bulk_out_halted_ = false;
    bool interrupt_halted_ = false;
    // The last transaction was cancelled or broken off, until Get Device
    // Status has said so once.
    bool cancelled_ = false;
    // The answer stops here for good (until a reset).
    bool silent_ = false;
    bool gone_ = false;

    // The transaction under way: its request, and a data-out phase in
    // progress (whether its header has come, its announced length, the
    // bytes received and those kept).
    bool in_transaction_ = false;
    OperationRequest request_;
    bool in_data_out_ = false;
    bool data_started_ = false;
    bool data_unknown_length_ = false;
    bool data_refused_ = false;
    bool data_cancelled_ = false;
    std::size_t data_limit_ = 0;
    std::uint64_t data_length_ = 0;    // the container's, header included
    std::uint64_t data_received_ = 0;  // header included
    std::vector<std::uint8_t> data_out_;

    std::deque<InContainer> in_;
    bool zero_packet_due_ = false;
    std::chrono::steady_clock::time_point held_until_{};

    std::deque<PendingEvent> events_;
    std::uint64_t events_taken_ = 0;
    CameraEvent last_event_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_USB_STILL_IMAGE_FUNCTION_H
