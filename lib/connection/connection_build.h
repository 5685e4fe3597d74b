// QsCamDataResetByConnection: a record for the camera that the caller's
// DeviceConnection reaches.
#ifndef CAMDATA_CONNECTION_CONNECTION_BUILD_H
#define CAMDATA_CONNECTION_CONNECTION_BUILD_H

#include <cstdint>

#include "base/record.h"

namespace camdata {

// The camera is asked for its identity; a name that the catalogue knows
// gives that catalogue copy and nothing more is asked. Otherwise the record
// is built from the camera's version word, table size and DeviceInfoBlock,
// and keeps the connection and handle for the live items 18 and 19.
//
// Results: RESULT_OK with the record in *out; GetIdentity's or the
// block's (data code 9) nonzero result unchanged; RESULT_INVALID_PARAMETER
// for exhausted memory or an exception thrown by the connection. On every
// result but RESULT_OK, *out holds what it held before and nothing made by
// the call is left allocated.
std::uint32_t CamDataResetByConnection(DeviceConnection *connection, std::uint32_t handle,
                                       CamData **out);

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_CONNECTION_BUILD_H
