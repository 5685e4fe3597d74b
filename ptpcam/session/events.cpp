/*
 * Copies each posted event into a bounded queue per key and into one numbered record, which has
 * its own cap. Attach hands out the key that Take and Detach need; Take empties that one queue,
 * while Raised copies from the record and leaves it whole.
 */
#include "ptpcam/session/events.h"

#include <algorithm>
#include <iterator>

#include "ptpcam/session/camera_clock.h"

namespace camdata {
namespace ptpcam {

std::uint32_t EventQueues::Attach()
{
    const std::uint32_t key = next_key_++;
    // The counter wraps to 0 after 4294967295, and EndCaptureOf reads 0 as no owner.
    if (next_key_ == 0) {
        next_key_ = 1;
    }
    // Indexing creates the empty queue, and Post reaches only queues that exist.
    queues_[key];
    return key;
}

void EventQueues::Detach(std::uint32_t key)
{
    queues_.erase(key);
}

void EventQueues::Post(const CameraEvent &event)
{
    for (auto &entry : queues_) {
        std::deque<CameraEvent> &queue = entry.second;
        if (queue.size() == kMaxPendingEvents) {
            queue.pop_front();
        }
        queue.push_back(event);
    }
    if (raised_.size() == kRaisedEventsKept) {
        raised_.pop_front();
    }
    raised_.push_back(RaisedEvent{next_number_++, event, queues_.size(),
                                  clock_ != nullptr ? clock_->ElapsedMs() : 0});
}

std::vector<RaisedEvent> EventQueues::Raised(std::uint64_t since) const
{
    // Numbers rise along the record, so the first match starts the wanted tail.
    const auto first = std::find_if(raised_.begin(), raised_.end(),
                                    [since](const RaisedEvent &r) { return r.number > since; });
    return std::vector<RaisedEvent>(first, raised_.end());
}

std::vector<CameraEvent> EventQueues::Take(std::uint32_t key)
{
    auto found = queues_.find(key);
    if (found == queues_.end() || found->second.empty()) {
        return {};
    }
    std::vector<CameraEvent> events(std::make_move_iterator(found->second.begin()),
                              std::make_move_iterator(found->second.end()));
    // The moved-from events still occupy the queue until this.
    found->second.clear();
    return events;
}

}  // namespace ptpcam
}  // namespace camdata
