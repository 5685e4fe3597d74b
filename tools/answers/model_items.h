// The twenty data items of a camera data record, read through QsGetCamData
// and decoded from their byte layouts.
#ifndef CAMDATA_TOOLS_ANSWERS_MODEL_ITEMS_H
#define CAMDATA_TOOLS_ANSWERS_MODEL_ITEMS_H

#include <cstdint>
#include <string>
#include <vector>

#include "camdata/camdata.h"

namespace camdata::tool {

enum class ItemKind {
    kHex16,         // a 16-bit code or flag, shown in hex
    kHex32,         // a 32-bit code, flag or mask, shown in hex
    kDecimal32,     // a 32-bit count or level
    kText,          // a NUL-terminated text
    kImageSizes,    // 72-byte records: label, width, height
    kArea,          // left, right, top, bottom
    kSize,          // width, height
    kQualityTable,  // 7-byte entries: quality, kind, size code, byte count
};

struct ItemDefinition {
    std::uint32_t item;
    const char *key;      // JSON name
    const char *label;    // for people
    const char *meaning;  // one line, from the library's item names
    ItemKind kind;
    bool live;  // asked of the camera on a record with a device link
};

// Items 1 to 20, in order.
const std::vector<ItemDefinition> &ItemDefinitions();

struct ImageSize {
    std::string label;
    std::uint32_t width;
    std::uint32_t height;
};

struct QualityEntry {
    std::uint8_t quality;
    std::uint8_t kind;
    std::uint8_t size_code;
    std::uint32_t byte_count;
};

struct Area {
    std::uint32_t left;
    std::uint32_t right;
    std::uint32_t top;
    std::uint32_t bottom;
};

struct DecodedItem {
    const ItemDefinition *definition;
    std::uint32_t result;  // RESULT_OK, or why a live item is not there
    std::uint32_t size;    // bytes, as the library reported them
    std::uint64_t number;  // kHex16, kHex32, kDecimal32
    std::string text;      // kText
    std::vector<ImageSize> image_sizes;
    Area area;  // kArea; kSize uses left as width, right as height
    std::vector<QualityEntry> quality_entries;
};

// Reads and decodes all twenty items of `record`. A refused live item is
// kept with its result; any other refusal ends the reading with that result
// (*item_failed names the item). Bytes that do not fit their layout give
// RESULT_OK from the library but a non-empty *problem here.
std::uint32_t ReadModelItems(CamData *record, std::vector<DecodedItem> *items,
                             std::uint32_t *item_failed, std::string *problem);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_MODEL_ITEMS_H
