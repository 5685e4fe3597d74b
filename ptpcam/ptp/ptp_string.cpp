/*
 * Converts text between byte strings and PTP strings, which are a count byte followed by UTF-16
 * units ending in a NUL. Outgoing text is decoded to code points, encoded as UTF-16 up to the
 * length limit, then written with its count. Incoming strings take the opposite path and are
 * checked strictly, while outgoing text that is not UTF-8 is still accepted, one unit per byte.
 * Library strings are re-encoded through the outgoing path.
 */
#include "ptpcam/ptp/ptp_string.h"

#include <utility>
#include <vector>

namespace camdata {
namespace ptpcam {
namespace {

// Code points of `text` if it is valid UTF-8 (shortest forms, no surrogates,
// nothing above U+10FFFF); false otherwise.
bool DecodeUtf8(const std::string &text, std::vector<char32_t> *points)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t point = 0;
        // The smallest code point that needs this many bytes; anything lower is an overlong form.
        // C0 80 decodes to 0, below 0x80, and is refused.
        char32_t minimum = 0;
        if (lead < 0x80) {
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            point = lead & 0x1Fu;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            point = lead & 0x0Fu;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            point = lead & 0x07u;
            minimum = 0x10000;
        } else {
            return false;
        }
        // `i` is below the size here, so the subtraction cannot wrap.
        if (extra > text.size() - i - 1) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            point = (point << 6) | (next & 0x3Fu);
        }
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        points->push_back(point);
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::u16string TextToUtf16(const std::string &text)
{
    std::vector<char32_t> points;
    if (!DecodeUtf8(text, &points)) {
        // A failed decode may have left the points before the bad byte, so they are dropped and
        // the whole text is reread, byte E9 becoming U+00E9.
        points.clear();
        for (char c : text) {
            points.push_back(static_cast<unsigned char>(c));
        }
    }
    std::u16string units;
    for (char32_t point : points) {
        const std::size_t needed = point > 0xFFFF ? 2 : 1;
        // Stops before a surrogate pair that would not fit whole, so the cut never leaves half a
        // character.
        if (units.size() + needed > kMaxPtpStringUnits) {
            break;
        }
        if (point > 0xFFFF) {
            // U+1F600 gives v = 0xF600, hence the units D83D and DE00.
            const char32_t v = point - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(point));
        }
    }
    return units;
}

// Counts the full text without the limit TextToUtf16 applies, so the result can exceed the length
// of what that function returns.
std::size_t Utf16Length(const std::string &text)
{
    std::vector<char32_t> points;
    if (!DecodeUtf8(text, &points)) {
        return text.size();  // read as one unit a byte
    }
    std::size_t units = 0;
    for (char32_t point : points) {
        units += point > 0xFFFF ? 2 : 1;
    }
    return units;
}

void WritePtpString(WireWriter &writer, const std::u16string &units)
{
    const std::size_t count = units.size() < kMaxPtpStringUnits ? units.size() : kMaxPtpStringUnits;
    // An empty string is the single byte 0, with no terminator.
    if (count == 0) {
        writer.U8(0);
        return;
    }
    // The count includes the NUL, so the unit limit must stay at 254 or less to fit a byte. "AB"
    // is written as 3, 0x41, 0x42, 0: seven bytes.
    writer.U8(static_cast<std::uint8_t>(count + 1));
    for (std::size_t i = 0; i < count; ++i) {
        writer.U16(static_cast<std::uint16_t>(units[i]));
    }
    writer.U16(0);
}

std::vector<std::uint8_t> PtpStringBytes(const std::string &text)
{
    const std::u16string units = TextToUtf16(text);
    // The first pass only measures, so that the second can write into a buffer of exactly that
    // size.
    WireWriter counter;
    WritePtpString(counter, units);
    std::vector<std::uint8_t> bytes(counter.size());
    WireWriter writer(bytes.data(), bytes.size());
    WritePtpString(writer, units);
    return bytes;
}

bool ReadPtpString(WireReader &reader, std::string *text)
{
    // Works on a copy, so a refused string leaves the caller's reader and `text` as they were.
    WireReader ahead = reader;
    std::uint8_t count = 0;
    if (!ahead.U8(&count)) {
        return false;
    }
    std::vector<char16_t> units(count);
    for (char16_t &unit : units) {
        std::uint16_t value = 0;
        if (!ahead.U16(&value)) {
            return false;
        }
        unit = static_cast<char16_t>(value);
    }
    // Checked only for a nonzero count, as back() needs an element. A count of 1 with just the NUL
    // also reads as empty text.
    if (count != 0 && units.back() != 0) {
        return false;
    }
    std::string utf8;
    const std::size_t characters = count == 0 ? 0 : units.size() - 1;
    for (std::size_t i = 0; i < characters; ++i) {
        char32_t point = units[i];
        // Refuses a NUL inside the text and a low surrogate with no high one before it.
        if (point == 0 || (point >= 0xDC00 && point <= 0xDFFF)) {
            return false;
        }
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (i + 1 == characters || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
                return false;
            }
            // The increment consumes the low half too: D83D DE00 becomes 0x10000 + 0xF400 + 0x200
            // = 0x1F600.
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00u);
        }
        if (point < 0x80) {
            utf8 += static_cast<char>(point);
        } else if (point < 0x800) {
            utf8 += static_cast<char>(0xC0 | (point >> 6));
            utf8 += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (point >> 12));
            utf8 += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (point >> 18));
            utf8 += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    reader = ahead;
    *text = std::move(utf8);
    return true;
}

// Rewrites one fixed-size library string as a PTP string. The whole field is taken from the reader
// before the text is examined, so a field without a NUL returns false with the reader already past
// it and nothing written.
bool ConvertLibraryString(WireReader &reader, WireWriter &writer)
{
    const std::uint8_t *value = nullptr;
    if (!reader.Take(kLibraryStringBytes, &value)) {
        return false;
    }
    // The count byte repeats what the NUL says; the NUL is what bounds the text.
    const std::uint8_t *field = value + 1;
    std::size_t length = 0;
    while (length < kLibraryStringFieldBytes && field[length] != 0) {
        ++length;
    }
    if (length == kLibraryStringFieldBytes) {
        return false;
    }
    WritePtpString(writer, TextToUtf16(std::string(reinterpret_cast<const char *>(field), length)));
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
