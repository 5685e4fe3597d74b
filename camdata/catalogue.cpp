#include "camdata/catalogue.h"

#include <cstring>

#include "camdata/code_page.h"
#include "data/catalogue_name_index.h"
#include "data/model_catalogue.h"

namespace camdata {

std::size_t CatalogueSize()
{
    std::size_t count = 0;
    while (kModelCatalogue[count] != nullptr) {
        ++count;
    }
    return count;
}

const CamData *CatalogueRow(std::size_t index)
{
    for (std::size_t i = 0; kModelCatalogue[i] != nullptr; ++i) {
        if (i == index) {
            return kModelCatalogue[i];
        }
    }
    return nullptr;
}

const CamData *FindRowById(std::uint32_t modelId)
{
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        if ((*row)->modelId == modelId) {
            return *row;
        }
    }
    return nullptr;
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
    for (std::size_t slot = CatalogueSlot(name, length); index.slots[slot].length != 0;
         slot = NextCatalogueSlot(slot)) {
        const CatalogueName &entry = index.slots[slot];
        if (entry.length == length && std::memcmp(entry.text, name, length) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

const CamData *FindRowByName(const char *name)
{
    const CatalogueName *found = FindCatalogueName(kCatalogueNameIndex, name);
    return found != nullptr ? kModelCatalogue[found->row] : nullptr;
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

std::uint32_t EnumCamModelId(std::uint32_t index, std::uint32_t *id)
{
    const CamData *row = CatalogueRow(index);
    if (row == nullptr) {
        return RESULT_NO_MORE_ITEMS;
    }
    *id = row->modelId;
    return RESULT_OK;
}

namespace {

std::uint32_t HandOutCopy(const CamData *row, CamData **out)
{
    if (row == nullptr) {
        return RESULT_INVALID_PARAMETER;
    }
    CamData *copy = CopyCatalogueRow(*row);
    if (copy == nullptr) {
        return RESULT_INVALID_PARAMETER;
    }
    *out = copy;
    return RESULT_OK;
}

}  // namespace

std::uint32_t CamDataResetById(std::uint32_t modelId, CamData **out)
{
    return HandOutCopy(FindRowById(modelId), out);
}

std::uint32_t CamDataResetByModelName(const char *name, CamData **out)
{
    return HandOutCopy(FindRowByName(name), out);
}

}  // namespace camdata
