#include "items/item_query.h"

#include <cstring>

#include "bytes/byte_writer.h"
#include "base/list_items.h"
#include "connection/live_items.h"
#include "data/model_catalogue.h"

namespace camdata {
namespace {

constexpr std::uint32_t kThumbnailWidth = 160;
constexpr std::uint32_t kThumbnailHeight = 120;
constexpr std::uint32_t kWideThumbnailWidth = 168;
constexpr std::uint32_t kWideThumbnailHeight = 112;

// A number of `Width` bytes: the size, then, with a buffer, the number.
// Written out, so that the common read is a store or two and no call.
template <std::size_t Width>
std::uint32_t AnswerNumber(std::uint32_t *size, void *buffer, std::uint32_t value)
{
    *size = static_cast<std::uint32_t>(Width);
    if (buffer != nullptr) {
        ByteWriter out(buffer, Width);
        if constexpr (Width == 2) {
            out.U16(static_cast<std::uint16_t>(value));
        } else {
            out.U32(value);
        }
    }
    return RESULT_OK;
}

std::uint32_t AnswerU16(std::uint32_t *size, void *buffer, std::uint32_t value)
{
    return AnswerNumber<2>(size, buffer, value);
}

std::uint32_t AnswerU32(std::uint32_t *size, void *buffer, std::uint32_t value)
{
    return AnswerNumber<4>(size, buffer, value);
}

// A text and its NUL, or a list laid out already, `bytes` of them: one
// copy.
std::uint32_t AnswerBytes(std::uint32_t *size, void *buffer, const void *bytes, std::size_t count)
{
    *size = static_cast<std::uint32_t>(count);
    if (buffer != nullptr) {
        std::memcpy(buffer, bytes, count);
    }
    return RESULT_OK;
}

// A list of `count` bytes that `lay(at)` lays out at `at`: the size, then,
// with a buffer, the list.
template <typename Lay>
std::uint32_t AnswerList(std::uint32_t *size, void *buffer, std::size_t count, Lay lay)
{
    *size = static_cast<std::uint32_t>(count);
    if (buffer != nullptr) {
        lay(static_cast<std::uint8_t *>(buffer));
    }
    return RESULT_OK;
}

// The items that are more than a few fixed bytes or bytes laid out
// already: what a connected camera answers, and the texts and lists of a
// record that was not copied from the catalogue. Out of the common path,
// so that a read of a number, a text or a list saves no registers for
// them.
__attribute__((noinline)) std::uint32_t AnswerComposite(CamData &record, std::uint32_t item,
                                                          std::uint32_t *size, void *buffer)
{
    const CamData &r = record;
    switch (item) {
    case 2: return AnswerBytes(size, buffer, r.modelName, std::strlen(r.modelName) + 1);
    case 3: return AnswerBytes(size, buffer, r.aliasList, std::strlen(r.aliasList) + 1);
    case 8:
        return AnswerList(size, buffer, ImageSizeListBytes(r),
                          [&r](std::uint8_t *at) { LayImageSizeList(r, at); });
    case 18: return QueryLiveQualityCount(record, size, buffer);
    case 19:
        if (r.connection != nullptr) {
            return QueryLiveQualityEntries(record, size, buffer);
        }
        return AnswerList(size, buffer, QualityListBytes(r),
                          [&r](std::uint8_t *at) { LayQualityList(r, at); });
    default: return RESULT_INVALID_PARAMETER;
    }
}

}  // namespace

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

std::uint32_t GetCamData(CamData *record, std::uint32_t item, std::uint32_t *size,
                         void *buffer) noexcept
{
    // The item first: a number, a text or a list of a catalogue copy is
    // answered here. Items 18 and 19
    // of a record with a device link ask the camera; in every other record
    // they are its own entries.
    const CamData &r = *record;
    switch (item) {
    case 1: return AnswerU32(size, buffer, r.modelId);
    case 2:
        if (r.modelNameBytes == 0) {
            return AnswerComposite(*record, item, size, buffer);
        }
        return AnswerBytes(size, buffer, r.modelName, r.modelNameBytes);
    case 3:
        if (r.aliasListBytes == 0) {
            return AnswerComposite(*record, item, size, buffer);
        }
        return AnswerBytes(size, buffer, r.aliasList, r.aliasListBytes);
    case 4: return AnswerU16(size, buffer, r.item4Code);
    case 5: return AnswerU16(size, buffer, r.item5Flag);
    case 6: return AnswerU16(size, buffer, r.item6Flag);
    case 7: return AnswerU32(size, buffer, r.imageSizeCount);
    case 9: return AnswerU16(size, buffer, r.item9Flag);
    case 10: return AnswerU32(size, buffer, r.item10Mask);
    case 12: return AnswerU32(size, buffer, r.item12Flags);
    case 13: return AnswerU32(size, buffer, r.item13Flags);
    case 14: return AnswerU32(size, buffer, r.item14Level);
    case 15: return AnswerU32(size, buffer, r.item15Flag);
    case 17: return AnswerU32(size, buffer, r.item17Flag);
    case 18:
        if (r.connection != nullptr) {
            return AnswerComposite(*record, item, size, buffer);
        }
        return AnswerU32(size, buffer, r.qualityEntryCount);
    case 20: return AnswerU16(size, buffer, r.item20Flag);
    case 11:
        // A fill settles the record's own area first; the size does not
        // depend on it.
        *size = 16;
        if (buffer != nullptr) {
            NormaliseThumbnailArea(record->thumbnailArea);
            ByteWriter out(buffer, 16);
            out.U32(r.thumbnailArea.left);
            out.U32(r.thumbnailArea.right);
            out.U32(r.thumbnailArea.top);
            out.U32(r.thumbnailArea.bottom);
        }
        return RESULT_OK;
    case 16:
        *size = 8;
        if (buffer != nullptr) {
            const bool wide = r.modelId == kWideThumbnailModelId;
            ByteWriter out(buffer, 8);
            out.U32(wide ? kWideThumbnailWidth : kThumbnailWidth);
            out.U32(wide ? kWideThumbnailHeight : kThumbnailHeight);
        }
        return RESULT_OK;
    case 8:
        if (r.imageSizeList == nullptr) {
            return AnswerComposite(*record, item, size, buffer);
        }
        return AnswerBytes(size, buffer, r.imageSizeList, r.imageSizeListBytes);
    case 19:
        if (r.qualityList == nullptr || r.connection != nullptr) {
            return AnswerComposite(*record, item, size, buffer);
        }
        return AnswerBytes(size, buffer, r.qualityList, r.qualityListBytes);
    default: return RESULT_INVALID_PARAMETER;
    }
}

}  // namespace camdata
