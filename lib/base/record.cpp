#include "base/record.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "base/allocation.h"

namespace camdata {

CamData *MakeEmptyRecord(std::size_t blockBytes)
{
    void *block = AllocateZeroed(blockBytes < sizeof(CamData) ? sizeof(CamData) : blockBytes);
    return block != nullptr ? new (block) CamData{} : nullptr;
}

CamData *CopyCatalogueRow(const CamData &row, const CopyLayout &layout)
{
    // One block: the record, its quality entries, then its texts. The
    // record's size is a multiple of its alignment, which the entries share.
    // Every byte of the block is written below (the record's padding
    // aside), so it is not cleared first.
    static_assert(alignof(CamData) % alignof(QualitySizeEntry) == 0, "entries follow the record");
    auto *block = static_cast<unsigned char *>(Allocate(layout.blockBytes));
    if (block == nullptr) {
        return nullptr;
    }
    auto *copy = new (block) CamData(row);
    // The entries are made in place, so that their pointer comes from the
    // objects and not from a cast of the block's bytes.
    unsigned char *const entryBytes = block + sizeof(CamData);
    auto *entries = new (entryBytes) QualitySizeEntry[row.qualityEntryCount];
    std::copy(row.qualityEntries, row.qualityEntries + row.qualityEntryCount, entries);
    copy->qualityEntries = entries;

    // The texts at once, then where each one starts.
    char *next = reinterpret_cast<char *>(entryBytes + sizeof(QualitySizeEntry) *
                                                          std::size_t{row.qualityEntryCount});
    std::memcpy(next, layout.texts, layout.allTextBytes);
    std::size_t text = 0;
    const auto place = [&next, &layout, &text]() {
        const char *placed = next;
        next += layout.textBytes[text++];
        return placed;
    };
    copy->modelCode = place();
    copy->modelName = place();
    copy->reservedText1 = place();
    copy->reservedText2 = place();
    for (std::uint32_t i = 0; i < kMaxImageSizes; ++i) {
        if (i < row.imageSizeCount) {
            copy->imageSizes[i].name = place();
        } else {
            ++text;
        }
    }
    copy->aliasList = place();
    copy->modelNameBytes = static_cast<std::uint32_t>(layout.textBytes[1]);
    copy->aliasListBytes = static_cast<std::uint32_t>(layout.textBytes[kCopiedTexts - 1]);
    copy->imageSizeList = layout.lists;
    copy->qualityList = layout.lists + layout.imageSizeListBytes;
    copy->imageSizeListBytes = static_cast<std::uint32_t>(layout.imageSizeListBytes);
    copy->qualityListBytes = static_cast<std::uint32_t>(layout.qualityListBytes);
    copy->connection = nullptr;
    copy->deviceHandle = 0;
    return copy;
}

void DestroyRecord(CamData *record)
{
    // Its parts are in its block. The DeviceConnection is borrowed: never
    // touched here.
    Release(record);
}

}  // namespace camdata
