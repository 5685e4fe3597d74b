#include "props/value_encoding.h"

#include <cstddef>

#include "data/property_tables.h"
#include "props/model_search.h"

namespace camdata {
namespace props {

void WriteStringValue(ByteWriter &out, const char *name)
{
    // The characters (at most 259), the NUL and the rest of the field. A
    // counting writer needs neither the count's value nor the text.
    const std::size_t length = out.counting() ? 0 : ModelNameLength(name);
    out.U8(static_cast<std::uint8_t>(length + 1));
    out.Field(name, kModelNameFieldBytes);
}

}  // namespace props
}  // namespace camdata
