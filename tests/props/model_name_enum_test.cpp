// ZvEnumCamModelName: the count, the capacity check and the slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "camdata/camdata.h"

namespace {

// The expected count is written out here, so a change in the length of the library's list fails
// these tests until this number follows. The highest slot index is therefore 43.
constexpr std::uint32_t kNames = 44;
constexpr std::size_t kSlot = CAMDATA_MODEL_NAME_SLOT_BYTES;

// Puts the value together low byte first, whatever the host's byte order. Each byte is widened to
// 32 unsigned bits before its shift, so the top byte moved up by 24 cannot overflow an int. The
// bytes 2C 00 00 00 give 44.
std::uint32_t ReadU32(const std::vector<std::uint8_t> &bytes, std::size_t offset)
{
    return std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
           std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24;
}

// Slots start after the 4-byte count, so slot 1 begins at 4 + kSlot. The string ends at the first
// NUL, so the slot must hold a terminated name.
std::string SlotName(const std::vector<std::uint8_t> &bytes, std::uint32_t slot)
{
    return std::string(reinterpret_cast<const char *>(bytes.data() + 4 + kSlot * slot));
}

TEST(EnumCamModelName, SizeQueryStoresTheCountWhateverTheSlotHeld)
{
    for (std::uint32_t held : {0u, 1u, 43u, 44u, 100u, 0xFFFFFFFFu}) {
        std::uint32_t count = held;
        EXPECT_EQ(ZvEnumCamModelName(&count, nullptr), RESULT_OK);
        EXPECT_EQ(count, kNames);
    }
}

TEST(EnumCamModelName, BufferDeclaredTooSmallIsRefusedAndNothingIsWritten)
{
    // 43 is one short of enough. The buffer really has room for all 44 names, so a wrong write
    // would land in owned memory and show up as a changed 0xFF.
    for (std::uint32_t held : {0u, 1u, 43u}) {
        std::vector<std::uint8_t> buffer(4 + kSlot * kNames, 0xFF);
        std::uint32_t count = held;
        EXPECT_EQ(ZvEnumCamModelName(&count, buffer.data()), RESULT_INVALID_PARAMETER);
        EXPECT_EQ(count, held);
        EXPECT_EQ(buffer, std::vector<std::uint8_t>(buffer.size(), 0xFF));
    }
}

TEST(EnumCamModelName, FillsCountAndSlotsAndLeavesTheRestOfEachSlot)
{
    // 44 is the exact fit; 100 leaves 56 spare slots, which must keep their 0xFF.
    for (std::uint32_t held : {44u, 100u}) {
        std::vector<std::uint8_t> buffer(4 + kSlot * held, 0xFF);
        std::uint32_t count = held;
        ASSERT_EQ(ZvEnumCamModelName(&count, buffer.data()), RESULT_OK);
        EXPECT_EQ(count, kNames);
        EXPECT_EQ(ReadU32(buffer, 0), kNames);
        for (std::uint32_t slot = 0; slot < kNames; ++slot) {
            const std::string name = SlotName(buffer, slot);
            ASSERT_FALSE(name.empty());
            const std::size_t start = 4 + kSlot * slot;
            // Begins behind the NUL: for "Model K10", 9 characters long, the first byte checked is
            // start + 10.
            for (std::size_t i = start + name.size() + 1; i < start + kSlot; ++i) {
                ASSERT_EQ(buffer[i], 0xFF) << "slot " << slot << " byte " << i - start;
            }
        }
        for (std::size_t i = 4 + kSlot * kNames; i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], 0xFF) << "beyond the last slot, byte " << i;
        }
    }
}

TEST(EnumCamModelName, ListsSingleNamesInOrderThatValue0xD032Accepts)
{
    std::vector<std::uint8_t> buffer(4 + kSlot * kNames, 0);
    std::uint32_t count = kNames;
    ASSERT_EQ(ZvEnumCamModelName(&count, buffer.data()), RESULT_OK);
    EXPECT_EQ(SlotName(buffer, 0), "Model K10");
    EXPECT_EQ(SlotName(buffer, 34), "Model P61");
    EXPECT_EQ(SlotName(buffer, 43), "Model C41");
    for (std::uint32_t slot = 0; slot < kNames; ++slot) {
        const std::string name = SlotName(buffer, slot);
        EXPECT_EQ(name.find(','), std::string::npos) << name;
        std::uint32_t size = 0;
        // Room for one count byte and a 260-byte text field. The count includes the NUL, so a name
        // of 9 characters gives 10.
        std::vector<std::uint8_t> value(261, 0xFF);
        EXPECT_EQ(ZvGetDevicePropValue(name.c_str(), 0xD032, &size, value.data(), 0), RESULT_OK)
            << name;
        EXPECT_EQ(size, 261u);
        EXPECT_EQ(value[0], name.size() + 1);
        EXPECT_EQ(std::memcmp(value.data() + 1, name.c_str(), name.size() + 1), 0);
    }
}

}  // namespace
