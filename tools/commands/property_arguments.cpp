/*
 * Turns the parsed words of a property subcommand into a query, and a malformed number into that
 * subcommand's usage error.
 */
#include "tools/commands/property_arguments.h"

#include "tools/text/number.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {

bool ReadPropQuery(const Command &command, const ParsedArguments &arguments, bool with_code,
                   PropQuery *query, Outcome *error)
{
    // Positionals are indexed unchecked, so a command that calls this must require NAME, and CODE
    // too with `with_code`. Work goes into a local, which leaves *query untouched on failure.
    PropQuery result{arguments.Positionals()[0], 0, false, 0};
    std::string problem;
    if (with_code) {
        const std::string &code = arguments.Positionals()[1];
        if (!ParseU32(code, &result.code, &problem)) {
            *error = UsageError(command, "property code " + ArgumentQuoted(code) + ": " + problem);
            return false;
        }
    }
    if (const std::string *context = arguments.Value("context")) {
        if (!ParseU32(*context, &result.context, &problem)) {
            *error = UsageError(command, "context " + ArgumentQuoted(*context) + ": " + problem);
            return false;
        }
        result.has_context = true;
    }
    *query = result;
    return true;
}

}  // namespace camdata::tool
