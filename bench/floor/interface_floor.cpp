/*
 * Serves records by copying blocks prepared in advance. FloorLoad lays out one block per record,
 * its offsets and sizes ahead of the item bytes, and enters its id in a hash table. FloorResetByID
 * finds the id and hands out a malloc'ed copy of the block, which FloorGetCamData reads through
 * the copied offsets and FloorRelease frees. The table and the blocks are globals without a lock,
 * written only by FloorLoad.
 */
#include "interface_floor.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kItems = 20;
constexpr std::uint32_t kOk = 0;
constexpr std::uint32_t kRefused = 0x60;  // as camdata refuses

// A made record: where each item sits in it and its size, then the bytes.
struct Layout {
    // Counted from the start of the block, so item 1 starts at sizeof(Layout), which is 168.
    std::uint32_t offset[kItems + 1];
    std::uint32_t size[kItems + 1];
};

struct Source {
    std::uint32_t id = 0;
    std::vector<unsigned char> block;  // a Layout, then the items' bytes
};

// Ids hashed into a table of twice the records' count or more, open
// addressing: the same kind of lookup as a prepared hash map.
std::vector<Source> sources;
std::vector<int> slots;  // index into sources + 1; 0: empty
std::size_t mask = 0;

std::size_t SlotOf(std::uint32_t id)
{
    // The product wraps at 64 bits, and the mask picks the slot from its upper half. Id 1 gives
    // 0x9E3779B9, which is slot 9 of 16.
    return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

struct FloorRecord {
    Layout layout;
};

void FloorLoad(std::size_t count, const std::uint32_t *ids, const std::uint8_t *const *bytes,
               const std::size_t (*offsets)[21], const std::uint32_t (*sizes)[21])
{
    std::size_t slotCount = 16;
    // A power of two, as the mask needs: 1000 records get 2048 slots. At least half stay empty, so
    // every probe ends.
    while (slotCount < 2 * count) {
        slotCount *= 2;
    }
    mask = slotCount - 1;
    slots.assign(slotCount, 0);
    sources.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Source &source = sources[i];
        source.id = ids[i];
        Layout layout{};
        std::uint32_t at = sizeof(Layout);
        for (std::uint32_t item = 1; item <= kItems; ++item) {
            layout.offset[item] = at;
            layout.size[item] = sizes[i][item];
            at += sizes[i][item];
        }
        source.block.resize(at);
        std::memcpy(source.block.data(), &layout, sizeof layout);
        for (std::uint32_t item = 1; item <= kItems; ++item) {
            std::memcpy(source.block.data() + layout.offset[item], bytes[i] + offsets[i][item],
                        layout.size[item]);
        }
        // A repeated id lands further along the probe, so a lookup finds the first record loaded
        // with it.
        std::size_t slot = SlotOf(ids[i]);
        while (slots[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots[slot] = static_cast<int>(i + 1);
    }
}

std::uint32_t FloorResetByID(std::uint32_t id, FloorRecord **out)
{
    for (std::size_t slot = SlotOf(id); slots[slot] != 0; slot = (slot + 1) & mask) {
        const Source &source = sources[static_cast<std::size_t>(slots[slot] - 1)];
        if (source.id == id) {
            void *block = std::malloc(source.block.size());
            if (block == nullptr) {
                return kRefused;
            }
            std::memcpy(block, source.block.data(), source.block.size());
            *out = static_cast<FloorRecord *>(block);
            return kOk;
        }
    }
    return kRefused;
}

std::uint32_t FloorGetCamData(FloorRecord *record, std::uint32_t item, std::uint32_t *size,
                              void *buffer)
{
    // Item 0 wraps to the largest value, so this one test refuses both 0 and anything above 20,
    // before `size` is written.
    if (item - 1 >= kItems) {
        return kRefused;
    }
    const std::uint32_t bytes = record->layout.size[item];
    *size = bytes;
    if (buffer != nullptr) {
        std::memcpy(buffer, reinterpret_cast<const unsigned char *>(record) +
                                record->layout.offset[item],
                    bytes);
    }
    return kOk;
}

std::uint32_t FloorRelease(FloorRecord *record)
{
    std::free(record);
    return kOk;
}
