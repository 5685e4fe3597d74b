// Texts from the library and from the command line, quoted for a terminal.
// Every byte outside printable ASCII (control bytes, DEL and every byte of
// 0x80 or more) shows as \xHH, and so does nothing else: a tab is \x09, a
// 0xFF byte \xFF. The quote and the backslash are escaped with a backslash.
#ifndef CAMDATA_TOOLS_TEXT_TEXT_QUOTE_H
#define CAMDATA_TOOLS_TEXT_TEXT_QUOTE_H

#include <string>
#include <vector>

namespace camdata::tool {

// In double quotes: a name or text that the library holds.
std::string Quoted(const std::string &text);

// In single quotes: an argument as the user gave it.
std::string ArgumentQuoted(const std::string &text);

// Each in double quotes, separated by a comma and a blank.
std::string QuotedList(const std::vector<std::string> &texts);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_TEXT_TEXT_QUOTE_H
