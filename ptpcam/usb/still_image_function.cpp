/*
 * Turns a host's transfers into calls on a session, and the session's replies into queued
 * containers. A command arrives in BulkOut, Command opens a transaction, DataOut gathers its data
 * phase if it has one, and Answer fills in_, which BulkIn drains over as many transfers as the
 * host submits. in_transaction_ spans that path: it holds events back in InterruptIn and tells
 * Cancel whether there is something to stop. A transfer that cannot go on yet gets kPending, and
 * the caller has to submit it again. The methods share these fields without a lock, so calls must
 * not overlap.
 */
#include "ptpcam/usb/still_image_function.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/usb/usb_container.h"

namespace camdata {
namespace ptpcam {

namespace {

UrbResult Done(std::size_t actual) { return UrbResult{UrbStatus::kComplete, actual}; }
UrbResult Status(UrbStatus status) { return UrbResult{status, 0}; }

// Copies what fits of a small answer into a control transfer's data stage.
UrbResult ControlIn(const std::vector<std::uint8_t> &answer, std::uint8_t *data, std::size_t size)
{
    // A host may ask for just the start of a descriptor to learn its full length, so a short
    // buffer is no overflow here: 18 bytes asked for with room for 8 complete with 8.
    const std::size_t n = std::min(answer.size(), size);
    // memcpy must not be given a null pointer even for zero bytes, and a request without a data
    // stage may come with one.
    if (n != 0) {
        std::memcpy(data, answer.data(), n);
    }
    return Done(n);
}

}  // namespace

// Members are initialised in the order the class declares them, which puts sessions_ and client_
// ahead of session_, whose initialiser calls the factory. Keep that order when adding fields.
StillImageFunction::StillImageFunction(const UsbDeviceIdentity &identity, SessionFactory sessions,
                                       std::uint32_t client, Clock clock)
    : identity_(identity), sessions_(std::move(sessions)), client_(client),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      session_(sessions_(client_))
{
}

StillImageFunction::~StillImageFunction() = default;

UrbResult StillImageFunction::Transfer(std::uint8_t endpoint, std::uint8_t *data, std::size_t size,
                                       bool zero_packet)
{
    // A host that selects a configuration below kConfigurationValue loses the three pipes until it
    // selects that value or the function is reset. Control transfers do not pass through here, so
    // it can still do so.
    if (!configured_) {
        return Status(UrbStatus::kNoEndpoint);
    }
    switch (endpoint) {
    case kBulkOutEndpoint:
        return BulkOut(data, size, zero_packet);
    case kBulkInEndpoint:
        return BulkIn(data, size);
    case kInterruptInEndpoint:
        return InterruptIn(data, size);
    default:
        return Status(UrbStatus::kNoEndpoint);
    }
}

// Lowers the flag and nothing else. After a broken transaction cancelled_ stays set, so Get Device
// Status can still report it once the host has cleared its pipes.
bool StillImageFunction::ClearHalt(std::uint8_t endpoint)
{
    switch (endpoint) {
    case kBulkInEndpoint:
        bulk_in_halted_ = false;
        return true;
    case kBulkOutEndpoint:
        bulk_out_halted_ = false;
        return true;
    case kInterruptInEndpoint:
        interrupt_halted_ = false;
        return true;
    default:
        return false;
    }
}

bool StillImageFunction::halted(std::uint8_t endpoint) const
{
    return (endpoint == kBulkInEndpoint && bulk_in_halted_) ||
           (endpoint == kBulkOutEndpoint && bulk_out_halted_) ||
           (endpoint == kInterruptInEndpoint && interrupt_halted_);
}

void StillImageFunction::Reset()
{
    // The data-phase fields not listed here need no reset: Command sets them when a phase begins,
    // or DataOut when its header arrives.
    in_.clear();
    events_.clear();
    zero_packet_due_ = false;
    in_transaction_ = false;
    in_data_out_ = false;
    data_out_.clear();
    data_out_.shrink_to_fit();
    bulk_in_halted_ = bulk_out_halted_ = interrupt_halted_ = false;
    cancelled_ = false;
    silent_ = false;
    gone_ = false;
    held_until_ = {};
    // Event faults are looked up by this count, so the new session's first event is number 1
    // again.
    events_taken_ = 0;
    last_event_ = CameraEvent{};
    configured_ = true;
    // The old session goes before the new one comes, so that what it held
    // for the client (an open capture, its rules) is given up first.
    session_.reset();
    session_ = sessions_(client_);
}

std::chrono::steady_clock::time_point StillImageFunction::held_until() const
{
    // The epoch stands for "nothing held" and must not win as the earlier time. With no held
    // answer and an event due at 500 ms the result is 500 ms; with an answer held until 300 ms it
    // is 300 ms. Looking at the front event is enough, since events leave in queue order.
    std::chrono::steady_clock::time_point until = held_until_;
    if (!events_.empty() && (until == std::chrono::steady_clock::time_point{} ||
                             events_.front().not_before < until)) {
        until = events_.front().not_before;
    }
    return until;
}

std::uint16_t StillImageFunction::DeviceStatus() const
{
    // A cancellation or a bulk halt outranks busy, so the host learns that it has to recover
    // before it is told to wait.
    if (cancelled_ || bulk_in_halted_ || bulk_out_halted_) {
        return kRcTransactionCancelled;
    }
    // During a data-out phase the device is waiting for the host, not working, so that does not
    // count as busy. Nor does an answer that is ready to be read.
    if (in_transaction_ && !in_data_out_ && (silent_ || clock_() < held_until_)) {
        return kRcDeviceBusy;
    }
    return kRcOk;
}

// ---- Bulk-out ----------------------------------------------------------------

UrbResult StillImageFunction::BulkOut(const std::uint8_t *data, std::size_t size, bool zero_packet)
{
    if (bulk_out_halted_) {
        return Status(UrbStatus::kStall);
    }
    // silent_ needs its own test: Answer queues nothing in that case, so answering() is false
    // although the transaction is still open.
    if (silent_ || answering()) {
        return Status(UrbStatus::kPending);
    }
    // A transfer ends its container when its last packet is short (or a
    // zero-length packet follows a full one).
    const bool ends_short = size % packet() != 0 || size == 0 || zero_packet;
    if (in_data_out_) {
        return DataOut(data, size, ends_short);
    }
    // The zero-length packet a host sends after a data container that already ended at its length
    // lands here, and must not be parsed as a command.
    if (size == 0) {
        return Done(0);
    }
    OperationRequest request;
    if (!ParseCommandContainer(data, size, &request)) {
        ProtocolError();
        return Status(UrbStatus::kStall);
    }
    // A well-formed command starts a new transaction, so a cancellation that the host never asked
    // about is no longer reported.
    cancelled_ = false;
    Command(request);
    return Done(size);
}

void StillImageFunction::Command(const OperationRequest &request)
{
    request_ = request;
    in_transaction_ = true;
    // With a data phase to come, the session is not run yet: the request is kept in request_ and
    // DataOut calls Handle when the phase ends. Without one, the answer is queued before this
    // transfer completes.
    if (session_->TakesDataOut(request)) {
        request_.data_phase = kDataPhaseOut;
        in_data_out_ = true;
        data_started_ = false;
        data_refused_ = false;
        data_cancelled_ = false;
        data_limit_ = session_->DataOutLimit(request_);
        data_received_ = 0;
        data_out_.clear();
        return;
    }
    request_.data_phase = kDataPhaseNoneOrIn;
    static const std::vector<std::uint8_t> kNoData;
    Answer(session_->Handle(request_, kNoData));
}

UrbResult StillImageFunction::DataOut(const std::uint8_t *data, std::size_t size, bool ends_short)
{
    std::size_t offset = 0;
    if (!data_started_) {
        ContainerHeader header;
        bool unknown = false;
        // The first transfer of the phase has to carry the header, and it must match the command
        // in both code and transaction id. A command sent where data is due fails here too.
        if (!ParseDataHeader(data, size, &header, &unknown) || header.code != request_.code ||
            header.transaction_id != request_.transaction_id) {
            if (data_cancelled_) {
                // What comes after a cancelled phase's header was lost: the
                // phase is over, and this transfer starts afresh.
                in_data_out_ = false;
                in_transaction_ = false;
                // With in_data_out_ lowered, BulkOut takes these bytes as a command, so the call
                // nests once and no deeper. The lost zero_packet does not matter, since it plays
                // no part for commands.
                return BulkOut(data, size, false);
            }
            ProtocolError();
            return Status(UrbStatus::kStall);
        }
        data_started_ = true;
        data_unknown_length_ = unknown;
        data_length_ = header.length;
        // Both lengths include the header. With a 12-byte header and 1012 announced, a transfer of
        // 512 raises the count from 12 to 512 and one of 500 brings it to 1012, which ends the
        // container.
        data_received_ = kContainerHeaderBytes;
        offset = kContainerHeaderBytes;
        // An announced length over the limit is refused before any payload is kept, but the phase
        // still has to be drained, or its remaining bytes would be taken for commands.
        if (!unknown && header.length - kContainerHeaderBytes > data_limit_) {
            data_refused_ = true;
        }
    }
    const std::size_t payload = size - offset;
    if (!data_unknown_length_ && payload > data_length_ - data_received_) {
        // Bytes past the container's own length.
        ProtocolError();
        return Status(UrbStatus::kStall);
    }
    // Refused and cancelled bytes are counted as well, because this count is what finds the end of
    // the container.
    data_received_ += payload;
    if (!data_refused_ && !data_cancelled_) {
        // This catches a container of unknown length, which the header check could not judge. One
        // of known length within the limit cannot get past it.
        if (data_out_.size() + payload > data_limit_) {
            data_refused_ = true;
            data_out_.clear();
            data_out_.shrink_to_fit();
        } else {
            data_out_.insert(data_out_.end(), data + offset, data + size);
        }
    }
    const bool whole = !data_unknown_length_ && data_received_ == data_length_;
    // With 512-byte packets, a transfer of 600 ends short and one of 1024 does not, unless a
    // zero-length packet follows. A container of unknown length is never whole, so after full
    // packets it stays open until a short or empty transfer comes.
    if (!whole && !ends_short) {
        return Done(size);
    }
    in_data_out_ = false;
    if (data_cancelled_) {
        in_transaction_ = false;
        return Done(size);
    }
    // The swap leaves data_out_ empty, and the payload's memory is released when this call returns
    // instead of staying with the function between operations.
    std::vector<std::uint8_t> kept;
    kept.swap(data_out_);
    // This case comes before the refusal: a container that was over the limit and also broke off
    // early is answered as incomplete.
    if (!whole && !data_unknown_length_) {
        // A short packet before the length the container announced.
        Reply reply;
        reply.response = kRcIncompleteTransfer;
        Answer(reply);
    } else if (data_refused_) {
        Answer(session_->RefuseData(request_));
    } else {
        Answer(session_->Handle(request_, kept));
    }
    return Done(size);
}

// ---- Bulk-in -----------------------------------------------------------------

void StillImageFunction::Answer(const Reply &reply)
{
    const TransportFault &fault = reply.fault;
    // A delay combines with any kind of fault, so it is set before the kinds are told apart.
    // BulkIn holds back whatever is queued until that time.
    if (fault.delay.count() > 0) {
        held_until_ = clock_() + fault.delay;
    }
    // in_transaction_ stays true here, so commands and new events are held back too, until Cancel
    // or Reset ends the silence.
    if (fault.kind == TransportFault::Kind::kStopAnswering) {
        silent_ = true;
        return;
    }
    if (fault.kind == TransportFault::Kind::kDropBeforeResponse ||
        fault.kind == TransportFault::Kind::kStall) {
        // No answer comes: the host's read fails on the halted pipe.
        InContainer none;
        // The halt travels as an empty container instead of being set now, so a delay runs out
        // first and the stall appears when the host reads.
        none.stall_after = true;
        in_.push_back(std::move(none));
        return;
    }
    if (reply.has_data) {
        InContainer data;
        std::uint64_t length = 0;
        // Inline bytes win when there are some. They are also the choice when neither a shared
        // slice nor a source is given, which makes an empty data phase of just a header.
        if (!reply.data.empty() || (!reply.shared.bytes && !reply.source.source)) {
            data.memory = reply.data;
            length = data.memory.size();
        } else if (reply.shared.bytes) {
            data.shared = reply.shared;
            length = reply.shared.length;
        } else {
            data.source = reply.source;
            length = reply.source.length;
        }
        // The header announces the full length even when a fault cuts the payload below: of 1000
        // bytes, 500 are sent under a header made for 1000.
        AppendDataContainerHeader(&data.head, request_.code, request_.transaction_id, length);
        data.payload = length;
        if (fault.kind == TransportFault::Kind::kDropMidData ||
            fault.kind == TransportFault::Kind::kShortData ||
            fault.kind == TransportFault::Kind::kDisconnectMidData) {
            data.payload = length / 2;
        }
        const bool drop = fault.kind == TransportFault::Kind::kDropMidData;
        const bool gone = fault.kind == TransportFault::Kind::kDisconnectMidData;
        data.stall_after = drop;
        data.gone_after = gone;
        data.zero_packet = fault.kind != TransportFault::Kind::kNoZeroPacket;
        in_.push_back(std::move(data));
        // After a drop or a disconnect no response may follow. Short data, by contrast, still gets
        // its normal response.
        if (drop || gone) {
            return;
        }
    }
    InContainer response;
    AppendResponseContainer(&response.head, reply.response, request_.transaction_id,
                            reply.params.data(), reply.params.size());
    in_.push_back(std::move(response));
}

bool StillImageFunction::ReadPayload(const InContainer &container, std::uint64_t offset,
                                     std::size_t count, std::uint8_t *into)
{
    // BulkIn relies on this early return: while it is still inside the header, the offset it
    // passes has wrapped below zero and must not be looked at.
    if (count == 0) {
        return true;
    }
    if (container.shared.bytes) {
        const SharedSlice &slice = container.shared;
        const std::size_t held = slice.bytes->size();
        // Each test makes the next subtraction valid, so none can wrap. With 100 bytes held and a
        // slice of 60 at 40, reading 10 at offset 50 fits and reading 11 fails.
        if (slice.offset > held || slice.length > held - slice.offset || offset > slice.length ||
            count > slice.length - offset) {
            return false;
        }
        std::memcpy(into, slice.bytes->data() + slice.offset + offset, count);
        return true;
    }
    if (container.source.source) {
        // The range is not checked here; a false from Read is treated like a failed check, and
        // BulkIn breaks the transaction off.
        return container.source.source->Read(container.source.offset + offset, count, into);
    }
    if (offset + count > container.memory.size()) {
        return false;
    }
    std::memcpy(into, container.memory.data() + offset, count);
    return true;
}

UrbResult StillImageFunction::BulkIn(std::uint8_t *data, std::size_t size)
{
    if (bulk_in_halted_) {
        return Status(UrbStatus::kStall);
    }
    if (silent_ || gone_ || clock_() < held_until_) {
        return Status(UrbStatus::kPending);
    }
    // The previous container filled its transfer exactly, so this one gets the packet that ends
    // it. If no container follows, the transaction ends here and events may flow.
    if (zero_packet_due_) {
        zero_packet_due_ = false;
        if (in_.empty()) {
            in_transaction_ = false;
        }
        return Done(0);
    }
    if (in_.empty()) {
        return Status(UrbStatus::kPending);
    }
    InContainer &container = in_.front();
    // Nothing to send, just the halt that Answer queued. The status then reads as cancelled until
    // the host has asked for it.
    if (container.total() == 0 && container.stall_after) {
        in_.clear();
        bulk_in_halted_ = true;
        cancelled_ = true;
        in_transaction_ = false;
        return Status(UrbStatus::kStall);
    }
    const std::uint64_t left = container.total() - container.sent;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, size));
    // The header's bytes first, then the payload's.
    std::size_t copied = 0;
    if (container.sent < container.head.size()) {
        copied = std::min(n, container.head.size() - static_cast<std::size_t>(container.sent));
        std::memcpy(data, container.head.data() + container.sent, copied);
    }
    // A small transfer may end inside the header: with 12 header bytes and room for 8, copied is 8
    // and this wraps, but the payload count is then 0.
    const std::uint64_t payload_at = container.sent + copied - container.head.size();
    if (!ReadPayload(container, payload_at, n - copied, data + copied)) {
        // The object changed under the camera: the phase cannot go on.
        ProtocolError();
        return Status(UrbStatus::kStall);
    }
    UrbStatus status = UrbStatus::kComplete;
    std::uint64_t advance = n;
    if (left > size && size % packet() != 0) {
        // The last packet did not fit: the rest of it is lost.
        status = UrbStatus::kOverflow;
        // With 512-byte packets, a 600-byte buffer and 2000 bytes left, the host gets 600 but the
        // position moves on by 1024: the second packet was sent whole and its last 424 bytes are
        // gone.
        advance = std::min<std::uint64_t>(left, (size / packet() + 1) * packet());
    }
    container.sent += advance;
    if (container.sent == container.total()) {
        // The flags are copied out first because pop_front destroys the container they belong to.
        const bool full_last = container.total() % packet() == 0 && container.zero_packet;
        const bool stall = container.stall_after;
        const bool gone = container.gone_after;
        in_.pop_front();
        if (gone) {
            in_.clear();
            gone_ = true;
            in_transaction_ = false;
        } else if (stall) {
            in_.clear();
            bulk_in_halted_ = true;
            cancelled_ = true;
            in_transaction_ = false;
        } else if (full_last && n == size && status == UrbStatus::kComplete) {
            zero_packet_due_ = true;
        } else if (in_.empty()) {
            in_transaction_ = false;
        }
    }
    return UrbResult{status, n};
}

