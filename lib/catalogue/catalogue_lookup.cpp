#include "catalogue/catalogue_lookup.h"

#include <cstring>

#include "catalogue/code_page.h"
#include "data/catalogue_name_index.h"
#include "data/model_catalogue.h"

namespace camdata {

namespace {

constexpr std::size_t kNoRow = kCatalogueRows;

std::size_t RowNumberById(std::uint32_t modelId)
{
    return FindIdRow(kModelIdIndex, modelId, kNoRow);
}

const CamData *RowOrNull(std::size_t row)
{
    return row < kCatalogueRows ? kModelCatalogue[row] : nullptr;
}

}  // namespace

std::size_t CatalogueSize()
{
    return kCatalogueRows;
}

const CamData *CatalogueRow(std::size_t index)
{
    return RowOrNull(index);
}

const CamData *FindRowById(std::uint32_t modelId)
{
    return RowOrNull(RowNumberById(modelId));
}

const CatalogueName *FindCatalogueName(const CatalogueNameIndex &index, const char *name)
{
    // std::memchr reads no further than the NUL it finds, so a name longer
    // than every indexed one is read no further than one byte past them.
    const void *end = std::memchr(name, '\0', index.longest + 1);
    if (end == nullptr) {
        return nullptr;
    }
    const auto length = static_cast<std::size_t>(static_cast<const char *>(end) - name);
    // At least half the slots are empty, so the probe ends.
    const std::uint8_t check = CatalogueCheck(name, length);
    for (std::size_t slot = CatalogueSlot(name, length); index.slots[slot].length != 0;
         slot = NextCatalogueSlot(slot)) {
        const CatalogueName &entry = index.slots[slot];
        if (entry.check == check && entry.length == length &&
            std::memcmp(entry.text, name, length) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

std::size_t FindRowNumberByName(const char *name)
{
    const CatalogueName *found = FindCatalogueName(kCatalogueNameIndex, name);
    return found != nullptr ? found->row : kNoRow;
}

const CamData *FindRowByName(const char *name)
{
    return RowOrNull(FindRowNumberByName(name));
}

bool MatchModelName(const CamData &row, const char *name)
{
    if (row.aliasList[0] == '\0') {
        return std::strcmp(row.modelName, name) == 0;
    }
    // Only the first occurrence is tried, and the item read starts where the
    // occurrence starts, not at the start of a list item.
    const char *occurrence = FindText(row.aliasList, name);
    if (occurrence == nullptr) {
        return false;
    }
    const char *comma = FindCharacter(occurrence, ',');
    const std::size_t itemLength =
        comma != nullptr ? static_cast<std::size_t>(comma - occurrence) : std::strlen(occurrence);
    return itemLength == std::strlen(name) && std::strncmp(occurrence, name, itemLength) == 0;
}

std::uint32_t EnumCamModelId(std::uint32_t index, std::uint32_t *id) noexcept
{
    const CamData *row = CatalogueRow(index);
    if (row == nullptr) {
        return RESULT_NO_MORE_ITEMS;
    }
    *id = row->modelId;
    return RESULT_OK;
}

std::uint32_t CamDataResetByRowNumber(std::size_t row, CamData **out) noexcept
{
    if (row >= kCatalogueRows) {
        return RESULT_INVALID_PARAMETER;
    }
    CamData *copy = CopyCatalogueRow(*kModelCatalogue[row], kCatalogueCopyLayouts[row]);
    if (copy == nullptr) {
        return RESULT_INVALID_PARAMETER;
    }
    *out = copy;
    return RESULT_OK;
}

std::uint32_t CamDataResetById(std::uint32_t modelId, CamData **out) noexcept
{
    return CamDataResetByRowNumber(RowNumberById(modelId), out);
}

std::uint32_t CamDataResetByModelName(const char *name, CamData **out) noexcept
{
    return CamDataResetByRowNumber(FindRowNumberByName(name), out);
}

}  // namespace camdata
