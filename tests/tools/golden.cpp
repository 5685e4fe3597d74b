/*
 * Finds golden files by name in the folder compiled in as CAMDATA_GOLDEN_DIR and reads or writes
 * them whole, in binary mode so that line ends stay byte for byte; UpdatingGoldens tells a test
 * which of the two to do.
 */
#include "tools/golden.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef CAMDATA_GOLDEN_DIR
#error "the build defines CAMDATA_GOLDEN_DIR as the folder of the golden files"
#endif

namespace camdata::test {
namespace {

std::string PathOf(const std::string &name) { return std::string(CAMDATA_GOLDEN_DIR) + "/" + name; }

}  // namespace

bool UpdatingGoldens()
{
    const char *flag = std::getenv("CAMDATA_UPDATE_GOLDEN");
    return flag != nullptr && std::strcmp(flag, "1") == 0;
}

bool ReadGolden(const std::string &name, std::string *text)
{
    std::FILE *file = std::fopen(PathOf(name).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::string contents;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        contents.append(chunk, got);
    }
    std::fclose(file);
    *text = contents;
    return true;
}

bool WriteGolden(const std::string &name, const std::string &text)
{
    std::FILE *file = std::fopen(PathOf(name).c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed after a short write too; buffered bytes may
    // fail only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace camdata::test
