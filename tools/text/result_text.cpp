#include "tools/text/result_text.h"

#include "camdata/result_name.h"
#include "tools/text/hex.h"

namespace camdata::tool {

std::string ResultName(std::uint32_t result)
{
    const char *name = CamdataResultName(result);
    return name == nullptr ? std::string() : std::string(name);
}

std::string ResultText(std::uint32_t result)
{
    const std::string name = ResultName(result);
    const std::string number = Hex(result, 2);
    return name.empty() ? "result " + number : name + " (" + number + ")";
}

}  // namespace camdata::tool
