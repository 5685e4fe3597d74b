// Debian's gphoto2 as the tests run it: against the PTP/IP camera on a
// loopback port, given twice (command and event port), with a HOME of the
// test's own so that no user's settings reach it.
#ifndef CAMDATA_TESTS_PTPCAM_GPHOTO2_RUNNER_H
#define CAMDATA_TESTS_PTPCAM_GPHOTO2_RUNNER_H

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace camdata {
namespace ptpcam {
namespace testing {

// Starts gphoto2 with `args` against the camera on `port`, its HOME in
// `home`, in the folder `cwd` (where it saves downloads); its output on the
// child's pipe, its errors too with `stderr_too`.
inline Child StartGphoto2(const std::string &port, const std::filesystem::path &home,
                          const std::filesystem::path &cwd, const std::vector<std::string> &args,
                          bool stderr_too = true)
{
    std::vector<std::string> argv = {CAMDATA_GPHOTO2, "--camera", "PTP/IP Camera", "--port",
                                     "ptpip:127.0.0.1:" + port + ":" + port};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = Environment();
    env.push_back("HOME=" + home.string());
    return Spawn(argv, env, false, cwd.string(), stderr_too);
}

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_GPHOTO2_RUNNER_H
