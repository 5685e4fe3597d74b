// A picture that says where it was taken: a small JPEG whose EXIF block
// holds a GPS IFD (latitude 51 deg 28 min 38 s N, longitude 0 deg 0 min
// 5 s W), in either byte order, for the tests of --redact.
#ifndef CAMDATA_TESTS_PTPCAM_RECORD_GPS_PICTURE_H
#define CAMDATA_TESTS_PTPCAM_RECORD_GPS_PICTURE_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ptpcam/images/jpeg_codec.h"

namespace camdata {
namespace ptpcam {
namespace testing {

// The rationals of the latitude then the longitude, as a TIFF stores
// them: what must not be left in a redacted copy.
constexpr std::uint32_t kGpsRationals[] = {51, 1, 28, 1, 38, 1, 0, 1, 0, 1, 5, 1};

class TiffWriter {
public:
    explicit TiffWriter(bool big_endian) : big_endian_(big_endian) {}
    void U16(std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(big_endian_ ? v >> 8 : v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(big_endian_ ? v & 0xFF : v >> 8));
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            const int shift = big_endian_ ? 24 - 8 * i : 8 * i;
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    void Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value)
    {
        U16(tag);
        U16(type);
        U32(count);
        U32(value);
    }
    void Inline(std::uint16_t tag, std::uint16_t type, std::uint32_t count, const char (&value)[4])
    {
        U16(tag);
        U16(type);
        U32(count);
        bytes.insert(bytes.end(), value, value + 4);
    }
    std::vector<std::uint8_t> bytes;

private:
    bool big_endian_;
};

// The TIFF structure: IFD0 with one entry (GPSInfo), then the GPS IFD with
// GPSVersionID, the two references inline and the two coordinates as
// three rationals each, after it.
inline std::vector<std::uint8_t> GpsTiff(bool big_endian)
{
    TiffWriter w(big_endian);
    w.bytes = big_endian ? std::vector<std::uint8_t>{'M', 'M'} : std::vector<std::uint8_t>{'I', 'I'};
    w.U16(42);
    w.U32(8);                        // IFD0
    w.U16(1);
    w.Entry(0x8825, 4, 1, 26);       // GPSInfo -> the GPS IFD at 26
    w.U32(0);
    w.U16(5);                        // the GPS IFD: 5 entries, 2 + 60 + 4 bytes
    w.Inline(0x0000, 1, 4, {2, 3, 0, 0});  // GPSVersionID
    w.Inline(0x0001, 2, 2, {'N', 0, 0, 0});
    w.Entry(0x0002, 5, 3, 92);       // GPSLatitude at 92
    w.Inline(0x0003, 2, 2, {'W', 0, 0, 0});
    w.Entry(0x0004, 5, 3, 116);      // GPSLongitude at 116
    w.U32(0);
    for (const std::uint32_t v : kGpsRationals) {
        w.U32(v);
    }
    return w.bytes;
}

inline void GreyRow(const void *, std::uint32_t, std::uint8_t *rgb)
{
    for (int i = 0; i < 16 * 3; ++i) {
        rgb[i] = 0x80;
    }
}

// A 16 by 16 JPEG with `tiff` as its EXIF block.
inline std::vector<std::uint8_t> JpegWithExif(const std::vector<std::uint8_t> &tiff)
{
    static const std::uint8_t kHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    std::vector<std::uint8_t> app1(sizeof kHeader + tiff.size());
    std::copy(kHeader, kHeader + sizeof kHeader, app1.begin());
    std::copy(tiff.begin(), tiff.end(), app1.begin() + sizeof kHeader);
    JpegOptions options;
    options.app1 = &app1;
    return EncodeJpeg(16, 16, GreyRow, nullptr, options);
}

inline std::vector<std::uint8_t> GpsJpeg(bool big_endian = false)
{
    return JpegWithExif(GpsTiff(big_endian));
}

// Whether the coordinates' rationals stand anywhere in `bytes`.
inline bool HoldsCoordinates(const std::vector<std::uint8_t> &bytes, bool big_endian = false)
{
    TiffWriter w(big_endian);
    for (const std::uint32_t v : kGpsRationals) {
        w.U32(v);
    }
    const auto holds = [&](std::ptrdiff_t from) {
        return std::search(bytes.begin(), bytes.end(), w.bytes.begin() + from, w.bytes.begin() + from + 24) !=
               bytes.end();
    };
    return holds(0) || holds(24);  // the latitude, the longitude
}

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_RECORD_GPS_PICTURE_H
