// The control channel's commands: one row each, the name beside the fields
// it takes (besides "command" and "id"), the parser that reads them into a
// ControlRequest, the handler that carries it out on the camera, and
// whether a scenario's step may do it. A name without a row is refused;
// the refusals list the rows' names in table order.
//
// A new command is one row here, its parser (control_request.cpp) and its
// handler (control_handlers.cpp).
#ifndef CAMDATA_PTPCAM_CONTROL_CONTROL_COMMANDS_H
#define CAMDATA_PTPCAM_CONTROL_CONTROL_COMMANDS_H

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace camdata {
namespace ptpcam {

class CameraHost;
class ControlTarget;
struct ControlRequest;

// What a handler works with: the camera (the model's or a replayed one),
// the server around it, and the request as its parser read it.
struct ControlCall {
    ControlTarget &camera;
    CameraHost &host;
    const ControlRequest &request;
};

// Reads the command's fields of `object` (its name and fields already
// checked) into *request; false with a one-line reason in *error.
using ControlParser = bool (*)(const nlohmann::json &object, ControlRequest *request,
                               std::string *error);
// Carries the request out and returns its reply: {"ok": true, ...}, or
// {"ok": false, "error": "..."} with the camera as it was.
using ControlHandler = nlohmann::json (*)(ControlCall &call);

struct ControlCommand {
    const char *name;
    std::vector<const char *> fields;
    ControlParser parse;
    // Null for wait alone: the control holds its reply until the host has
    // performed the operation (CameraControl::Execute).
    ControlHandler handle;
    bool in_scenarios;  // a step may do it: it changes the camera
};

// The table, in the order the refusals list the commands.
const std::vector<ControlCommand> &ControlCommands();
// The row named `name`; null for a command the channel does not know.
const ControlCommand *FindControlCommand(const std::string &name);
// The names of the rows, in table order, a comma between them.
std::string ControlCommandList();

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_CONTROL_COMMANDS_H
