// `camdata serve`: a virtual camera on the network, made from its options
// and run until it is stopped. The test camera's composition root: it
// alone puts the library's answers, the storage, the camera's state, the
// PTP/IP server and the control channel together.
#ifndef CAMDATA_PTPCAM_SERVE_SERVE_RUN_H
#define CAMDATA_PTPCAM_SERVE_SERVE_RUN_H

#include <functional>
#include <string>

namespace camdata::ptpcam::serve {

// What follows the refusal of a model that answers no property code:
// "; did you mean "Model K10"?", or "". The program that runs the camera
// knows the names a user may have meant.
using ModelSuggestion = std::function<std::string(const std::string &model)>;

// Runs the subcommand; argv[0] is its name ("serve"), the options follow.
// Returns the exit code: 0 when served (a session with --once, or until
// SIGINT or SIGTERM), 1 when the model answers no property code or the
// address cannot be listened on, 2 for a usage error (one line on standard
// error).
// A usage error's hint names `program` as it was run (the inspector's
// argv[0]); "camdata" unless told. A null `suggestion` adds nothing.
int RunServe(int argc, char **argv);
int RunServe(const char *program, int argc, char **argv,
             const ModelSuggestion &suggestion = nullptr);

}  // namespace camdata::ptpcam::serve

#endif  // CAMDATA_PTPCAM_SERVE_SERVE_RUN_H
