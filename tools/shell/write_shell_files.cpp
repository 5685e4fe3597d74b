// Writes the manual page and the bash completion of the inspector, from
// its own table: write_shell_files MAN-PAGE COMPLETION. The build runs it.
#include <cstdio>
#include <string>

#include "tools/shell/shell_files.h"
#if defined(CAMDATA_HAVE_SERVE)
#include "ptpcam/serve/serve_option_table.h"
#include "ptpcam/serve/serve_options.h"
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
    camdata::tool::ServeDescription description{camdata::ptpcam::serve::ServeUsage(), {}};
    for (const camdata::ptpcam::serve::ServeOption &option :
         camdata::ptpcam::serve::ServeOptionTable()) {
        description.options.push_back({option.name, option.value != nullptr});
    }
    const camdata::tool::ServeDescription *serve = &description;
#else
    const camdata::tool::ServeDescription *serve = nullptr;
#endif
    for (const auto &file : {std::make_pair(argv[1], camdata::tool::ManPage(serve)),
                             std::make_pair(argv[2], camdata::tool::BashCompletion(serve))}) {
        if (!WriteFile(file.first, file.second)) {
            std::fprintf(stderr, "write_shell_files: %s cannot be written\n", file.first);
            return 1;
        }
    }
    return 0;
}
