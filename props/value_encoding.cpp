#include "props/value_encoding.h"

#include <cstddef>

#include "data/property_tables.h"
#include "props/model_search.h"

namespace camdata {
namespace props {

void WriteStringValue(ByteWriter &out, const char *name)
{
    const std::size_t length = ModelNameLength(name);
    out.U8(static_cast<std::uint8_t>(length + 1));
    out.Bytes(name, length);
    out.Zeros(kModelNameFieldBytes - length);  // the NUL and the rest of the field
}

}  // namespace props
}  // namespace camdata
