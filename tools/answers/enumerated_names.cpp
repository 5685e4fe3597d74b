#include "tools/answers/enumerated_names.h"

#include <cstddef>
#include <cstdint>

#include "camdata/camdata.h"
#include "tools/answers/byte_reader.h"

namespace camdata::tool {

bool ReadEnumeratedNames(std::vector<std::string> *names, std::uint32_t *result,
                         std::string *problem)
{
    constexpr std::size_t kSlotBytes = CAMDATA_MODEL_NAME_SLOT_BYTES;
    std::uint32_t count = 0;
    *result = ZvEnumCamModelName(&count, nullptr);
    if (*result != RESULT_OK) {
        *problem = "the model names could not be counted";
        return false;
    }
    // Only where size_t is 32 bits wide can a count overflow the size.
    if (static_cast<std::size_t>(count) > (SIZE_MAX - 4) / kSlotBytes) {
        *problem =
            "the library counts " + std::to_string(count) + " names, more than a buffer can hold";
        return false;
    }
    std::vector<std::uint8_t> buffer(4 + kSlotBytes * count, 0);
    std::uint32_t capacity = count;
    *result = ZvEnumCamModelName(&capacity, buffer.data());
    if (*result != RESULT_OK) {
        *problem = "the model names were refused";
        return false;
    }
    ByteReader in(buffer.data(), buffer.size());
    const std::uint32_t written = in.U32();
    if (written != count || capacity != count) {
        *problem = "the library counted " + std::to_string(count) + " names but wrote " +
                   std::to_string(written);
        return false;
    }
    std::vector<std::string> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        bool terminated = false;
        read.push_back(in.Text(kSlotBytes, &terminated));
        if (!terminated) {
            *problem = "name slot " + std::to_string(i) + " has no NUL";
            return false;
        }
    }
    *names = std::move(read);
    return true;
}

}  // namespace camdata::tool
