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
    const Operation *operation = FindOperation(request.code);
    const FaultDecision decision = faults_.Admit(state_.faults(), request.code, client_);
    Reply reply;
    if (FaultGate::Unanswered(decision)) {
        // Nothing of this operation happens: the transport drops the
        // connection or stops answering.
        FaultGate::Stopped(decision, &reply);
        return reply;
    }
    if (FaultGate::Stopped(decision, &reply)) {
        // Busy: the operation is not carried out.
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
        state_.NotePerformed(RecordOf(client_, request, data_out.size(), reply));
    }
    FaultGate::Spoil(decision, &reply);
    return reply;
}

}  // namespace ptpcam
}  // namespace camdata
