// The names of the emulated device properties, as the public
// camdata/names.h holds them, for the library's own C++: the table under its
// C++ name and the check that it covers exactly the codes served, with a
// value where one is served. The operations never read it.
#ifndef CAMDATA_PROPS_PROPERTY_NAMES_H
#define CAMDATA_PROPS_PROPERTY_NAMES_H

#include <cstddef>
#include <cstdint>

#include "camdata/names.h"
#include "props/property_codes.h"

namespace camdata {
namespace props {

using PropertyName = ::CamdataPropertyName;

// The 26 codes, ascending.
constexpr const PropertyName (&kPropertyNames)[CAMDATA_PROPERTY_NAME_COUNT] =
    ::CamdataPropertyNames;

// The names cover exactly the codes served, in the same order, and say
// which have a value.
constexpr bool PropertyNamesMatchCodes()
{
    constexpr std::size_t kCount = sizeof kDescribedCodes / sizeof kDescribedCodes[0];
    if (sizeof kPropertyNames / sizeof kPropertyNames[0] != kCount) {
        return false;
    }
    std::size_t values = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
        if (kPropertyNames[i].code != kDescribedCodes[i]) {
            return false;
        }
        if (kPropertyNames[i].has_value) {
            if (values >= sizeof kValueCodes / sizeof kValueCodes[0] ||
                kValueCodes[values] != kPropertyNames[i].code) {
                return false;
            }
            ++values;
        }
    }
    return values == sizeof kValueCodes / sizeof kValueCodes[0];
}
static_assert(PropertyNamesMatchCodes(), "one name per served code, values where they are");

// The entry of the low 16 bits of `code`, or null for a code not served.
constexpr const PropertyName *FindPropertyName(std::uint32_t code)
{
    const std::uint16_t low = static_cast<std::uint16_t>(code & 0xFFFFu);
    for (const PropertyName &entry : kPropertyNames) {
        if (entry.code == low) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_PROPERTY_NAMES_H
