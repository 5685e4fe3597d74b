#include "tools/text/text_quote.h"

#include "tools/text/hex.h"

namespace camdata::tool {
namespace {

std::string Enclosed(const std::string &text, char quote)
{
    std::string out(1, quote);
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == quote || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\x" + Hex(byte, 2).substr(2);
        } else {
            out += c;
        }
    }
    return out + quote;
}

}  // namespace

std::string Quoted(const std::string &text) { return Enclosed(text, '"'); }

std::string ArgumentQuoted(const std::string &text) { return Enclosed(text, '\''); }

std::string QuotedList(const std::vector<std::string> &texts)
{
    std::string list;
    for (const std::string &text : texts) {
        list += (list.empty() ? "" : ", ") + Quoted(text);
    }
    return list;
}

}  // namespace camdata::tool
