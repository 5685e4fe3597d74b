// The control channel of one `camdata serve` run, over whichever cameras
// it serves (the models', a replay's): where it listens, as said, and its
// token. It shares the server's thread, and so the cameras, with the
// sessions.
#ifndef CAMDATA_PTPCAM_SERVE_SERVE_CONTROL_H
#define CAMDATA_PTPCAM_SERVE_SERVE_CONTROL_H

#include <memory>
#include <string>
#include <vector>

#include "ptpcam/control/camera_control.h"
#include "ptpcam/control/control_channel.h"
#include "ptpcam/ptpip/server.h"
#include "ptpcam/serve/serve_options.h"

namespace camdata::ptpcam::serve {

struct ServedChannel {
    std::unique_ptr<ControlChannel> channel;  // null without --control
    ControlAddress address;
    std::string text;  // where it listens, as said
};

// With --control, starts the channel over `controls` (camera 1 first) on
// `server`'s loop; a token is drawn into options->token when none was
// given. `log` takes the verbose lines (none: quiet), `say` what a user
// must read (a refused token). False with why in *error. `server` and
// each of `controls` must outlive *served.
bool StartServedChannel(ServeOptions *options, Server &server,
                        std::vector<CameraControl *> controls, const LogSink &log,
                        const LogSink &say, ServedChannel *served, std::string *error);

// HOST:PORT, an IPv6 host in brackets.
std::string ServedAddress(const std::string &host, unsigned port);
// The channel for the announcement: "control channel on ADDRESS, token
// TOKEN", and the JSON fields (", \"control\": ..."); empty without one.
std::string ControlLine(const ServedChannel &served, const std::string &token);
std::string ControlFields(const ServedChannel &served, const std::string &token);

}  // namespace camdata::ptpcam::serve

#endif  // CAMDATA_PTPCAM_SERVE_SERVE_CONTROL_H
