// A text from the library in double quotes for a terminal: control bytes,
// quotes and backslashes escaped; 8-bit characters pass through.
#ifndef CAMDATA_TOOLS_TEXT_QUOTE_H
#define CAMDATA_TOOLS_TEXT_QUOTE_H

#include <string>

namespace camdata_tool {

std::string Quoted(const std::string &text);

}  // namespace camdata_tool

#endif  // CAMDATA_TOOLS_TEXT_QUOTE_H
