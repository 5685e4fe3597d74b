// Where the n-th image of a memory card goes, by the DCF naming rule: the
// folder DCIM/100CAMDT holds IMG_0001.JPG to IMG_9999.JPG, then 101CAMDT
// starts again at IMG_0001.JPG, up to folder 999.
#ifndef CAMDATA_PTPCAM_STORAGE_DCF_NAMES_H
#define CAMDATA_PTPCAM_STORAGE_DCF_NAMES_H

#include <cstdint>
#include <string>

namespace camdata {
namespace ptpcam {

constexpr char kDcfRootFolder[] = "DCIM";
constexpr std::uint32_t kDcfFilesPerFolder = 9999;
constexpr std::uint32_t kDcfFirstFolder = 100;
constexpr std::uint32_t kDcfLastFolder = 999;
// The last image number that has a place.
constexpr std::uint32_t kDcfLastImage = (kDcfLastFolder - kDcfFirstFolder + 1) * kDcfFilesPerFolder;

struct DcfPlace {
    std::string folder;  // "100CAMDT"
    std::string file;    // "IMG_0001.JPG"
};

// False (and *place as it was) for 0 or a number above kDcfLastImage.
bool DcfPlaceOf(std::uint32_t image_number, DcfPlace *place);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_STORAGE_DCF_NAMES_H
