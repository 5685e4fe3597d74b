// The image maker: the files a test camera holds. Each image is a baseline
// JPEG of the asked size showing a test pattern (colour bars over a grey
// ramp) with the model name and the image number written on it, carrying
// EXIF (Make "camdata", Model, DateTime, DateTimeOriginal, the pixel
// dimensions) and an embedded thumbnail (IFD1); beside it comes a separate
// thumbnail JPEG of the same pixels, for GetThumb.
//
// Output depends on the ImageRequest alone: the same request gives the same bytes,
// on every run and on every thread. The maker holds no state and may be
// used from several threads at once.
#ifndef CAMDATA_PTPCAM_IMAGES_IMAGE_MAKER_H
#define CAMDATA_PTPCAM_IMAGES_IMAGE_MAKER_H

#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/images/capture_time.h"
#include "ptpcam/images/exposure.h"

namespace camdata {
namespace ptpcam {

// The largest width or height the maker accepts; four times the largest
// size any catalogue model lists, and it keeps a picture's working memory
// under 200 MiB.
constexpr std::uint32_t kMaxImageSide = 8192;

// The thumbnail size when a request leaves it 0 (the usual camera thumbnail).
constexpr std::uint32_t kDefaultThumbWidth = 160;
constexpr std::uint32_t kDefaultThumbHeight = 120;

struct ImageRequest {
    std::string model_name;          // drawn on the picture and stored as EXIF Model
    std::uint32_t width = 0;         // 1 to kMaxImageSide
    std::uint32_t height = 0;        // 1 to kMaxImageSide
    std::uint32_t image_number = 0;  // drawn as "No. 0001" (at least four digits)
    std::uint32_t thumb_width = 0;   // 0: kDefaultThumbWidth; at most the image's width
    std::uint32_t thumb_height = 0;  // 0: kDefaultThumbHeight; at most the image's height
    CaptureTime capture_time;        // EXIF DateTime and DateTimeOriginal
    Exposure exposure;               // EXIF's exposure tags (exposure.h)
};

struct MadeImage {
    std::vector<std::uint8_t> jpeg;        // the image file: JPEG with EXIF (APP1) and its thumbnail
    std::vector<std::uint8_t> thumb_jpeg;  // a JFIF JPEG of the thumbnail, for GetThumb
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t thumb_width = 0;
    std::uint32_t thumb_height = 0;
    std::uint32_t image_number = 0;
    CaptureTime capture_time;
};

class ImageMaker {
public:
    // JPEG quality, 1 to 100 (clamped).
    explicit ImageMaker(int quality = 90);

    // Throws std::invalid_argument for a width or height of 0 or above
    // kMaxImageSide, std::bad_alloc when memory runs out and
    // std::runtime_error when an encoder refuses.
    MadeImage Make(const ImageRequest &wanted) const;

private:
    int quality_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_IMAGES_IMAGE_MAKER_H
