// libFuzzer target for what the test camera reads of the files it serves
// with --files: a JPEG's frame header (libjpeg) and its EXIF thumbnail
// (libexif), from a folder that anyone may have filled.
//
// Input: the beginning of a file. Checked on every input: a size read is
// that of a real frame (1 to 65535 a side), a thumbnail found lies within
// the input, and its own size reads the same way.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ptpcam/images/exif_block.h"
#include "ptpcam/images/jpeg_codec.h"

namespace {

void Check(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

void CheckSize(const std::uint8_t *data, std::size_t size)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (camdata::ptpcam::ReadJpegSize(data, size, &width, &height)) {
        Check(width >= 1 && width <= 65535 && height >= 1 && height <= 65535);
    } else {
        Check(width == 0 && height == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CheckSize(data, size);
    const std::vector<std::uint8_t> thumb = camdata::ptpcam::ReadExifThumbnail(data, size);
    Check(thumb.size() <= size);
    if (!thumb.empty()) {
        CheckSize(thumb.data(), thumb.size());
    }
    return 0;
}
