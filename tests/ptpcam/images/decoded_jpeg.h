// A JPEG decoded by stb_image, a decoder independent of the encoder under
// test.
#ifndef CAMDATA_TESTS_PTPCAM_IMAGES_DECODED_JPEG_H
#define CAMDATA_TESTS_PTPCAM_IMAGES_DECODED_JPEG_H

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <stb_image.h>

namespace camdata {
namespace ptpcam {

// Rows run from the top down without padding, three bytes a pixel in the order red, green, blue.
// While ok is false, rgb is empty and At has nothing to point at.
struct DecodedJpeg {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t *At(int x, int y) const
    {
        // In an image 160 pixels wide, (2, 1) starts at byte (160 + 2) * 3 = 486.
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) * 3];
    }
};

inline DecodedJpeg Decode(const std::vector<std::uint8_t> &jpeg)
{
    DecodedJpeg out;
    int channels = 0;
    // The final 3 asks for three channels whatever the file holds, which the size computed below
    // relies on.
    std::unique_ptr<stbi_uc, void (*)(void *)> pixels(
        stbi_load_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &out.width, &out.height,
                              &channels, 3),
        stbi_image_free);
    if (pixels) {
        out.ok = true;
        out.rgb.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(out.width) *
                                                        static_cast<std::size_t>(out.height) * 3);
    }
    return out;
}

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_IMAGES_DECODED_JPEG_H
