#include "tools/answers/record_handle.h"

#include <utility>

namespace camdata::tool {

std::uint32_t ReadItem(CamData *record, std::uint32_t item, std::vector<std::uint8_t> *bytes)
{
    std::uint32_t size = 0;
    std::uint32_t result = QsGetCamData(record, item, &size, nullptr);
    if (result != RESULT_OK) {
        return result;
    }
    // One spare byte keeps the buffer non-null for an empty item (a null
    // buffer would make the second call a size query too).
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size) + 1, 0);
    std::uint32_t filled = 0;
    result = QsGetCamData(record, item, &filled, buffer.data());
    if (result != RESULT_OK) {
        return result;
    }
    buffer.resize(filled <= size ? filled : size);
    *bytes = std::move(buffer);
    return RESULT_OK;
}

}  // namespace camdata::tool
