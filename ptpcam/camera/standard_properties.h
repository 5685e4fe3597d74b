// The standard properties a host looks for by code: the date and time,
// the battery level, the image size and the exposure settings a capture
// uses. A model's own source answers its vendor codes; a host such as
// gphoto2 names these (datetime, batterylevel, imagesize, f-number, iso,
// shutterspeed ...), so the camera adds each one the source does not
// answer itself. A code the source answers is served as the source
// answers it.
//
// Each added property has a current value inside its own enumeration or
// range, so that it can be set back to what it reads:
//
// | Code   | Property            | DataType | GetSet | Values |
// |--------|---------------------|----------|--------|--------|
// | 0x5001 | BatteryLevel        | UINT8    | get    | 0 to 100 in steps of 1; 100 |
// | 0x5003 | ImageSize           | STR      | set    | the model's sizes as "WIDTHxHEIGHT"; the largest |
// | 0x5005 | WhiteBalance        | UINT16   | set    | auto, daylight, fluorescent, tungsten, flash; auto |
// | 0x5007 | FNumber             | UINT16   | set    | f/2.8 to f/16 (in hundredths); f/5.6 |
// | 0x500D | ExposureTime        | UINT32   | set    | 1/4000 s to 1 s (in 0.1 ms); 1/125 s |
// | 0x500E | ExposureProgramMode | UINT16   | set    | manual, automatic, aperture priority, shutter priority; automatic |
// | 0x500F | ExposureIndex       | UINT16   | set    | ISO 100 to 3200; ISO 200 |
// | 0x5011 | DateTime            | STR      | set    | a PTP date, YYYYMMDDThhmmss (the session refuses any other); the camera's start, running on |
// | 0x5013 | StillCaptureMode    | UINT16   | set    | normal, burst; normal |
// | 0x5018 | BurstNumber         | UINT16   | set    | 1 to 10 in steps of 1; 1 |
#ifndef CAMDATA_PTPCAM_CAMERA_STANDARD_PROPERTIES_H
#define CAMDATA_PTPCAM_CAMERA_STANDARD_PROPERTIES_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ptpcam/images/model_sizes.h"
#include "ptpcam/camera/property_source.h"

namespace camdata {
namespace ptpcam {

enum StandardProperty : std::uint16_t {
    kPropBatteryLevel = 0x5001,
    kPropImageSize = 0x5003,
    kPropWhiteBalance = 0x5005,
    kPropFNumber = 0x5007,
    kPropExposureTime = 0x500D,
    kPropExposureProgramMode = 0x500E,
    kPropExposureIndex = 0x500F,
    kPropDateTime = 0x5011,
    kPropStillCaptureMode = 0x5013,
    kPropBurstNumber = 0x5018,
};

// The text ImageSize gives a size: "3072x2048".
std::string ImageSizeText(std::uint32_t width, std::uint32_t height);

class StandardProperties : public PropertySource {
public:
    // Over `source` (which must outlive it), for a model of `sizes`; the
    // date and time start at `start` ("YYYYMMDDThhmmss").
    StandardProperties(const PropertySource &source, const ModelSizes &sizes,
                       const std::string &start);

    bool Describe(std::uint16_t code, std::vector<std::uint8_t> *dataset) const override;
    bool Value(std::uint16_t code, std::vector<std::uint8_t> *value) const override;

private:
    const PropertySource &source_;
    // The added descriptions, in the library's form.
    std::map<std::uint16_t, std::vector<std::uint8_t>> added_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CAMERA_STANDARD_PROPERTIES_H