// Breaks the transaction off from either direction and leaves the interrupt pipe and its queued
// events alone. cancelled_ is set besides the halts, so the status still tells of the failure
// after both pipes are cleared.
void StillImageFunction::ProtocolError()
{
    in_.clear();
    zero_packet_due_ = false;
    in_data_out_ = false;
    in_transaction_ = false;
    data_out_.clear();
    data_out_.shrink_to_fit();
    bulk_in_halted_ = true;
    bulk_out_halted_ = true;
    cancelled_ = true;
}

// ---- Interrupt-in ------------------------------------------------------------

void StillImageFunction::TakeEvents()
{
    for (CameraEvent &event : session_->TakeEvents()) {
        // Withheld and dropped events are counted too, so a fault's number means the order in
        // which events were taken, not the order in which they were sent.
        const EventFault fault = session_->EventFaultFor(++events_taken_);
        if (fault.kind == EventFault::Kind::kWithhold) {
            continue;
        }
        if (fault.kind == EventFault::Kind::kDrop) {
            // What the pipe already holds goes; then it halts.
            interrupt_halted_ = true;
            // The events after it in this batch are not queued either.
            return;
        }
        PendingEvent pending;
        AppendEventContainer(&pending.bytes, event.code, event.transaction_id,
                             event.params.data(), event.params.size());
        pending.not_before = clock_() + fault.delay;
        events_.push_back(std::move(pending));
        // The event is moved from last, after its bytes are built. From here on Get Extended Event
        // Data reports it, even while a delay still keeps it off the pipe.
        last_event_ = std::move(event);
    }
}

