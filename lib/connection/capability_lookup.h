// The camera's CapabilityTable: a 16-bit count c, then c packed 32-bit
// entries. Entry i describes capability i; bit 31 set means present, and
// bits 0 to 30 are then its value.
#ifndef CAMDATA_CONNECTION_CAPABILITY_LOOKUP_H
#define CAMDATA_CONNECTION_CAPABILITY_LOOKUP_H

#include <cstdint>

#include "connection/camera_bytes.h"

namespace camdata {

class CapabilityTable {
public:
    // The table at the start of `bytes`, in a block made with room for
    // `room` entries. A count above the room is read as the room: entries
    // past it were never part of the block.
    CapabilityTable(const CameraBytes &bytes, std::uint32_t room);

    std::uint16_t count() const { return count_; }
    std::uint32_t Entry(std::uint16_t index) const;

private:
    CameraBytes bytes_;
    std::uint16_t count_ = 0;
};

// If `index` is below the table's count and bit 31 of its entry is set,
// stores the entry with bit 31 cleared in *value and returns true;
// otherwise returns false and stores nothing.
bool LookupCapability(std::uint16_t index, const CapabilityTable &table, std::uint32_t *value);

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_CAPABILITY_LOOKUP_H
