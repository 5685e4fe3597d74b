// Texts on the wire. The library's texts are 8-bit; PTP strings are a count
// of UTF-16 units (the terminator included; 0 for the empty string) followed
// by the UTF-16LE units and a 0x0000 terminator, 255 units at most.
//
// An 8-bit text that is valid UTF-8 is read as UTF-8; any other is read one
// byte per character (Latin-1), so every byte string has a faithful form.
#ifndef CAMDATA_PTPCAM_PTP_PTP_STRING_H
#define CAMDATA_PTPCAM_PTP_PTP_STRING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {

// The characters a PTP string holds before its terminator.
constexpr std::size_t kMaxPtpStringUnits = 254;

// The library's own string form: a count byte, then a 260-byte field of
// 8-bit characters ended by a NUL.
constexpr std::size_t kLibraryStringFieldBytes = 260;
constexpr std::size_t kLibraryStringBytes = 1 + kLibraryStringFieldBytes;

// UTF-16 units of an 8-bit text, cut to kMaxPtpStringUnits (never between
// the two halves of a surrogate pair).
std::u16string TextToUtf16(const std::string &text);
// How many UTF-16 units `text` takes whole, uncut (as TextToUtf16 reads it).
std::size_t Utf16Length(const std::string &text);

// Writes `units` as a PTP string (cut to kMaxPtpStringUnits).
void WritePtpString(WireWriter &writer, const std::u16string &units);
// The bytes of `text` as a PTP string: a property's value, say.
std::vector<std::uint8_t> PtpStringBytes(const std::string &text);

// Reads one PTP string as UTF-8 text. False, with the reader where it was,
// when the count runs past the bytes left, the last unit is not the
// terminator, a unit before it is zero, or a surrogate is unpaired.
bool ReadPtpString(WireReader &reader, std::string *text);

// Reads one value in the library's string form and writes it as a PTP
// string. False when fewer than kLibraryStringBytes are left or the field
// holds no NUL.
bool ConvertLibraryString(WireReader &reader, WireWriter &writer);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTP_PTP_STRING_H
