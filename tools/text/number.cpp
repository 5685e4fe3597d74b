#include "tools/text/number.h"

namespace camdata::tool {
namespace {

int DigitValue(char c, unsigned base)
{
    int digit = -1;
    if (c >= '0' && c <= '9') {
        digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
    }
    return digit >= 0 && static_cast<unsigned>(digit) < base ? digit : -1;
}

}  // namespace

bool ParseU32(const std::string &text, std::uint32_t *value, std::string *problem)
{
    const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const unsigned base = hex ? 16u : 10u;
    const std::size_t start = hex ? 2u : 0u;
    if (text.size() == start) {
        *problem = hex ? "hex digits must follow 0x" : "empty number";
        return false;
    }
    std::uint64_t result = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) {
            *problem = hex ? "not a hex number" : "not a decimal or 0x hex number";
            return false;
        }
        result = result * base + static_cast<std::uint64_t>(digit);
        if (result > 0xFFFFFFFFu) {
            *problem = "larger than 32 bits";
            return false;
        }
    }
    *value = static_cast<std::uint32_t>(result);
    return true;
}

bool LooksNumeric(const std::string &text)
{
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

}  // namespace camdata::tool
