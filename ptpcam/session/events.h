// The camera's pending events, one queue per client with an open session.
//
// Whatever changes the camera (a capture, a deletion, a changed setting) is
// posted once and lands in every open session's queue, the acting client's
// included; each client's transport takes its own queue after each answer
// and sends the events on that client's event connection. A queue holds at
// most kMaxPendingEvents: a client that never lets its events be taken loses
// the oldest, and costs the camera no more memory than that.
#ifndef CAMDATA_PTPCAM_SESSION_EVENTS_H
#define CAMDATA_PTPCAM_SESSION_EVENTS_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {

// The transport takes every queue after each answer, so a queue holds what
// the operations since then raised: a deletion of every object raises one
// event per object. This bounds it.
constexpr std::size_t kMaxPendingEvents = std::size_t{1} << 16;

// The events the camera raises, as its DeviceInfo lists them.
inline constexpr std::uint16_t kCameraEvents[] = {
    kEvObjectAdded, kEvObjectRemoved, kEvStoreAdded, kEvStoreRemoved, kEvDevicePropChanged,
    kEvObjectInfoChanged, kEvStoreFull, kEvStorageInfoChanged, kEvCaptureComplete,
};

class EventQueues {
public:
    // A new, empty queue; its key is never 0 and never given twice.
    std::uint32_t Attach();
    // Drops the queue of `key` and what it holds (nothing for an unknown key).
    void Detach(std::uint32_t key);
    // Appends `event` to every queue.
    void Post(const CameraEvent &event);
    // Empties the queue of `key` and hands out what it held, oldest first.
    std::vector<CameraEvent> Take(std::uint32_t key);

private:
    std::uint32_t next_key_ = 1;
    std::map<std::uint32_t, std::deque<CameraEvent>> queues_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_EVENTS_H
