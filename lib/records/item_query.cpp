#include "records/item_query.h"

#include <cstring>

#include "bytes/byte_writer.h"
#include "bytes/sized_output.h"
#include "records/live_items.h"
#include "data/model_catalogue.h"

namespace camdata {
namespace {

constexpr std::uint32_t kThumbnailWidth = 160;
constexpr std::uint32_t kThumbnailHeight = 120;
constexpr std::uint32_t kWideThumbnailWidth = 168;
constexpr std::uint32_t kWideThumbnailHeight = 112;
constexpr std::size_t kImageLabelField = 64;
constexpr std::size_t kImageSizeRecordBytes = kImageLabelField + 4 + 4;
constexpr std::size_t kQualityEntryBytes = 3 + 4;

// One 72-byte record: the label NUL-padded to 64 bytes (a longer label is
// cut to 63 characters and the NUL), then width and height.
void WriteImageSizeRecord(ByteWriter &out, const ImageSizeEntry &entry)
{
    out.Field(entry.name, kImageLabelField);
    out.U32(entry.width);
    out.U32(entry.height);
}

// Quality, kind and size code, then the byte count, little-endian: seven
// bytes put at once.
void WriteQualityEntry(ByteWriter &out, const QualitySizeEntry &entry)
{
    const std::uint8_t bytes[kQualityEntryBytes] = {
        entry.quality,
        entry.kind,
        entry.sizeCode,
        static_cast<std::uint8_t>(entry.byteCount),
        static_cast<std::uint8_t>(entry.byteCount >> 8),
        static_cast<std::uint8_t>(entry.byteCount >> 16),
        static_cast<std::uint8_t>(entry.byteCount >> 24)};
    out.Bytes(bytes, sizeof bytes);
}

// Answers with the bytes that `write(out)` writes: counted for the size
// slot, then, with a buffer, written into it. Each item has its own
// `write`, so a call picks its item once and a counting pass of fixed
// width is folded away by the compiler.
template <typename Write>
std::uint32_t Answer(std::uint32_t *size, void *buffer, Write write)
{
    return WriteSized(size, buffer, [&write](ByteWriter &out) {
        write(out);
        return true;
    });
}

// A number of `Width` bytes: the size, then, with a buffer, the number.
// Written out rather than run through Answer, so that the common read is a
// store or two and no call.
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

// A text and its NUL, `bytes` of them: one copy.
std::uint32_t AnswerText(std::uint32_t *size, void *buffer, const char *text, std::size_t bytes)
{
    *size = static_cast<std::uint32_t>(bytes);
    if (buffer != nullptr) {
        std::memcpy(buffer, text, bytes);
    }
    return RESULT_OK;
}

// The items that are more than a few fixed bytes or a text of known size:
// lists of records, what a connected camera answers, and the texts of a
// record that does not know their sizes.
// Out of the common path, so that a read of a number or a text saves no
// registers for them.
__attribute__((noinline)) std::uint32_t AnswerComposite(CamData &record, std::uint32_t item,
                                                          std::uint32_t *size, void *buffer)
{
    const CamData &r = record;
    switch (item) {
    case 2: return AnswerText(size, buffer, r.modelName, std::strlen(r.modelName) + 1);
    case 3: return AnswerText(size, buffer, r.aliasList, std::strlen(r.aliasList) + 1);
    case 8:
        return Answer(size, buffer, [&r](ByteWriter &out) {
            const std::uint32_t count = r.imageSizeCount < kMaxImageSizes
                                            ? r.imageSizeCount
                                            : static_cast<std::uint32_t>(kMaxImageSizes);
            out.Records<kImageSizeRecordBytes>(count, [&r](std::size_t i, ByteWriter &entry) {
                WriteImageSizeRecord(entry, r.imageSizes[i]);
            });
        });
    case 18: return QueryLiveQualityCount(record, size, buffer);
    case 19:
        if (r.connection != nullptr) {
            return QueryLiveQualityEntries(record, size, buffer);
        }
        return Answer(size, buffer, [&r](ByteWriter &out) {
            out.Records<kQualityEntryBytes>(r.qualityEntryCount,
                                            [&r](std::size_t i, ByteWriter &entry) {
                                                WriteQualityEntry(entry, r.qualityEntries[i]);
                                            });
        });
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

std::uint32_t GetCamData(CamData *record, std::uint32_t item, std::uint32_t *size, void *buffer)
{
    // The item first: a number or a text is answered here. Items 18 and 19
    // of a record with a device link ask the camera; in every other record
    // they are its own entries.
    const CamData &r = *record;
    switch (item) {
    case 1: return AnswerU32(size, buffer, r.modelId);
    case 2:
        if (r.modelNameBytes == 0) {
            return AnswerComposite(*record, item, size, buffer);
        }
        return AnswerText(size, buffer, r.modelName, r.modelNameBytes);
    case 3:
        if (r.aliasListBytes == 0) {
            return AnswerComposite(*record, item, size, buffer);
        }
        return AnswerText(size, buffer, r.aliasList, r.aliasListBytes);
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
    case 19: return AnswerComposite(*record, item, size, buffer);
    default: return RESULT_INVALID_PARAMETER;
    }
}

}  // namespace camdata
