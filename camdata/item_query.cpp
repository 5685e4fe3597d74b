/*
 * Serves a record's items as packed bytes, in the caller's two steps: a call with a null buffer
 * gives the size, a second call fills the buffer. One switch does both jobs, run first with a
 * writer that only counts and then with one on the buffer, so size and content come from the same
 * code. On a record with a connection, items 18 and 19 go to the live queries instead.
 */
#include "camdata/item_query.h"

#include <cstring>

#include "bytes/byte_writer.h"
#include "camdata/live_items.h"
#include "data/model_catalogue.h"

namespace camdata {
namespace {

constexpr std::uint32_t kThumbnailWidth = 160;
constexpr std::uint32_t kThumbnailHeight = 120;
constexpr std::uint32_t kWideThumbnailWidth = 168;
constexpr std::uint32_t kWideThumbnailHeight = 112;
constexpr std::size_t kImageLabelField = 64;

void WriteText(ByteWriter &out, const char *text)
{
    // The NUL is part of the item, so an empty text still gives one byte.
    out.Bytes(text, std::strlen(text) + 1);
}

// One 72-byte record: the label NUL-padded to 64 bytes (a longer label is
// cut to 63 characters and the NUL), then width and height.
void WriteImageSizeRecord(ByteWriter &out, const ImageSizeEntry &entry)
{
    // Stopping at 63 leaves at least one zero after the label: "Large" gives 5 characters and 59
    // zeros.
    std::size_t length = 0;
    while (length < kImageLabelField - 1 && entry.name[length] != '\0') {
        ++length;
    }
    out.Bytes(entry.name, length);
    out.Zeros(kImageLabelField - length);
    out.U32(entry.width);
    out.U32(entry.height);
}

// Fields go out one by one, so an entry takes 7 bytes (1 + 1 + 1 + 4) whatever padding the struct
// has.
void WriteQualityEntry(ByteWriter &out, const QualitySizeEntry &entry)
{
    out.U8(entry.quality);
    out.U8(entry.kind);
    out.U8(entry.sizeCode);
    out.U32(entry.byteCount);
}

// Writes (or counts) the bytes of `item`; false for an item code that is
// not served. Items 18 and 19 here are the record's own entries.
bool WriteItem(const CamData &record, std::uint32_t item, ByteWriter &out)
{
    switch (item) {
    case 1: out.U32(record.modelId); return true;
    case 2: WriteText(out, record.modelName); return true;
    case 3: WriteText(out, record.aliasList); return true;
    case 4: out.U16(static_cast<std::uint16_t>(record.item4Code)); return true;
    case 5: out.U16(static_cast<std::uint16_t>(record.item5Flag)); return true;
    case 6: out.U16(static_cast<std::uint16_t>(record.item6Flag)); return true;
    case 7: out.U32(record.imageSizeCount); return true;
    case 8:
        for (std::uint32_t i = 0; i < record.imageSizeCount && i < kMaxImageSizes; ++i) {
            WriteImageSizeRecord(out, record.imageSizes[i]);
        }
        return true;
    case 9: out.U16(static_cast<std::uint16_t>(record.item9Flag)); return true;
    case 10: out.U32(record.item10Mask); return true;
    case 11:
        out.U32(record.thumbnailArea.left);
        out.U32(record.thumbnailArea.right);
        out.U32(record.thumbnailArea.top);
        out.U32(record.thumbnailArea.bottom);
        return true;
    case 12: out.U32(record.item12Flags); return true;
    case 13: out.U32(record.item13Flags); return true;
    case 14: out.U32(record.item14Level); return true;
    case 15: out.U32(record.item15Flag); return true;
    case 16: {
        const bool wide = record.modelId == kWideThumbnailModelId;
        out.U32(wide ? kWideThumbnailWidth : kThumbnailWidth);
        out.U32(wide ? kWideThumbnailHeight : kThumbnailHeight);
        return true;
    }
    case 17: out.U32(record.item17Flag); return true;
    case 18: out.U32(record.qualityEntryCount); return true;
    case 19:
        // With no entries nothing is written, and the query still succeeds with size 0.
        for (std::uint32_t i = 0; i < record.qualityEntryCount; ++i) {
            WriteQualityEntry(out, record.qualityEntries[i]);
        }
        return true;
    case 20: out.U16(record.item20Flag); return true;
    default: return false;
    }
}

}  // namespace

// Swaps top and bottom if reversed, then clears an area of exactly 160 by 120. For example, left
// 0, right 160, top 120, bottom 0 becomes all zeros. A second call changes nothing more.
void NormaliseThumbnailArea(ThumbnailArea &area)
{
    if (area.top > area.bottom) {
        const std::uint32_t top = area.top;
        area.top = area.bottom;
        area.bottom = top;
    }
    if (area.right - area.left == kThumbnailWidth && area.bottom - area.top == kThumbnailHeight) {
        area = ThumbnailArea{0, 0, 0, 0};
    }
}

std::uint32_t GetCamData(CamData *record, std::uint32_t item, std::uint32_t *size, void *buffer)
{
    if (record->connection != nullptr && (item == 18 || item == 19)) {
        return item == 18 ? QueryLiveQualityCount(*record, size, buffer)
                          : QueryLiveQualityEntries(*record, size, buffer);
    }
    ByteWriter counter;
    // An unserved item, such as 0, returns here with *size untouched.
    if (!WriteItem(*record, item, counter)) {
        return RESULT_INVALID_PARAMETER;
    }
    *size = static_cast<std::uint32_t>(counter.size());
    if (buffer == nullptr) {
        return RESULT_OK;
    }
    // Only a fill changes the record, and it must do so before the write below. The count above
    // still holds, since item 11 is four 32-bit values either way.
    if (item == 11) {
        NormaliseThumbnailArea(record->thumbnailArea);
    }
    ByteWriter out(buffer, counter.size());
    WriteItem(*record, item, out);
    return RESULT_OK;
}

}  // namespace camdata
