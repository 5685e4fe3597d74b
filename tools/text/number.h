// Numbers on the command line: decimal or 0x hex, unsigned, 32 bits.
#ifndef CAMDATA_TOOLS_TEXT_NUMBER_H
#define CAMDATA_TOOLS_TEXT_NUMBER_H

#include <cstdint>
#include <string>

namespace camdata::tool {

// Parses `text` as a whole: decimal digits ("257"), or "0x"/"0X" and hex
// digits ("0x101"). No sign, no blanks, no suffix, at most 0xFFFFFFFF.
// On success stores the value and returns true; otherwise leaves *value
// alone, stores in *problem why the text is not a number, and returns false.
bool ParseU32(const std::string &text, std::uint32_t *value, std::string *problem);

// True when `text` is meant as a number rather than a name: it starts with a
// decimal digit. Such a text must then parse with ParseU32.
bool LooksNumeric(const std::string &text);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_TEXT_NUMBER_H