UrbResult StillImageFunction::InterruptIn(std::uint8_t *data, std::size_t size)
{
    if (interrupt_halted_) {
        return Status(UrbStatus::kStall);
    }
    // Events follow the answer of the operation that raised them.
    if (events_.empty() && !in_transaction_) {
        TakeEvents();
        if (interrupt_halted_ && events_.empty()) {
            return Status(UrbStatus::kStall);
        }
    }
    // Looking at the front alone keeps events in order: one without a delay waits behind an
    // earlier one held for 500 ms.
    if (events_.empty() || clock_() < events_.front().not_before) {
        return Status(UrbStatus::kPending);
    }
    // The bytes are moved out before the entry is destroyed. The event is used up even if the
    // buffer is too small: 16 bytes into 8 complete as an overflow and the other 8 are lost.
    const std::vector<std::uint8_t> bytes = std::move(events_.front().bytes);
    events_.pop_front();
    const std::size_t n = std::min(bytes.size(), size);
    std::memcpy(data, bytes.data(), n);
    return UrbResult{n < bytes.size() ? UrbStatus::kOverflow : UrbStatus::kComplete, n};
}

// ---- Control -----------------------------------------------------------------

UrbResult StillImageFunction::Control(const SetupPacket &setup, std::uint8_t *data,
                                      std::size_t size)
{
    // The setup packet's length binds both directions: a 64-byte buffer with a length of 8 takes
    // at most 8 bytes, and a Cancel that announces fewer than 6 is refused. A refusal on this pipe
    // sets no halt flag.
    if (size > setup.length) {
        size = setup.length;
    }
    switch (setup.kind()) {
    case 0:
        return StandardRequest(setup, data, size);
    case 1:
        return ClassRequest(setup, data, size);
    default:
        return Status(UrbStatus::kStall);
    }
}

