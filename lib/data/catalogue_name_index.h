// The name index of the catalogue: every name that some row answers to,
// with the first row that answers to it, made by the compiler from the rows
// (data/model_catalogue.cpp), so that a lookup by name hashes the name once and
// compares it with one or two entries, where a search from the first row
// tries every row in turn and searches each alias list.
//
// A row without an alias list answers to its model name. A row with one
// answers to a name when the name's first occurrence in the list runs
// exactly to a comma or to the end of the list. Such a name holds no comma
// and ends where an item ends, so it is an item or a tail of one ("Model
// R61", "odel R61", ..., "1"); the index takes every tail whose first
// occurrence in the list answers. These are all the names the row answers
// to, and a name that the index does not hold is answered by no row.
//
// The rows go in in catalogue order and a name that an earlier row holds
// already is left out, so a lookup finds the first row that answers, as the
// search from the first row does. No entry is empty, so an empty name finds
// nothing.
//
// The search steps over whole characters in a code page with double-byte
// characters. The index reads the lists byte by byte, which is the same
// for lists of ASCII characters (no lead byte is ASCII, and no name with a
// byte outside ASCII can equal part of such a list): a list with any other
// byte stops the build.
#ifndef CAMDATA_DATA_CATALOGUE_NAME_INDEX_H
#define CAMDATA_DATA_CATALOGUE_NAME_INDEX_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "base/record.h"
#include "data/model_catalogue.h"
#include "data/name_index.h"

namespace camdata {

// Twice the names that the index may hold, so that at least half the slots
// stay empty and every probe ends soon: a power of two, at least 256 and at
// least four times the rows (a row gives one name, or a few more with an
// alias list). The shipped catalogue gives some 120 names: 37 model names
// and the items and tails of four alias lists; 8,192 rows give room for
// 16,384 names.
constexpr std::size_t CatalogueNameSlotsFor(std::size_t rows)
{
    std::size_t slots = 256;
    while (slots < 4 * rows) {
        slots *= 2;
    }
    return slots;
}
constexpr std::size_t kCatalogueNameSlots = CatalogueNameSlotsFor(kCatalogueRows);
constexpr std::size_t kMaxCatalogueNames = kCatalogueNameSlots / 2;

// The bits of a slot number.
constexpr unsigned CatalogueSlotBits()
{
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < kCatalogueNameSlots) {
        ++bits;
    }
    return bits;
}

struct CatalogueName {
    const char *text;      // in the row's own text; not ended by a NUL where an item ends
    std::uint8_t length;   // 0: an empty slot
    std::uint8_t check;    // CatalogueCheck of the name: most entries a probe passes differ in it
    std::uint16_t row;     // from 0, in catalogue order
};

struct CatalogueNameIndex {
    CatalogueName slots[kCatalogueNameSlots];
    std::size_t longest;  // the length of the longest name
};

// The index of the shipped catalogue, beside it in data/model_catalogue.cpp.
extern const CatalogueNameIndex kCatalogueNameIndex;

// The first slot of a name of `length` characters: the top bits of its
// hash. Reads name[0] to name[length - 1] only.
constexpr std::size_t CatalogueSlot(const char *name, std::size_t length)
{
    return static_cast<std::size_t>(NameHash(name, length) >> (64 - CatalogueSlotBits()));
}

// Eight bits of the name's hash below those that pick its slot, which a
// lookup compares before it compares the names: in a large catalogue many
// names have the same length.
constexpr std::uint8_t CatalogueCheck(const char *name, std::size_t length)
{
    return static_cast<std::uint8_t>(NameHash(name, length) >> (56 - CatalogueSlotBits()));
}

constexpr std::size_t NextCatalogueSlot(std::size_t slot)
{
    return (slot + 1) % kCatalogueNameSlots;
}

namespace catalogue_index_detail {

constexpr std::size_t Length(const char *text)
{
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

constexpr bool SameBytes(const char *a, const char *b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Where the item that holds `from` ends in `list`: at the next comma, or at
// the end of the list.
constexpr std::size_t ItemEnd(const char *list, std::size_t listLength, std::size_t from)
{
    while (from < listLength && list[from] != ',') {
        ++from;
    }
    return from;
}

// Whether a row with the alias list `list` answers to the `length` bytes
// at `name`: the first occurrence of the name in the list runs exactly to a
// comma or to the end.
constexpr bool ListAnswers(const char *list, std::size_t listLength, const char *name,
                           std::size_t length)
{
    for (std::size_t at = 0; at + length <= listLength; ++at) {
        if (SameBytes(list + at, name, length)) {
            return ItemEnd(list, listLength, at) - at == length;
        }
    }
    return false;
}

constexpr void Add(CatalogueNameIndex &index, std::size_t &names, const char *text,
                   std::size_t length, std::size_t row)
{
    if (length == 0 || length > 255 || row > 0xFFFF) {
        throw std::length_error("a catalogue name or row number does not fit the index");
    }
    std::size_t slot = CatalogueSlot(text, length);
    for (; index.slots[slot].length != 0; slot = NextCatalogueSlot(slot)) {
        const CatalogueName &held = index.slots[slot];
        if (held.length == length && SameBytes(held.text, text, length)) {
            return;  // an earlier row answers to it first
        }
    }
    if (names == kMaxCatalogueNames) {
        // While the compiler makes the index, this stops the build.
        throw std::length_error("the catalogue outgrew its name index");
    }
    index.slots[slot] = CatalogueName{text, static_cast<std::uint8_t>(length),
                                      CatalogueCheck(text, length),
                                      static_cast<std::uint16_t>(row)};
    ++names;
    if (length > index.longest) {
        index.longest = length;
    }
}

constexpr void AddAliasList(CatalogueNameIndex &index, std::size_t &names, const char *list,
                            std::size_t row)
{
    const std::size_t listLength = Length(list);
    for (std::size_t i = 0; i < listLength; ++i) {
        if (static_cast<unsigned char>(list[i]) > 0x7F) {
            throw std::logic_error("an alias list holds a byte outside ASCII");
        }
    }
    if (list[0] == ',') {
        // The empty name would answer such a row.
        throw std::logic_error("an alias list starts with a comma");
    }
    for (std::size_t from = 0; from < listLength; ++from) {
        const std::size_t end = ItemEnd(list, listLength, from);
        if (end > from && ListAnswers(list, listLength, list + from, end - from)) {
            Add(index, names, list + from, end - from, row);
        }
    }
}

}  // namespace catalogue_index_detail

// The index of the rows up to the first null reference.
template <std::size_t N>
constexpr CatalogueNameIndex IndexCatalogue(const CamData *const (&rows)[N])
{
    CatalogueNameIndex index{};
    std::size_t names = 0;
    for (std::size_t row = 0; row < N && rows[row] != nullptr; ++row) {
        const CamData &entry = *rows[row];
        if (entry.aliasList[0] == '\0') {
            catalogue_index_detail::Add(index, names, entry.modelName,
                                        catalogue_index_detail::Length(entry.modelName), row);
        } else {
            catalogue_index_detail::AddAliasList(index, names, entry.aliasList, row);
        }
    }
    return index;
}

}  // namespace camdata

#endif  // CAMDATA_DATA_CATALOGUE_NAME_INDEX_H
