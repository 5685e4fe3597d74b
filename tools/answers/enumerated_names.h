// The model names that ZvEnumCamModelName lists, in its order, read through
// the exported function.
#ifndef CAMDATA_TOOLS_ANSWERS_ENUMERATED_NAMES_H
#define CAMDATA_TOOLS_ANSWERS_ENUMERATED_NAMES_H

#include <cstdint>
#include <string>
#include <vector>

namespace camdata::tool {

// On a refusal or an unreadable answer returns false with the result
// (RESULT_OK for unreadable bytes) and a phrase for the message.
bool ReadEnumeratedNames(std::vector<std::string> *names, std::uint32_t *result,
                         std::string *problem);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_ENUMERATED_NAMES_H