UrbResult StillImageFunction::StandardRequest(const SetupPacket &setup, std::uint8_t *data,
                                              std::size_t size)
{
    const unsigned to = setup.recipient();
    // For an endpoint recipient, the low byte of the index is the endpoint address, direction bit
    // included.
    const std::uint8_t endpoint = static_cast<std::uint8_t>(setup.index);
    if (setup.device_to_host()) {
        std::vector<std::uint8_t> answer;
        switch (setup.request) {
        case kRequestGetDescriptor:
            if (to != 0 || !DescriptorFor(identity_, setup.value, setup.index, &answer)) {
                return Status(UrbStatus::kStall);
            }
            return ControlIn(answer, data, size);
        case kRequestGetStatus:
            if (to == 0) {
                answer = {0x01, 0x00};  // self-powered
            } else if (to == 1 && setup.index == kInterfaceNumber) {
                answer = {0x00, 0x00};
            } else if (to == 2 && (endpoint == kBulkInEndpoint || endpoint == kBulkOutEndpoint ||
                                   endpoint == kInterruptInEndpoint || endpoint == 0)) {
                answer = {static_cast<std::uint8_t>(halted(endpoint) ? 1 : 0), 0x00};
            } else {
                return Status(UrbStatus::kStall);
            }
            return ControlIn(answer, data, size);
        case kRequestGetConfiguration:
            return ControlIn({static_cast<std::uint8_t>(configured_ ? kConfigurationValue : 0)},
                             data, size);
        case kRequestGetInterface:
            return ControlIn({0}, data, size);
        default:
            return Status(UrbStatus::kStall);
        }
    }
    switch (setup.request) {
    case kRequestClearFeature:
    case kRequestSetFeature:
        if (to != 2 || setup.value != kFeatureEndpointHalt) {
            return Status(UrbStatus::kStall);
        }
        // The control endpoint has no halt flag, so both requests succeed without effect.
        if (endpoint == 0) {
            return Done(0);
        }
        // Called for Set Feature as well, as the test that the endpoint exists; the flag is raised
        // again just below. A halt set this way leaves in_ alone, so a queued answer goes on once
        // the halt is cleared.
        if (!ClearHalt(endpoint)) {
            return Status(UrbStatus::kStall);
        }
        if (setup.request == kRequestSetFeature) {
            bulk_in_halted_ = bulk_in_halted_ || endpoint == kBulkInEndpoint;
            bulk_out_halted_ = bulk_out_halted_ || endpoint == kBulkOutEndpoint;
            interrupt_halted_ = interrupt_halted_ || endpoint == kInterruptInEndpoint;
        }
        return Done(0);
    case kRequestSetConfiguration:
        if (setup.value > kConfigurationValue) {
            return Status(UrbStatus::kStall);
        }
        // Just the flag changes: the session, the queues and the halts carry over into the next
        // configuration.
        configured_ = setup.value == kConfigurationValue;
        return Done(0);
    case kRequestSetInterface:
        return setup.index == kInterfaceNumber && setup.value == 0 ? Done(0)
                                                                   : Status(UrbStatus::kStall);
    default:
        return Status(UrbStatus::kStall);
    }
}

