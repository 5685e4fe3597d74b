/*
 * Takes a command line from its first word to an Outcome, without printing anything. The first
 * word is tried as a request for help or the version, then as a standalone command, then as a row
 * of AllCommands(). A row's own options and positionals are checked in RunCommand before its run
 * function sees them. Usage errors carry their help hint in a separate field, and the overload
 * that knows the program's name joins it to the message.
 */
#include "tools/inspector.h"

#include "tools/commands/commands.h"
#include "tools/commands/standalone_command.h"
#include "tools/text/program_name.h"
#include "tools/text/suggestion.h"
#include "tools/text/table.h"
#include "tools/text/text_quote.h"

#ifndef CAMDATA_VERSION_STRING
#error "the build defines CAMDATA_VERSION_STRING as the project version"
#endif

namespace camdata::tool {
namespace {

// For errors that belong to no single subcommand, so the hint is the general help and not "NAME
// --help".
Outcome TopLevelUsageError(const std::string &problem)
{
    Outcome outcome;
    outcome.status = kExitUsage;
    outcome.error = "camdata: " + problem;
    outcome.help = "--help";
    return outcome;
}

// The words that stand first on a command line.
std::vector<std::string> FirstWords()
{
    std::vector<std::string> words;
    for (const Command *command : AllCommands()) {
        words.push_back(command->name);
    }
    for (const StandaloneCommand &command : StandaloneCommands()) {
        words.push_back(command.name);
    }
    // RunInspector answers these two itself and they stand in no table, so they are added by hand
    // for the suggestions.
    words.insert(words.end(), {"help", "version"});
    return words;
}

// Candidates for suggestions only. The short forms -h and -V are accepted by RunInspector but not
// offered here.
std::vector<std::string> TopLevelOptions() { return {"--help", "--version"}; }

Outcome UnknownFirstWord(const std::string &first)
{
    // The leading dash decides which list the suggestion is drawn from: "--versoin" is compared
    // with the options, "shwo" with the subcommands. The empty test must come first, since an
    // empty argument has no character to look at.
    if (!first.empty() && first[0] == '-') {
        return TopLevelUsageError("unknown option " + ArgumentQuoted(first) +
                                  DidYouMeanArgument(first, TopLevelOptions()));
    }
    return TopLevelUsageError("unknown subcommand " + ArgumentQuoted(first) +
                              DidYouMeanArgument(first, FirstWords()));
}

Outcome VersionOutcome(const std::vector<std::string> &arguments)
{
    // Element 0 is the version word itself, as typed, so a size above 1 means that something
    // follows it.
    if (arguments.size() > 1) {
        return TopLevelUsageError(arguments[0] + " takes no arguments");
    }
    return Success(std::string("camdata ") + CAMDATA_VERSION_STRING + "\n");
}

bool IsStandalone(const std::string &name)
{
    for (const StandaloneCommand &command : StandaloneCommands()) {
        if (name == command.name) {
            return true;
        }
    }
    return false;
}

// Matches the exact name. Null means that no row has it, and both callers turn that into
// UnknownFirstWord.
const Command *FindCommand(const std::string &name)
{
    for (const Command *command : AllCommands()) {
        if (name == command->name) {
            return command;
        }
    }
    return nullptr;
}

Outcome RunCommand(const Command &command, const std::vector<std::string> &arguments)
{
    // A copy, because the two options common to all subcommands are added to it and the command's
    // own table must stay as it is.
    std::vector<OptionRow> options = command.options;
    options.push_back({"json", false});
    options.push_back({"help", false});
    ParsedArguments parsed;
    std::string problem;
    if (!ParseArguments(arguments, options, &parsed, &problem)) {
        return UsageError(command, problem);
    }
    // Comes before the positionals are counted, so "show --help" works without the arguments that
    // show requires.
    if (parsed.Has("help")) {
        return Success(CommandHelp(command));
    }
    const std::size_t count = parsed.Positionals().size();
    if (count < command.required_positionals) {
        // The count is also the index of the first missing name: with NAME and CODE required and
        // one word given, count is 1 and the message names CODE.
        return UsageError(command, std::string("missing ") + command.positionals[count]);
    }
    if (count > command.positionals.size()) {
        // Names the first surplus word: with two positionals allowed and three given, that is
        // index 2.
        return UsageError(command, "unexpected argument " +
                                       ArgumentQuoted(parsed.Positionals()[command.positionals.size()]));
    }
    // A run function may index its required positionals without a check, but must test the size
    // before it reads an optional one.
    return command.run(command, parsed);
}

}  // namespace

std::string InspectorHelp()
{
    std::string help =
        "usage: camdata SUBCOMMAND [ARGUMENTS] [--json]\n"
        "       camdata --help | --version | -V | version | help SUBCOMMAND\n"
        "\n"
        "What the camdata library knows about camera models, asked through its\n"
        "public interface as a host would ask it.\n"
        "\n"
        "subcommands:\n";
    Table table({{"", Align::kLeft}, {"", Align::kLeft}});
    for (const Command *command : AllCommands()) {
        table.AddRow({command->name, command->summary});
    }
    for (const StandaloneCommand &command : StandaloneCommands()) {
#if defined(CAMDATA_HAVE_SERVE)
        table.AddRow({command.name, command.summary});
#else
        table.AddRow({command.name, std::string("(not in this build: 'camdata ") + command.name +
                                        "' says how to get it)"});
#endif
    }
    help += table.Render("  ");
    help +=
        "\n"
        "'camdata SUBCOMMAND --help' (or 'camdata help SUBCOMMAND') describes one\n"
        "subcommand. Every subcommand takes --json for one JSON document instead of\n"
        "text. Numbers are decimal or 0x hex, unsigned, 32 bits at most. '--' ends the\n"
        "options, for a model name that starts with '-'.\n"
        "\n"
        "exit status: 0 success, 1 the library refused (the message names its result\n"
        "code), 2 usage error.\n";
    return help;
}

Outcome RunInspector(const std::vector<std::string> &arguments)
{
    if (arguments.empty()) {
        return TopLevelUsageError("no subcommand given");
    }
    const std::string &first = arguments[0];
    if (first == "--help" || first == "-h" || first == "help") {
        if (arguments.size() == 1) {
            return Success(InspectorHelp());
        }
        if (arguments.size() > 2) {
            return TopLevelUsageError(first + " takes at most the name of one subcommand");
        }
        // Has to precede FindCommand: these names are not in AllCommands(), so they would be
        // reported as unknown subcommands.
        if (IsStandalone(arguments[1])) {
            // A build with the test camera answers their help before the inspector.
            return TopLevelUsageError(NotInThisBuildProblem(arguments[1]));
        }
        const Command *command = FindCommand(arguments[1]);
        if (command == nullptr) {
            return UnknownFirstWord(arguments[1]);
        }
        return Success(CommandHelp(*command));
    }
    if (first == "--version" || first == "-V" || first == "version") {
        return VersionOutcome(arguments);
    }
    if (IsStandalone(first)) {
        // A build with the test camera runs them before the inspector.
        return TopLevelUsageError(NotInThisBuildProblem(first));
    }
    const Command *command = FindCommand(first);
    if (command == nullptr) {
        return UnknownFirstWord(first);
    }
    // The subcommand's name is dropped, so positional 0 is the first word after it.
    return RunCommand(*command, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
}

Outcome RunInspector(const std::string &program, const std::vector<std::string> &arguments)
{
    Outcome outcome = RunInspector(arguments);
    // Success leaves help empty and its outcome passes unchanged. With ProgramName giving
    // "camdata", an empty command line ends as "camdata: no subcommand given; try 'camdata
    // --help'".
    if (!outcome.help.empty()) {
        outcome.error += "; try '" + ProgramName(program) + " " + outcome.help + "'";
    }
    return outcome;
}

std::string NotInThisBuildProblem(const std::string &name)
{
#if defined(_WIN32)
    return "this build has no test camera: 'camdata " + name + "' runs on Linux only, in a build "
           "configured with -DCAMDATA_BUILD_SERVE=ON (the default there)";
#else
    return "this build has no test camera: 'camdata " + name + "' needs a build configured with "
           "-DCAMDATA_BUILD_SERVE=ON (the default; it needs Debian's libasio-dev)";
#endif
}

}  // namespace camdata::tool
