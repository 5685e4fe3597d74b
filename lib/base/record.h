// The CamData record: what the library hands out, and the shape of each
// catalogue row.
#ifndef CAMDATA_BASE_RECORD_H
#define CAMDATA_BASE_RECORD_H

#include <cstddef>
#include <cstdint>

#include "camdata/camdata.h"

namespace camdata {

// Packed on the wire as quality, kind, size code, then the byte count in
// four little-endian bytes (7 bytes); held here as plain fields.
struct QualitySizeEntry {
    std::uint8_t quality;
    std::uint8_t kind;
    std::uint8_t sizeCode;
    std::uint32_t byteCount;
};

struct ImageSizeEntry {
    const char *name;  // owned by the record when the entry is valid
    std::uint32_t width;
    std::uint32_t height;
};

struct ThumbnailArea {
    std::uint32_t left;
    std::uint32_t right;
    std::uint32_t top;
    std::uint32_t bottom;
};

constexpr std::size_t kMaxImageSizes = 4;

}  // namespace camdata

// Fields 1 to 23 are the model's data; a catalogue row holds them with
// constant texts and arrays beside it. The device link (connection and
// handle) is set only in a record built from a connected camera.
struct CamData {
    const char *modelCode;  // null in a record built from a device
    const char *modelName;
    std::uint32_t modelId;
    std::uint32_t reservedWord;
    std::uint32_t item4Code;
    std::uint32_t item9Flag;
    std::uint32_t item5Flag;
    std::uint32_t item6Flag;
    const char *reservedText1;
    const char *reservedText2;
    std::uint32_t item10Mask;
    std::uint32_t item12Flags;
    std::uint32_t item13Flags;
    std::uint32_t item14Level;
    std::uint32_t item15Flag;
    std::uint32_t qualityEntryCount;
    const camdata::QualitySizeEntry *qualityEntries;  // null when built from a device
    std::uint32_t imageSizeCount;                     // 0 to 4
    camdata::ImageSizeEntry imageSizes[camdata::kMaxImageSizes];
    camdata::ThumbnailArea thumbnailArea;
    const char *aliasList;
    std::uint32_t item17Flag;
    std::uint8_t item20Flag;
    DeviceConnection *connection;  // borrowed
    std::uint32_t deviceHandle;
    // The bytes of the model name and of the alias list with their NULs,
    // set in a copy of a catalogue row so that items 2 and 3 are one copy
    // each; 0 where the record was built otherwise (the text is measured).
    std::uint32_t modelNameBytes = 0;
    std::uint32_t aliasListBytes = 0;
    // Items 8 and 19 as a read gives them, set in a copy of a catalogue row:
    // the row's lists, laid out once with the catalogue (constant data that
    // every copy of the row shares, never freed). Null where the record was
    // built otherwise (the list is laid out at each read).
    const std::uint8_t *imageSizeList = nullptr;
    const std::uint8_t *qualityList = nullptr;
    std::uint32_t imageSizeListBytes = 0;
    std::uint32_t qualityListBytes = 0;
};

namespace camdata {

// Every record is one block: the record, then its texts and entries, which
// are freed with it.

// A new record at the start of a zero-filled block of `blockBytes` bytes
// (at least the record's size): every number 0, every reference null, no
// device link. The bytes after the record are the maker's, for the
// record's parts. Null when memory is exhausted.
CamData *MakeEmptyRecord(std::size_t blockBytes);

// The block of a catalogue copy: the record, its quality entries, then its
// texts with their NULs, in this order: model code, model name, the two
// reserved texts, the names of its image sizes, the alias list.
constexpr std::size_t kCopiedTexts = 5 + kMaxImageSizes;
struct CopyLayout {
    std::size_t textBytes[kCopiedTexts];  // 0 for an image size the row does not have
    std::size_t blockBytes;
    // The row's texts end to end, in this order, each with its NUL, and
    // their bytes: a copy places them all at once.
    const char *texts;
    std::size_t allTextBytes;
    // Items 8 and 19 end to end as a read gives them, and the bytes of each.
    const std::uint8_t *lists;
    std::size_t imageSizeListBytes;
    std::size_t qualityListBytes;
};

namespace record_detail {
constexpr std::size_t TextBytes(const char *text)
{
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length + 1;
}
}  // namespace record_detail

// The layout of a copy of `row`; the compiler makes it for every catalogue
// row (data/model_catalogue.cpp), so that a copy measures nothing.
constexpr CopyLayout LayoutCopyOf(const CamData &row)
{
    CopyLayout layout{};
    const char *texts[kCopiedTexts] = {row.modelCode, row.modelName, row.reservedText1,
                                       row.reservedText2};
    for (std::uint32_t i = 0; i < row.imageSizeCount && i < kMaxImageSizes; ++i) {
        texts[4 + i] = row.imageSizes[i].name;
    }
    texts[kCopiedTexts - 1] = row.aliasList;
    layout.blockBytes = sizeof(CamData) + sizeof(QualitySizeEntry) * row.qualityEntryCount;
    for (std::size_t i = 0; i < kCopiedTexts; ++i) {
        layout.textBytes[i] = texts[i] != nullptr ? record_detail::TextBytes(texts[i]) : 0;
        layout.blockBytes += layout.textBytes[i];
        layout.allTextBytes += layout.textBytes[i];
    }
    return layout;
}

// The row's texts end to end as CopyLayout::texts holds them, made by the
// compiler: `Bytes` is LayoutCopyOf(row).allTextBytes.
template <std::size_t Bytes>
struct CopiedTexts {
    char bytes[Bytes];
};

template <std::size_t Bytes>
constexpr CopiedTexts<Bytes> LayTextsOf(const CamData &row)
{
    CopiedTexts<Bytes> laid{};
    const char *texts[kCopiedTexts] = {row.modelCode, row.modelName, row.reservedText1,
                                       row.reservedText2};
    for (std::uint32_t i = 0; i < row.imageSizeCount && i < kMaxImageSizes; ++i) {
        texts[4 + i] = row.imageSizes[i].name;
    }
    texts[kCopiedTexts - 1] = row.aliasList;
    std::size_t at = 0;
    for (const char *text : texts) {
        if (text == nullptr) {
            continue;
        }
        const std::size_t bytes = record_detail::TextBytes(text);
        for (std::size_t i = 0; i < bytes; ++i) {
            laid.bytes[at++] = text[i];
        }
    }
    return laid;
}

// A deep copy of a catalogue row, without device link, in one block laid
// out as `layout` (LayoutCopyOf(row)) says; null when memory is exhausted
// (nothing is allocated then).
CamData *CopyCatalogueRow(const CamData &row, const CopyLayout &layout);

// Frees everything the record owns, then the record. Null does nothing.
void DestroyRecord(CamData *record);

}  // namespace camdata

#endif  // CAMDATA_BASE_RECORD_H
