// `camdata record`: a recording of a camera on PTP/IP, made by the
// recorder's own walk of it (--probe) or as a proxy between hosts and the
// camera (--listen, until SIGINT or SIGTERM). Writes the recording as it
// goes (ptpcam/recording/) and one closing line on standard error.
#ifndef CAMDATA_PTPCAM_RECORD_RECORD_RUN_H
#define CAMDATA_PTPCAM_RECORD_RECORD_RUN_H

namespace camdata::ptpcam::record {

// Runs the subcommand; argv[0] is its name ("record"), the options follow.
// Returns the exit code: 0 recorded, 1 when the camera cannot be reached or
// fails mid-walk (what was recorded by then stays written), the proxy
// cannot listen, or the file cannot be written, 2 for a usage error (one
// line on standard error).
int RunRecord(int argc, char **argv);

}  // namespace camdata::ptpcam::record

#endif  // CAMDATA_PTPCAM_RECORD_RECORD_RUN_H
