/*
 * Turns the byte stream of one peer into answers and a decision to keep or close the connection.
 * Receive cuts the stream into packets and Handle passes each to the handler for the current role.
 * The first packet fixes the role, and with it whether this object owns a client slot. On a
 * command connection, a request that announces data waits in pending_ until its End Data; other
 * requests go straight to Answer. Handlers return false, by way of Drop or Refuse, when the
 * connection must close.
 */
#include "ptpcam/transport/connection.h"

#include <cstdio>
#include <utility>

#include "ptpcam/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

// Four digits are the least, not the most: 4097 gives 0x1001 and 65537 gives 0x10001. The longest
// result, eight digits, fits the buffer with room to spare.
std::string Hex4(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

// An operation without a name, with parameters 1 and 2, reads like "operation 0x9999(0x0001,
// 0x0002) tid 7".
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

std::string Describe(const OperationAnswer &answer)
{
    const char *name = ResponseName(answer.code);
    std::string line = name != nullptr ? name : Hex4(answer.code);
    if (answer.has_data) {
        line += ", " + std::to_string(answer.data.size()) + " bytes";
    }
    return line;
}

}  // namespace

Connection::Connection(const EmulatedCamera &camera, ClientSlots *slots, LogSink log,
                       std::string tag)
    : camera_(camera), slots_(slots), log_(std::move(log)), tag_(std::move(tag))
{
}

Connection::~Connection()
{
    Release();
}

// Only a command connection owns a slot; an event connection merely shares its number. released_
// makes a second call harmless: the destructor calls this again, and by then the number could have
// gone to another client once the counter has wrapped.
void Connection::Release()
{
    if (role_ == Role::kCommand && !released_) {
        slots_->Close(number_);
        released_ = true;
    }
    open_ = false;
}

bool Connection::Receive(const std::uint8_t *data, std::size_t size,
                         std::vector<std::uint8_t> *out)
{
    if (!open_) {
        return false;
    }
    // One call may complete several packets or none. The loop handles packets until the decoder
    // needs more bytes, so the start of an unfinished packet waits there for the next call.
    decoder_.Feed(data, size);
    PacketView packet;
    for (;;) {
        switch (decoder_.Next(&packet)) {
        case PacketDecoder::Status::kNeedMore:
            return true;
        case PacketDecoder::Status::kMalformed:
            // Init Fail is an answer only to a connection that has not yet got past its first
            // packet; after that a broken stream is closed without one.
            if (role_ == Role::kPending) {
                return Refuse(kInitFailUnspecified, "malformed packet length", out);
            }
            return Drop("malformed packet length");
        case PacketDecoder::Status::kPacket:
            if (!Handle(packet, out)) {
                return false;
            }
            break;
        }
    }
}

// The role is read anew for every packet, so an Init request and the first operation can arrive in
// the same chunk and still reach different handlers.
bool Connection::Handle(const PacketView &packet, std::vector<std::uint8_t> *out)
{
    switch (role_) {
    case Role::kPending:
        return HandlePending(packet, out);
    case Role::kCommand:
        return in_data_out_ ? HandleDataOut(packet, out) : HandleCommand(packet, out);
    case Role::kEvent:
        return HandleEvent(packet, out);
    }
    return Drop("unknown state");
}

bool Connection::HandlePending(const PacketView &packet, std::vector<std::uint8_t> *out)
{
    if (packet.type == kInitCommandRequest) {
        InitCommandRequest request;
        if (!ParseInitCommandRequest(packet, &request)) {
            return Refuse(kInitFailUnspecified, "malformed Init Command Request", out);
        }
        // The slot is taken only after the request has parsed, so a malformed one costs no slot.
        // From here on the slot must be given back, and Release does that only for the command
        // role, so the role is set right away.
        const std::uint32_t number = slots_->Open();
        if (number == 0) {
            return Refuse(kInitFailBusy, "no free client slot", out);
        }
        role_ = Role::kCommand;
        number_ = number;
        AppendInitCommandAck(out, number_, camera_.guid(), camera_.friendly_name());
        Log("client " + std::to_string(number_) + " connected");
        return true;
    }
    if (packet.type == kInitEventRequest) {
        std::uint32_t number = 0;
        if (!ParseInitEventRequest(packet, &number)) {
            return Refuse(kInitFailUnspecified, "malformed Init Event Request", out);
        }
        // Fails for an unknown number and also for a client that has its event connection already,
        // so one client cannot have two. The number is then kept here as well, which lets the
        // server find both connections of a client and close them together.
        if (!slots_->AttachEvent(number)) {
            return Refuse(kInitFailRejected, "event connection for no waiting client", out);
        }
        role_ = Role::kEvent;
        number_ = number;
        AppendInitEventAck(out);
        Log("client " + std::to_string(number_) + " event connection");
        return true;
    }
    return Refuse(kInitFailUnspecified, "packet type " + std::to_string(packet.type) +
                                            " before Init", out);
}

