#include "tools/answers/model_items.h"

#include "camdata/names.h"
#include "tools/answers/byte_reader.h"
#include "tools/answers/record_handle.h"

namespace camdata::tool {
namespace {

constexpr std::size_t kImageSizeRecordBytes = CAMDATA_IMAGE_SIZE_RECORD_BYTES;
constexpr std::size_t kQualityEntryBytes = CAMDATA_QUALITY_ENTRY_BYTES;
constexpr std::size_t kImageLabelField = 64;

// Fills the decoded fields of `item` from `bytes`; false when the bytes do
// not have the item's layout.
bool Decode(const std::vector<std::uint8_t> &bytes, DecodedItem *item)
{
    ByteReader in(bytes.data(), bytes.size());
    bool terminated = true;
    switch (item->definition->kind) {
    case ItemKind::kHex16: item->number = in.U16(); break;
    case ItemKind::kHex32:
    case ItemKind::kDecimal32: item->number = in.U32(); break;
    case ItemKind::kText:
        item->text = in.Text(bytes.size(), &terminated);
        // The NUL must be the last byte.
        terminated = terminated && item->text.size() + 1 == bytes.size();
        break;
    case ItemKind::kImageSizes:
        if (bytes.size() % kImageSizeRecordBytes != 0) {
            return false;
        }
        while (in.remaining() > 0) {
            ImageSize size;
            bool label_ended = false;
            size.label = in.Text(kImageLabelField, &label_ended);
            size.width = in.U32();
            size.height = in.U32();
            terminated = terminated && label_ended;
            item->image_sizes.push_back(size);
        }
        break;
    case ItemKind::kArea:
        item->area.left = in.U32();
        item->area.right = in.U32();
        item->area.top = in.U32();
        item->area.bottom = in.U32();
        break;
    case ItemKind::kSize:
        item->area.left = in.U32();
        item->area.right = in.U32();
        break;
    case ItemKind::kQualityTable:
        if (bytes.size() % kQualityEntryBytes != 0) {
            return false;
        }
        while (in.remaining() > 0) {
            QualityEntry entry;
            entry.quality = in.U8();
            entry.kind = in.U8();
            entry.size_code = in.U8();
            entry.byte_count = in.U32();
            item->quality_entries.push_back(entry);
        }
        break;
    }
    return in.ok() && in.remaining() == 0 && terminated;
}

}  // namespace

const std::vector<ItemDefinition> &ItemDefinitions()
{
    // How each item is laid out; the names and meanings are the library's.
    struct Layout {
        ItemKind kind;
        bool live;
    };
    // clang-format off
    static const Layout layouts[] = {
        {ItemKind::kHex32,        false},  //  1 model id
        {ItemKind::kText,         false},  //  2 model name
        {ItemKind::kText,         false},  //  3 alias list
        {ItemKind::kHex16,        false},  //  4
        {ItemKind::kHex16,        false},  //  5
        {ItemKind::kHex16,        false},  //  6
        {ItemKind::kDecimal32,    false},  //  7 image-size count
        {ItemKind::kImageSizes,   false},  //  8 image sizes
        {ItemKind::kHex16,        false},  //  9
        {ItemKind::kHex32,        false},  // 10
        {ItemKind::kArea,         false},  // 11 thumbnail area
        {ItemKind::kHex32,        false},  // 12
        {ItemKind::kHex32,        false},  // 13
        {ItemKind::kDecimal32,    false},  // 14
        {ItemKind::kHex32,        false},  // 15
        {ItemKind::kSize,         false},  // 16 thumbnail size
        {ItemKind::kHex32,        false},  // 17
        {ItemKind::kDecimal32,    true},   // 18 quality-entry count
        {ItemKind::kQualityTable, true},   // 19 quality entries
        {ItemKind::kHex16,        false},  // 20
    };
    // clang-format on
    static_assert(sizeof layouts / sizeof layouts[0] ==
                      sizeof CamdataItemNames / sizeof CamdataItemNames[0],
                  "one layout per item");
    static const std::vector<ItemDefinition> definitions = [] {
        std::vector<ItemDefinition> made;
        for (std::size_t i = 0; i < sizeof layouts / sizeof layouts[0]; ++i) {
            const CamdataItemName &name = CamdataItemNames[i];
            made.push_back({name.item, name.key, name.name, name.meaning, layouts[i].kind,
                            layouts[i].live});
        }
        return made;
    }();
    return definitions;
}

std::uint32_t ReadModelItems(CamData *record, std::vector<DecodedItem> *items,
                             std::uint32_t *item_failed, std::string *problem)
{
    std::vector<DecodedItem> decoded;
    for (const ItemDefinition &definition : ItemDefinitions()) {
        DecodedItem item{&definition, RESULT_OK, 0, 0, std::string(), {}, Area{0, 0, 0, 0}, {}};
        std::vector<std::uint8_t> bytes;
        item.result = ReadItem(record, definition.item, &bytes);
        if (item.result != RESULT_OK && !definition.live) {
            *item_failed = definition.item;
            return item.result;
        }
        if (item.result == RESULT_OK) {
            item.size = static_cast<std::uint32_t>(bytes.size());
            if (!Decode(bytes, &item)) {
                *problem = "item " + std::to_string(definition.item) + " (" + definition.label +
                           ") has " + std::to_string(bytes.size()) +
                           " bytes that do not fit its layout";
                return RESULT_OK;
            }
        }
        decoded.push_back(std::move(item));
    }
    *items = std::move(decoded);
    return RESULT_OK;
}

}  // namespace camdata::tool
