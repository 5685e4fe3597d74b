#include "ptpcam/replay/replay_control.h"

#include <vector>

#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/control/camera_report.h"
#include "ptpcam/control/control_handlers.h"
#include "ptpcam/control/control_request.h"
#include "ptpcam/control/property_value.h"
#include "ptpcam/images/capture_time.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/session/operation_table.h"

namespace camdata {
namespace ptpcam {
namespace replay {
namespace {

using nlohmann::json;
using Kind = ControlRequest::Kind;

bool Refuse(const std::string &text, std::string *why)
{
    *why = text;
    return false;
}

std::string Lacks(const char *command, const std::string &what)
{
    return std::string(command) + ": the recording has no " + what;
}

// Whether the recording backs `kind`; else why not.
bool Backs(const ReplayedCamera &camera, Kind kind, std::uint16_t property, std::string *why)
{
    switch (kind) {
    case Kind::kPressShutter:
        return camera.HasCapture() ||
               Refuse(Lacks("press-shutter", "capture (an InitiateCapture that announced an "
                                             "object) to replay"),
                      why);
    case Kind::kSet:
        return camera.Describes(property) ||
               Refuse(Lacks("set", "description of property " + HexCode(property)), why);
    case Kind::kBattery:
        return camera.Describes(kPropBatteryLevel) ||
               Refuse(Lacks("battery", "BatteryLevel property (0x5001)"), why);
    case Kind::kCardRemove:
    case Kind::kCardInsert:
        return !camera.storage_ids().empty() || Refuse(Lacks("card", "storage"), why);
    case Kind::kCardFill:
        return Refuse("card fill: a replayed camera's storages hold what the recording holds; "
                      "fill is for a catalogue camera's card",
                      why);
    case Kind::kClock:
        return camera.Describes(kPropDateTime) ||
               Refuse(Lacks("clock", "DateTime property (0x5011)"), why);
    default:
        return true;
    }
}

// The recorded DateTime's text now; empty when it is not a string.
std::string DateTimeText(const ReplayedCamera &camera)
{
    std::vector<std::uint8_t> value;
    std::string text;
    if (camera.ValueOf(kPropDateTime, &value)) {
        WireReader reader(value.data(), value.size());
        if (!ReadPtpString(reader, &text)) {
            text.clear();
        }
    }
    return text;
}

}  // namespace

bool ReplayControl::Supports(const ControlRequest &request, std::string *why) const
{
    return Backs(camera_, request.kind, request.property, why);
}

bool ReplayControl::PressShutter(std::string *why)
{
    if (!Backs(camera_, Kind::kPressShutter, 0, why)) {
        return false;
    }
    return camera_.Capture() ||
           Refuse("press-shutter: every capture the recording holds has been replayed", why);
}

bool ReplayControl::SetProperty(std::uint16_t property, const json &value, std::string *why)
{
    std::vector<std::uint8_t> description;
    if (!camera_.Describes(property, &description)) {
        return Backs(camera_, Kind::kSet, property, why);
    }
    std::vector<std::uint8_t> wire;
    std::string reason;
    if (!PropertyValueToWire(PropDescDataType(description), value, &wire, &reason)) {
        return Refuse("property " + HexCode(property) + ": " + reason, why);
    }
    const std::uint16_t result = camera_.Change(property, wire);
    return result == kRcOk ||
           Refuse("property " + HexCode(property) + " refused by its recorded description: " +
                      ResponseText(result),
                  why);
}

bool ReplayControl::SetBattery(std::uint8_t level, std::string *why)
{
    if (!Backs(camera_, Kind::kBattery, 0, why)) {
        return false;
    }
    return SetProperty(kPropBatteryLevel, json(level), why);
}

bool ReplayControl::MoveCard(bool insert, std::string *why)
{
    if (!Backs(camera_, insert ? Kind::kCardInsert : Kind::kCardRemove, 0, why)) {
        return false;
    }
    if (camera_.storages_in() == insert) {
        return Refuse(insert ? "the card is already in" : "the card is already out", why);
    }
    camera_.MoveStorages(insert);
    return true;
}

bool ReplayControl::FillCard(std::uint64_t free, std::string *why)
{
    static_cast<void>(free);
    return Backs(camera_, Kind::kCardFill, 0, why);
}

bool ReplayControl::Clock(const std::string *set, std::string *text, std::string *why)
{
    if (!Backs(camera_, Kind::kClock, 0, why)) {
        return false;
    }
    if (set != nullptr) {
        PtpClockText read;
        if (!ReadPtpDateTime(*set, &read)) {
            return Refuse("\"" + *set + "\" is not a date and time as PTP writes it "
                          "(YYYYMMDDThhmmss, optionally .s and a zone)",
                          why);
        }
        const std::uint16_t result = camera_.Change(kPropDateTime, PtpStringBytes(*set));
        if (result != kRcOk) {
            return Refuse("clock refused by the recorded DateTime description: " +
                              ResponseText(result),
                          why);
        }
    }
    *text = DateTimeText(camera_);
    return true;
}

json ReplayControl::State(const CameraHost &host)
{
    json report;
    report["ok"] = true;
    report["replay"] = true;
    report["powered"] = host.powered();
    std::vector<std::uint8_t> battery;
    if (camera_.ValueOf(kPropBatteryLevel, &battery) && battery.size() == 1) {
        report["battery"] = battery[0];
    } else {
        report["battery"] = nullptr;
    }
    report["card"] = camera_.storage_ids().empty() ? json(nullptr)
                                                   : json(camera_.storages_in() ? "in" : "out");
    report["sessions_open"] = camera_.open_sessions();

    json storages = json::array();
    json objects = json::array();
    const std::vector<std::uint32_t> visible = camera_.VisibleObjects();
    if (camera_.storages_in()) {
        for (const std::uint32_t id : camera_.storage_ids()) {
            std::size_t count = 0;
            for (const std::uint32_t handle : visible) {
                count += ObjectInfoStorage(camera_.ObjectNow(handle)->info) == id ? 1u : 0u;
            }
            storages.push_back({{"id", HexCode(id, 8)}, {"objects", count}});
        }
    }
    for (const std::uint32_t handle : visible) {
        const std::vector<std::uint8_t> &info = camera_.ObjectNow(handle)->info;
        objects.push_back(ObjectInfoReport(handle, ObjectInfoStorage(info), info));
    }
    report["storages"] = storages;
    report["objects"] = objects;

    json settings = json::object();
    for (const std::uint16_t code : camera_.property_codes()) {
        std::vector<std::uint8_t> value;
        if (camera_.ValueOf(code, &value)) {
            settings[HexCode(code)] = HexBytes(value);
        }
    }
    report["settings"] = settings;
    report["clients"] = ClientsReport(host);
    report["faults"] = FaultsReport(camera_.faults());

    json performed = json::object();
    for (const auto &[code, count] : camera_.performed()) {
        const Operation *operation = FindOperation(code);
        performed[operation != nullptr ? operation->name : HexCode(code)] = count;
    }
    report["performed"] = performed;
    report["divergences"] = camera_.divergences();
    const std::string clock = DateTimeText(camera_);
    report["clock"] = clock.empty() ? json(nullptr) : json(clock);
    return report;
}

json ReplayControl::Events(const CameraHost &host, std::uint64_t since) const
{
    return EventsReport(camera_.events(), host, since);
}

json ReplayControl::Operations(std::uint64_t since) const
{
    return OperationsReport(camera_.operations(), since);
}

}  // namespace replay
}  // namespace ptpcam
}  // namespace camdata
