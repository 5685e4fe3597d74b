#include <string>

#include "tools/commands/commands.h"
#include "tools/shell/shell_files.h"

namespace camdata::tool {
namespace {

// The words of each option, "--name", space-separated, with or without
// the options that take a value.
std::string OptionWords(const std::vector<OptionRow> &options, bool with_value)
{
    std::string words;
    for (const OptionRow &option : options) {
        if (option.takes_value == with_value) {
            words += (words.empty() ? "--" : " --") + option.name;
        }
    }
    return words;
}

std::string CaseArm(const std::string &name, const std::vector<OptionRow> &options,
                    const std::string &positional)
{
    return "        " + name + ")\n            flags='" + OptionWords(options, false) +
           "'\n            valued='" + OptionWords(options, true) + "'\n            positional='" +
           positional + "' ;;\n";
}

}  // namespace

std::string BashCompletion(const std::vector<StandaloneDescription> &described)
{
    std::string names;
    std::string arms;
    for (const Command *command : AllCommands()) {
        names += std::string(names.empty() ? "" : " ") + command->name;
        std::vector<OptionRow> options = command->options;
        options.push_back({"json", false});
        options.push_back({"help", false});
        arms += CaseArm(command->name, options,
                        std::string(command->name) == "connect" ? "file" : "");
    }
    for (const StandaloneDescription &command : described) {
        names += " " + command.name;
        arms += CaseArm(command.name, command.options, "");
    }
    arms += CaseArm("help", {}, "subcommand");
    return "# bash completion for camdata(1), made with the inspector's own table of\n"
           "# subcommands and options.\n"
           "_camdata()\n"
           "{\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    local prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local subcommands='" +
           names +
           "'\n"
           "    COMPREPLY=()\n"
           "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
           "        if [[ $cur == -* ]]; then\n"
           "            COMPREPLY=($(compgen -W '--help --version -V' -- \"$cur\"))\n"
           "        else\n"
           "            COMPREPLY=($(compgen -W \"$subcommands help version\" -- \"$cur\"))\n"
           "        fi\n"
           "        return 0\n"
           "    fi\n"
           "    local flags='' valued='' positional=''\n"
           "    case ${COMP_WORDS[1]} in\n" +
           arms +
           "        *) return 0 ;;\n"
           "    esac\n"
           "    local option\n"
           "    for option in $valued; do\n"
           "        if [ \"$prev\" = \"$option\" ]; then\n"
           "            if [ \"$option\" = --files ]; then\n"
           "                COMPREPLY=($(compgen -d -- \"$cur\"))\n"
           "            fi\n"
           "            return 0\n"
           "        fi\n"
           "    done\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$flags $valued\" -- \"$cur\"))\n"
           "    elif [ \"$positional\" = file ]; then\n"
           "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "    elif [ \"$positional\" = subcommand ] && [ \"$COMP_CWORD\" -eq 2 ]; then\n"
           "        COMPREPLY=($(compgen -W \"$subcommands\" -- \"$cur\"))\n"
           "    fi\n"
           "    return 0\n"
           "}\n"
           "complete -F _camdata camdata\n";
}

}  // namespace camdata::tool
