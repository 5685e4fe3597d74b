#include "camdata/connection_build.h"

namespace camdata {

// Not yet available: the connection build comes with its own change.
std::uint32_t CamDataResetByConnection(DeviceConnection *, std::uint32_t, CamData **)
{
    return RESULT_INVALID_PARAMETER;
}

}  // namespace camdata
