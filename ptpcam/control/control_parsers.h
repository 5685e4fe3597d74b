// The parsers of the control channel's commands (control_commands.h), one
// per row, each a ControlParser; defined in control_request.cpp.
#ifndef CAMDATA_PTPCAM_CONTROL_CONTROL_PARSERS_H
#define CAMDATA_PTPCAM_CONTROL_CONTROL_PARSERS_H

#include <string>

#include <nlohmann/json.hpp>

#include "ptpcam/control/control_request.h"

namespace camdata {
namespace ptpcam {

// A command of no fields: the request is its kind alone.
template <ControlRequest::Kind kind>
bool ParseNoFields(const nlohmann::json &, ControlRequest *request, std::string *)
{
    request->kind = kind;
    return true;
}

bool ParseSet(const nlohmann::json &object, ControlRequest *request, std::string *error);
bool ParseBattery(const nlohmann::json &object, ControlRequest *request, std::string *error);
bool ParseCard(const nlohmann::json &object, ControlRequest *request, std::string *error);
bool ParsePower(const nlohmann::json &object, ControlRequest *request, std::string *error);
bool ParseFault(const nlohmann::json &object, ControlRequest *request, std::string *error);
bool ParseWait(const nlohmann::json &object, ControlRequest *request, std::string *error);
bool ParseClock(const nlohmann::json &object, ControlRequest *request, std::string *error);

// A report read from a record: "since", the number of the last one the
// client has read (0 without it).
bool ParseSinceField(const nlohmann::json &object, ControlRequest *request, std::string *error);
template <ControlRequest::Kind kind>
bool ParseSince(const nlohmann::json &object, ControlRequest *request, std::string *error)
{
    request->kind = kind;
    return ParseSinceField(object, request, error);
}

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_CONTROL_PARSERS_H
