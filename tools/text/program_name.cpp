#include "tools/text/program_name.h"

namespace camdata::tool {

std::string ProgramName(const std::string &program)
{
    if (program.empty()) {
        return "camdata";
    }
    for (const char c : program) {
        if (c < 0x20 || c > 0x7E || c == '\'') {
            return "camdata";
        }
    }
    return program;
}

}  // namespace camdata::tool
