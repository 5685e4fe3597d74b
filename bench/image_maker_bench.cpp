// The test camera's image maker at the catalogue's largest size (3072 by
// 2048): one whole image (the picture, its thumbnail encoded twice, the
// EXIF block) beside its limit, the encoder alone over the same rows of
// the same picture.
#include <cstdint>

#include "against_limit.h"
#include "bench_registry.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/images/jpeg_codec.h"
#include "ptpcam/images/test_pattern.h"

namespace camdata::bench {
namespace {

using camdata::ptpcam::EncodeJpeg;
using camdata::ptpcam::ImageMaker;
using camdata::ptpcam::ImageRequest;
using camdata::ptpcam::JpegOptions;
using camdata::ptpcam::TestPattern;

void PatternRow(const void *context, std::uint32_t y, std::uint8_t *rgb)
{
    static_cast<const TestPattern *>(context)->Row(y, rgb);
}

}  // namespace

void RegisterImageMakerBenchmarks()
{
    Register("ptpcam image, largest size", [](benchmark::State &state) {
        ImageRequest wanted;
        wanted.model_name = "Model K90";
        wanted.width = 3072;
        wanted.height = 2048;
        wanted.image_number = 1;
        wanted.thumb_width = 160;
        wanted.thumb_height = 120;
        const ImageMaker maker;
        const TestPattern pattern(wanted.width, wanted.height, {wanted.model_name, "No. 0001"});
        JpegOptions options;
        options.jfif_header = false;
        RunAgainstLimit(
            state, 1, kNoGoal, [&] { Keep(maker.Make(wanted).jpeg.size()); },
            [&] {
                Keep(EncodeJpeg(wanted.width, wanted.height, PatternRow, &pattern, options)
                         .size());
            });
    });
}

}  // namespace camdata::bench
