// GetDeviceInfo, OpenSession and CloseSession.
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/session/handlers.h"

namespace camdata {
namespace ptpcam {

Reply GetDeviceInfo(OperationCall &call)
{
    return RespondWithData(call.state.device_info());
}

Reply OpenSession(OperationCall &call)
{
    // The refusal carries the id of the session already open, and that session stays as it was.
    if (call.session.open) {
        return Respond(kRcSessionAlreadyOpen, {call.session.id});
    }
    if (call.request.Param(0) == 0) {
        return Respond(kRcInvalidParameter);
    }
    call.session.open = true;
    call.session.id = call.request.Param(0);
    // This key also marks who owns a capture, since CloseSession hands it to EndCaptureOf.
    call.session.event_queue = call.state.events().Attach();
    return Respond(kRcOk);
}

Reply CloseSession(OperationCall &call)
{
    // A capture it started stops after the pictures made so far.
    EndCaptureOf(call.state, call.session.event_queue);
    // Detaching comes after EndCaptureOf so that the CaptureComplete it posts still reaches this
    // client's queue.
    call.state.events().Detach(call.session.event_queue);
    call.state.ReleaseUpload(call.session.upload_held);
    // Reset last, because the steps above still read event_queue and upload_held.
    call.session = SessionStatus();
    return Respond(kRcOk);
}

}  // namespace ptpcam
}  // namespace camdata
