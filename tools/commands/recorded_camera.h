// The camera a recording (docs/recording.md) holds, as its DeviceInfo names
// it, for `camdata show --recording`. The recording is read whole by the
// recorder's own reader, with its refusals; a build without the test
// camera has no reader and says so.
#ifndef CAMDATA_TOOLS_COMMANDS_RECORDED_CAMERA_H
#define CAMDATA_TOOLS_COMMANDS_RECORDED_CAMERA_H

#include <string>

namespace camdata::tool {

struct RecordedCamera {
    std::string manufacturer;  // DeviceInfo's Manufacturer, UTF-8
    std::string model;         // its Model, UTF-8: the name a host gives the library
};

// The camera of the recording at `path`. False, *camera untouched, with
// *error saying why: the reader's refusal ("FILE:LINE: what is wrong"), a
// recording without a DeviceInfo, or a build without the reader.
bool ReadRecordedCamera(const std::string &path, RecordedCamera *camera, std::string *error);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_COMMANDS_RECORDED_CAMERA_H
