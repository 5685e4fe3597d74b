// One request of the control channel, read from one JSON object:
//
//   {"command": "press-shutter"}
//   {"command": "set", "property": "0xD010", "value": 3}
//   {"command": "battery", "level": 20}
//   {"command": "card", "action": "remove"}        (or "insert")
//   {"command": "card", "action": "fill", "free": 1048576}
//   {"command": "power", "action": "off"}          (or "on")
//   {"command": "fault", "action": "add", "rule": "busy:GetObject:2"}
//   {"command": "fault", "action": "add", "rule": "event-silent-after:0", "client": 7}
//   {"command": "fault", "action": "clear"}                  (or with "client")
//   {"command": "state"}
//   {"command": "events"}                          (or with "since": a number)
//   {"command": "wait", "operation": "GetObject", "timeout_ms": 5000, "count": 2}
//   {"command": "operations"}                      (or with "since": a number)
//   {"command": "clock"}                           (or with "set": "20240131T235959")
//
// Any request may carry an "id", which its reply repeats, and a "camera",
// the number of the camera it is for where a run serves several (1, the
// default, for the first). A property is a
// code, as a number or a "0x" string; a set value is an integer, a string
// or an array of integers, as the property's DataType takes it. An
// operation is a name of the operation table or its code. A field the
// command does not take, a missing one, or one of the wrong type or out of
// range refuses the whole request. A fault's "client" is a connection
// number, or "next" for the next client to connect; without it, every
// client. The commands are the rows of control_commands.h.
#ifndef CAMDATA_PTPCAM_CONTROL_CONTROL_REQUEST_H
#define CAMDATA_PTPCAM_CONTROL_CONTROL_REQUEST_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "ptpcam/session/faults.h"

namespace camdata {
namespace ptpcam {

// The longest wait a request may ask for, and the wait of one that names none.
constexpr std::uint32_t kMaxWaitMs = 600000;
constexpr std::uint32_t kDefaultWaitMs = 10000;
// The highest camera number a request may name.
constexpr std::uint32_t kMaxControlCamera = 255;

struct ControlCommand;

struct ControlRequest {
    enum class Kind {
        kPressShutter,
        kSet,
        kBattery,
        kCardRemove,
        kCardInsert,
        kCardFill,
        kPowerOff,
        kPowerOn,
        kUnplug,
        kPlug,
        kFaultAdd,
        kFaultClear,
        kState,
        kEvents,
        kWait,
        kOperations,
        kClock,
    };
    Kind kind = Kind::kState;
    const ControlCommand *command = nullptr;  // the row it was read by
    nlohmann::json id;            // null: none given
    std::uint32_t camera = 1;     // the camera it is for, from 1
    std::uint16_t property = 0;   // set
    nlohmann::json value;         // set
    std::uint8_t level = 0;       // battery, percent
    std::uint64_t free = 0;       // card fill: the bytes left free
    std::string rule;             // fault add
    FaultClient client;           // fault add and clear
    std::uint16_t operation = 0;  // wait
    std::uint32_t timeout_ms = kDefaultWaitMs;
    std::uint64_t count = 0;      // wait: the total to reach (0: the next one)
    std::uint64_t since = 0;      // events, operations: the last record already read
    bool set_clock = false;       // clock: set it to `date`, else read it
    std::string date;
};

// Reads one request from `object`; false with a one-line reason in *error.
bool ParseControlRequest(const nlohmann::json &object, ControlRequest *request, std::string *error);
// The same from one line of text, which must be one JSON object.
bool ParseControlLine(const std::string &line, ControlRequest *request, std::string *error);

// "0x1009" for 0x1009.
std::string HexCode(std::uint32_t code, int digits = 4);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_CONTROL_REQUEST_H
