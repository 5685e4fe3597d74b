// The event queues: every open session gets each event, in order, and a
// client that never takes its events costs a bounded queue.
#include <gtest/gtest.h>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/events.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

TEST(EventQueues, GiveEachClientEveryEventOnceInOrder)
{
    EventQueues queues;
    const std::uint32_t a = queues.Attach();
    const std::uint32_t b = queues.Attach();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    const CameraEvent added{kEvObjectAdded, 7, {0x10}};
    const CameraEvent complete{kEvCaptureComplete, 7, {}};
    queues.Post(added);
    queues.Post(complete);
    EXPECT_EQ(queues.Take(a), (std::vector<CameraEvent>{added, complete}));
    EXPECT_TRUE(queues.Take(a).empty());
    queues.Detach(b);
    EXPECT_TRUE(queues.Take(b).empty());
    EXPECT_TRUE(queues.Take(0).empty());  // a session without a queue
}

TEST(EventQueues, KeepOnlyTheNewestOfAClientThatNeverTakes)
{
    EventQueues queues;
    const std::uint32_t idle = queues.Attach();
    for (std::uint32_t i = 0; i < kMaxPendingEvents + 10; ++i) {
        queues.Post(CameraEvent{kEvDevicePropChanged, i, {0xD010}});
    }
    const std::vector<CameraEvent> kept = queues.Take(idle);
    ASSERT_EQ(kept.size(), kMaxPendingEvents);
    EXPECT_EQ(kept.front().transaction_id, 10u);
    EXPECT_EQ(kept.back().transaction_id, kMaxPendingEvents + 9);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
