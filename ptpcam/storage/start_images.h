// The images a memory card holds when the camera starts.
#ifndef CAMDATA_PTPCAM_STORAGE_START_IMAGES_H
#define CAMDATA_PTPCAM_STORAGE_START_IMAGES_H

#include <cstdint>
#include <string>

#include "ptpcam/images/image_maker.h"
#include "ptpcam/images/model_sizes.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {

// Adds `count` images of `model` to the first storage of `store`, made at
// the model's sizes in turn, largest first (image 1 at sizes[0], image 2 at
// sizes[1], ... round again), each with the store's next image number and
// the thumbnail size of `sizes`, taken one second apart from
// `first_capture` (seconds since 1970, UTC). One image at the largest
// catalogue size takes some 10 ms to make. kRcOk, or the first refusal of
// Add (e.g. StoreFull), with the images before it added. Throws what
// ImageMaker::Make throws.
std::uint16_t AddStartImages(ObjectStore &store, const ImageMaker &maker, const std::string &model,
                             const ModelSizes &sizes, std::uint32_t count, std::int64_t first_capture);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_STORAGE_START_IMAGES_H
