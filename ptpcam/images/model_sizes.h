// The sizes at which a model's images are made, read from the library's
// catalogue through its public interface, as any host reads them: the
// record by model name (QsCamDataResetByModelName), its image sizes (items
// 7 and 8) and its thumbnail size (item 16).
//
// A size with a width or height of 0 is left out. A model the catalogue
// does not know, or one that lists no usable size, gets kDefaultImageSize
// and the default thumbnail (160 by 120).
#ifndef CAMDATA_PTPCAM_IMAGES_MODEL_SIZES_H
#define CAMDATA_PTPCAM_IMAGES_MODEL_SIZES_H

#include <cstdint>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

struct ImageSize {
    std::string label;  // the catalogue's label, e.g. "Large"; "Default" for the default
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// 1600 by 1200, a size most catalogue models list.
extern const ImageSize kDefaultImageSize;

struct ModelSizes {
    std::vector<ImageSize> sizes;  // never empty; largest (by pixel count) first
    std::uint32_t thumb_width = 0;
    std::uint32_t thumb_height = 0;
    bool from_catalogue = false;   // false: the defaults
    bool named = false;            // the catalogue answered the name, usable sizes or not
    std::uint32_t listed = 0;      // the sizes its record lists (item 7), usable or not
};

// Never fails: a name the catalogue does not answer gives the defaults.
ModelSizes ReadModelSizes(const std::string &model_name);

// The usable sizes of item 8's bytes (72-byte records: a 64-byte label
// field, width, height), largest first, those with a side of 0 left out;
// a record cut short ends the list.
std::vector<ImageSize> ImageSizesFromItem8(const std::vector<std::uint8_t> &item8);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_IMAGES_MODEL_SIZES_H
