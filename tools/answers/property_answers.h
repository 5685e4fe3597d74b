// The library's property answers, each as a size query followed by a call
// with a buffer of the reported size and the same arguments.
#ifndef CAMDATA_TOOLS_ANSWERS_PROPERTY_ANSWERS_H
#define CAMDATA_TOOLS_ANSWERS_PROPERTY_ANSWERS_H

#include <cstdint>
#include <string>
#include <vector>

namespace camdata::tool {

struct PropAnswer {
    std::uint32_t result = 0;         // RESULT_OK, or the refusal
    bool size_answered = false;       // the size query succeeded (result may still be a refusal)
    std::uint32_t size = 0;           // what the size query reported
    std::vector<std::uint8_t> bytes;  // on RESULT_OK: exactly `size` bytes
    std::string problem;              // on RESULT_OK: non-empty when the fill reported another size
};

// ZvGetDevicePropDesc; `context` null passes a null reference.
PropAnswer AskPropDesc(const std::string &model, std::uint32_t code, const std::uint32_t *context);

// ZvGetDevicePropValue (its ignored fifth argument is 0).
PropAnswer AskPropValue(const std::string &model, std::uint32_t code);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_PROPERTY_ANSWERS_H
