// Lookups in the built-in catalogue. The catalogue is searched in order;
// the first row that answers wins.
#ifndef CAMDATA_CATALOGUE_H
#define CAMDATA_CATALOGUE_H

#include <cstddef>
#include <cstdint>

#include "camdata/record.h"

namespace camdata {

// The number of rows of the catalogue.
std::size_t CatalogueSize();

// The row at `index` (from 0), or null past the end.
const CamData *CatalogueRow(std::size_t index);

// The first row with this model id, or null.
const CamData *FindRowById(std::uint32_t modelId);

// The first row that answers to `name` (MatchModelName), or null.
const CamData *FindRowByName(const char *name);

// Whether `row` answers to `name`. Without an alias list: exactly its model
// name. With one: the first occurrence of `name` in the list, read from
// there up to the next comma (or the end), equals `name`; the model name is
// then not consulted.
bool MatchModelName(const CamData &row, const char *name);

// The exported operations.
std::uint32_t EnumCamModelId(std::uint32_t index, std::uint32_t *id);
std::uint32_t CamDataResetById(std::uint32_t modelId, CamData **out);
std::uint32_t CamDataResetByModelName(const char *name, CamData **out);

}  // namespace camdata

#endif  // CAMDATA_CATALOGUE_H
