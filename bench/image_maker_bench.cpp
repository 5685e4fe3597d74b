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

namespace camdata_bench {
namespace {

using camdata::ptpcam::EncodeJpeg;
using camdata::ptpcam::ImageMaker;
using camdata::ptpcam::ImageSpec;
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
        ImageSpec spec;
        spec.model_name = "Model K90";
        spec.width = 3072;
        spec.height = 2048;
        spec.image_number = 1;
        spec.thumb_width = 160;
        spec.thumb_height = 120;
        const ImageMaker maker;
        const TestPattern pattern(spec.width, spec.height, {spec.model_name, "No. 0001"});
        JpegOptions options;
        options.jfif_header = false;
        RunAgainstLimit(
            state, 1, kNoGoal, [&] { Keep(maker.Make(spec).jpeg.size()); },
            [&] { Keep(EncodeJpeg(spec.width, spec.height, PatternRow, &pattern, options).size()); });
    });
}

}  // namespace camdata_bench
