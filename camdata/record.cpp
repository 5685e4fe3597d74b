/*
 * Makes and frees records in two memory layouts, told apart by partsInRecordBlock. A record that
 * starts zero-filled has the flag false, so parts given to it later are separate allocations and
 * are released one by one. A copied catalogue row sets the flag, because its entries and texts sit
 * in the record's own block and go with it. Changing the flag after creation would make
 * DestroyRecord free the wrong pointers.
 */
#include "camdata/record.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "camdata/allocation.h"

namespace camdata {

namespace {

std::size_t TextBytes(const char *text)
{
    // Counts the terminator, so "905" takes 4 bytes and an empty text 1; a null text is not
    // allowed.
    return std::strlen(text) + 1;
}

}  // namespace

CamData *MakeEmptyRecord()
{
    // Zero-filled: every number 0, every reference null, no device link.
    return static_cast<CamData *>(AllocateZeroed(sizeof(CamData)));
}

CamData *CopyCatalogueRow(const CamData &row)
{
    // One block: the record, its quality entries, then its texts. The
    // record's size is a multiple of its alignment, which the entries share.
    static_assert(alignof(CamData) % alignof(QualitySizeEntry) == 0, "entries follow the record");
    const std::size_t entryBytes = sizeof(QualitySizeEntry) * row.qualityEntryCount;
    std::size_t textBytes = TextBytes(row.modelCode) + TextBytes(row.modelName) +
                            TextBytes(row.reservedText1) + TextBytes(row.reservedText2) +
                            TextBytes(row.aliasList);
    // This sum must cover exactly the texts placed below, or the copying would run past the block.
    for (std::uint32_t i = 0; i < row.imageSizeCount; ++i) {
        textBytes += TextBytes(row.imageSizes[i].name);
    }
    auto *block = static_cast<unsigned char *>(
        AllocateZeroed(sizeof(CamData) + entryBytes + textBytes));
    if (block == nullptr) {
        return nullptr;
    }
    // The member copy still points at the row's own entries and texts until the assignments below
    // redirect them.
    auto *copy = new (block) CamData(row);
    auto *entries = reinterpret_cast<QualitySizeEntry *>(block + sizeof(CamData));
    std::copy(row.qualityEntries, row.qualityEntries + row.qualityEntryCount, entries);
    copy->qualityEntries = entries;

    // Texts come last because chars need no alignment.
    char *next = reinterpret_cast<char *>(block + sizeof(CamData) + entryBytes);
    const auto place = [&next](const char *text) {
        const std::size_t bytes = TextBytes(text);
        std::memcpy(next, text, bytes);
        const char *placed = next;
        next += bytes;
        return placed;
    };
    copy->modelCode = place(row.modelCode);
    copy->modelName = place(row.modelName);
    copy->reservedText1 = place(row.reservedText1);
    copy->reservedText2 = place(row.reservedText2);
    for (std::uint32_t i = 0; i < row.imageSizeCount; ++i) {
        copy->imageSizes[i].name = place(row.imageSizes[i].name);
    }
    copy->aliasList = place(row.aliasList);
    copy->connection = nullptr;
    copy->deviceHandle = 0;
    copy->partsInRecordBlock = true;
    return copy;
}

void DestroyRecord(CamData *record)
{
    if (record == nullptr) {
        return;
    }
    if (!record->partsInRecordBlock) {
        Release(record->modelCode);
        Release(record->modelName);
        Release(record->reservedText1);
        Release(record->reservedText2);
        Release(record->qualityEntries);
        // The second bound keeps the loop inside the array if the count is too large.
        for (std::uint32_t i = 0; i < record->imageSizeCount && i < kMaxImageSizes; ++i) {
            Release(record->imageSizes[i].name);
        }
        Release(record->aliasList);
    }
    // The DeviceConnection is borrowed: never touched here.
    Release(record);
}

}  // namespace camdata
