// Lookups in the built-in catalogue. The catalogue answers as if searched
// in order: the first row that answers wins. By name it is looked up
// through its name index (data/catalogue_name_index.h), which holds what
// MatchModelName answers for every row.
#ifndef CAMDATA_CATALOGUE_CATALOGUE_LOOKUP_H
#define CAMDATA_CATALOGUE_CATALOGUE_LOOKUP_H

#include <cstddef>
#include <cstdint>

#include "base/record.h"
#include "data/catalogue_name_index.h"

namespace camdata {

// The number of rows of the catalogue.
std::size_t CatalogueSize();

// The row at `index` (from 0), or null past the end.
const CamData *CatalogueRow(std::size_t index);

// The first row with this model id, or null.
const CamData *FindRowById(std::uint32_t modelId);

// The first row that answers to `name` (MatchModelName), or null. Reads
// `name` up to its NUL or one byte past the longest catalogue name.
const CamData *FindRowByName(const char *name);

// The number (from 0) of the first row that answers to `name`, or
// CatalogueSize() when none does.
std::size_t FindRowNumberByName(const char *name);

// A copy of row number `row` in *out and RESULT_OK; RESULT_INVALID_PARAMETER
// for a number past the rows or when memory is exhausted, with *out
// untouched.
std::uint32_t CamDataResetByRowNumber(std::size_t row, CamData **out) noexcept;

// The entry of `index` that equals `name`, or null; reads `name` up to its
// NUL or one byte past the longest name of the index.
const CatalogueName *FindCatalogueName(const CatalogueNameIndex &index, const char *name);

// Whether `row` answers to `name`. Without an alias list: exactly its model
// name. With one: the first occurrence of `name` in the list, read from
// there up to the next comma (or the end), equals `name`; the model name is
// then not consulted.
bool MatchModelName(const CamData &row, const char *name);

// The exported operations. They only copy constant data, and throw
// nothing, so that an export reaches them with a jump.
std::uint32_t EnumCamModelId(std::uint32_t index, std::uint32_t *id) noexcept;
std::uint32_t CamDataResetById(std::uint32_t modelId, CamData **out) noexcept;
std::uint32_t CamDataResetByModelName(const char *name, CamData **out) noexcept;

}  // namespace camdata

#endif  // CAMDATA_CATALOGUE_CATALOGUE_LOOKUP_H
