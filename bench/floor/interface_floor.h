// The interface's floor: a shared library of its own with the same three
// record functions as camdata (make by id, read an item with its size
// query, release), doing the least work that gives the same bytes: the id
// hashed to find its record, one malloc and memcpy to make, a bounds check
// and a memcpy per read, free. The benchmark calls it through the PLT as a
// host calls camdata, so that camdata's time can be held against the cost
// of the calls themselves.
#ifndef CAMDATA_BENCH_FLOOR_INTERFACE_FLOOR_H
#define CAMDATA_BENCH_FLOOR_INTERFACE_FLOOR_H

#include <cstddef>
#include <cstdint>

#if defined(CAMDATA_BENCH_BUILDING_FLOOR)
#define FLOOR_API extern "C" __attribute__((visibility("default")))
#else
#define FLOOR_API extern "C"
#endif

struct FloorRecord;

// The records the floor makes: `count` records, record i has the id ids[i]
// and the 20 items whose bytes start at bytes[i] + offsets[i][item] and
// have sizes[i][item] bytes (item 1 to 20; index 0 unused). The floor keeps
// its own copy. Called once, before any other call.
FLOOR_API void FloorLoad(std::size_t count, const std::uint32_t *ids,
                         const std::uint8_t *const *bytes, const std::size_t (*offsets)[21],
                         const std::uint32_t (*sizes)[21]);

FLOOR_API std::uint32_t FloorResetByID(std::uint32_t id, FloorRecord **out);
FLOOR_API std::uint32_t FloorGetCamData(FloorRecord *record, std::uint32_t item,
                                        std::uint32_t *size, void *buffer);
FLOOR_API std::uint32_t FloorRelease(FloorRecord *record);

#endif  // CAMDATA_BENCH_FLOOR_INTERFACE_FLOOR_H
