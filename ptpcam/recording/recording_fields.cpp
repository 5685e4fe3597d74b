#include "ptpcam/recording/recording_fields.h"

#include <cstdio>

namespace camdata {
namespace ptpcam {

std::string HexField(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

bool ReadNumberField(const nlohmann::json &field, std::uint64_t most, std::uint64_t *value)
{
    if (field.is_number_unsigned()) {
        const std::uint64_t number = field.get<std::uint64_t>();
        if (number > most) {
            return false;
        }
        *value = number;
        return true;
    }
    if (!field.is_string()) {
        return false;
    }
    const std::string &text = field.get_ref<const std::string &>();
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return false;
    }
    std::uint64_t number = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return false;
        }
        number = number * 16 + static_cast<std::uint64_t>(digit);
    }
    if (number > most) {
        return false;
    }
    *value = number;
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
