// The shape of a subcommand and of what it hands back. A subcommand builds
// its whole output in memory; the entry point prints it only on success, so
// a failure never leaves half a table or half a JSON document behind.
#ifndef CAMDATA_TOOLS_COMMANDS_COMMAND_H
#define CAMDATA_TOOLS_COMMANDS_COMMAND_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/commands/arguments.h"

namespace camdata::tool {

// Exit statuses.
constexpr int kExitSuccess = 0;
constexpr int kExitRefused = 1;  // the library refused, or answered what cannot be read
// The command line is wrong: an unknown subcommand or option, a malformed
// argument, or `serve` in a build without the test camera.
constexpr int kExitUsage = 2;

struct Outcome {
    int status = kExitSuccess;
    std::string out;    // standard output, success only
    std::string error;  // one line for standard error
    // A usage error's help, as arguments of the program: "show --help". The
    // entry point adds "; try 'PROGRAM show --help'" with the program named
    // as it was run.
    std::string help;
};

struct Command {
    const char *name;
    const char *summary;              // one line for `camdata --help`
    const char *synopsis;             // arguments after the name: "NAME CODE [--context N]"
    const char *details;              // further lines of `camdata NAME --help`, may be ""
    std::vector<OptionRow> options;  // besides --json and --help
    std::vector<std::pair<const char *, const char *>> option_help;  // "--context N", what it does
    std::vector<const char *> positionals;  // names, for messages: "NAME", "CODE"
    std::size_t required_positionals;       // the first ones; the rest may be left out
    Outcome (*run)(const Command &self, const ParsedArguments &arguments);
};

Outcome Success(std::string out);
// "camdata NAME: PROBLEM", status 2, with the help "NAME --help".
Outcome UsageError(const Command &command, const std::string &problem);
// "camdata NAME: RESULT_X (0x..): WHAT", status 1.
Outcome Refused(const Command &command, std::uint32_t result, const std::string &what);
// "camdata NAME: PROBLEM", status 1: the library answered, but not in a form
// the inspector can read.
Outcome Unreadable(const Command &command, const std::string &problem);

// The --help text of a subcommand.
std::string CommandHelp(const Command &command);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_COMMANDS_COMMAND_H
