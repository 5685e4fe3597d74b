// One client's session with a replayed camera: the transport's
// ClientSession over the ReplayedCamera that all clients share. The
// events an answer raises go to this client, each held back by its
// recorded delay; the camera's own events (a control request's) go to
// every open session. The camera's fault rules meet every request and
// event as they meet the model camera's (fault_gate.h), for this
// client's connection number; every request is kept in the camera's
// record of operations.
#ifndef CAMDATA_PTPCAM_REPLAY_REPLAY_SESSION_H
#define CAMDATA_PTPCAM_REPLAY_REPLAY_SESSION_H

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/replay/replayed_camera.h"
#include "ptpcam/session/fault_gate.h"

namespace camdata {
namespace ptpcam {
namespace replay {

// The most data-out bytes a request to a replayed camera takes.
constexpr std::size_t kReplayDataOutLimit = std::size_t{1} << 20;

class ReplaySession : public ClientSession {
public:
    // `camera` must outlive the session. `client` is the client's
    // connection number (0: none; then only the rules for every client
    // meet it); the rules for the next client become its own, and its own
    // go with the session.
    explicit ReplaySession(ReplayedCamera &camera, std::uint32_t client = 0);
    ~ReplaySession() override;
    ReplaySession(const ReplaySession &) = delete;
    ReplaySession &operator=(const ReplaySession &) = delete;

    std::size_t DataOutLimit(const OperationRequest &request) override;
    bool TakesDataOut(const OperationRequest &request) override;
    Reply Handle(const OperationRequest &request, const std::vector<std::uint8_t> &data_out) override;
    Reply RefuseData(const OperationRequest &request) override;
    std::vector<CameraEvent> TakeEvents() override;
    EventFault EventFaultFor(std::uint64_t nth) override;

private:
    Reply Perform(const OperationRequest &request, const std::vector<std::uint8_t> &data_out,
                  bool data_out_refused);

    ReplayedCamera &camera_;
    std::uint32_t client_ = 0;
    FaultGate faults_;
    std::uint32_t queue_ = 0;  // the camera's own events, while the session is open
    bool session_open_ = false;
    std::vector<ReplayedEvent> pending_;
    std::uint64_t taken_ = 0;
    std::map<std::uint64_t, std::chrono::milliseconds> delays_;  // by nth event taken
};

}  // namespace replay
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_REPLAY_REPLAY_SESSION_H
