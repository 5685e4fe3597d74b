#include "props/value_encoding.h"

#include <cstddef>

#include "data/property_tables.h"
#include "props/model_search.h"

namespace camdata {
namespace props {

void WriteUint8Value(ByteWriter &out, std::uint8_t value)
{
    out.U8(value);
}

void WriteUint16Value(ByteWriter &out, std::uint16_t value)
{
    out.U16(value);
}

void WriteUint32Value(ByteWriter &out, std::uint32_t value)
{
    out.U32(value);
}

void WriteUint32ArrayValue(ByteWriter &out, const std::uint32_t *elements, std::uint32_t count)
{
    out.U32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        out.U32(elements[i]);
    }
}

void WriteZeroUint32ArrayValue(ByteWriter &out, std::uint32_t count)
{
    out.U32(count);
    out.Zeros(std::size_t{4} * count);
}

void WriteStringValue(ByteWriter &out, const char *name)
{
    const std::size_t length = ModelNameLength(name);
    out.U8(static_cast<std::uint8_t>(length + 1));
    out.Bytes(name, length);
    out.Zeros(kModelNameFieldBytes - length);  // the NUL and the rest of the field
}

}  // namespace props
}  // namespace camdata
