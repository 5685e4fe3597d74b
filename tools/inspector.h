// The inspector as a whole: the command line in, an exit status and the two
// output streams out. main() only hands over argv and prints.
#ifndef CAMDATA_TOOLS_INSPECTOR_H
#define CAMDATA_TOOLS_INSPECTOR_H

#include <string>
#include <vector>

#include "tools/commands/command.h"

namespace camdata::tool {

// `arguments` without the program name. A usage error's help is left in
// Outcome::help.
Outcome RunInspector(const std::vector<std::string> &arguments);

// The same, with the usage error's help added to its line and naming
// `program` as it was run (argv[0]).
Outcome RunInspector(const std::string &program, const std::vector<std::string> &arguments);

// Why `name` (serve, record) is not in a build without the test camera, and
// how to get it.
std::string NotInThisBuildProblem(const std::string &name);

// The text of `camdata --help`.
std::string InspectorHelp();

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_INSPECTOR_H
