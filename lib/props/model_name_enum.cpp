// ZvEnumCamModelName: ModelNameList, in its order, into the caller's buffer:
// the count N (32-bit), then N slots of 260 bytes, each holding one name and
// its NUL. The rest of each slot is left as it was.
#include <cstddef>
#include <cstdint>

#include "bytes/byte_writer.h"
#include "camdata/camdata.h"
#include "data/property_tables.h"
#include "props/model_search.h"
#include "props/operations.h"

namespace camdata {
namespace props {

namespace {

std::uint32_t CountModelNames()
{
    std::uint32_t count = 0;
    while (kModelNameList[count] != nullptr) {
        ++count;
    }
    return count;
}

}  // namespace

std::uint32_t EnumCamModelName(std::uint32_t *count, void *buffer) noexcept
{
    const std::uint32_t names = CountModelNames();
    if (buffer == nullptr) {
        *count = names;
        return RESULT_OK;
    }
    if (*count < names) {
        return RESULT_INVALID_PARAMETER;
    }
    ByteWriter out(buffer, 4 + std::size_t{kModelNameFieldBytes} * names);
    out.U32(names);
    for (std::uint32_t i = 0; i < names; ++i) {
        const char *name = kModelNameList[i];
        const std::size_t length = ModelNameLength(name);
        out.Bytes(name, length);
        out.U8(0);
        out.Skip(kModelNameFieldBytes - length - 1);
    }
    *count = names;
    return RESULT_OK;
}

}  // namespace props
}  // namespace camdata
