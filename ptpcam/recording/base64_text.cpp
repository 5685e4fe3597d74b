/*
 * Decodes strict base64 in one pass: each digit adds six bits to a group, four digits give three
 * bytes, and a shorter last group is handled by its padding. Output is built aside and handed over
 * only on success.
 */
#include "ptpcam/recording/base64_text.h"

#include <utility>

namespace camdata {
namespace ptpcam {

namespace {

// The digit's value from 0 to 63, or -1 for any other character, "=" included.
int SixBits(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

}  // namespace

bool FromBase64(const std::string &text, std::vector<std::uint8_t> *bytes)
{
    if (text.size() % 4 != 0) {
        return false;
    }
    std::size_t padding = 0;
    // Stops at two, so a third "=" counts as a digit and is refused by SixBits.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    const std::size_t digits = text.size() - padding;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int value = SixBits(text[i]);
        if (value < 0) {
            return false;  // "=" inside, a third "=", or any other character
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // The last group: two digits make one byte, three make two; the bits
    // left below them must be zero.
    if (padding == 2) {
        // "TQ==" gives 19 and 16, twelve bits whose low four are zero, and decodes to "M". "TR=="
        // would give the same byte but leaves a 1 there.
        if ((group & 0x0F) != 0) {
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (padding == 1) {
        if ((group & 0x03) != 0) {
            return false;
        }
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    *bytes = std::move(out);
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
