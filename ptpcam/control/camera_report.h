// What a test reads back over the control channel: the camera's state
// (its serial number, power, battery, card, storages and their objects, the settings, the
// clients, the fault rules, the operations performed) and the events sent
// to each client.
#ifndef CAMDATA_PTPCAM_CONTROL_CAMERA_REPORT_H
#define CAMDATA_PTPCAM_CONTROL_CAMERA_REPORT_H

#include <nlohmann/json.hpp>

#include "ptpcam/control/camera_control.h"
#include "ptpcam/session/camera_state.h"

namespace camdata {
namespace ptpcam {

nlohmann::json StateReport(CameraState &state, const CameraHost &host);
nlohmann::json EventsReport(const CameraHost &host);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_CAMERA_REPORT_H
