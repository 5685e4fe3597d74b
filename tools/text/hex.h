// Hexadecimal text for numbers and bytes.
#ifndef CAMDATA_TOOLS_TEXT_HEX_H
#define CAMDATA_TOOLS_TEXT_HEX_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace camdata::tool {

// "0x" and at least `digits` upper-case hex digits: Hex(0x60, 2) is "0x60",
// Hex(0x101, 8) is "0x00000101".
std::string Hex(std::uint64_t value, int digits);

// The bytes as pairs of hex digits separated by blanks: "0A D0 02".
std::string HexBytes(const std::uint8_t *bytes, std::size_t count);

// A dump for people: lines of 16 bytes, each starting with `indent` and
// the offset in hex ("0000  0A D0 02 ...").
std::string HexDump(const std::vector<std::uint8_t> &bytes, const std::string &indent);

// The same without blanks, for JSON: "0ad002".
std::string HexString(const std::vector<std::uint8_t> &bytes);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_TEXT_HEX_H
