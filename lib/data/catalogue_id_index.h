// The id index of the catalogue: every model id with the first row that
// has it, made by the compiler from the rows (data/model_catalogue.cpp), so that
// a lookup by id hashes the id once and compares it with one entry, seldom
// two, however many rows the catalogue has, where a search from the first
// row compares every row in turn.
//
// A slot holds a row number plus one (0: an empty slot). An id's hash picks
// its first slot; a taken slot passes on to the next. The rows go in in
// catalogue order and an id that an earlier row holds already is left out,
// so a lookup finds the first row with the id.
#ifndef CAMDATA_DATA_CATALOGUE_ID_INDEX_H
#define CAMDATA_DATA_CATALOGUE_ID_INDEX_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "base/record.h"

namespace camdata {

// At least twice as many slots as rows, a power of two: at least half the
// slots stay empty and every probe ends soon.
constexpr std::size_t IdIndexSlotsFor(std::size_t rows)
{
    std::size_t slots = 16;
    while (slots < 2 * rows) {
        slots *= 2;
    }
    return slots;
}

template <std::size_t Slots>
struct CatalogueIdIndex {
    static_assert((Slots & (Slots - 1)) == 0, "a power of two");
    static constexpr std::size_t kSlots = Slots;
    std::uint32_t ids[Slots];   // the id of the slot's row
    std::uint16_t rows[Slots];  // its row number + 1; 0: empty
};

// The first slot of an id: the top bits of one multiplication, which spreads
// ids that differ in their low bits (0x101, 0x102, ...) over the table.
template <std::size_t Slots>
constexpr std::size_t IdSlot(std::uint32_t id)
{
    return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> 40) & (Slots - 1);
}

// The number of the first row with `id` (from 0), or `none`.
template <std::size_t Slots>
constexpr std::size_t FindIdRow(const CatalogueIdIndex<Slots> &index, std::uint32_t id,
                                std::size_t none)
{
    for (std::size_t slot = IdSlot<Slots>(id); index.rows[slot] != 0;
         slot = (slot + 1) & (Slots - 1)) {
        if (index.ids[slot] == id) {
            return index.rows[slot] - 1u;
        }
    }
    return none;
}

// The index of the rows up to the first null reference.
template <std::size_t Slots, std::size_t N>
constexpr CatalogueIdIndex<Slots> IndexCatalogueIds(const CamData *const (&rows)[N])
{
    CatalogueIdIndex<Slots> index{};
    for (std::size_t row = 0; row < N && rows[row] != nullptr; ++row) {
        if (2 * (row + 1) > Slots || row + 1 > 0xFFFF) {
            // While the compiler makes the index, this stops the build.
            throw std::length_error("the catalogue outgrew its id index");
        }
        const std::uint32_t id = rows[row]->modelId;
        std::size_t slot = IdSlot<Slots>(id);
        while (index.rows[slot] != 0 && index.ids[slot] != id) {
            slot = (slot + 1) & (Slots - 1);
        }
        if (index.rows[slot] == 0) {
            index.ids[slot] = id;
            index.rows[slot] = static_cast<std::uint16_t>(row + 1);
        }
    }
    return index;
}

}  // namespace camdata

#endif  // CAMDATA_DATA_CATALOGUE_ID_INDEX_H
