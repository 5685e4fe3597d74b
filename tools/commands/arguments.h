// The arguments of a subcommand: options (--name, --name VALUE,
// --name=VALUE) anywhere among the positional arguments, "--" ending the
// options, "-h" as --help.
#ifndef CAMDATA_TOOLS_COMMANDS_ARGUMENTS_H
#define CAMDATA_TOOLS_COMMANDS_ARGUMENTS_H

#include <map>
#include <string>
#include <vector>

namespace camdata::tool {

struct OptionRow {
    std::string name;  // without the dashes: "context"
    bool takes_value;
};

class ParsedArguments {
public:
    bool Has(const std::string &option) const { return options_.count(option) != 0; }
    // The value of an option that takes one; null when the option is absent.
    const std::string *Value(const std::string &option) const;
    const std::vector<std::string> &Positionals() const { return positionals_; }

private:
    friend bool ParseArguments(const std::vector<std::string> &, const std::vector<OptionRow> &,
                               ParsedArguments *, std::string *);
    std::vector<std::string> positionals_;
    std::map<std::string, std::string> options_;
};

// Parses `arguments` against `options`. On a problem (an unknown option, a
// missing value, an option given twice, a value given to a flag) stores a
// one-line description in *problem and returns false.
bool ParseArguments(const std::vector<std::string> &arguments,
                    const std::vector<OptionRow> &options, ParsedArguments *parsed,
                    std::string *problem);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_COMMANDS_ARGUMENTS_H
