// The program's name as a usage error's hint names it ("try 'camdata show
// --help'").
#ifndef CAMDATA_TOOLS_TEXT_PROGRAM_NAME_H
#define CAMDATA_TOOLS_TEXT_PROGRAM_NAME_H

#include <string>

namespace camdata::tool {

// `program` as it was run (argv[0]) where it shows as it is: printable
// ASCII without a single quote; else "camdata".
std::string ProgramName(const std::string &program);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_TEXT_PROGRAM_NAME_H
