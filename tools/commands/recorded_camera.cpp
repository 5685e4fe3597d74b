/*
 * Reads a recording whole, then takes the maker and model names out of its DeviceInfo.
 */
#include "tools/commands/recorded_camera.h"

#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/recording_reader.h"

namespace camdata::tool {

bool ReadRecordedCamera(const std::string &path, RecordedCamera *camera, std::string *error)
{
    ptpcam::Recording recording;
    std::string refusal;
    if (!ptpcam::ReadRecording(path, &recording, &refusal)) {
        *error = "the recording is refused: " + refusal;
        return false;
    }
    // Filled apart from *camera, so a failure in DeviceInfoMaker cannot leave the caller with half
    // a result.
    RecordedCamera found;
    // The flag is tested first, so an absent DeviceInfo is never parsed.
    if (!recording.has_device_info ||
        !ptpcam::DeviceInfoMaker(recording.device_info, &found.manufacturer, &found.model)) {
        *error = "the recording " + path + " holds no DeviceInfo, so no model name";
        return false;
    }
    *camera = std::move(found);
    return true;
}

}  // namespace camdata::tool
