// The client slots: numbers nobody can guess, an event connection only from
// its client's address and only once, and the limit on clients.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ptpcam/ptpip/client_slots.h"

namespace camdata {
namespace ptpcam {
namespace {

TEST(ClientSlots, DrawsNumbersThatDoNotFollowEachOther)
{
    ClientSlots slots(1);
    std::set<std::uint32_t> seen;
    int next_to_previous = 0;
    std::uint32_t previous = 0;
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t number = slots.Open("127.0.0.1");
        ASSERT_NE(number, 0u);
        seen.insert(number);
        next_to_previous += number - previous <= 4 || previous - number <= 4;
        previous = number;
        slots.Close(number);
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_EQ(next_to_previous, 0);
}

TEST(ClientSlots, SkipsZeroAndNumbersInUse)
{
    std::vector<std::uint32_t> draws = {0, 5, 5, 0, 9};
    std::size_t at = 0;
    ClientSlots slots(2, [&] { return draws[at++ % draws.size()]; });
    EXPECT_EQ(slots.Open("a"), 5u);
    EXPECT_EQ(slots.Open("a"), 9u);
    EXPECT_EQ(slots.Open("a"), 0u);  // both slots taken
    // A source that only repeats a number in use gives up instead of looping.
    ClientSlots stuck(2, [] { return 3u; });
    EXPECT_EQ(stuck.Open("a"), 3u);
    EXPECT_EQ(stuck.Open("a"), 0u);
}

TEST(ClientSlots, AttachesAnEventConnectionFromTheClientsAddressOnce)
{
    ClientSlots slots(2);
    const std::uint32_t number = slots.Open("192.0.2.1");
    EXPECT_FALSE(slots.AttachEvent(number, "192.0.2.2"));
    EXPECT_FALSE(slots.AttachEvent(number + 1, "192.0.2.1"));
    EXPECT_FALSE(slots.AttachEvent(0, "192.0.2.1"));
    EXPECT_TRUE(slots.AttachEvent(number, "192.0.2.1"));
    EXPECT_FALSE(slots.AttachEvent(number, "192.0.2.1"));
    slots.Close(number);
    EXPECT_FALSE(slots.AttachEvent(number, "192.0.2.1"));
    EXPECT_EQ(slots.open_count(), 0u);
}

TEST(ClientSlots, JoinsAFixedEventNumberToTheOneClientWaitingAtItsAddressWhenAllowed)
{
    std::uint32_t next = 100;
    const auto numbers = [&next] { return next++; };
    struct Case {
        const char *what;
        bool allowed;
        std::vector<std::string> clients;  // each opens a slot: 100, 101, ...
        std::uint32_t asked;
        std::string peer;
        std::uint32_t joined;
    };
    const Case cases[] = {
        {"off by default", false, {"192.0.2.1"}, 1, "192.0.2.1", 0},
        {"the one client waiting there", true, {"192.0.2.1", "192.0.2.9"}, 1, "192.0.2.1", 100},
        {"no client waits at that address", true, {"192.0.2.1"}, 1, "192.0.2.2", 0},
        {"two clients wait there", true, {"192.0.2.1", "192.0.2.1"}, 1, "192.0.2.1", 0},
        // A number that names a client is judged as always: its own address only.
        {"another client's number", true, {"192.0.2.1", "192.0.2.9"}, 101, "192.0.2.1", 0},
    };
    for (const Case &c : cases) {
        next = 100;
        ClientSlots slots(4, numbers);
        slots.set_any_event_number(c.allowed);
        for (const std::string &peer : c.clients) {
            slots.Open(peer);
        }
        EXPECT_EQ(slots.AttachWaitingEvent(c.asked, c.peer), c.joined) << c.what;
        if (c.joined != 0) {
            // Joined once, as by its own number.
            EXPECT_FALSE(slots.AttachEvent(c.joined, c.peer)) << c.what;
            EXPECT_EQ(slots.AttachWaitingEvent(c.asked, c.peer), 0u) << c.what;
        }
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
