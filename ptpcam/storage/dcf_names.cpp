/*
 * Works out an image's folder and file name from its number alone, by division and remainder.
 */
#include "ptpcam/storage/dcf_names.h"

#include <cstdio>

namespace camdata {
namespace ptpcam {

bool DcfPlaceOf(std::uint32_t image_number, DcfPlace *place)
{
    if (image_number == 0 || image_number > kDcfLastImage) {
        return false;
    }
    // Numbers start at 1, hence the subtraction: 9999 gives folder 100, file 9999, and 10000 gives
    // folder 101, file 1.
    const std::uint32_t folder = kDcfFirstFolder + (image_number - 1) / kDcfFilesPerFolder;
    const std::uint32_t file = (image_number - 1) % kDcfFilesPerFolder + 1;
    char folder_name[16];
    char file_name[16];
    std::snprintf(folder_name, sizeof folder_name, "%03luCAMDT", static_cast<unsigned long>(folder));
    std::snprintf(file_name, sizeof file_name, "IMG_%04lu.JPG", static_cast<unsigned long>(file));
    place->folder = folder_name;
    place->file = file_name;
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
