// `camdata serve`: a virtual camera on the network.
#ifndef CAMDATA_PTPCAM_SERVE_SERVE_RUN_H
#define CAMDATA_PTPCAM_SERVE_SERVE_RUN_H

namespace camdata {
namespace serve {

// Runs the subcommand; argv[0] is its name ("serve"), the options follow.
// Returns the exit code: 0 when served (a session with --once, or until
// SIGINT or SIGTERM), 1 when the model answers no property code or the
// address cannot be listened on, 2 for a usage error (one line on standard
// error).
// A usage error's hint names `program` as it was run (the inspector's
// argv[0]); "camdata" unless told.
int RunServe(int argc, char **argv);
int RunServe(const char *program, int argc, char **argv);

}  // namespace serve
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SERVE_SERVE_RUN_H
