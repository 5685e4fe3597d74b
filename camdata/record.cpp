#include "camdata/record.h"

#include <cstring>

#include "camdata/allocation.h"

namespace camdata {

CamData *MakeEmptyRecord()
{
    // Zero-filled: every number 0, every reference null, no device link.
    return static_cast<CamData *>(AllocateZeroed(sizeof(CamData)));
}

CamData *CopyCatalogueRow(const CamData &row)
{
    CamData *copy = MakeEmptyRecord();
    if (copy == nullptr) {
        return nullptr;
    }
    // Numbers and flags as they are; every reference is replaced below, so
    // that a copy that fails half-way owns exactly what it has allocated.
    *copy = row;
    copy->modelCode = nullptr;
    copy->modelName = nullptr;
    copy->reservedText1 = nullptr;
    copy->reservedText2 = nullptr;
    copy->qualityEntries = nullptr;
    copy->aliasList = nullptr;
    copy->imageSizeCount = 0;
    for (ImageSizeEntry &entry : copy->imageSizes) {
        entry.name = nullptr;
    }
    copy->connection = nullptr;
    copy->deviceHandle = 0;

    bool complete = (copy->modelCode = DuplicateText(row.modelCode)) != nullptr &&
                    (copy->modelName = DuplicateText(row.modelName)) != nullptr &&
                    (copy->reservedText1 = DuplicateText(row.reservedText1)) != nullptr &&
                    (copy->reservedText2 = DuplicateText(row.reservedText2)) != nullptr;
    if (complete) {
        auto *entries = static_cast<QualitySizeEntry *>(
            AllocateZeroed(sizeof(QualitySizeEntry) * row.qualityEntryCount));
        if (entries != nullptr) {
            for (std::uint32_t i = 0; i < row.qualityEntryCount; ++i) {
                entries[i] = row.qualityEntries[i];
            }
        }
        copy->qualityEntries = entries;
        complete = entries != nullptr;
    }
    for (std::uint32_t i = 0; complete && i < row.imageSizeCount; ++i) {
        copy->imageSizes[i].name = DuplicateText(row.imageSizes[i].name);
        complete = copy->imageSizes[i].name != nullptr;
        if (complete) {
            copy->imageSizeCount = i + 1;
        }
    }
    complete = complete && (copy->aliasList = DuplicateText(row.aliasList)) != nullptr;
    if (!complete) {
        DestroyRecord(copy);
        return nullptr;
    }
    return copy;
}

void DestroyRecord(CamData *record)
{
    if (record == nullptr) {
        return;
    }
    Release(record->modelCode);
    Release(record->modelName);
    Release(record->reservedText1);
    Release(record->reservedText2);
    Release(record->qualityEntries);
    for (std::uint32_t i = 0; i < record->imageSizeCount && i < kMaxImageSizes; ++i) {
        Release(record->imageSizes[i].name);
    }
    Release(record->aliasList);
    // The DeviceConnection is borrowed: never touched here.
    Release(record);
}

}  // namespace camdata
