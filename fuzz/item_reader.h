// Reads every item of a record as a careful host would, and traps when the
// library writes outside what the call reported: for the fuzz targets.
#ifndef CAMDATA_FUZZ_ITEM_READER_H
#define CAMDATA_FUZZ_ITEM_READER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "camdata/camdata.h"

namespace camdata::fuzz {

// The largest item: 19 on a live record, 7 bytes for each of the
// (0xFFFF - 8) / 6 entries a 16-bit table length can give.
constexpr std::size_t kLargestItem = 7 * ((0xFFFF - 8) / 6);

// Items 0 to 21 and 0xFFFFFFFF: a size query, then a fill into a buffer
// with a guard pattern after the queried size (after the largest item for
// item 19, whose size a live camera may change between the two calls). Every byte
// past the size the fill reported must keep the pattern; an item the record
// does not serve must write nothing at all.
inline void ReadEveryItem(CamData *record)
{
    constexpr std::uint8_t kGuard = 0xA5;
    std::vector<std::uint8_t> buffer;
    std::uint32_t items[23];
    for (std::uint32_t i = 0; i < 22; ++i) {
        items[i] = i;
    }
    items[22] = 0xFFFFFFFFu;
    for (const std::uint32_t item : items) {
        std::uint32_t size = 0x5A5A5A5A;
        const std::uint32_t queried = QsGetCamData(record, item, &size, nullptr);
        const bool served = item >= 1 && item <= 20;
        if (!served && (queried != RESULT_INVALID_PARAMETER || size != 0x5A5A5A5A)) {
            __builtin_trap();
        }
        if (queried == RESULT_OK && size > kLargestItem) {
            __builtin_trap();
        }
        const std::size_t room = item == 19 ? kLargestItem : queried == RESULT_OK ? size : 0;
        buffer.assign(room + 64, kGuard);
        std::uint32_t filled = 0x5A5A5A5A;
        const std::uint32_t result = QsGetCamData(record, item, &filled, buffer.data());
        if (!served && (result != RESULT_INVALID_PARAMETER || filled != 0x5A5A5A5A)) {
            __builtin_trap();
        }
        if (result == RESULT_OK && item != 18 && item != 19 && filled != size) {
            __builtin_trap();  // only the live items may answer differently
        }
        const std::size_t written = result == RESULT_OK || item == 18 ? filled : 0;
        if (result == RESULT_OK && written > kLargestItem) {
            __builtin_trap();
        }
        const std::size_t from = written < buffer.size() ? written : buffer.size();
        for (std::size_t b = from; b < buffer.size(); ++b) {
            if (buffer[b] != kGuard) {
                __builtin_trap();
            }
        }
    }
}

}  // namespace camdata::fuzz

#endif  // CAMDATA_FUZZ_ITEM_READER_H
