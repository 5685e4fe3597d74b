// `camdata serve --usb -- COMMAND`: COMMAND run under the emulated bus, for
// a model's camera and a replayed one alike.
#ifndef CAMDATA_PTPCAM_SERVE_SERVE_COMMAND_H
#define CAMDATA_PTPCAM_SERVE_SERVE_COMMAND_H

#include <string>
#include <utility>
#include <vector>

#include "ptpcam/ptpip/server.h"

namespace camdata::ptpcam::serve {

// Runs `command` (argv, searched in PATH) with this process's environment
// and `bus` set over it, and serves (RunIgnoringSigpipe) until the command
// ends, when `server` is stopped; a server stopped first (by a signal)
// ends the command with SIGTERM. Returns the command's exit code, 128 +
// the signal that ended it, or 127 when it cannot be started.
int ServeCommand(const std::vector<std::string> &command,
                 const std::vector<std::pair<std::string, std::string>> &bus, Server &server);

// The whole run with SIGPIPE ignored: a closed standard error must not end
// it; sockets send with MSG_NOSIGNAL already.
void RunIgnoringSigpipe(Server &server);

}  // namespace camdata::ptpcam::serve

#endif  // CAMDATA_PTPCAM_SERVE_SERVE_COMMAND_H
