// The property codes of the emulated device properties by name: each code
// with the kind of table that holds its data and, where the library knows
// it, one line on what the property holds. Constant data for hosts' tools
// (the inspector prints it); the operations never read it.
#ifndef CAMDATA_PROPS_PROPERTY_NAMES_H
#define CAMDATA_PROPS_PROPERTY_NAMES_H

#include <cstddef>
#include <cstdint>

#include "props/property_codes.h"

namespace camdata {
namespace props {

struct PropertyName {
    std::uint16_t code;
    const char *table;    // the kind of its table
    bool has_value;       // ZvGetDevicePropValue answers it
    const char *meaning;  // one line; "" where the library knows no more than the table
    // Why a size query may answer where the description itself is refused;
    // "" for the codes that answer both alike.
    const char *size_only;
};

// The 26 codes, ascending.
// clang-format off
constexpr PropertyName kPropertyNames[] = {
    {0x0001, "ModelU32Table",     true,  "item 13 of the model's catalogue record (item-13 flags)", ""},
    {0x0002, "ModelU32Table",     true,  "held for six names of models outside the catalogue only", ""},
    {0x0003, "ModelU32Table",     true,  "held for the 14 names of group D01E only", ""},
    {0x0004, "ModelU32Table",     true,  "held for the 14 names of group D01E only", ""},
    {0x5A01, "ModelU32Table",     true,  "", ""},
    {0x5A02, "ModelU32Table",     true,  "", ""},
    {0xD00A, "ModelListTable",    false, "list; context 4 gives the members of group D00A the \"ShootingModeM\" row", ""},
    {0xD00C, "ModelListTable",    false, "list of 8-bit elements", ""},
    {0xD00D, "ModelListTable",    false, "presence only: one description for every model that has it", ""},
    {0xD010, "ModelListTable",    false, "", ""},
    {0xD011, "ModelListTable",    false, "", ""},
    {0xD012, "ModelListTable",    false, "", ""},
    {0xD013, "ModelListTable",    false, "", ""},
    {0xD01C, "ModelListTable",    false, "list by key: group D01C and the special model; context 4 gives the \"Exp\" rows", ""},
    {0xD01D, "ModelListTable",    false, "the two context values of 0xD01E: 0x7FFF and 0x7FFE", ""},
    {0xD01E, "ModelListTable",    false, "list by context: 0x7FFF gives the \"Open\" row, 0x7FFE the \"Max\" row",
        "the size query answers any context, the description only 0x7FFF and 0x7FFE"},
    {0xD01F, "ModelListTable",    false, "", ""},
    {0xD02C, "ModelTripleTable",  true,  "image types: height, width and kind code of each", ""},
    {0xD02D, "ModelQuadTable",    true,  "thumbnail area as bottom, left, right, top (item 11 of the record)", ""},
    {0xD032, "ModelNameList",     true,  "the model name itself, for the names of ZvEnumCamModelName only", ""},
    {0xD040, "ModelListTable",    false, "list; described for context 1 and 4 only",
        "the size query answers context 0 (and none), the description only 1 and 4"},
    {0xD041, "ModelListTable",    false, "", ""},
    {0xD046, "ModelU16Table",     true,  "", ""},
    {0xD047, "ModelU16Table",     true,  "", ""},
    {0xD048, "ModelSixteenTable", true,  "sixteen 32-bit values per model", ""},
    {0xD049, "ModelU32Table",     true,  "model id (item 1 of the record)", ""},
};
// clang-format on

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
