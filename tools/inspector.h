// The inspector as a whole: the command line in, an exit status and the two
// output streams out. main() only hands over argv and prints.
#ifndef CAMDATA_TOOLS_INSPECTOR_H
#define CAMDATA_TOOLS_INSPECTOR_H

#include <string>
#include <vector>

#include "tools/command.h"

namespace camdata_tool {

// `arguments` without the program name.
Outcome RunInspector(const std::vector<std::string> &arguments);

// The text of `camdata --help`.
std::string InspectorHelp();

}  // namespace camdata_tool

#endif  // CAMDATA_TOOLS_INSPECTOR_H
