#include "ptpcam/ptpip/connection.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/wire_reader.h"

namespace camdata {
namespace ptpcam {
namespace {

constexpr std::uint64_t kUnknownLength = ~std::uint64_t{0};

std::string Hex4(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

std::string Describe(const OperationRequest &request)
{
    const char *name = OperationName(request.code);
    std::string line = name != nullptr ? name : "operation " + Hex4(request.code);
    if (request.param_count != 0) {
        line += "(";
        for (std::size_t i = 0; i < request.param_count; ++i) {
            line += (i == 0 ? "" : ", ") + Hex4(request.params[i]);
        }
        line += ")";
    }
    return line + " tid " + std::to_string(request.transaction_id);
}

std::string Describe(const Reply &reply, std::size_t data_size)
{
    const char *name = ResponseName(reply.response);
    std::string line = name != nullptr ? name : Hex4(reply.response);
    if (reply.has_data) {
        line += ", " + std::to_string(data_size) + " bytes";
    }
    switch (reply.fault.kind) {
    case TransportFault::Kind::kNone:
        break;
    case TransportFault::Kind::kDropBeforeResponse:
        line += ", fault: drop before the response";
        break;
    case TransportFault::Kind::kDropMidData:
        line += ", fault: drop mid data";
        break;
    case TransportFault::Kind::kShortData:
        line += ", fault: short data";
        break;
    case TransportFault::Kind::kStopAnswering:
        line += ", fault: stop answering";
        break;
    case TransportFault::Kind::kStall:
    case TransportFault::Kind::kNoZeroPacket:
    case TransportFault::Kind::kDisconnectMidData:
        line += ", fault: USB only";
        break;
    }
    if (reply.fault.delay.count() > 0) {
        line += ", delayed " + std::to_string(reply.fault.delay.count()) + " ms";
    }
    return line;
}

// The reply's data-in bytes as one shared slice: its own vector moved into
// shared ownership, or the shared bytes it names when they lie within
// their buffer. False for a slice outside its buffer.
bool DataSlice(Reply *reply, SharedSlice *slice)
{
    if (reply->shared.bytes == nullptr && reply->source.source != nullptr) {
        return true;  // read as it goes out
    }
    if (reply->shared.bytes != nullptr) {
        const std::size_t size = reply->shared.bytes->size();
        if (reply->shared.offset > size || reply->shared.length > size - reply->shared.offset) {
            return false;
        }
        *slice = reply->shared;
        return true;
    }
    slice->length = reply->data.size();
    slice->offset = 0;
    slice->bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(reply->data));
    return true;
}

}  // namespace

Connection::Connection(const CameraIdentity &identity, ClientSlots *slots,
                       SessionFactory sessions, LogSink log, std::string tag, std::string peer)
    : identity_(identity),
      slots_(slots),
      sessions_(std::move(sessions)),
      log_(std::move(log)),
      tag_(std::move(tag)),
      peer_(std::move(peer))
{
}

Connection::~Connection()
{
    Release();
}

void Connection::Release()
{
    if (role_ == Role::kCommand && !released_) {
        slots_->Close(number_);
        released_ = true;
    }
    open_ = false;
    session_.reset();
}

void Connection::Feed(const std::uint8_t *data, std::size_t size)
{
    if (open_ && !stopped_) {
        decoder_.Feed(data, size);
    }
}

Connection::Step Connection::Next(Outgoing *out)
{
    *out = Outgoing{};
    if (!open_) {
        return Step::kClosed;
    }
    if (stopped_) {
        return Step::kNeedMore;
    }
    PacketView packet;
    for (;;) {
        switch (decoder_.Next(&packet)) {
        case PacketDecoder::Status::kNeedMore:
            if (data_in_.active) {
                NextDataPacket(out);
                return Step::kSend;
            }
            return Step::kNeedMore;
        case PacketDecoder::Status::kMalformed:
            if (role_ == Role::kPending) {
                Refuse(kInitFailUnspecified, "malformed packet length", out);
                return Step::kSend;
            }
            Drop("malformed packet length");
            return Step::kClosed;
        case PacketDecoder::Status::kPacket:
            ++packets_;
            Handle(packet, out);
            if (!out->empty() || out->after != Outgoing::After::kGoOn) {
                return Step::kSend;
            }
            if (!open_) {
                return Step::kClosed;
            }
            break;
        }
    }
}

bool Connection::Receive(const std::uint8_t *data, std::size_t size,
                         std::vector<std::uint8_t> *out)
{
    if (!open_) {
        return false;
    }
    Feed(data, size);
    Outgoing next;
    for (;;) {
        switch (Next(&next)) {
        case Step::kNeedMore:
            return true;
        case Step::kClosed:
            return false;
        case Step::kSend:
            next.AppendTo(out);
            if (next.after == Outgoing::After::kClose) {
                return false;
            }
            break;
        }
    }
}

void Connection::Handle(const PacketView &packet, Outgoing *out)
{
    switch (role_) {
    case Role::kPending:
        return HandlePending(packet, out);
    case Role::kCommand:
        if (data_in_.active) {
            return HandleDuringDataIn(packet, out);
        }
        return in_data_out_ ? HandleDataOut(packet, out) : HandleCommand(packet, out);
    case Role::kEvent:
        return HandleEvent(packet, out);
    }
}

void Connection::HandlePending(const PacketView &packet, Outgoing *out)
{
    if (packet.type == kInitCommandRequest) {
        InitCommandRequest request;
        if (!ParseInitCommandRequest(packet, &request)) {
            return Refuse(kInitFailUnspecified, "malformed Init Command Request", out);
        }
        const std::uint32_t number = slots_->Open(peer_);
        if (number == 0) {
            return Refuse(kInitFailBusy, "no free client slot", out);
        }
        session_ = sessions_ ? sessions_(number) : nullptr;
        if (session_ == nullptr) {
            slots_->Close(number);
            return Refuse(kInitFailBusy, "no session for the client", out);
        }
        role_ = Role::kCommand;
        number_ = number;
        AppendInitCommandAck(out->Own(), number_, identity_.guid, identity_.name);
        Log("client " + std::to_string(number_) + " connected");
        return;
    }
    if (packet.type == kInitEventRequest) {
        std::uint32_t number = 0;
        if (!ParseInitEventRequest(packet, &number)) {
            return Refuse(kInitFailUnspecified, "malformed Init Event Request", out);
        }
        if (!slots_->AttachEvent(number, peer_)) {
            number = slots_->AttachWaitingEvent(number, peer_);
            if (number == 0) {
                return Refuse(kInitFailRejected, "event connection for no waiting client", out);
            }
        }
        role_ = Role::kEvent;
        number_ = number;
        AppendInitEventAck(out->Own());
        Log("client " + std::to_string(number_) + " event connection");
        return;
    }
    Refuse(kInitFailUnspecified, "packet type " + std::to_string(packet.type) + " before Init",
           out);
}

void Connection::HandleCommand(const PacketView &packet, Outgoing *out)
{
    if (packet.type == kProbeRequest && packet.size == 0) {
        return AppendProbeResponse(out->Own());
    }
    if (packet.type == kCancel) {
        // Nothing is in progress to cancel between transactions.
        std::uint32_t transaction_id = 0;
        if (!ParseCancel(packet, &transaction_id)) {
            Drop("malformed Cancel");
        }
        return;
    }
    if (cancelled_ != 0 && (packet.type == kStartData || packet.type == kData ||
                            packet.type == kEndData)) {
        std::uint32_t tid = 0;
        WireReader reader(packet.payload, packet.size);
        if (reader.U32(&tid) && tid == cancelled_) {
            return;  // on its way before the Cancel
        }
    }
    if (packet.type != kOperationRequest) {
        return Drop("unexpected packet type " + std::to_string(packet.type));
    }
    cancelled_ = 0;
    OperationRequest request;
    if (!ParseOperationRequest(packet, &request)) {
        return Drop("malformed Operation Request");
    }
    if (request.data_phase == kDataPhaseOut) {
        in_data_out_ = true;
        data_started_ = false;
        data_refused_ = false;
        pending_ = request;
        data_limit_ = session_->DataOutLimit(request);
        data_expected_ = 0;
        data_received_ = 0;
        data_out_.clear();
        return;
    }
    Answer(request, out);
}

void Connection::HandleDataOut(const PacketView &packet, Outgoing *out)
{
    if (packet.type == kCancel) {
        std::uint32_t transaction_id = 0;
        if (!ParseCancel(packet, &transaction_id) ||
            transaction_id != pending_.transaction_id) {
            return Drop("malformed Cancel");
        }
        // The host stops its upload: the operation is not carried out, and
        // the Data it had already sent for it is let go as it comes.
        Log("client " + std::to_string(number_) + ": " + Describe(pending_) + " cancelled");
        in_data_out_ = false;
        data_out_ = std::vector<std::uint8_t>();
        cancelled_ = pending_.transaction_id;
        AppendOperationResponse(out->Own(), kRcTransactionCancelled, cancelled_, nullptr, 0);
        return;
    }
    if (!data_started_) {
        StartData start;
        if (packet.type != kStartData || !ParseStartData(packet, &start) ||
            start.transaction_id != pending_.transaction_id) {
            return Drop("expected Start Data");
        }
        data_started_ = true;
        data_expected_ = start.total_length;
        data_refused_ = data_expected_ != kUnknownLength && data_expected_ > data_limit_;
        return;
    }
    DataChunk chunk;
    if ((packet.type != kData && packet.type != kEndData) || !ParseDataChunk(packet, &chunk) ||
        chunk.transaction_id != pending_.transaction_id) {
        return Drop("expected Data or End Data");
    }
    // More bytes than Start Data announced is a broken stream, unless it
    // announced an unknown length (all ones), which only End Data ends.
    data_received_ += chunk.size;
    if (data_expected_ != kUnknownLength && data_received_ > data_expected_) {
        return Drop("more data than Start Data announced");
    }
    // Bytes past the operation's limit are counted, never kept.
    if (!data_refused_ && data_received_ > data_limit_) {
        data_refused_ = true;
        data_out_ = std::vector<std::uint8_t>();
    }
    if (!data_refused_) {
        const std::uint8_t *bytes = packet.payload + (packet.size - chunk.size);
        data_out_.insert(data_out_.end(), bytes, bytes + chunk.size);
    }
    if (packet.type != kEndData) {
        return;
    }
    in_data_out_ = false;
    if (data_refused_) {
        Log("client " + std::to_string(number_) + ": " + Describe(pending_) + ": " +
            std::to_string(data_received_) + " data bytes, more than the " +
            std::to_string(data_limit_) + " it takes");
    }
    Answer(pending_, out);
    data_out_ = std::vector<std::uint8_t>();
}

void Connection::HandleEvent(const PacketView &packet, Outgoing *out)
{
    if (packet.type == kProbeRequest && packet.size == 0) {
        return AppendProbeResponse(out->Own());
    }
    // The initiator's events and cancels mean nothing to the camera.
    if (packet.type == kEvent || packet.type == kCancel) {
        return;
    }
    Drop("unexpected packet type " + std::to_string(packet.type) + " on the event connection");
}

void Connection::Answer(const OperationRequest &request, Outgoing *out)
{
    Reply reply = data_refused_ ? session_->RefuseData(request)
                                : session_->Handle(request, data_out_);
    data_refused_ = false;
    SharedSlice data;
    if (reply.has_data && !DataSlice(&reply, &data)) {
        Log("client " + std::to_string(number_) + ": " + Describe(request) +
            ": the reply's data lies outside its buffer");
        reply = Reply{};
        reply.response = kRcGeneralError;
    }
    const bool from_source = reply.has_data && data.bytes == nullptr;
    const std::uint64_t data_length = from_source ? reply.source.length : data.length;
    Log("client " + std::to_string(number_) + ": " + Describe(request) + " -> " +
        Describe(reply, static_cast<std::size_t>(data_length)));

    const TransportFault &fault = reply.fault;
    out->delay = fault.delay;
    using Kind = TransportFault::Kind;
    if (fault.kind == Kind::kStopAnswering) {
        stopped_ = true;
        out->after = Outgoing::After::kStopAnswering;
        return;
    }
    if (fault.kind == Kind::kDropBeforeResponse ||
        (fault.kind == Kind::kDropMidData && !reply.has_data)) {
        open_ = false;
        out->after = Outgoing::After::kClose;
        return;
    }
    if (reply.has_data) {
        const bool cut = fault.kind == Kind::kDropMidData || fault.kind == Kind::kShortData;
        AppendStartData(out->Own(), request.transaction_id, data_length);
        data_in_ = DataIn{};
        data_in_.active = true;
        data_in_.request = request;
        data_in_.memory = data;
        data_in_.source = reply.source;
        data_in_.to_send = cut ? data_length / 2 : data_length;
        data_in_.close_after = fault.kind == Kind::kDropMidData;
        data_in_.response = reply.response;
        data_in_.params = std::move(reply.params);
        // The first packet goes with Start Data; a phase of one packet goes
        // out whole with its response.
        return NextDataPacket(out);
    }
    const std::size_t count = std::min(reply.params.size(), kMaxOperationParams);
    AppendOperationResponse(out->Own(), reply.response, request.transaction_id,
                            reply.params.data(), count);
}

void Connection::NextDataPacket(Outgoing *out)
{
    // One packet at a time, so that a Cancel read between two ends the
    // phase. Bytes in memory go out as slices of them, without a copy; a
    // source's are read for this packet only.
    DataIn &d = data_in_;
    const std::uint32_t tid = d.request.transaction_id;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(kDataInPacketBytes, d.to_send - d.sent));
    const bool last = d.sent + n == d.to_send;
    AppendDataHeader(out->Own(), last && !d.close_after ? kEndData : kData, tid, n);
    if (d.memory.bytes != nullptr) {
        out->Share(SharedSlice{d.memory.bytes, d.memory.offset + static_cast<std::size_t>(d.sent), n});
    } else {
        std::vector<std::uint8_t> *own = out->Own();
        const std::size_t at = own->size();
        own->resize(at + n);
        if (n != 0 && !d.source.source->Read(d.source.offset + d.sent, n, own->data() + at)) {
            // Start Data has promised bytes that are no longer there.
            Log("client " + std::to_string(number_) + ": " + Describe(d.request) +
                ": the object can no longer be read, closing");
            own->resize(at);
            d = DataIn{};
            open_ = false;
            out->after = Outgoing::After::kClose;
            return;
        }
    }
    d.sent += n;
    if (!last) {
        return;
    }
    if (d.close_after) {
        d = DataIn{};
        open_ = false;
        out->after = Outgoing::After::kClose;
        return;
    }
    const std::size_t count = std::min(d.params.size(), kMaxOperationParams);
    AppendOperationResponse(out->Own(), d.response, tid, d.params.data(), count);
    d = DataIn{};
}

void Connection::HandleDuringDataIn(const PacketView &packet, Outgoing *out)
{
    if (packet.type == kProbeRequest && packet.size == 0) {
        return AppendProbeResponse(out->Own());
    }
    std::uint32_t transaction_id = 0;
    if (packet.type != kCancel || !ParseCancel(packet, &transaction_id)) {
        return Drop("packet type " + std::to_string(packet.type) + " during a data-in phase");
    }
    if (transaction_id != data_in_.request.transaction_id) {
        return;  // a late Cancel of a transaction that has ended
    }
    // The host stops the transfer: no more Data, the response says so.
    Log("client " + std::to_string(number_) + ": " + Describe(data_in_.request) +
        " cancelled after " + std::to_string(data_in_.sent) + " data bytes");
    AppendOperationResponse(out->Own(), kRcTransactionCancelled, transaction_id, nullptr, 0);
    data_in_ = DataIn{};
}

void Connection::Refuse(std::uint32_t reason, const std::string &why, Outgoing *out)
{
    AppendInitFail(out->Own(), reason);
    out->after = Outgoing::After::kClose;
    Drop(why + ", Init Fail");
}

void Connection::Drop(const std::string &why)
{
    open_ = false;
    Log(tag_ + (number_ != 0 ? " (client " + std::to_string(number_) + ")" : std::string()) +
        ": closing: " + why);
}

void Connection::Log(const std::string &line) const
{
    if (log_) {
        log_(line);
    }
}

}  // namespace ptpcam
}  // namespace camdata
