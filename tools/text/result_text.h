// A library result code as people read it: "RESULT_INVALID_PARAMETER (0x60)".
#ifndef CAMDATA_TOOLS_TEXT_RESULT_TEXT_H
#define CAMDATA_TOOLS_TEXT_RESULT_TEXT_H

#include <cstdint>
#include <string>

namespace camdata::tool {

// The code's name and number; a code that is not one of the library's own
// (a device connection's result passed through) reads "result 0x1234".
std::string ResultText(std::uint32_t result);

// The code's name alone, or "" for a code that is not the library's own.
std::string ResultName(std::uint32_t result);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_TEXT_RESULT_TEXT_H
