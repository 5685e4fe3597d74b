// The EXIF location walker: GPS values overwritten in place, every other
// byte kept; a block that does not fit its bytes left whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/record/exif_location.h"
#include "ptpcam/record/gps_picture.h"

namespace {

using namespace camdata::ptpcam;
using namespace camdata::ptpcam::testing;
using camdata::ptpcam::record::ExifLocation;
using camdata::ptpcam::record::RemoveExifLocation;

// Checks the location remover on small pictures built in memory, each test running a table of
// cases through the same steps: copy the bytes, run the remover on the copy, then compare result
// and bytes with the original. The first two tests work out which byte ranges may change and
// require every other byte to be equal; the last requires no change at all. The helpers make the
// inputs, by patching single fields of a known TIFF or by wrapping XMP in a JPEG segment or a
// TIFF. Expected positions are fixed offsets into those layouts, so a change to the shared GPS
// picture has to be carried over here.
void PutU32(std::vector<std::uint8_t> *tiff, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i) {
        (*tiff)[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// GpsTiff(false) with one field changed (little-endian offsets).
std::vector<std::uint8_t> Patched(std::size_t at, std::uint32_t v, std::size_t width = 4)
{
    std::vector<std::uint8_t> tiff = GpsTiff(false);
    // Tags, types and entry counts are two bytes wide. A four-byte write to the tag at 10 would
    // also overwrite the type at 12.
    if (width == 2) {
        tiff[at] = static_cast<std::uint8_t>(v);
        tiff[at + 1] = static_cast<std::uint8_t>(v >> 8);
    } else {
        PutU32(&tiff, at, v);
    }
    return tiff;
}

TEST(ExifLocation, OverwritesOnlyTheGpsValues)
{
    struct Case {
        const char *what;
        std::vector<std::uint8_t> bytes;
        bool big_endian;
        std::size_t tiff_at;  // where the TIFF structure starts in the bytes
    };
    const std::vector<std::uint8_t> little = GpsJpeg(false);
    const std::vector<std::uint8_t> big = GpsJpeg(true);
    const auto tiff_at = [](const std::vector<std::uint8_t> &jpeg) {
        // The explicit length keeps the two zero bytes; without it the string would end after
        // "Exif".
        const std::string exif("Exif\0\0", 6);
        // Adding 6 steps over the marker, because TIFF offsets count from the byte order mark
        // behind it.
        return static_cast<std::size_t>(
                   std::search(jpeg.begin(), jpeg.end(), exif.begin(), exif.end()) - jpeg.begin()) + 6;
    };
    const std::vector<Case> cases = {
        {"JPEG, little-endian EXIF", little, false, tiff_at(little)},
        {"JPEG, big-endian EXIF", big, true, tiff_at(big)},
        {"a TIFF-based file", GpsTiff(false), false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this check, the later one that the coordinates are gone could pass on a picture
        // that never held them.
        ASSERT_TRUE(HoldsCoordinates(c.bytes, c.big_endian));
        std::vector<std::uint8_t> bytes = c.bytes;
        EXPECT_EQ(RemoveExifLocation(bytes.data(), bytes.size()), ExifLocation::kRemoved);
        // Fatal on a mismatch, since the loop below indexes both vectors by the same position.
        ASSERT_EQ(bytes.size(), c.bytes.size());
        EXPECT_FALSE(HoldsCoordinates(bytes, c.big_endian));
        // Changed: the two references' inline fields and the six rationals.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // This wraps for bytes before the TIFF, which is why `gps_value` tests `i >=
            // c.tiff_at` first.
            const std::size_t in_tiff = i - c.tiff_at;
            // The GPS entries start at 28, 12 bytes each, with the value field 8 bytes in. The
            // references are the second and fourth entries, so their values lie at 48 to 51 and 72
            // to 75. The six rationals of 8 bytes fill 92 to 139. Tags, types, counts and the
            // offsets to the rationals must survive.
            const bool gps_value = i >= c.tiff_at && ((in_tiff >= 28 + 12 + 8 && in_tiff < 28 + 12 + 12) ||
                                                      (in_tiff >= 28 + 36 + 8 && in_tiff < 28 + 36 + 12) ||
                                                      (in_tiff >= 92 && in_tiff < 140));
            if (gps_value) {
                EXPECT_EQ(bytes[i], 0) << i;
            } else {
                EXPECT_EQ(bytes[i], c.bytes[i]) << i;
            }
        }
    }
}

// An APP1 segment of `payload` put right after a JPEG's SOI.
std::vector<std::uint8_t> WithSegment(std::vector<std::uint8_t> jpeg, const std::string &payload)
{
    // A segment's length counts its own two bytes but not the marker, and is stored high byte
    // first: a payload of 300 gives 302, written as 0x01, 0x2E. The payload can therefore be at
    // most 65533 bytes.
    const std::size_t length = payload.size() + 2;
    std::vector<std::uint8_t> segment = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                                         static_cast<std::uint8_t>(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    // The SOI takes two bytes and the marker and length four more, so the payload starts at byte 6
    // of the result.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A TIFF whose IFD0 holds only an XMLPacket of `xmp`.
std::vector<std::uint8_t> TiffWithXmp(const std::string &xmp)
{
    TiffWriter w(false);
    w.bytes = {'I', 'I'};
    w.U16(42);
    w.U32(8);
    w.U16(1);
    // The packet starts at 26: 8 bytes of header, 2 of entry count, 12 for the entry and 4 for the
    // next-IFD offset. It must be longer than 4 bytes, as TIFF keeps shorter values inside the
    // entry itself.
    w.Entry(0x02BC, 1, static_cast<std::uint32_t>(xmp.size()), 26);
    w.U32(0);
    w.bytes.insert(w.bytes.end(), xmp.begin(), xmp.end());
    return w.bytes;
}

// An XMP packet that repeats the location is blanked whole with spaces;
// one that does not is left alone.
TEST(ExifLocation, BlanksAnXmpPacketThatNamesALocation)
{
    const std::string located = "<x:xmpmeta><rdf:Description exif:GPSLatitude=\"51,28.633N\"/></x:xmpmeta>";
    const std::string plain = "<x:xmpmeta><rdf:Description xmp:Rating=\"3\"/></x:xmpmeta>";
    // The given lengths include the closing zero byte, which is part of the signature.
    const std::string standard("http://ns.adobe.com/xap/1.0/\0", 29);
    // The 40 filler bytes stand between signature and packet and must stay as they are, so this
    // packet is expected at 2 + 4 + 75 = 81.
    const std::string extended = std::string("http://ns.adobe.com/xmp/extension/\0", 35) + std::string(40, 'H');
    // This JPEG has no EXIF block, so the XMP alone decides the result.
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(16, 16, GreyRow, nullptr, JpegOptions{});
    struct Case {
        const char *what;
        std::vector<std::uint8_t> bytes;
        // Zero can serve as the mark because no packet here starts at the first byte.
        std::size_t packet_at;  // where the packet starts; 0: nothing changes
        std::size_t packet_size;
    };
    const std::vector<Case> cases = {
        {"a JPEG's XMP", WithSegment(jpeg, standard + located), 2 + 4 + standard.size(), located.size()},
        {"a JPEG's extended XMP", WithSegment(jpeg, extended + located), 2 + 4 + extended.size(), located.size()},
        {"a TIFF's XMLPacket", TiffWithXmp(located), 26, located.size()},
        {"a JPEG's XMP without a location", WithSegment(jpeg, standard + plain), 0, 0},
        {"a TIFF's XMLPacket without a location", TiffWithXmp(plain), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = c.bytes;
        EXPECT_EQ(RemoveExifLocation(bytes.data(), bytes.size()),
                  c.packet_at != 0 ? ExifLocation::kRemoved : ExifLocation::kNone);
        ASSERT_EQ(bytes.size(), c.bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Only the packet's own bytes turn into spaces; the segment header, signature and TIFF
            // entry keep theirs, and so does the total size.
            const bool in_packet = c.packet_at != 0 && i >= c.packet_at && i < c.packet_at + c.packet_size;
            EXPECT_EQ(bytes[i], in_packet ? ' ' : c.bytes[i]) << i;
        }
    }
}

// Finding no location and failing to read the block are different results, but both must leave the
// bytes alone.
TEST(ExifLocation, LeavesBytesItCannotReadAsTheyWere)
{
    struct Case {
        const char *what;
        std::vector<std::uint8_t> bytes;
        ExifLocation result;
    };
    std::vector<std::uint8_t> cut = GpsJpeg();
    cut.resize(60);  // inside the APP1 segment
    std::vector<std::uint8_t> bad_order = GpsTiff(false);
    bad_order[0] = 'X';
    // The patched offsets follow the GPS TIFF's layout: 4 is the IFD0 offset, 10, 12 and 18 are
    // the GPSInfo entry's tag, type and value, and 26 is the GPS entry count. The latitude entry
    // starts at 52, with its type at 54, count at 56 and offset at 60. An offset of 130 fails
    // because 24 bytes from there end at 154, past the TIFF's 140.
    const std::vector<Case> cases = {
        {"a JPEG without EXIF", EncodeJpeg(16, 16, GreyRow, nullptr, JpegOptions{}), ExifLocation::kNone},
        {"an empty EXIF block", JpegWithExif({}), ExifLocation::kUnreadable},
        {"a JPEG whose EXIF has no GPS", JpegWithExif(Patched(10, 0x0112, 2)), ExifLocation::kNone},
        {"the GPS IFD past the end", JpegWithExif(Patched(18, 5000)), ExifLocation::kUnreadable},
        {"IFD0 past the end", JpegWithExif(Patched(4, 0xFFFFFFF0)), ExifLocation::kUnreadable},
        {"GPS entries past the end", JpegWithExif(Patched(26, 200, 2)), ExifLocation::kUnreadable},
        {"a coordinate past the end", JpegWithExif(Patched(60, 130)), ExifLocation::kUnreadable},
        {"a count whose size overflows", JpegWithExif(Patched(56, 0xFFFFFFFF)), ExifLocation::kUnreadable},
        {"a type TIFF does not have", JpegWithExif(Patched(54, 99, 2)), ExifLocation::kUnreadable},
        {"a GPSInfo that is no offset", JpegWithExif(Patched(12, 3, 2)), ExifLocation::kUnreadable},
        {"neither byte order", JpegWithExif(bad_order), ExifLocation::kUnreadable},
        {"a segment cut short", cut, ExifLocation::kUnreadable},
        {"not a picture", {'h', 'e', 'l', 'l', 'o'}, ExifLocation::kUnreadable},
        {"nothing", {}, ExifLocation::kUnreadable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = c.bytes;
        EXPECT_EQ(RemoveExifLocation(bytes.data(), bytes.size()), c.result);
        // Comparing whole vectors also catches a remover that clears one value before it meets the
        // unreadable part.
        EXPECT_EQ(bytes, c.bytes);
    }
}

}  // namespace
