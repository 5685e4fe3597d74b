#include "ptpcam/replay/replay_session.h"

#include <exception>
#include <utility>

#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace replay {

ReplaySession::ReplaySession(ReplayedCamera &camera, std::uint32_t client)
    : camera_(camera), client_(client)
{
    camera_.faults().ClientConnected(client_);
}

ReplaySession::~ReplaySession()
{
    if (session_open_) {
        camera_.events().Detach(queue_);
        camera_.SessionClosed();
    }
    if (client_ != 0) {
        camera_.faults().ClientGone(client_);
    }
}

std::size_t ReplaySession::DataOutLimit(const OperationRequest &request)
{
    static_cast<void>(request);
    return kReplayDataOutLimit;
}

bool ReplaySession::TakesDataOut(const OperationRequest &request)
{
    return camera_.TakesDataOut(request.code);
}

Reply ReplaySession::Handle(const OperationRequest &request, const std::vector<std::uint8_t> &data_out)
{
    return Perform(request, data_out, false);
}

Reply ReplaySession::RefuseData(const OperationRequest &request)
{
    return Perform(request, {}, true);
}

Reply ReplaySession::Perform(const OperationRequest &request,
                             const std::vector<std::uint8_t> &data_out, bool data_out_refused)
{
    const FaultDecision decision = faults_.Admit(camera_.faults(), request.code, client_);
    Reply reply;
    if (FaultGate::Unanswered(decision)) {
        // Nothing of this request happens: the transport drops the
        // connection or stops answering.
        FaultGate::Stopped(decision, &reply);
        return reply;
    }
    if (FaultGate::Stopped(decision, &reply)) {
        // Busy: the request is not answered from the recording.
    } else if (data_out_refused) {
        reply.response = kRcGeneralError;
    } else {
        const bool was_open = session_open_;
        try {
            reply = camera_.Answer(request, data_out, &session_open_, &pending_);
        } catch (const std::exception &) {
            // Memory ran out, most likely: the request fails, the camera
            // goes on.
            reply = Reply{};
            reply.response = kRcGeneralError;
        }
        if (session_open_ != was_open) {
            if (session_open_) {
                queue_ = camera_.events().Attach();
                camera_.SessionOpened();
            } else {
                camera_.events().Detach(queue_);
                camera_.SessionClosed();
            }
        }
    }
    camera_.NotePerformed(RecordOf(client_, request, data_out.size(), reply));
    FaultGate::Spoil(decision, &reply);
    return reply;
}

std::vector<CameraEvent> ReplaySession::TakeEvents()
{
    std::vector<CameraEvent> events;
    for (ReplayedEvent &pending : pending_) {
        ++taken_;
        if (pending.delay.count() > 0) {
            delays_[taken_] = pending.delay;
        }
        events.push_back(std::move(pending.event));
    }
    pending_.clear();
    if (session_open_) {
        for (CameraEvent &event : camera_.events().Take(queue_)) {
            ++taken_;
            events.push_back(std::move(event));
        }
    }
    return events;
}

EventFault ReplaySession::EventFaultFor(std::uint64_t nth)
{
    EventFault fault = camera_.faults().ConsultEvent(nth, client_);
    const auto found = delays_.find(nth);
    if (found != delays_.end()) {
        fault.delay += found->second;
        delays_.erase(found);
    }
    return fault;
}

}  // namespace replay
}  // namespace ptpcam
}  // namespace camdata