UrbResult StillImageFunction::ClassRequest(const SetupPacket &setup, std::uint8_t *data,
                                           std::size_t size)
{
    if (setup.recipient() != 1 || setup.index != kInterfaceNumber) {
        return Status(UrbStatus::kStall);
    }
    std::vector<std::uint8_t> answer;
    switch (setup.request) {
    case kClassCancel: {
        std::uint32_t transaction_id = 0;
        if (setup.device_to_host() || !ParseCancelData(data, size, &transaction_id)) {
            return Status(UrbStatus::kStall);
        }
        Cancel(transaction_id);
        // The request succeeds even when the id matches no open transaction, because the host may
        // cancel just as the last bytes arrive.
        return Done(size);
    }
    case kClassDeviceReset:
        if (setup.device_to_host()) {
            return Status(UrbStatus::kStall);
        }
        Reset();
        return Done(0);
    case kClassGetDeviceStatus: {
        if (!setup.device_to_host()) {
            return Status(UrbStatus::kStall);
        }
        std::vector<std::uint8_t> halted_endpoints;
        for (std::uint8_t endpoint : {kBulkInEndpoint, kBulkOutEndpoint, kInterruptInEndpoint}) {
            if (halted(endpoint)) {
                halted_endpoints.push_back(endpoint);
            }
        }
        // The status is taken before cancelled_ is lowered. After a plain cancel the first query
        // says cancelled and the second says OK.
        AppendDeviceStatus(&answer, DeviceStatus(), halted_endpoints);
        // A cancellation is reported once; halts until they are cleared.
        if (!bulk_in_halted_ && !bulk_out_halted_) {
            cancelled_ = false;
        }
        return ControlIn(answer, data, size);
    }
    case kClassGetExtendedEventData:
        if (!setup.device_to_host()) {
            return Status(UrbStatus::kStall);
        }
        AppendExtendedEventData(&answer, last_event_);
        return ControlIn(answer, data, size);
    default:
        return Status(UrbStatus::kStall);
    }
}

void StillImageFunction::Cancel(std::uint32_t transaction_id)
{
    // A late cancel for a finished transaction must not touch the one now running.
    if (!in_transaction_ || transaction_id != request_.transaction_id) {
        return;
    }
    cancelled_ = true;
    // A silent or delayed answer is dropped along with its hold, so the next command is not kept
    // waiting by it.
    silent_ = false;
    held_until_ = {};
    in_.clear();
    zero_packet_due_ = false;
    if (in_data_out_) {
        // The rest of the phase is drained; no answer follows it.
        data_cancelled_ = true;
        data_out_.clear();
        data_out_.shrink_to_fit();
        return;
    }
    in_transaction_ = false;
}

}  // namespace ptpcam
}  // namespace camdata
