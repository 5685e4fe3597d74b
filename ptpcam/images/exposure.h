// What a capture's EXIF says of its exposure: the settings the camera
// took the picture with. Written only when `known` (a capture); the images
// a card starts with carry none.
#ifndef CAMDATA_PTPCAM_IMAGES_EXPOSURE_H
#define CAMDATA_PTPCAM_IMAGES_EXPOSURE_H

#include <cstdint>

namespace camdata {
namespace ptpcam {

struct Exposure {
    bool known = false;
    std::uint32_t time_units = 0;      // ExposureTime, in 0.1 ms (10000 units a second)
    std::uint16_t f_number = 0;        // FNumber, in hundredths (560: f/5.6)
    std::uint16_t iso = 0;             // ISOSpeedRatings
    std::uint16_t white_balance = 0;   // EXIF WhiteBalance: 0 automatic, 1 manual
    std::uint16_t program = 0;         // EXIF ExposureProgram: 1 manual, 2 normal, 3, 4 priorities
    std::uint16_t orientation = 1;     // IFD0 Orientation: 1, the top row at the top
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_IMAGES_EXPOSURE_H
