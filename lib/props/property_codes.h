// The property codes that the emulated device properties serve, ascending.
#ifndef CAMDATA_PROPS_PROPERTY_CODES_H
#define CAMDATA_PROPS_PROPERTY_CODES_H

#include <cstddef>
#include <cstdint>

namespace camdata {
namespace props {

// The 26 codes that ZvGetDevicePropDesc describes.
constexpr std::uint16_t kDescribedCodes[] = {
    0x0001, 0x0002, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD00A, 0xD00C, 0xD00D,
    0xD010, 0xD011, 0xD012, 0xD013, 0xD01C, 0xD01D, 0xD01E, 0xD01F, 0xD02C,
    0xD02D, 0xD032, 0xD040, 0xD041, 0xD046, 0xD047, 0xD048, 0xD049,
};

// The 13 codes that ZvGetDevicePropValue answers: those with a current
// value of their own (the enumerated properties have none).
constexpr std::uint16_t kValueCodes[] = {
    0x0001, 0x0002, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD02C,
    0xD02D, 0xD032, 0xD046, 0xD047, 0xD048, 0xD049,
};

// Both lists are searched by bisection.
template <std::size_t N>
constexpr bool StrictlyAscending(const std::uint16_t (&codes)[N])
{
    for (std::size_t i = 1; i < N; ++i) {
        if (codes[i - 1] >= codes[i]) {
            return false;
        }
    }
    return true;
}
static_assert(StrictlyAscending(kDescribedCodes), "described codes ascend");
static_assert(StrictlyAscending(kValueCodes), "value codes ascend");

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_PROPERTY_CODES_H
