#include "tools/commands/command.h"

#include <utility>

#include "tools/text/result_text.h"
#include "tools/text/table.h"

namespace camdata::tool {

Outcome Success(std::string out)
{
    Outcome outcome;
    outcome.out = std::move(out);
    return outcome;
}

Outcome UsageError(const Command &command, const std::string &problem)
{
    Outcome outcome;
    outcome.status = kExitUsage;
    outcome.error = std::string("camdata ") + command.name + ": " + problem;
    outcome.help = std::string(command.name) + " --help";
    return outcome;
}

Outcome Refused(const Command &command, std::uint32_t result, const std::string &what)
{
    Outcome outcome;
    outcome.status = kExitRefused;
    outcome.error =
        std::string("camdata ") + command.name + ": " + ResultText(result) + ": " + what;
    return outcome;
}

Outcome Unreadable(const Command &command, const std::string &problem)
{
    Outcome outcome;
    outcome.status = kExitRefused;
    outcome.error = std::string("camdata ") + command.name + ": " + problem;
    return outcome;
}

std::string CommandHelp(const Command &command)
{
    std::string help = std::string("usage: camdata ") + command.name;
    if (command.synopsis[0] != '\0') {
        help += std::string(" ") + command.synopsis;
    }
    help += " [--json]\n\n";
    help += std::string(command.summary) + ".\n";
    if (command.details[0] != '\0') {
        help += std::string("\n") + command.details;
    }
    Table options({{"", Align::kLeft}, {"", Align::kLeft}});
    for (const auto &option : command.option_help) {
        options.AddRow({option.first, option.second});
    }
    options.AddRow({"--json", "print one JSON document instead of text"});
    options.AddRow({"--help", "print this text"});
    help += "\noptions:\n" + options.Render("  ");
    return help;
}

}  // namespace camdata::tool
