// Items 8 and 19, the record's two lists, as a read gives them: item 8 is
// one 72-byte record per image size, item 19 one 7-byte entry per quality
// size. The same functions lay them at run time (a record built from a
// camera) and in the compiler (a catalogue row, whose lists are made once,
// with the catalogue, so that a read of a copy is one copy of bytes).
#ifndef CAMDATA_BASE_LIST_ITEMS_H
#define CAMDATA_BASE_LIST_ITEMS_H

#include <cstddef>
#include <cstdint>

#include "base/record.h"

namespace camdata {

constexpr std::size_t kImageLabelField = 64;
constexpr std::size_t kImageSizeRecordBytes = kImageLabelField + 4 + 4;
constexpr std::size_t kQualityEntryBytes = 3 + 4;

namespace list_detail {
constexpr void PutU32(std::uint8_t *at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}
}  // namespace list_detail

// The image sizes that item 8 lists: those the record holds, at most four.
constexpr std::uint32_t ListedImageSizes(const CamData &record)
{
    return record.imageSizeCount < kMaxImageSizes ? record.imageSizeCount
                                                  : static_cast<std::uint32_t>(kMaxImageSizes);
}

constexpr std::size_t ImageSizeListBytes(const CamData &record)
{
    return kImageSizeRecordBytes * ListedImageSizes(record);
}

constexpr std::size_t QualityListBytes(const CamData &record)
{
    return kQualityEntryBytes * record.qualityEntryCount;
}

// One record of item 8 at `at`: the label NUL-padded to 64 bytes (a longer
// label is cut to 63 characters and the NUL), then width and height,
// little-endian.
constexpr void LayImageSizeRecord(const ImageSizeEntry &entry, std::uint8_t *at)
{
    std::size_t i = 0;
    for (; i + 1 < kImageLabelField && entry.name[i] != '\0'; ++i) {
        at[i] = static_cast<std::uint8_t>(entry.name[i]);
    }
    for (; i < kImageLabelField; ++i) {
        at[i] = 0;
    }
    list_detail::PutU32(at + kImageLabelField, entry.width);
    list_detail::PutU32(at + kImageLabelField + 4, entry.height);
}

// One entry of item 19 at `at`: quality, kind and size code, then the byte
// count, little-endian.
constexpr void LayQualityEntry(const QualitySizeEntry &entry, std::uint8_t *at)
{
    at[0] = entry.quality;
    at[1] = entry.kind;
    at[2] = entry.sizeCode;
    list_detail::PutU32(at + 3, entry.byteCount);
}

// Item 8 of `record` at `at`, ImageSizeListBytes(record) bytes.
constexpr void LayImageSizeList(const CamData &record, std::uint8_t *at)
{
    for (std::uint32_t i = 0; i < ListedImageSizes(record); ++i) {
        LayImageSizeRecord(record.imageSizes[i], at + kImageSizeRecordBytes * i);
    }
}

// Item 19 of `record` (its own entries) at `at`, QualityListBytes(record)
// bytes.
constexpr void LayQualityList(const CamData &record, std::uint8_t *at)
{
    for (std::uint32_t i = 0; i < record.qualityEntryCount; ++i) {
        LayQualityEntry(record.qualityEntries[i], at + kQualityEntryBytes * i);
    }
}

// A catalogue row's two lists end to end, item 8 then item 19, made by the
// compiler: `Bytes` is ImageSizeListBytes(row) + QualityListBytes(row).
template <std::size_t Bytes>
struct LaidLists {
    std::uint8_t bytes[Bytes == 0 ? 1 : Bytes];
};

template <std::size_t Bytes>
constexpr LaidLists<Bytes> LayListsOf(const CamData &row)
{
    LaidLists<Bytes> laid{};
    LayImageSizeList(row, laid.bytes);
    LayQualityList(row, laid.bytes + ImageSizeListBytes(row));
    return laid;
}

}  // namespace camdata

#endif  // CAMDATA_BASE_LIST_ITEMS_H
