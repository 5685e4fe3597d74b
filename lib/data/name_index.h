// The name index of a property table or name list: constant data, made by
// the compiler beside the table it indexes, so that a lookup hashes the
// caller's name once and compares it with one row, seldom two, instead of
// with every row in turn.
//
// A slot holds the number of a row (plus one; 0 is an empty slot). A name's
// hash picks its first slot; a taken slot passes on to the next. The rows
// go in in row order and a name that an earlier row holds already is left
// out, so a lookup finds the first row with the name, as a search from the
// first row would; the empty-named end row is not indexed, so an empty key
// finds nothing.
#ifndef CAMDATA_DATA_NAME_INDEX_H
#define CAMDATA_DATA_NAME_INDEX_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace camdata {

// Twice the rows of the largest table (63), so that at least half the slots
// stay empty and every probe ends soon.
constexpr std::size_t kNameIndexSlots = 128;
constexpr std::size_t kMaxIndexedNames = kNameIndexSlots / 2;

struct NameIndex {
    std::uint8_t slots[kNameIndexSlots];  // row number + 1; 0: empty
};

// The hash of a name of `length` characters; an index takes its top bits.
// The names of one family differ near their end ("Model R61", "Model
// P61"), so the hash takes the length and the last eight characters, mixed
// by one multiplication. Reads name[0] to name[length - 1] only.
constexpr std::uint64_t NameHash(const char *name, std::size_t length)
{
    std::uint64_t tail = 0;
    if (length >= 8) {
        // The last eight characters, the first of them in the top byte:
        // written out, so that compilers make it one load.
        const char *last = name + length - 8;
        const auto at = [last](std::size_t i) {
            return static_cast<std::uint64_t>(static_cast<unsigned char>(last[i]));
        };
        tail = at(0) << 56 | at(1) << 48 | at(2) << 40 | at(3) << 32 | at(4) << 24 |
               at(5) << 16 | at(6) << 8 | at(7);
    } else {
        for (std::size_t i = 0; i < length; ++i) {
            tail = tail << 8 | static_cast<unsigned char>(name[i]);
        }
    }
    return (tail ^ (length * 0x100000001B3ull)) * 0x9E3779B97F4A7C15ull;
}

// The first slot of a name of `length` characters.
constexpr std::size_t NameSlot(const char *name, std::size_t length)
{
    return static_cast<std::size_t>(NameHash(name, length) >> 57);  // the top 7 bits: 0 to 127
}

constexpr std::size_t NextSlot(std::size_t slot)
{
    return (slot + 1) % kNameIndexSlots;
}

namespace name_index_detail {

constexpr std::size_t Length(const char *name)
{
    std::size_t length = 0;
    while (name[length] != '\0') {
        ++length;
    }
    return length;
}

constexpr bool Same(const char *a, const char *b)
{
    std::size_t i = 0;
    while (a[i] != '\0' && a[i] == b[i]) {
        ++i;
    }
    return a[i] == b[i];
}

// The index of `count` names, `nameOf(i)` being the name of row i.
template <typename NameOf>
constexpr NameIndex Make(std::size_t count, NameOf nameOf)
{
    if (count > kMaxIndexedNames) {
        // While the compiler makes the index, this stops the build.
        throw std::length_error("a table outgrew its name index");
    }
    NameIndex index{};
    for (std::size_t row = 0; row < count; ++row) {
        const char *name = nameOf(row);
        std::size_t slot = NameSlot(name, Length(name));
        while (index.slots[slot] != 0 && !Same(nameOf(index.slots[slot] - 1u), name)) {
            slot = NextSlot(slot);
        }
        if (index.slots[slot] == 0) {
            index.slots[slot] = static_cast<std::uint8_t>(row + 1);
        }
    }
    return index;
}

}  // namespace name_index_detail

// The index of a table whose rows have a `name`, up to its first row with
// an empty name.
template <typename Row, std::size_t N>
constexpr NameIndex IndexRows(const Row (&rows)[N])
{
    std::size_t count = 0;
    while (count < N && rows[count].name[0] != '\0') {
        ++count;
    }
    return name_index_detail::Make(count, [&rows](std::size_t row) { return rows[row].name; });
}

// The index of a name list, up to its null reference.
template <std::size_t N>
constexpr NameIndex IndexList(const char *const (&list)[N])
{
    std::size_t count = 0;
    while (count < N && list[count] != nullptr) {
        ++count;
    }
    return name_index_detail::Make(count, [&list](std::size_t row) { return list[row]; });
}

}  // namespace camdata

#endif  // CAMDATA_DATA_NAME_INDEX_H
