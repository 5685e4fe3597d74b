// Items 18 and 19 of a record with a device link: the camera is asked on
// every call, through the record's DeviceConnection.
#ifndef CAMDATA_LIVE_ITEMS_H
#define CAMDATA_LIVE_ITEMS_H

#include <cstdint>

#include "camdata/record.h"

namespace camdata {

// Item 18: the number of quality entries that the camera reports.
std::uint32_t QueryLiveQualityCount(const CamData &record, std::uint32_t *size, void *buffer);

// Item 19: the camera's quality entries, each with its byte count.
std::uint32_t QueryLiveQualityEntries(const CamData &record, std::uint32_t *size, void *buffer);

}  // namespace camdata

#endif  // CAMDATA_LIVE_ITEMS_H
