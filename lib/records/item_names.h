// The names of the twenty data items of QsGetCamData, with what the library
// knows of each in one line: where the value comes from, which other answer
// holds it too. Constant data for hosts' tools (the inspector prints it);
// the item query itself never reads it. Items whose values the library
// only passes on are named after their item; "from a camera" says what a
// record built from a camera's answers holds (a camera the catalogue does
// not know).
#ifndef CAMDATA_ITEM_NAMES_H
#define CAMDATA_ITEM_NAMES_H

#include <cstddef>
#include <cstdint>

namespace camdata {

struct ItemName {
    std::uint32_t item;
    const char *key;      // lower case with underscores, as in JSON
    const char *name;     // for people
    const char *meaning;  // one line
};

constexpr std::uint32_t kFirstItem = 1;
constexpr std::uint32_t kLastItem = 20;

// Items 1 to 20, in order.
// clang-format off
constexpr ItemName kItemNames[] = {
    { 1, "model_id",            "model id",            "unique in the catalogue; property 0xD049 holds the same id"},
    { 2, "model_name",          "model name",          "the catalogue's name (some are comma lists of names), or the one a camera reports"},
    { 3, "alias_list",          "alias list",          "names that cameras of the model report; a row with a list answers to these only"},
    { 4, "item4_code",          "item-4 code",         "1, 2 or 3; 2 from a camera"},
    { 5, "item5_flag",          "item-5 flag",         "0 or 1; from a camera: capability 40, bit 29 or 30"},
    { 6, "item6_flag",          "item-6 flag",         "0 or 1; from a camera: capability 1, and bit 30 of capability 33 if present"},
    { 7, "image_size_count",    "image-size count",    "records of item 8, at most 4"},
    { 8, "image_sizes",         "image sizes",         "label, width and height of each image size, largest first"},
    { 9, "item9_flag",          "item-9 flag",         "0 or 1; 1 from a camera"},
    {10, "item10_mask",         "item-10 mask",        "0xF00 or 0x1F00; from a camera: capability 1, whose bit 30 gives 0x1F00"},
    {11, "thumbnail_area",      "thumbnail area",      "left, right, top, bottom; zeros: the whole thumbnail; property 0xD02D holds it too"},
    {12, "item12_flags",        "item-12 flags",       "bits 0, 1, 2, 31; from a camera: bits 30, 29, 28 of capability 26 as bits 0, 1, 2"},
    {13, "item13_flags",        "item-13 flags",       "property 0x0001 holds it too, under the model's name; 0x11111 from a camera"},
    {14, "item14_level",        "item-14 level",       "0, 100 or 110; from a camera: capability 41, bit 30 (100) or else bit 29 (110)"},
    {15, "item15_flag",         "item-15 flag",        "set for the model whose thumbnail is 168 x 112; from a camera: capability 33, bit 27 or 28"},
    {16, "thumbnail_size",      "thumbnail size",      "width and height: 160 x 120, or 168 x 112 for one model id"},
    {17, "item17_flag",         "item-17 flag",        "0 or 1; from a camera: capability 40, bit 29"},
    {18, "quality_entry_count", "quality-entry count", "entries of item 19; a connected camera is asked on every read"},
    {19, "quality_entries",     "quality entries",     "expected bytes of one image per quality, kind and size code; asked of a connected camera"},
    {20, "item20_flag",         "item-20 flag",        "0 or 1; from a camera: 1 when capability 51 is present"},
};
// clang-format on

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

#endif  // CAMDATA_ITEM_NAMES_H