bool Connection::HandleCommand(const PacketView &packet, std::vector<std::uint8_t> *out)
{
    // A probe that carries a payload does not match here and ends as an unexpected packet type,
    // which closes the connection.
    if (packet.type == kProbeRequest && packet.size == 0) {
        AppendProbeResponse(out);
        return true;
    }
    if (packet.type == kCancel) {
        // Nothing is in progress to cancel between transactions.
        std::uint32_t transaction_id = 0;
        return ParseCancel(packet, &transaction_id) ? true : Drop("malformed Cancel");
    }
    if (packet.type != kOperationRequest) {
        return Drop("unexpected packet type " + std::to_string(packet.type));
    }
    OperationRequest request;
    if (!ParseOperationRequest(packet, &request)) {
        return Drop("malformed Operation Request");
    }
    // Nothing is answered yet. The request is kept whole, since its answer needs its code,
    // parameters and transaction id after the data has come, and the flags and counts left by an
    // earlier data phase are reset.
    if (request.data_phase == kDataPhaseOut) {
        in_data_out_ = true;
        data_started_ = false;
        pending_ = request;
        data_expected_ = 0;
        data_received_ = 0;
        return true;
    }
    Answer(request, out);
    return true;
}

bool Connection::HandleDataOut(const PacketView &packet, std::vector<std::uint8_t> *out)
{
    // A cancel must name the transaction in progress. It gets no Operation Response; the
    // connection simply goes back to taking commands.
    if (packet.type == kCancel) {
        std::uint32_t transaction_id = 0;
        if (!ParseCancel(packet, &transaction_id) ||
            transaction_id != pending_.transaction_id) {
            return Drop("malformed Cancel");
        }
        Log("client " + std::to_string(number_) + ": " + Describe(pending_) + " cancelled");
        in_data_out_ = false;
        return true;
    }
    // The first packet of the phase must be Start Data with the request's transaction id. It only
    // sets the announced length; the bytes are counted from the packets that follow.
    if (!data_started_) {
        StartData start;
        if (packet.type != kStartData || !ParseStartData(packet, &start) ||
            start.transaction_id != pending_.transaction_id) {
            return Drop("expected Start Data");
        }
        data_started_ = true;
        data_expected_ = start.total_length;
        return true;
    }
    DataChunk chunk;
    if ((packet.type != kData && packet.type != kEndData) || !ParseDataChunk(packet, &chunk) ||
        chunk.transaction_id != pending_.transaction_id) {
        return Drop("expected Data or End Data");
    }
    // The bytes are not kept: the camera accepts no data. More bytes than
    // Start Data announced is a broken stream, unless it announced an
    // unknown length (all ones), which only End Data ends.
    data_received_ += chunk.size;
    const bool unknown_length = data_expected_ == ~std::uint64_t{0};
    // With 10 bytes announced, chunks of 6 and 5 make 11, and the second one closes the
    // connection. The sum is checked on every chunk, so an overrun is caught before End Data
    // arrives.
    if (!unknown_length && data_received_ > data_expected_) {
        return Drop("more data than Start Data announced");
    }
    // End Data can carry bytes of its own, so it is counted above before it ends the phase. The
    // flag is cleared so that the next packet is read as a command again.
    if (packet.type == kEndData) {
        in_data_out_ = false;
        Answer(pending_, out);
    }
    return true;
}

bool Connection::HandleEvent(const PacketView &packet, std::vector<std::uint8_t> *out)
{
    if (packet.type == kProbeRequest && packet.size == 0) {
        AppendProbeResponse(out);
        return true;
    }
    // The camera raises no events and has nothing to do with an initiator's.
    if (packet.type == kEvent || packet.type == kCancel) {
        return true;
    }
    return Drop("unexpected packet type " + std::to_string(packet.type) + " on the event connection");
}

// Appends the data phase, if there is one, before the response, as the response closes the
// transaction for the peer. session_ belongs to this connection and carries its state from one
// request to the next.
void Connection::Answer(const OperationRequest &request, std::vector<std::uint8_t> *out)
{
    const OperationAnswer answer = Perform(camera_, &session_, request);
    if (answer.has_data) {
        AppendDataIn(out, request.transaction_id, answer.data);
    }
    AppendOperationResponse(out, answer.code, request.transaction_id, answer.params,
                            answer.param_count);
    Log("client " + std::to_string(number_) + ": " + Describe(request) + " -> " +
        Describe(answer));
}

// Queues Init Fail and then closes. The false it returns means "close after sending", so the
// caller must still send what is in *out.
bool Connection::Refuse(std::uint32_t reason, const std::string &why,
                        std::vector<std::uint8_t> *out)
{
    AppendInitFail(out, reason);
    return Drop(why + ", Init Fail");
}

// Returns false in every case, so a handler can end with "return Drop(...)". It leaves the
// client's slot taken; Release or the destructor gives that back.
bool Connection::Drop(const std::string &why)
{
    open_ = false;
    Log(tag_ + (number_ != 0 ? " (client " + std::to_string(number_) + ")" : std::string()) +
        ": closing: " + why);
    return false;
}

void Connection::Log(const std::string &line) const
{
    if (log_) {
        log_(line);
    }
}

}  // namespace ptpcam
}  // namespace camdata
