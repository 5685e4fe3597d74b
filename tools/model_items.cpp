/*
 * Reads a record's items one after another and decodes each according to the kind its ItemSpec row
 * gives. ReadModelItems walks the table, fetches the raw bytes with ReadItem and passes them to
 * Decode, which accepts them only if they fill the layout exactly. A refusal by the library and
 * bytes of the wrong shape are reported through different outputs. The caller's list is replaced
 * only after the whole table has been read.
 */
#include "tools/model_items.h"

#include "tools/byte_reader.h"
#include "tools/record_handle.h"

namespace camdata_tool {
namespace {

constexpr std::size_t kImageSizeRecordBytes = CAMDATA_IMAGE_SIZE_RECORD_BYTES;
constexpr std::size_t kQualityEntryBytes = CAMDATA_QUALITY_ENTRY_BYTES;
constexpr std::size_t kImageLabelField = 64;

// Fills the decoded fields of `item` from `bytes`; false when the bytes do
// not have the item's layout.
bool Decode(const std::vector<std::uint8_t> &bytes, DecodedItem *item)
{
    // The reads below are not checked one by one; the return statement asks the reader once
    // whether they all succeeded.
    ByteReader in(bytes.data(), bytes.size());
    bool terminated = true;
    switch (item->definition->kind) {
    case ItemKind::kHex16: item->number = in.U16(); break;
    case ItemKind::kHex32:
    case ItemKind::kDecimal32: item->number = in.U32(); break;
    case ItemKind::kText:
        // The size test refuses bytes after the first NUL: "AB" fits in 3 bytes, while the same
        // text with a second NUL has 4 and fails.
        item->text = in.Text(bytes.size(), &terminated);
        // The NUL must be the last byte.
        terminated = terminated && item->text.size() + 1 == bytes.size();
        break;
    case ItemKind::kImageSizes:
        // Tested before the loop so that each pass has a whole record to read. Zero bytes pass as
        // well and leave the list empty.
        if (bytes.size() % kImageSizeRecordBytes != 0) {
            return false;
        }
        while (in.remaining() > 0) {
            ImageSize size;
            bool label_ended = false;
            size.label = in.Text(kImageLabelField, &label_ended);
            size.width = in.U32();
            size.height = in.U32();
            // Accumulates over the records, so one label without its NUL fails the whole item.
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
    // Borrows left and right of the area for its two numbers; top and bottom keep their initial 0.
    case ItemKind::kSize:
        item->area.left = in.U32();
        item->area.right = in.U32();
        break;
    case ItemKind::kQualityTable:
        // As with the image sizes, only whole entries are accepted, and zero bytes make an empty
        // table.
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
    // Leftover bytes are an error too: a kHex16 item answered with 4 bytes still has 2 remaining
    // and is refused.
    return in.ok() && in.remaining() == 0 && terminated;
}

}  // namespace

// The rows need static storage, because each DecodedItem keeps a pointer to its row after the read
// is over. The last column is `live`, which lets an item be refused without failing the whole
// read.
const std::vector<ItemSpec> &ItemSpecs()
{
    // clang-format off
    static const std::vector<ItemSpec> definitions = {
        { 1, "model_id",            "model id",            ItemKind::kHex32,        false},
        { 2, "model_name",          "model name",          ItemKind::kText,         false},
        { 3, "alias_list",          "alias list",          ItemKind::kText,         false},
        { 4, "item4_code",          "code",                ItemKind::kHex16,        false},
        { 5, "item5_flag",          "flag",                ItemKind::kHex16,        false},
        { 6, "item6_flag",          "flag",                ItemKind::kHex16,        false},
        { 7, "image_size_count",    "image-size count",    ItemKind::kDecimal32,    false},
        { 8, "image_sizes",         "image sizes",         ItemKind::kImageSizes,   false},
        { 9, "item9_flag",          "flag",                ItemKind::kHex16,        false},
        {10, "item10_mask",         "mask",                ItemKind::kHex32,        false},
        {11, "thumbnail_area",      "thumbnail area",      ItemKind::kArea,         false},
        {12, "item12_flags",        "flags",               ItemKind::kHex32,        false},
        {13, "item13_flags",        "flags",               ItemKind::kHex32,        false},
        {14, "item14_level",        "level",               ItemKind::kDecimal32,    false},
        {15, "item15_flag",         "flag",                ItemKind::kHex32,        false},
        {16, "thumbnail_size",      "thumbnail size",      ItemKind::kSize,         false},
        {17, "item17_flag",         "flag",                ItemKind::kHex32,        false},
        {18, "quality_entry_count", "quality-entry count", ItemKind::kDecimal32,    true},
        {19, "quality_entries",     "quality entries",     ItemKind::kQualityTable, true},
        {20, "item20_flag",         "flag",                ItemKind::kHex16,        false},
    };
    // clang-format on
    return definitions;
}

// Returns the library's code, with *item_failed set, when an item that is not live is refused.
// Bytes that do not fit return RESULT_OK with *problem filled, so callers must check both.
// *problem is not cleared here and has to come in empty.
std::uint32_t ReadModelItems(CamData *record, std::vector<DecodedItem> *items,
                             std::uint32_t *item_failed, std::string *problem)
{
    // Collected apart from *items, which stays as it was on either kind of failure.
    std::vector<DecodedItem> decoded;
    for (const ItemSpec &definition : ItemSpecs()) {
        DecodedItem item{&definition, RESULT_OK, 0, 0, std::string(), {}, Area{0, 0, 0, 0}, {}};
        std::vector<std::uint8_t> bytes;
        item.result = ReadItem(record, definition.item, &bytes);
        // A refused live item is still added to the list, with its result code, size 0 and empty
        // fields, so the list keeps one entry per row of the table.
        if (item.result != RESULT_OK && !definition.live) {
            *item_failed = definition.item;
            return item.result;
        }
        if (item.result == RESULT_OK) {
            item.size = static_cast<std::uint32_t>(bytes.size());
            // An item is decoded only after RESULT_OK, since a refusal leaves no answer to check
            // against the layout.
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

}  // namespace camdata_tool
