#include "catalogue/code_page.h"

#include <cstring>

namespace camdata {
namespace {

// The next character boundary after `p` (which is not at the NUL). A lead
// byte followed by the NUL is a character of its own.
const char *NextCharacter(const char *p)
{
    if (IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') {
        return p + 2;
    }
    return p + 1;
}

}  // namespace

const char *FindText(const char *haystack, const char *needle)
{
    const std::size_t length = std::strlen(needle);
    for (const char *p = haystack;; p = NextCharacter(p)) {
        // The first byte before the whole needle: most places differ there.
        if ((length == 0 || *p == *needle) && std::strncmp(p, needle, length) == 0) {
            return p;
        }
        if (*p == '\0') {
            return nullptr;
        }
    }
}

const char *FindCharacter(const char *text, char c)
{
    for (const char *p = text; *p != '\0'; p = NextCharacter(p)) {
        if (*p == c) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace camdata
