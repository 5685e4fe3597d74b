#include "tools/answers/property_answers.h"

#include <utility>

#include "camdata/camdata.h"

namespace camdata::tool {
namespace {

template <typename Ask>
PropAnswer SizeThenFill(Ask ask)
{
    PropAnswer answer;
    std::uint32_t size = 0;
    answer.result = ask(&size, nullptr);
    if (answer.result != RESULT_OK) {
        return answer;
    }
    answer.size_answered = true;
    answer.size = size;
    // One spare byte keeps the buffer non-null for an empty answer.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size) + 1, 0);
    std::uint32_t filled = 0;
    answer.result = ask(&filled, buffer.data());
    if (answer.result != RESULT_OK) {
        return answer;
    }
    if (filled != size) {
        answer.problem = "the size query reported " + std::to_string(size) +
                         " bytes, the call with a buffer " + std::to_string(filled);
    }
    buffer.resize(size);
    answer.bytes = std::move(buffer);
    return answer;
}

}  // namespace

PropAnswer AskPropDesc(const std::string &model, std::uint32_t code, const std::uint32_t *context)
{
    return SizeThenFill([&](std::uint32_t *size, void *buffer) {
        return ZvGetDevicePropDesc(model.c_str(), code, size, buffer, context);
    });
}

PropAnswer AskPropValue(const std::string &model, std::uint32_t code)
{
    return SizeThenFill([&](std::uint32_t *size, void *buffer) {
        return ZvGetDevicePropValue(model.c_str(), code, size, buffer, 0);
    });
}

}  // namespace camdata::tool
