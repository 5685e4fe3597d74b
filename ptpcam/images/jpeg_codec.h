// libjpeg (libjpeg-turbo) behind two calls: baseline JPEG from rows of RGB,
// and the pixel size of a JPEG from its headers. No exception or longjmp
// leaves this file's C code: libjpeg's errors come back as a C++ exception
// thrown after the library is done with its state.
#ifndef CAMDATA_PTPCAM_IMAGES_JPEG_CODEC_H
#define CAMDATA_PTPCAM_IMAGES_JPEG_CODEC_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace camdata {
namespace ptpcam {

// Writes row `y` as `width` RGB triples; must not throw.
using RowSource = void (*)(const void *context, std::uint32_t y, std::uint8_t *rgb);

struct JpegOptions {
    int quality = 90;                          // 1 to 100
    bool jfif_header = true;                   // the JFIF APP0 segment after SOI
    const std::vector<std::uint8_t> *app1 = nullptr;  // an APP1 payload (EXIF), at most 65533 bytes
};

// The largest payload one JPEG marker segment carries.
constexpr std::size_t kMaxMarkerPayload = 65533;

// Baseline sequential JPEG, 8 bits, YCbCr 4:2:0, the standard Huffman
// tables and the integer DCT, so that the same rows give the same bytes.
// Throws std::invalid_argument (a side of 0 or above 65500, an APP1 that
// does not fit a marker), std::runtime_error (libjpeg refused).
std::vector<std::uint8_t> EncodeJpeg(std::uint32_t width, std::uint32_t height, RowSource rows,
                                     const void *context, const JpegOptions &options);

// The image size that a JPEG's frame header states, read from `data`
// (the file or its beginning: headers up to the first scan must be there).
// False for data that is not such a JPEG.
bool ReadJpegSize(const std::uint8_t *data, std::size_t size, std::uint32_t *width,
                  std::uint32_t *height);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_IMAGES_JPEG_CODEC_H
