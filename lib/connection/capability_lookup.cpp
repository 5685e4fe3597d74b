#include "connection/capability_lookup.h"

namespace camdata {
namespace {
constexpr std::size_t kCountBytes = 2;
constexpr std::size_t kEntryBytes = 4;
constexpr std::uint32_t kPresentBit = 0x80000000u;
}  // namespace

CapabilityTable::CapabilityTable(const CameraBytes &bytes, std::uint32_t room) : bytes_(bytes)
{
    // When the stated count is not below the room, the room is at most the
    // stated count, so it fits 16 bits.
    const std::uint16_t stated = bytes.U16(0);
    count_ = stated < room ? stated : static_cast<std::uint16_t>(room);
}

std::uint32_t CapabilityTable::Entry(std::uint16_t index) const
{
    return bytes_.U32(kCountBytes + kEntryBytes * std::size_t{index});
}

bool LookupCapability(std::uint16_t index, const CapabilityTable &table, std::uint32_t *value)
{
    if (index >= table.count()) {
        return false;
    }
    const std::uint32_t entry = table.Entry(index);
    if ((entry & kPresentBit) == 0) {
        return false;
    }
    *value = entry & ~kPresentBit;
    return true;
}

}  // namespace camdata
