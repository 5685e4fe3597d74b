// The camera the test camera's fuzz targets work on: a list, an array and
// a string property, and two small images made once, from which each input
// gets a fresh card (what one input sets, deletes or captures, the next
// must not see).
#ifndef CAMDATA_FUZZ_PTPCAM_FUZZ_CAMERA_H
#define CAMDATA_FUZZ_PTPCAM_FUZZ_CAMERA_H

#include <chrono>
#include <cstdint>
#include <vector>

#include "ptpcam/images/image_maker.h"
#include "ptpcam/camera/property_source.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/storage/object_store.h"

namespace camdata::fuzz {

inline void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// A camera with a list (0xD010), an array (0xD02D) and a string (0xD032)
// property.
class FuzzSource : public camdata::ptpcam::PropertySource {
public:
    using Bytes = std::vector<std::uint8_t>;
    bool Describe(std::uint16_t code, Bytes *dataset) const override
    {
        if (code == 0xD010) {
            *dataset = {0x10, 0xD0, 0x02, 0x00, 0x01, 0xFF, 0x00, 0x02, 0x02, 0x00, 0x01, 0x03};
        } else if (code == 0xD02D) {
            *dataset = {0x2D, 0xD0, 0x06, 0x40, 0x00, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0,
                        2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0x00};
        } else if (code == 0xD032) {
            Bytes text(261, 0);
            text[0] = 3;
            text[1] = 'F';
            text[2] = 'Z';
            *dataset = {0x32, 0xD0, 0xFF, 0xFF, 0x00};
            dataset->insert(dataset->end(), text.begin(), text.end());
            dataset->insert(dataset->end(), text.begin(), text.end());
            dataset->push_back(0x00);
        } else {
            return false;
        }
        return true;
    }
    bool Value(std::uint16_t, Bytes *) const override { return false; }
};

// The one image size the fuzz camera makes, 32 by 24 with 16 by 12
// thumbnails.
inline camdata::ptpcam::ModelSizes FuzzSizes()
{
    camdata::ptpcam::ModelSizes sizes;
    sizes.sizes = {camdata::ptpcam::ImageSize{"Tiny", 32, 24}};
    sizes.thumb_width = 16;
    sizes.thumb_height = 12;
    return sizes;
}

// Two images of the fuzz size, made once.
inline const std::vector<camdata::ptpcam::MadeImage> &FuzzImages()
{
    static const std::vector<camdata::ptpcam::MadeImage> images = [] {
        const camdata::ptpcam::ImageMaker maker;
        const camdata::ptpcam::ModelSizes sizes = FuzzSizes();
        std::vector<camdata::ptpcam::MadeImage> made;
        for (std::uint32_t number = 1; number <= 2; ++number) {
            camdata::ptpcam::ImageRequest wanted;
            wanted.model_name = "Model FZ";
            wanted.width = sizes.sizes[0].width;
            wanted.height = sizes.sizes[0].height;
            wanted.image_number = number;
            wanted.thumb_width = sizes.thumb_width;
            wanted.thumb_height = sizes.thumb_height;
            made.push_back(maker.Make(wanted));
        }
        return made;
    }();
    return images;
}

// A card of the two images, in `store` (empty), and the setup of a camera
// over it.
inline camdata::ptpcam::CameraSetup FuzzCard(camdata::ptpcam::ObjectStore *store)
{
    static const camdata::ptpcam::ImageMaker maker;
    for (const camdata::ptpcam::MadeImage &image : FuzzImages()) {
        camdata::ptpcam::AddedObjects added;
        Check(store->Add(0, image, &added) == camdata::ptpcam::kRcOk);
    }
    camdata::ptpcam::CameraSetup setup;
    setup.store = store;
    setup.images = &maker;
    setup.sizes = FuzzSizes();
    // The clock stands still: an input does the same whenever it runs, and
    // a refused request leaves the state report as it was.
    setup.clock_source = [] { return std::chrono::steady_clock::time_point(); };
    return setup;
}

}  // namespace camdata::fuzz

#endif  // CAMDATA_FUZZ_PTPCAM_FUZZ_CAMERA_H
