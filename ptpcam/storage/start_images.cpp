/*
 * Fills a store one image at a time: each turn takes the store's next number, has the maker build
 * the image and adds it before the next one is numbered.
 */
#include "ptpcam/storage/start_images.h"

#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {

std::uint16_t AddStartImages(ObjectStore &store, const ImageMaker &maker, const std::string &model,
                             const ModelSizes &sizes, std::uint32_t count, std::int64_t first_capture)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        // With three sizes, i = 4 takes sizes[1] (4 % 3) and, for a first_capture of 1000, the
        // time 1004.
        const ImageSize &size = sizes.sizes[i % sizes.sizes.size()];
        ImageRequest wanted;
        wanted.model_name = model;
        wanted.width = size.width;
        wanted.height = size.height;
        wanted.image_number = store.NextImageNumber();
        wanted.thumb_width = sizes.thumb_width;
        wanted.thumb_height = sizes.thumb_height;
        wanted.capture_time = CaptureTimeFromUnix(first_capture + i);
        AddedObjects added;
        const std::uint16_t result = store.Add(0, maker.Make(wanted), &added);
        if (result != kRcOk) {
            return result;
        }
    }
    return kRcOk;
}

}  // namespace ptpcam
}  // namespace camdata
