#include "tools/commands/cmd_serve.h"

#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/serve/serve_option_table.h"
#include "ptpcam/serve/serve_options.h"
#include "ptpcam/serve/serve_run.h"
#include "tools/answers/enumerated_names.h"
#include "tools/text/suggestion.h"

namespace camdata::tool {
namespace {

// "; did you mean ..." among the names the property tables list.
std::string ModelsMeant(const std::string &model)
{
    std::vector<std::string> names;
    std::uint32_t result = 0;
    std::string problem;
    return ReadEnumeratedNames(&names, &result, &problem) ? DidYouMeanName(model, names) : "";
}

}  // namespace

bool RunServeCommand(int argc, char **argv, int *status)
{
    const char *program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    if (argc >= 2 && std::string(argv[1]) == "serve") {
        *status = ptpcam::serve::RunServe(program, argc - 1, argv + 1, ModelsMeant);
        return true;
    }
    if (argc == 3 && std::string(argv[1]) == "help" && std::string(argv[2]) == "serve") {
        char help[] = "--help";
        char *serve_help[] = {argv[2], help, nullptr};
        *status = ptpcam::serve::RunServe(program, 2, serve_help, ModelsMeant);
        return true;
    }
    return false;
}

StandaloneDescription DescribeServe()
{
    StandaloneDescription description{"serve", ptpcam::serve::ServeUsage(), {}};
    for (const ptpcam::serve::ServeOption &option : ptpcam::serve::ServeOptionTable()) {
        description.options.push_back({option.name, option.value != nullptr});
    }
    return description;
}

}  // namespace camdata::tool
