// The dispatch tables of the Zv functions: one handler per property code,
// in the ascending order of the code list that the function serves, found
// through an index by code.
#ifndef CAMDATA_PROPS_CODE_DISPATCH_H
#define CAMDATA_PROPS_CODE_DISPATCH_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace camdata {
namespace props {

template <typename Handler>
struct CodeEntry {
    std::uint16_t code;
    Handler handler;
};

// Whether `entries` holds exactly `codes`, in their order (for a
// static_assert beside each table).
template <typename Handler, std::size_t N, std::size_t M>
constexpr bool ListsExactly(const CodeEntry<Handler> (&entries)[N],
                            const std::uint16_t (&codes)[M])
{
    if (N != M) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i].code != codes[i]) {
            return false;
        }
    }
    return true;
}

// A table's handlers by code: open addressing, made by the compiler beside
// the table, so that a lookup hashes the code once and seldom compares it
// with more than one entry. An empty slot holds code 0, which no table
// lists.
template <typename Handler>
struct CodeIndex {
    static constexpr std::size_t kSlots = 64;
    CodeEntry<Handler> slots[kSlots];
};

constexpr std::size_t CodeSlot(std::uint16_t code)
{
    return static_cast<std::size_t>((code * 0x9E3779B1u) >> 26);  // the top 6 bits: 0 to 63
}

constexpr std::size_t NextCodeSlot(std::size_t slot)
{
    return (slot + 1) % CodeIndex<void (*)()>::kSlots;
}

// The index of `entries`, which must hold at most half as many codes as it
// has slots (so that every probe ends soon), each code once, none of them
// 0.
template <typename Handler, std::size_t N>
constexpr CodeIndex<Handler> IndexCodes(const CodeEntry<Handler> (&entries)[N])
{
    static_assert(N <= CodeIndex<Handler>::kSlots / 2, "at least half the slots stay empty");
    CodeIndex<Handler> index{};
    for (const CodeEntry<Handler> &entry : entries) {
        if (entry.code == 0) {
            throw std::logic_error("code 0 marks an empty slot");  // stops the build
        }
        std::size_t slot = CodeSlot(entry.code);
        while (index.slots[slot].code != 0) {
            if (index.slots[slot].code == entry.code) {
                throw std::logic_error("a code is listed twice");  // stops the build
            }
            slot = NextCodeSlot(slot);
        }
        index.slots[slot] = entry;
    }
    return index;
}

// The handler of `code`, or null (for 0 too: the probe ends at once).
template <typename Handler>
Handler FindHandler(const CodeIndex<Handler> &index, std::uint16_t code)
{
    for (std::size_t slot = CodeSlot(code); index.slots[slot].code != 0;
         slot = NextCodeSlot(slot)) {
        if (index.slots[slot].code == code) {
            return index.slots[slot].handler;
        }
    }
    return nullptr;
}

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_CODE_DISPATCH_H
