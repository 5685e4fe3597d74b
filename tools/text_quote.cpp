#include "tools/text_quote.h"

#include "tools/hex.h"

namespace camdata_tool {

std::string Quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x" + Hex(byte, 2).substr(2);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace camdata_tool
