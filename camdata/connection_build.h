// QsCamDataResetByConnection: a record for the camera that the caller's
// DeviceConnection reaches.
#ifndef CAMDATA_CONNECTION_BUILD_H
#define CAMDATA_CONNECTION_BUILD_H

#include <cstdint>

#include "camdata/record.h"

namespace camdata {

std::uint32_t CamDataResetByConnection(DeviceConnection *connection, std::uint32_t handle,
                                       CamData **out);

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_BUILD_H
