// A build without the test camera (Windows, or without its packages) has
// no recording reader.
#include "tools/commands/recorded_camera.h"

namespace camdata::tool {

bool ReadRecordedCamera(const std::string &, RecordedCamera *, std::string *error)
{
    *error = "--recording: this camdata was built without the test camera, so without its "
             "recording reader (scripts/install-deps.sh, then build on Linux)";
    return false;
}

}  // namespace camdata::tool
