#include "ptpcam/record/exif_location.h"

#include <algorithm>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {
namespace record {

namespace {

constexpr std::uint16_t kTagGpsInfo = 0x8825;
constexpr std::uint16_t kTagXmlPacket = 0x02BC;  // XMP in a TIFF-based file
constexpr std::uint16_t kTagGpsVersionId = 0x0000;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint16_t kTypeIfd = 13;

// The size of one value of each TIFF field type.
struct FieldType {
    std::uint16_t type;
    std::uint8_t size;
};
constexpr FieldType kFieldTypes[] = {
    {1,  1},  // BYTE
    {2,  1},  // ASCII
    {3,  2},  // SHORT
    {4,  4},  // LONG
    {5,  8},  // RATIONAL
    {6,  1},  // SBYTE
    {7,  1},  // UNDEFINED
    {8,  2},  // SSHORT
    {9,  4},  // SLONG
    {10, 8},  // SRATIONAL
    {11, 4},  // FLOAT
    {12, 8},  // DOUBLE
    {13, 4},  // IFD
};

std::size_t FieldTypeSize(std::uint16_t type)
{
    for (const FieldType &row : kFieldTypes) {
        if (row.type == type) {
            return row.size;
        }
    }
    return 0;
}

struct Span {
    std::size_t offset;
    std::size_t size;
    std::uint8_t fill;  // what it is overwritten with
};

constexpr std::uint8_t kZero = 0;
constexpr std::uint8_t kSpace = ' ';  // XMP's own padding

// Whether an XMP packet names a GPS property (exif:GPSLatitude, ...).
bool XmpHoldsLocation(const std::uint8_t *data, std::size_t size)
{
    static const std::uint8_t kGps[] = {'G', 'P', 'S'};
    return std::search(data, data + size, kGps, kGps + sizeof kGps) != data + size;
}

// The bounded reader of one TIFF structure, in its own byte order.
class TiffBytes {
public:
    TiffBytes(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool Header()
    {
        if (size_ < 8) {
            return false;
        }
        if (data_[0] == 'I' && data_[1] == 'I') {
            big_endian_ = false;
        } else if (data_[0] == 'M' && data_[1] == 'M') {
            big_endian_ = true;
        } else {
            return false;
        }
        std::uint16_t magic = 0;
        return U16(2, &magic) && magic == 42;
    }
    bool Fits(std::size_t offset, std::uint64_t count) const
    {
        return offset <= size_ && count <= size_ - offset;
    }
    bool U16(std::size_t offset, std::uint16_t *value) const
    {
        if (!Fits(offset, 2)) {
            return false;
        }
        const unsigned a = data_[offset];
        const unsigned b = data_[offset + 1];
        *value = static_cast<std::uint16_t>(big_endian_ ? (a << 8) | b : (b << 8) | a);
        return true;
    }
    bool U32(std::size_t offset, std::uint32_t *value) const
    {
        if (!Fits(offset, 4)) {
            return false;
        }
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t at = big_endian_ ? offset + i : offset + 3 - i;
            v = (v << 8) | data_[at];
        }
        *value = v;
        return true;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    bool big_endian_ = false;
};

// One IFD entry: where its value stands.
struct Entry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::size_t field = 0;  // the entry's 4-byte value-or-offset field
};

// The entries of the IFD at `offset`; false when they do not fit.
bool ReadIfd(const TiffBytes &tiff, std::uint32_t offset, std::vector<Entry> *entries)
{
    std::uint16_t count = 0;
    if (!tiff.U16(offset, &count) || !tiff.Fits(std::size_t{offset} + 2, std::uint64_t{count} * 12)) {
        return false;
    }
    entries->clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = std::size_t{offset} + 2 + 12 * i;
        Entry entry;
        tiff.U16(at, &entry.tag);
        tiff.U16(at + 2, &entry.type);
        tiff.U32(at + 4, &entry.count);
        entry.field = at + 8;
        entries->push_back(entry);
    }
    return true;
}

// Where the value of `entry` stands: in its field when it fits in four
// bytes, else at the offset the field holds. False when it runs past the
// end or its type is not one TIFF knows.
bool ValueSpan(const TiffBytes &tiff, const Entry &entry, Span *span)
{
    const std::size_t type_size = FieldTypeSize(entry.type);
    if (type_size == 0) {
        return false;
    }
    const std::uint64_t size = std::uint64_t{entry.count} * type_size;
    if (size <= 4) {
        *span = {entry.field, 4, kZero};
        return true;
    }
    std::uint32_t offset = 0;
    if (!tiff.U32(entry.field, &offset) || !tiff.Fits(offset, size)) {
        return false;
    }
    *span = {offset, static_cast<std::size_t>(size), kZero};
    return true;
}

// The spans of GPS values in the TIFF structure `data`, and of an XMP
// packet in IFD0 that names a GPS property (appended to *spans); false
// when it cannot be read.
bool FindTiffLocation(const std::uint8_t *data, std::size_t size, std::vector<Span> *spans,
                      bool *found)
{
    TiffBytes tiff(data, size);
    std::uint32_t ifd0 = 0;
    std::vector<Entry> entries;
    if (!tiff.Header() || !tiff.U32(4, &ifd0) || !ReadIfd(tiff, ifd0, &entries)) {
        return false;
    }
    for (const Entry &pointer : entries) {
        if (pointer.tag == kTagXmlPacket) {
            Span xmp{};
            if (!ValueSpan(tiff, pointer, &xmp)) {
                return false;
            }
            if (XmpHoldsLocation(data + xmp.offset, xmp.size)) {
                spans->push_back({xmp.offset, xmp.size, kSpace});
                *found = true;
            }
            continue;
        }
        if (pointer.tag != kTagGpsInfo) {
            continue;
        }
        std::uint32_t gps = 0;
        std::vector<Entry> gps_entries;
        if ((pointer.type != kTypeLong && pointer.type != kTypeIfd) || pointer.count != 1 ||
            !tiff.U32(pointer.field, &gps) || !ReadIfd(tiff, gps, &gps_entries)) {
            return false;
        }
        *found = true;
        for (const Entry &entry : gps_entries) {
            Span span{};
            if (!ValueSpan(tiff, entry, &span)) {
                return false;
            }
            if (entry.tag != kTagGpsVersionId) {
                spans->push_back(span);
            }
        }
    }
    return true;
}

// The XMP segments of a JPEG, by the namespace that opens them, and the
// bytes of their own header after it (the extended packets' GUID, length
// and offset), which stay.
struct XmpSegment {
    const char *name_space;
    std::size_t header;
};
constexpr XmpSegment kXmpSegments[] = {
    {"http://ns.adobe.com/xap/1.0/",       0},
    {"http://ns.adobe.com/xmp/extension/", 40},
};

// The same for each EXIF APP1 segment of a JPEG, and each XMP segment
// that names a GPS property, up to its first scan; false when a segment
// runs past the end or its EXIF cannot be read.
bool FindJpegLocation(const std::uint8_t *data, std::size_t size, std::vector<Span> *spans,
                      bool *found)
{
    static const std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    std::size_t at = 2;  // after SOI
    for (;;) {
        if (at >= size || data[at] != 0xFF) {
            return false;
        }
        while (at < size && data[at] == 0xFF) {
            ++at;  // fill bytes
        }
        if (at >= size) {
            return false;
        }
        const std::uint8_t marker = data[at++];
        if (marker == 0xDA || marker == 0xD9) {
            return true;  // the scan (or the end): no metadata after it
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a length
        }
        if (size - at < 2) {
            return false;
        }
        const std::size_t length = (std::size_t{data[at]} << 8) | data[at + 1];
        if (length < 2 || length > size - at) {
            return false;
        }
        const std::uint8_t *payload = data + at + 2;
        const std::size_t payload_size = length - 2;
        if (marker == 0xE1 && payload_size >= sizeof kExifHeader &&
            std::equal(kExifHeader, kExifHeader + sizeof kExifHeader, payload)) {
            const std::size_t tiff_at = at + 2 + sizeof kExifHeader;
            std::vector<Span> found_here;
            if (!FindTiffLocation(data + tiff_at, payload_size - sizeof kExifHeader, &found_here, found)) {
                return false;
            }
            for (const Span &span : found_here) {
                spans->push_back({tiff_at + span.offset, span.size, span.fill});
            }
        }
        for (const XmpSegment &xmp : kXmpSegments) {
            const std::size_t name_size = std::char_traits<char>::length(xmp.name_space) + 1;  // its NUL
            const std::size_t skip = name_size + xmp.header;
            if (marker != 0xE1 || payload_size < skip ||
                !std::equal(xmp.name_space, xmp.name_space + name_size, payload,
                            [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; })) {
                continue;
            }
            if (XmpHoldsLocation(payload + skip, payload_size - skip)) {
                spans->push_back({at + 2 + skip, payload_size - skip, kSpace});
                *found = true;
            }
        }
        at += length;
    }
}

}  // namespace

ExifLocation RemoveExifLocation(std::uint8_t *bytes, std::size_t size)
{
    std::vector<Span> spans;
    bool found = false;
    bool readable = false;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        readable = FindJpegLocation(bytes, size, &spans, &found);
    } else if (size >= 2 && (bytes[0] == 'I' || bytes[0] == 'M')) {
        readable = FindTiffLocation(bytes, size, &spans, &found);
    }
    if (!readable) {
        return ExifLocation::kUnreadable;
    }
    for (const Span &span : spans) {
        std::fill(bytes + span.offset, bytes + span.offset + span.size, span.fill);
    }
    return found ? ExifLocation::kRemoved : ExifLocation::kNone;
}

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata
