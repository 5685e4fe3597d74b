// The setup packet and the class requests' data.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ptpcam/usb/class_requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ClassRequests, TheSetupPacketRoundTrips)
{
    // 0xA1 is 1010 0001 in binary: the top bit means device to host, the next two give kind 1, and
    // the low five give recipient 1. The length 0x14 is stored low byte first.
    const Bytes bytes{0xA1, 0x67, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00};
    SetupPacket setup;
    ASSERT_TRUE(ParseSetupPacket(bytes.data(), bytes.size(), &setup));
    EXPECT_TRUE(setup.device_to_host());
    EXPECT_EQ(setup.kind(), 1u);
    EXPECT_EQ(setup.recipient(), 1u);
    EXPECT_EQ(setup.request, kClassGetDeviceStatus);
    EXPECT_EQ(setup.length, 0x14);
    Bytes back;
    AppendSetupPacket(&back, setup);
    EXPECT_EQ(back, bytes);
    // One byte short of the eight a setup packet has.
    EXPECT_FALSE(ParseSetupPacket(bytes.data(), 7, &setup));
}

TEST(ClassRequests, CancelTakesExactlyItsCodeAndATransaction)
{
    struct Case {
        Bytes data;
        bool ok;
    };
    // Good data is six bytes, the code 0x4001 and a 32-bit transaction id, both low byte first.
    // The refused rows are a byte short, a byte long, a different code and no data.
    const Case cases[] = {
        {{0x01, 0x40, 7, 0, 0, 0},    true},
        {{0x01, 0x40, 7, 0, 0},       false},
        {{0x01, 0x40, 7, 0, 0, 0, 0}, false},
        {{0x02, 0x40, 7, 0, 0, 0},    false},
        {{},                          false},
    };
    for (const Case &c : cases) {
        std::uint32_t transaction = 0;
        EXPECT_EQ(ParseCancelData(c.data.data(), c.data.size(), &transaction), c.ok);
        if (c.ok) {
            EXPECT_EQ(transaction, 7u);
        }
    }
}

TEST(ClassRequests, DeviceStatusAndExtendedEventData)
{
    Bytes status;
    AppendDeviceStatus(&status, 0x2001, {});
    EXPECT_EQ(status, (Bytes{4, 0, 0x01, 0x20}));
    // The function appends, so the first answer has to be cleared away.
    status.clear();
    AppendDeviceStatus(&status, 0x201F, {0x81, 0x02});
    // The leading length counts itself: 4 bytes for length and code, plus 4 for each of the two
    // endpoint numbers, makes 12.
    EXPECT_EQ(status, (Bytes{12, 0, 0x1F, 0x20, 0x81, 0, 0, 0, 0x02, 0, 0, 0}));

    CameraEvent event;
    event.code = 0x4002;
    event.transaction_id = 3;
    event.params = {0x10};
    Bytes extended;
    AppendExtendedEventData(&extended, event);
    // After the code, the transaction and a count of 1, the parameter is preceded by its own size,
    // 4.
    EXPECT_EQ(extended, (Bytes{0x02, 0x40, 3, 0, 0, 0, 1, 0, 4, 0, 0x10, 0, 0, 0}));
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
