#include "ptpcam/session/session.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/session/handlers.h"

namespace camdata {
namespace ptpcam {
namespace {

Reply Response(std::uint16_t code)
{
    Reply reply;
    reply.response = code;
    return reply;
}

}  // namespace

Session::Session(CameraState &state, std::uint32_t client) : state_(state), client_(client)
{
    state_.faults().ClientConnected(client_);
}

SessionFactory Session::Factory(CameraState &state)
{
    return [&state](std::uint32_t client) { return std::make_unique<Session>(state, client); };
}

CameraIdentity IdentityOf(const EmulatedCamera &camera)
{
    return CameraIdentity{camera.guid(), camera.friendly_name()};
}

Session::~Session()
{
    // A capture this session opened ends with it, and makes nothing; one
    // it started stops after the pictures made so far.
    std::optional<OpenCapture> &open = state_.open_capture();
    if (open && open->owner == status_.event_queue) {
        open.reset();
    }
    EndCaptureOf(state_, status_.event_queue);
    state_.events().Detach(status_.event_queue);
    state_.ReleaseUpload(status_.upload_held);
    if (client_ != 0) {
        state_.faults().ClientGone(client_);
    }
}

std::size_t Session::DataOutLimit(const OperationRequest &request)
{
    const Operation *operation = FindOperation(request.code);
    if (operation == nullptr || operation->phase != Phase::kOut) {
        return 0;
    }
    if (request.code == kOpSendObjectInfo || request.code == kOpSendObject) {
        return UploadDataLimit(status_, request.code);
    }
    // SetDevicePropValue: the most a value of its property can be set from.
    const std::uint32_t property = request.Param(0);
    return property > 0xFFFF
               ? 0
               : state_.settings().MaxValueBytes(static_cast<std::uint16_t>(property));
}

bool Session::TakesDataOut(const OperationRequest &request)
{
    const Operation *operation = FindOperation(request.code);
    return operation != nullptr && operation->phase == Phase::kOut;
}

Reply Session::Handle(const OperationRequest &request, const std::vector<std::uint8_t> &data_out)
{
    return Perform(request, data_out, false);
}

Reply Session::RefuseData(const OperationRequest &request)
{
    static const std::vector<std::uint8_t> kNoData;
    return Perform(request, kNoData, true);
}

std::vector<CameraEvent> Session::TakeEvents()
{
    return state_.events().Take(status_.event_queue);
}

EventFault Session::EventFaultFor(std::uint64_t nth)
{
    return state_.faults().ConsultEvent(nth, client_);
}

Reply Session::Perform(const OperationRequest &request, const std::vector<std::uint8_t> &data_out,
                       bool data_out_refused)
{
    // Only the table's operations are counted by code (the rules name no
    // other), so a client that sends every code costs no memory.
    const Operation *operation = FindOperation(request.code);
    const std::uint64_t nth_of_code =
        operation != nullptr ? ++operations_by_code_[request.code] : 0;
    const FaultDecision decision =
        state_.faults().Consult(request.code, ++operations_, nth_of_code, client_);
    if (decision.fault.kind == TransportFault::Kind::kStopAnswering ||
        decision.fault.kind == TransportFault::Kind::kDropBeforeResponse) {
        // Nothing of this operation happens: the transport drops the
        // connection or stops answering.
        Reply reply = Response(kRcGeneralError);
        reply.fault = decision.fault;
        return reply;
    }

    Reply reply;
    if (decision.busy) {
        reply = Response(kRcDeviceBusy);
    } else if (operation == nullptr) {
        reply = Response(kRcOperationNotSupported);
    } else if (operation->needs_session && !status_.open) {
        reply = Response(kRcSessionNotOpen);
    } else {
        OperationCall call{state_, status_, request, data_out, data_out_refused};
        try {
            reply = operation->handler(call);
        } catch (const std::exception &) {
            // Memory ran out, most likely: the operation fails, the camera
            // goes on. Handlers change the state only once nothing can fail.
            reply = Response(kRcGeneralError);
        }
    }
    if (operation != nullptr) {
        OperationRecord record;
        record.client = client_;
        record.code = request.code;
        record.param_count = static_cast<std::uint8_t>(std::min(request.param_count,
                                                                record.params.size()));
        for (std::size_t i = 0; i < record.param_count; ++i) {
            record.params[i] = request.params[i];
        }
        record.response = reply.response;
        record.bytes_in = data_out.size();
        if (reply.has_data) {
            record.bytes_out = !reply.data.empty()       ? reply.data.size()
                               : reply.shared.length != 0 ? reply.shared.length
                                                          : reply.source.length;
        }
        state_.NotePerformed(record);
    }
    // A fault's delay holds the answer back; a capture's pictures keep
    // their own time.
    reply.fault.delay += decision.fault.delay;
    // A data-phase fault needs a data phase to spoil.
    if (reply.has_data && (!reply.data.empty() || reply.shared.length != 0)) {
        reply.fault.kind = decision.fault.kind;
    }
    return reply;
}

}  // namespace ptpcam
}  // namespace camdata
