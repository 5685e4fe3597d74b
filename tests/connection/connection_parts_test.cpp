// The parts the connection build reads camera bytes with: the bounded
// reader, the capability lookup and the size of the block.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "connection/camera_bytes.h"
#include "connection/capability_lookup.h"
#include "connection/device_info_block.h"

namespace camdata {
namespace {

TEST(CameraBytes, ReadsPastTheEndAreZero)
{
    const std::uint8_t bytes[] = {0x11, 0x22, 0x33};
    const CameraBytes area(bytes, sizeof bytes);
    EXPECT_EQ(area.U16(1), 0x3322u);
    EXPECT_EQ(area.U32(0), 0x00332211u);
    EXPECT_EQ(area.U32(2), 0x00000033u);
    EXPECT_EQ(area.U8(1000), 0u);
    EXPECT_EQ(area.Slice(2, 100).size(), 1u);
    EXPECT_EQ(area.Slice(5, 1).size(), 0u);
    // A text field without a NUL reads as its first width - 1 bytes.
    EXPECT_EQ(area.TextLength(0, 8), 3u);
    EXPECT_EQ(area.TextLength(0, 3), 2u);
}

TEST(LookupCapability, PresentOnlyBelowTheCountWithBit31)
{
    // Count 3: entries 0x80000005, 0x7FFFFFFF, 0xFFFFFFFF; a fourth entry
    // lies past the count.
    const std::vector<std::uint8_t> bytes = {3,    0,    5,    0,    0,    0x80, 0xFF, 0xFF,
                                             0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0,    0,
                                             0,    0x80};
    const CapabilityTable table(CameraBytes(bytes.data(), bytes.size()), 44);
    const struct {
        std::uint16_t index;
        bool present;
        std::uint32_t value;
    } cases[] = {{0, true, 5}, {1, false, 0x12345678}, {2, true, 0x7FFFFFFF}, {3, false, 0x12345678}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        std::uint32_t value = 0x12345678;
        EXPECT_EQ(LookupCapability(c.index, table, &value), c.present);
        EXPECT_EQ(value, c.value);
    }
    // The same bytes in a block made with room for 2: the count reads as 2.
    const CapabilityTable small(CameraBytes(bytes.data(), bytes.size()), 2);
    EXPECT_EQ(small.count(), 2u);
    std::uint32_t value = 0;
    EXPECT_FALSE(LookupCapability(2, small, &value));
}

TEST(DeviceInfoBlock, SizeAndRoom)
{
    EXPECT_EQ(DeviceInfoBlockBytes(44), 832u);
    EXPECT_EQ(DeviceInfoBlockBytes(60), 896u);
    EXPECT_EQ(DeviceInfoBlockBytes(0), 656u);
    EXPECT_EQ(DeviceInfoBlockBytes(0xFFFFFFFF), 656u + 4u * 0xFFFFu);
    EXPECT_EQ(CapabilityRoom(0x10000), 0xFFFFu);
    EXPECT_EQ(CapabilityRoom(61), 61u);
}

}  // namespace
}  // namespace camdata
