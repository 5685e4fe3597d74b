// The built-in model catalogue: constant rows, in the order of enumeration
// and of every search.
#ifndef CAMDATA_DATA_MODEL_CATALOGUE_H
#define CAMDATA_DATA_MODEL_CATALOGUE_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/catalogue_id_index.h"
#include "base/record.h"

namespace camdata {

// The number of rows (the compiler holds the list to it). A build of the
// library over a catalogue of its own (the benchmarks' generated one) gives
// its count as CAMDATA_CATALOGUE_ROWS.
#if defined(CAMDATA_CATALOGUE_ROWS)
constexpr std::size_t kCatalogueRows = CAMDATA_CATALOGUE_ROWS;
#else
constexpr std::size_t kCatalogueRows = 41;
#endif

// The rows, ended by a null reference.
extern const CamData *const kModelCatalogue[];

// Every model id with the first row that has it.
using ModelIdIndex = CatalogueIdIndex<IdIndexSlotsFor(kCatalogueRows)>;
extern const ModelIdIndex kModelIdIndex;

// The layout of a copy of each row, in row order.
extern const std::array<CopyLayout, kCatalogueRows> kCatalogueCopyLayouts;

// The model id of the one row with item 15 set; its thumbnail is 168 by 112.
constexpr std::uint32_t kWideThumbnailModelId = 0x0000010A;

}  // namespace camdata

#endif  // CAMDATA_DATA_MODEL_CATALOGUE_H
