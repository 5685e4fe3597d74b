// The PTP DevicePropDesc dataset, decoded: code, DataType, GetSet, the
// factory default and current values, and the form (none, range or
// enumeration) with its values.
#ifndef CAMDATA_TOOLS_ANSWERS_PROPERTY_DESC_H
#define CAMDATA_TOOLS_ANSWERS_PROPERTY_DESC_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/answers/ptp_value.h"

namespace camdata::tool {

constexpr std::uint8_t kFormNone = 0x00;
constexpr std::uint8_t kFormRange = 0x01;
constexpr std::uint8_t kFormEnumeration = 0x02;

struct PropDesc {
    std::uint16_t code = 0;
    std::uint16_t data_type = 0;
    std::uint8_t get_set = 0;
    PtpValue factory_default;
    PtpValue current;
    std::uint8_t form_flag = kFormNone;
    PtpValue minimum;  // range form
    PtpValue maximum;
    PtpValue step;
    std::vector<PtpValue> values;  // enumeration form, in dataset order
};

// "none", "range", "enumeration"; null for another form flag.
const char *FormName(std::uint8_t form_flag);

// Decodes exactly `size` bytes. A dataset that ends early, has bytes after
// its form, or uses an unknown DataType or form flag gives false and a
// one-line *problem.
bool DecodePropDesc(const std::uint8_t *bytes, std::size_t size, PropDesc *desc,
                    std::string *problem);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_PROPERTY_DESC_H
