#include "camdata/live_items.h"

namespace camdata {

// Not yet available: the connection build comes with its own change.
std::uint32_t QueryLiveQualityCount(const CamData &, std::uint32_t *, void *)
{
    return RESULT_INVALID_PARAMETER;
}

std::uint32_t QueryLiveQualityEntries(const CamData &, std::uint32_t *, void *)
{
    return RESULT_INVALID_PARAMETER;
}

}  // namespace camdata
