// Writes the manual page and the bash completion of the inspector, from
// its own table: write_shell_files MAN-PAGE COMPLETION. The build runs it.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/shell/shell_files.h"
#if defined(CAMDATA_HAVE_SERVE)
#include "tools/commands/cmd_record.h"
#include "tools/commands/cmd_serve.h"
#endif

namespace {

bool WriteFile(const char *path, const std::string &text)
{
    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_shell_files MAN-PAGE COMPLETION\n");
        return 2;
    }
#if defined(CAMDATA_HAVE_SERVE)
    const std::vector<camdata::tool::StandaloneDescription> described = {
        camdata::tool::DescribeServe(), camdata::tool::DescribeRecord()};
    // A build with the test camera has every one of them.
    for (const camdata::tool::StandaloneCommand &command : camdata::tool::StandaloneCommands()) {
        bool found = false;
        for (const camdata::tool::StandaloneDescription &one : described) {
            found = found || one.name == command.name;
        }
        if (!found) {
            std::fprintf(stderr, "write_shell_files: %s is not described\n", command.name);
            return 1;
        }
    }
#else
    const std::vector<camdata::tool::StandaloneDescription> described;
#endif
    for (const auto &file : {std::make_pair(argv[1], camdata::tool::ManPage(described)),
                             std::make_pair(argv[2], camdata::tool::BashCompletion(described))}) {
        if (!WriteFile(file.first, file.second)) {
            std::fprintf(stderr, "write_shell_files: %s cannot be written\n", file.first);
            return 1;
        }
    }
    return 0;
}
