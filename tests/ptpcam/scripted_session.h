// A client session for the transport's tests: every reply comes from a
// script the test writes, and every call is recorded, so that a test sees
// exactly what the transport did with a reply and what it handed over.
#ifndef CAMDATA_TESTS_PTPCAM_SCRIPTED_SESSION_H
#define CAMDATA_TESTS_PTPCAM_SCRIPTED_SESSION_H

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {
namespace testing {

// What every session of a test shares: the script and the record. The
// server's thread and the test's read it, hence the lock.
struct Script {
    std::function<Reply(const OperationRequest &, const std::vector<std::uint8_t> &)> reply =
        [](const OperationRequest &, const std::vector<std::uint8_t> &) {
            Reply r;
            r.response = kRcOk;
            return r;
        };
    std::size_t data_out_limit = 0;
    // Whether a request has a data-out phase (null: when the limit is not 0).
    std::function<bool(const OperationRequest &)> takes_data_out;
    std::uint16_t refusal = kRcInvalidParameter;
    // Events each Handle raises.
    std::vector<CameraEvent> events_per_request;
    // What becomes of the nth event of the client's event connection (null: sent).
    std::function<EventFault(std::uint64_t nth)> event_fault;

    std::mutex lock;
    std::vector<std::size_t> data_out_sizes;  // one per Handle
    int refused = 0;

    SessionFactory Factory();
};

class ScriptedSession : public ClientSession {
public:
    explicit ScriptedSession(Script *script) : script_(script) {}

    std::size_t DataOutLimit(const OperationRequest &) override
    {
        std::lock_guard<std::mutex> hold(script_->lock);
        return script_->data_out_limit;
    }
    bool TakesDataOut(const OperationRequest &request) override
    {
        std::lock_guard<std::mutex> hold(script_->lock);
        return script_->takes_data_out ? script_->takes_data_out(request)
                                       : script_->data_out_limit > 0;
    }
    Reply Handle(const OperationRequest &request,
                 const std::vector<std::uint8_t> &data_out) override
    {
        std::lock_guard<std::mutex> hold(script_->lock);
        script_->data_out_sizes.push_back(data_out.size());
        for (CameraEvent event : script_->events_per_request) {
            event.transaction_id = request.transaction_id;
            events_.push_back(event);
        }
        return script_->reply(request, data_out);
    }
    Reply RefuseData(const OperationRequest &) override
    {
        std::lock_guard<std::mutex> hold(script_->lock);
        ++script_->refused;
        Reply r;
        r.response = script_->refusal;
        return r;
    }
    std::vector<CameraEvent> TakeEvents() override
    {
        std::vector<CameraEvent> taken;
        taken.swap(events_);
        return taken;
    }
    EventFault EventFaultFor(std::uint64_t nth) override
    {
        std::lock_guard<std::mutex> hold(script_->lock);
        return script_->event_fault ? script_->event_fault(nth) : EventFault{};
    }

private:
    Script *script_;
    std::vector<CameraEvent> events_;
};

inline SessionFactory Script::Factory()
{
    return [this](std::uint32_t) { return std::make_unique<ScriptedSession>(this); };
}

// A reply with a data-in phase of `bytes`, shared, and `fault`.
inline Reply SharedDataReply(const std::shared_ptr<const std::vector<std::uint8_t>> &bytes,
                             TransportFault::Kind fault = TransportFault::Kind::kNone)
{
    Reply r;
    r.response = kRcOk;
    r.has_data = true;
    r.shared = SharedSlice{bytes, 0, bytes->size()};
    r.fault.kind = fault;
    return r;
}

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_SCRIPTED_SESSION_H
