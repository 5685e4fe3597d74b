// Opaque bytes in a recording's lines: lower-case hex, two digits a byte.
#ifndef CAMDATA_PTPCAM_RECORDING_HEX_TEXT_H
#define CAMDATA_PTPCAM_RECORDING_HEX_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

std::string ToHex(const std::uint8_t *bytes, std::size_t size);
inline std::string ToHex(const std::vector<std::uint8_t> &bytes)
{
    return ToHex(bytes.data(), bytes.size());
}

// The bytes of `text` (either case). False, *bytes as it was, for an odd
// count of digits or any character that is not a hex digit.
bool FromHex(const std::string &text, std::vector<std::uint8_t> *bytes);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORDING_HEX_TEXT_H
