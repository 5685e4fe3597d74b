// Opaque bytes in a recording's lines, the other form a person may write:
// base64 (the standard alphabet A-Z a-z 0-9 + /, "=" padding to a multiple
// of four). The writer writes hex (hex_text.h); the reader takes either.
#ifndef CAMDATA_PTPCAM_RECORDING_BASE64_TEXT_H
#define CAMDATA_PTPCAM_RECORDING_BASE64_TEXT_H

#include <cstdint>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

// The bytes of `text`. False, *bytes as it was, for a length that is not a
// multiple of four, a character outside the alphabet (whitespace
// included), padding anywhere but at the end or more than two of it, or
// padded bits that are not zero (so that each byte string has one form).
bool FromBase64(const std::string &text, std::vector<std::uint8_t> *bytes);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORDING_BASE64_TEXT_H
