/*
 * Make turns a request into a picture and its thumbnails. It draws the small pattern once and
 * encodes it twice, with a JFIF header for the separate thumbnail and without one for the EXIF
 * block, then encodes the full picture with that block as its APP1 segment. Encode passes
 * EncodeJpeg the pattern and a row callback.
 */
#include "ptpcam/images/image_maker.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "ptpcam/images/exif_block.h"
#include "ptpcam/images/jpeg_codec.h"
#include "ptpcam/images/test_pattern.h"

namespace camdata {
namespace ptpcam {
namespace {

constexpr char kMake[] = "camdata";

// The cast is unchecked: context must be the TestPattern that Encode passes along with this
// function.
void PatternRow(const void *context, std::uint32_t y, std::uint8_t *rgb)
{
    static_cast<const TestPattern *>(context)->Row(y, rgb);
}

// app1 is borrowed and may be null for no such segment.
std::vector<std::uint8_t> Encode(const TestPattern &pattern, int quality, bool jfif,
                                 const std::vector<std::uint8_t> *app1)
{
    JpegOptions options;
    options.quality = quality;
    options.jfif_header = jfif;
    options.app1 = app1;
    return EncodeJpeg(pattern.width(), pattern.height(), PatternRow, &pattern, options);
}

std::string NumberLine(std::uint32_t number)
{
    char text[24];
    // Four digits are a minimum: 7 gives "No. 0007", 12345 gives "No. 12345". The largest 32-bit
    // number has 10 digits, which with the prefix and terminator makes 15 characters.
    std::snprintf(text, sizeof text, "No. %04lu", static_cast<unsigned long>(number));
    return text;
}

}  // namespace

ImageMaker::ImageMaker(int quality) : quality_(std::clamp(quality, 1, 100)) {}

MadeImage ImageMaker::Make(const ImageRequest &wanted) const
{
    // Checked before a pattern or buffer is made from these sizes.
    if (wanted.width == 0 || wanted.height == 0 || wanted.width > kMaxImageSide ||
        wanted.height > kMaxImageSide) {
        throw std::invalid_argument("an image side must be 1 to 8192 pixels");
    }
    MadeImage made;
    made.width = wanted.width;
    made.height = wanted.height;
    // The default is chosen first and then capped, each side by itself: a 4000 by 100 image with
    // no thumbnail size asked for gets one of 160 by 100.
    made.thumb_width =
        std::min(wanted.thumb_width != 0 ? wanted.thumb_width : kDefaultThumbWidth, wanted.width);
    made.thumb_height = std::min(
        wanted.thumb_height != 0 ? wanted.thumb_height : kDefaultThumbHeight, wanted.height);
    made.image_number = wanted.image_number;
    made.capture_time = wanted.capture_time;

    const std::vector<std::string> lines = {wanted.model_name, NumberLine(wanted.image_number)};
    const TestPattern thumb(made.thumb_width, made.thumb_height, lines);
    made.thumb_jpeg = Encode(thumb, quality_, true, nullptr);

    ExifFields exif;
    exif.make = kMake;
    exif.model = wanted.model_name;
    exif.time = wanted.capture_time;
    exif.width = wanted.width;
    exif.height = wanted.height;
    exif.exposure = wanted.exposure;
    // An EXIF thumbnail carries no APP segments.
    exif.thumbnail = Encode(thumb, quality_, false, nullptr);
    std::vector<std::uint8_t> block = BuildExifBlock(exif);
    // A block of exactly the limit is kept. Clearing the thumbnail drops the whole of IFD1 from
    // the second build, while the other tags stay the same.
    if (block.size() > kMaxMarkerPayload) {
        // A thumbnail too large for the one APP1 segment stays out of it;
        // GetThumb still has it.
        exif.thumbnail.clear();
        block = BuildExifBlock(exif);
    }
    const TestPattern picture(wanted.width, wanted.height, lines);
    made.jpeg = Encode(picture, quality_, false, &block);
    return made;
}

}  // namespace ptpcam
}  // namespace camdata
