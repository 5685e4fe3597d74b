#include "camdata/camdata.h"
#include "props/operations.h"

// Placeholders until the property tables land: every call is refused.
namespace camdata {
namespace props {

std::uint32_t EnumCamModelName(std::uint32_t *, void *)
{
    return RESULT_INVALID_PARAMETER;
}

std::uint32_t GetDevicePropDesc(const char *, std::uint32_t, std::uint32_t *, void *,
                                const std::uint32_t *)
{
    return RESULT_INVALID_PARAMETER;
}

std::uint32_t GetDevicePropValue(const char *, std::uint32_t, std::uint32_t *, void *)
{
    return RESULT_INVALID_PARAMETER;
}

}  // namespace props
}  // namespace camdata
