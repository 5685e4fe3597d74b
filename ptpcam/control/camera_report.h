// What a test reads back over the control channel: the camera's state
// (its serial number, power, battery, card, storages and their objects, the settings, the
// clients, the fault rules, the operations performed, the clock), the
// events sent to each client and those the camera raised, and the record
// of the operations the hosts performed.
#ifndef CAMDATA_PTPCAM_CONTROL_CAMERA_REPORT_H
#define CAMDATA_PTPCAM_CONTROL_CAMERA_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ptpcam/control/camera_control.h"
#include "ptpcam/session/camera_state.h"

namespace camdata {
namespace ptpcam {

nlohmann::json StateReport(CameraState &state, const CameraHost &host);
// "events": what each client was sent; "raised": every event the camera
// raised after the one numbered `since`, with whether a session was open
// to be told ("sent").
nlohmann::json EventsReport(const CameraState &state, const CameraHost &host,
                            std::uint64_t since = 0);
// "operations": those the hosts performed after the one numbered `since`.
nlohmann::json OperationsReport(const CameraState &state, std::uint64_t since = 0);

// The parts any camera's reports are made of.
// An object as "state" lists it, from its ObjectInfo dataset.
nlohmann::json ObjectInfoReport(std::uint32_t handle, std::uint32_t storage,
                                const std::vector<std::uint8_t> &info);
// Bytes as lower-case hex digits (a setting's value).
std::string HexBytes(const std::vector<std::uint8_t> &bytes);
// "clients": the server's clients; "faults": each rule as `fault add` takes it.
nlohmann::json ClientsReport(const CameraHost &host);
nlohmann::json FaultsReport(const FaultRules &rules);
// The events and operations reports over a camera's own record.
nlohmann::json EventsReport(const EventQueues &events, const CameraHost &host,
                            std::uint64_t since);
nlohmann::json OperationsReport(const OperationLog &log, std::uint64_t since);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_CAMERA_REPORT_H
