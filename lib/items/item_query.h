// QsGetCamData: one data item of a record, with the size query.
#ifndef CAMDATA_ITEMS_ITEM_QUERY_H
#define CAMDATA_ITEMS_ITEM_QUERY_H

#include <cstdint>

#include "base/record.h"

namespace camdata {

// Throws nothing: what asks a connected camera stops its exceptions itself
// (live_items.h), so the export reaches this with a jump.
std::uint32_t GetCamData(CamData *record, std::uint32_t item, std::uint32_t *size,
                         void *buffer) noexcept;

// Item 11's rule, applied to the record itself: top and bottom are swapped
// when top is greater, then an area of exactly 160 by 120 becomes four
// zeros (the whole thumbnail).
void NormaliseThumbnailArea(ThumbnailArea &area);

}  // namespace camdata

#endif  // CAMDATA_ITEMS_ITEM_QUERY_H
