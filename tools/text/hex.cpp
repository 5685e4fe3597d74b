#include "tools/text/hex.h"

namespace camdata::tool {
namespace {

constexpr char kUpper[] = "0123456789ABCDEF";
constexpr char kLower[] = "0123456789abcdef";

}  // namespace

std::string Hex(std::uint64_t value, int digits)
{
    std::string out;
    do {
        out.insert(out.begin(), kUpper[value & 0xFu]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(out.size()) < digits) {
        out.insert(0, static_cast<std::size_t>(digits) - out.size(), '0');
    }
    return "0x" + out;
}

std::string HexBytes(const std::uint8_t *bytes, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += kUpper[bytes[i] >> 4];
        out += kUpper[bytes[i] & 0xFu];
    }
    return out;
}

std::string HexDump(const std::vector<std::uint8_t> &bytes, const std::string &indent)
{
    std::string out;
    for (std::size_t offset = 0; offset < bytes.size(); offset += 16) {
        const std::size_t count = bytes.size() - offset < 16 ? bytes.size() - offset : 16;
        out += indent + Hex(offset, 4).substr(2) + "  " + HexBytes(bytes.data() + offset, count) +
               "\n";
    }
    return out;
}

std::string HexString(const std::vector<std::uint8_t> &bytes)
{
    std::string out;
    for (const std::uint8_t byte : bytes) {
        out += kLower[byte >> 4];
        out += kLower[byte & 0xFu];
    }
    return out;
}

}  // namespace camdata::tool
