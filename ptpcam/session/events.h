// The camera's pending events, one queue per client with an open session.
//
// Whatever changes the camera (a capture, a deletion, a changed setting) is
// posted once and lands in every open session's queue, the acting client's
// included; each client's transport takes its own queue after each answer
// and sends the events on that client's event connection. A queue holds at
// most kMaxPendingEvents: a client that never lets its events be taken loses
// the oldest, and costs the camera no more memory than that.
//
// Every event posted is also kept in the camera's own record (the last
// kRaisedEventsKept), whether or not any client was there to be told: a
// test asks what the camera raised, not only what a client was sent.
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

// The most events the camera's record keeps (the oldest go first).
constexpr std::size_t kRaisedEventsKept = 4096;

class CameraClock;

// An event as the camera raised it.
struct RaisedEvent {
    std::uint64_t number = 0;  // 1 for the run's first event, and on
    CameraEvent event;
    std::size_t queued = 0;    // the sessions' queues it went to (0: none open)
    std::uint64_t ms = 0;      // the camera clock's milliseconds since start
};

class EventQueues {
public:
    // The clock the record's times come from (null: every time is 0);
    // `clock` must outlive the queues or be unset first.
    void set_clock(const CameraClock *clock) { clock_ = clock; }
    // A new, empty queue; its key is never 0 and never given twice.
    std::uint32_t Attach();
    // Drops the queue of `key` and what it holds (nothing for an unknown key).
    void Detach(std::uint32_t key);
    // Appends `event` to every queue.
    void Post(const CameraEvent &event);
    // Empties the queue of `key` and hands out what it held, oldest first.
    std::vector<CameraEvent> Take(std::uint32_t key);
    // The record, oldest first, from the event numbered `since` + 1 on.
    std::vector<RaisedEvent> Raised(std::uint64_t since = 0) const;
    // The number of the last event raised (0: none yet).
    std::uint64_t last_raised() const { return next_number_ - 1; }

private:
    const CameraClock *clock_ = nullptr;
    std::uint64_t next_number_ = 1;
    std::deque<RaisedEvent> raised_;
    std::uint32_t next_key_ = 1;
    std::map<std::uint32_t, std::deque<CameraEvent>> queues_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_EVENTS_H
