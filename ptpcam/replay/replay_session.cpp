#include "ptpcam/replay/replay_session.h"

#include <utility>

#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace replay {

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
    return camera_.Answer(request, data_out, &session_open_, &pending_);
}

Reply ReplaySession::RefuseData(const OperationRequest &request)
{
    static_cast<void>(request);
    Reply reply;
    reply.response = kRcGeneralError;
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
    return events;
}

EventFault ReplaySession::EventFaultFor(std::uint64_t nth)
{
    EventFault fault;
    const auto found = delays_.find(nth);
    if (found != delays_.end()) {
        fault.delay = found->second;
        delays_.erase(found);
    }
    return fault;
}

}  // namespace replay
}  // namespace ptpcam
}  // namespace camdata
