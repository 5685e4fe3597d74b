// The names of the twenty data items of QsGetCamData, as the public
// camdata/names.h holds them, for the library's own C++: the table under
// its C++ name, its bounds, and the check that it has one row per item in
// order. The item query itself never reads it.
#ifndef CAMDATA_ITEMS_ITEM_NAMES_H
#define CAMDATA_ITEMS_ITEM_NAMES_H

#include <cstddef>
#include <cstdint>

#include "camdata/names.h"

namespace camdata {

using ItemName = ::CamdataItemName;

constexpr std::uint32_t kFirstItem = 1;
constexpr std::uint32_t kLastItem = 20;

// Items 1 to 20, in order.
constexpr const ItemName (&kItemNames)[CAMDATA_ITEM_NAME_COUNT] = ::CamdataItemNames;

constexpr bool ItemNamesInOrder()
{
    std::uint32_t expected = kFirstItem;
    for (const ItemName &entry : kItemNames) {
        if (entry.item != expected) {
            return false;
        }
        ++expected;
    }
    return expected == kLastItem + 1;
}
static_assert(ItemNamesInOrder(), "one name per item, 1 to 20, in order");

// The entry of `item`, or null for a code outside 1 to 20.
constexpr const ItemName *FindItemName(std::uint32_t item)
{
    return item >= kFirstItem && item <= kLastItem ? &kItemNames[item - kFirstItem] : nullptr;
}

}  // namespace camdata

#endif  // CAMDATA_ITEMS_ITEM_NAMES_H
