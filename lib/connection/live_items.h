// Items 18 and 19 of a record with a device link: the camera is asked on
// every call, through the record's DeviceConnection; nothing is cached.
//
//   command 27, parameter the 32-bit table selector 39, 2-byte reply L:
//     the camera's quality table has n = (L - 8) / 6 entries (0 when L is
//     below 8);
//   command 28, same parameter, reply of 6n + 8 bytes: an 8-byte head, then
//     per entry its kind code, size code and quality code (bytes 0 to 2);
//   command 29, 3-byte parameter size code, kind code, quality code, 4-byte
//     reply: the expected byte count of one image with these settings.
//
// A nonzero result of Transact is returned unchanged. Every scratch area is
// freed before the call returns; exhausted memory, or an exception thrown
// by the connection, gives RESULT_INVALID_PARAMETER with the buffer as it
// was.
#ifndef CAMDATA_CONNECTION_LIVE_ITEMS_H
#define CAMDATA_CONNECTION_LIVE_ITEMS_H

#include <cstdint>

#include "base/record.h"

namespace camdata {

// Item 18: the number of quality entries that the camera reports. Size 4;
// a size query asks the camera nothing. The count is written once command
// 28 has returned, and its result is returned; an exception stopped in
// either command leaves the buffer as it was.
std::uint32_t QueryLiveQualityCount(const CamData &record, std::uint32_t *size,
                                    void *buffer) noexcept;

// Item 19: the camera's quality entries, each with its byte count, 7 bytes
// each. The size slot is written once command 27 has answered; the buffer
// only once every command has succeeded.
std::uint32_t QueryLiveQualityEntries(const CamData &record, std::uint32_t *size,
                                      void *buffer) noexcept;

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_LIVE_ITEMS_H
