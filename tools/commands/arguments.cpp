#include "tools/commands/arguments.h"
#include "tools/text/suggestion.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

const OptionRow *FindOption(const std::vector<OptionRow> &options, const std::string &name)
{
    for (const auto &option : options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const std::string *ParsedArguments::Value(const std::string &option) const
{
    const auto found = options_.find(option);
    return found == options_.end() ? nullptr : &found->second;
}

bool ParseArguments(const std::vector<std::string> &arguments,
                    const std::vector<OptionRow> &options, ParsedArguments *parsed,
                    std::string *problem)
{
    ParsedArguments result;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (options_ended || argument.size() < 2 || argument[0] != '-') {
            result.positionals_.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        if (IsDigit(argument[1])) {
            *problem = ArgumentQuoted(argument) + ": numbers are unsigned";
            return false;
        }
        std::string name;
        bool has_inline_value = false;
        std::string value;
        if (argument == "-h") {
            name = "help";
        } else if (argument[1] == '-') {
            const std::size_t equals = argument.find('=');
            name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            if (equals != std::string::npos) {
                has_inline_value = true;
                value = argument.substr(equals + 1);
            }
        }
        const OptionRow *known = name.empty() ? nullptr : FindOption(options, name);
        if (known == nullptr) {
            std::vector<std::string> spelled;
            for (const OptionRow &option : options) {
                spelled.push_back("--" + option.name);
            }
            const std::size_t equals = argument.find('=');
            *problem = "unknown option " + ArgumentQuoted(argument) +
                       DidYouMeanArgument(argument.substr(0, equals), spelled);
            return false;
        }
        if (result.options_.count(name) != 0) {
            *problem = "option --" + name + " given twice";
            return false;
        }
        if (!known->takes_value && has_inline_value) {
            *problem = "option --" + name + " takes no value";
            return false;
        }
        if (known->takes_value && !has_inline_value) {
            if (i + 1 == arguments.size()) {
                *problem = "option --" + name + " needs a value";
                return false;
            }
            value = arguments[++i];
        }
        result.options_[name] = value;
    }
    *parsed = std::move(result);
    return true;
}

}  // namespace camdata::tool
