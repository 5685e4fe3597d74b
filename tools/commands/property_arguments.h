// The arguments that the property subcommands share: NAME, CODE and
// --context N. No --context means a null context reference, which is not
// the same call as --context 0.
#ifndef CAMDATA_TOOLS_COMMANDS_PROPERTY_ARGUMENTS_H
#define CAMDATA_TOOLS_COMMANDS_PROPERTY_ARGUMENTS_H

#include "tools/commands/command.h"
#include "tools/answers/property_report.h"

namespace camdata::tool {

// Reads NAME (positional 0), CODE (positional 1, when `with_code`) and
// --context into *query. On a malformed number stores the usage error in
// *error and returns false.
bool ReadPropQuery(const Command &command, const ParsedArguments &arguments, bool with_code,
                   PropQuery *query, Outcome *error);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_COMMANDS_PROPERTY_ARGUMENTS_H
