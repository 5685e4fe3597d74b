// A folder of the test's own under /tmp, removed with everything in it when
// the object goes.
#ifndef CAMDATA_TESTS_PTPCAM_TEMP_FOLDER_H
#define CAMDATA_TESTS_PTPCAM_TEMP_FOLDER_H

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace camdata {
namespace ptpcam {
namespace testing {

struct TempFolder {
    std::filesystem::path path;
    // Named /tmp/`prefix`-XXXXXX; the system's temporary folder itself if
    // none can be made (the test then fails on what it writes there).
    explicit TempFolder(const std::string &prefix = "camdata")
    {
        std::string name = "/tmp/" + prefix + "-XXXXXX";
        path = ::mkdtemp(&name[0]) != nullptr ? std::filesystem::path(name)
                                              : std::filesystem::temp_directory_path();
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
};

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_TEMP_FOLDER_H
