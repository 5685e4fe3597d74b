// Character stepping in the system code page. On Windows a double-byte code
// page has lead bytes whose character takes two bytes; searches step over
// whole characters. Elsewhere every character is one byte.
#ifndef CAMDATA_CATALOGUE_CODE_PAGE_H
#define CAMDATA_CATALOGUE_CODE_PAGE_H

namespace camdata {

// Whether `byte` starts a two-byte character in the system code page.
bool IsLeadByte(unsigned char byte);

// The first occurrence of `needle` in `haystack` that starts on a character
// boundary, or null. An empty needle is found at the start.
const char *FindText(const char *haystack, const char *needle);

// The first `c` (a one-byte character) in `text` on a character boundary,
// or null.
const char *FindCharacter(const char *text, char c);

}  // namespace camdata

#endif  // CAMDATA_CATALOGUE_CODE_PAGE_H
