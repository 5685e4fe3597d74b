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

void WriteQualityEntry(ByteWriter &out, const QualitySizeEntry &entry)
{
    out.U8(entry.quality);
    out.U8(entry.kind);
    out.U8(entry.sizeCode);
    out.U32(entry.byteCount);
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

std::uint32_t AnswerU16(std::uint32_t *size, void *buffer, std::uint32_t value)
{
    return Answer(size, buffer,
                  [value](ByteWriter &out) { out.U16(static_cast<std::uint16_t>(value)); });
}

std::uint32_t AnswerU32(std::uint32_t *size, void *buffer, std::uint32_t value)
{
    return Answer(size, buffer, [value](ByteWriter &out) { out.U32(value); });
}

// A text and its NUL, measured once for both passes.
std::uint32_t AnswerText(std::uint32_t *size, void *buffer, const char *text)
{
    const std::size_t bytes = std::strlen(text) + 1;
    return Answer(size, buffer, [text, bytes](ByteWriter &out) { out.Bytes(text, bytes); });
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
    // Items 18 and 19 of a record with a device link ask the camera; in
    // every other record they are its own entries.
    if (record->connection != nullptr && (item == 18 || item == 19)) {
        return item == 18 ? QueryLiveQualityCount(*record, size, buffer)
                          : QueryLiveQualityEntries(*record, size, buffer);
    }
    const CamData &r = *record;
    switch (item) {
    case 1: return AnswerU32(size, buffer, r.modelId);
    case 2: return AnswerText(size, buffer, r.modelName);
    case 3: return AnswerText(size, buffer, r.aliasList);
    case 4: return AnswerU16(size, buffer, r.item4Code);
    case 5: return AnswerU16(size, buffer, r.item5Flag);
    case 6: return AnswerU16(size, buffer, r.item6Flag);
    case 7: return AnswerU32(size, buffer, r.imageSizeCount);
    case 8:
        return Answer(size, buffer, [&r](ByteWriter &out) {
            const std::uint32_t count = r.imageSizeCount < kMaxImageSizes
                                            ? r.imageSizeCount
                                            : static_cast<std::uint32_t>(kMaxImageSizes);
            out.Records<kImageSizeRecordBytes>(count, [&r](std::size_t i, ByteWriter &entry) {
                WriteImageSizeRecord(entry, r.imageSizes[i]);
            });
        });
    case 9: return AnswerU16(size, buffer, r.item9Flag);
    case 10: return AnswerU32(size, buffer, r.item10Mask);
    case 11:
        // A fill settles the record's own area first; the size does not
        // depend on it.
        if (buffer != nullptr) {
            NormaliseThumbnailArea(record->thumbnailArea);
        }
        return Answer(size, buffer, [&r](ByteWriter &out) {
            out.U32(r.thumbnailArea.left);
            out.U32(r.thumbnailArea.right);
            out.U32(r.thumbnailArea.top);
            out.U32(r.thumbnailArea.bottom);
        });
    case 12: return AnswerU32(size, buffer, r.item12Flags);
    case 13: return AnswerU32(size, buffer, r.item13Flags);
    case 14: return AnswerU32(size, buffer, r.item14Level);
    case 15: return AnswerU32(size, buffer, r.item15Flag);
    case 16:
        return Answer(size, buffer, [&r](ByteWriter &out) {
            const bool wide = r.modelId == kWideThumbnailModelId;
            out.U32(wide ? kWideThumbnailWidth : kThumbnailWidth);
            out.U32(wide ? kWideThumbnailHeight : kThumbnailHeight);
        });
    case 17: return AnswerU32(size, buffer, r.item17Flag);
    case 18: return AnswerU32(size, buffer, r.qualityEntryCount);
    case 19:
        return Answer(size, buffer, [&r](ByteWriter &out) {
            out.Records<kQualityEntryBytes>(r.qualityEntryCount,
                                            [&r](std::size_t i, ByteWriter &entry) {
                                                WriteQualityEntry(entry, r.qualityEntries[i]);
                                            });
        });
    case 20: return AnswerU16(size, buffer, r.item20Flag);
    default: return RESULT_INVALID_PARAMETER;
    }
}

}  // namespace camdata
