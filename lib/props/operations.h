// The three exported operations of the emulated device properties.
#ifndef CAMDATA_PROPS_OPERATIONS_H
#define CAMDATA_PROPS_OPERATIONS_H

#include <cstdint>

namespace camdata {
namespace props {

// They read constant tables into the caller's memory, allocate nothing and
// throw nothing.
std::uint32_t EnumCamModelName(std::uint32_t *count, void *buffer) noexcept;
std::uint32_t GetDevicePropDesc(const char *name, std::uint32_t code, std::uint32_t *size,
                                void *buffer, const std::uint32_t *context) noexcept;
std::uint32_t GetDevicePropValue(const char *name, std::uint32_t code, std::uint32_t *size,
                                 void *buffer) noexcept;

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_OPERATIONS_H
