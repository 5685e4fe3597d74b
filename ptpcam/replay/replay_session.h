// One client's session with a replayed camera: the transport's
// ClientSession over the ReplayedCamera that all clients share. The
// events an answer raises go to this client, each held back by its
// recorded delay.
#ifndef CAMDATA_PTPCAM_REPLAY_REPLAY_SESSION_H
#define CAMDATA_PTPCAM_REPLAY_REPLAY_SESSION_H

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/replay/replayed_camera.h"

namespace camdata {
namespace ptpcam {
namespace replay {

// The most data-out bytes a request to a replayed camera takes.
constexpr std::size_t kReplayDataOutLimit = std::size_t{1} << 20;

class ReplaySession : public ClientSession {
public:
    // `camera` must outlive the session.
    explicit ReplaySession(ReplayedCamera &camera) : camera_(camera) {}

    std::size_t DataOutLimit(const OperationRequest &request) override;
    bool TakesDataOut(const OperationRequest &request) override;
    Reply Handle(const OperationRequest &request, const std::vector<std::uint8_t> &data_out) override;
    Reply RefuseData(const OperationRequest &request) override;
    std::vector<CameraEvent> TakeEvents() override;
    EventFault EventFaultFor(std::uint64_t nth) override;

private:
    ReplayedCamera &camera_;
    bool session_open_ = false;
    std::vector<ReplayedEvent> pending_;
    std::uint64_t taken_ = 0;
    std::map<std::uint64_t, std::chrono::milliseconds> delays_;  // by nth event taken
};

}  // namespace replay
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_REPLAY_REPLAY_SESSION_H
