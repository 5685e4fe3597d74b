// `camdata serve --replay FILE [--usb [-- COMMAND]]`: the camera of a
// recording on the network, and with --usb on the emulated USB bus too,
// answering from the recording's state (ptpcam/replay/), with the fault
// rules, the control channel and a scenario as a model's camera has them.
// The recording (and the scenario) are read whole first; a bad one, or a
// scenario step the recording cannot back, is refused before anything
// listens.
#ifndef CAMDATA_PTPCAM_SERVE_SERVE_REPLAY_H
#define CAMDATA_PTPCAM_SERVE_SERVE_REPLAY_H

#include "ptpcam/serve/serve_options.h"

namespace camdata::ptpcam::serve {

// Serves until stopped, or with a command until it ends. At the end, one
// line on standard error for each request the recording did not answer.
// Returns 1 when the recording or the scenario is refused, an address
// cannot be listened on, the bus cannot be made, or (with --replay-strict)
// a request was never recorded; else the command's exit status, or 0.
int RunReplay(const ServeOptions &options);

}  // namespace camdata::ptpcam::serve

#endif  // CAMDATA_PTPCAM_SERVE_SERVE_REPLAY_H
