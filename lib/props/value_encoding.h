// The encodings of one property value, by PTP datatype. The datasets' default
// and current values, their supported values and the bare values of
// ZvGetDevicePropValue are all written here, so that a bare value is the
// CurrentValue of its description byte for byte. Little-endian, packed.
#ifndef CAMDATA_PROPS_VALUE_ENCODING_H
#define CAMDATA_PROPS_VALUE_ENCODING_H

#include <cstddef>
#include <cstdint>

#include "bytes/byte_writer.h"

namespace camdata {
namespace props {

// PTP datatype codes of the values that the library writes.
constexpr std::uint16_t kDataTypeUint8 = 0x0002;
constexpr std::uint16_t kDataTypeUint16 = 0x0004;
constexpr std::uint16_t kDataTypeUint32 = 0x0006;
constexpr std::uint16_t kDataTypeAuint32 = 0x4006;
constexpr std::uint16_t kDataTypeString = 0xFFFF;

// The numeric encodings are inline: a dataset writes many of them.

// UINT8, UINT16, UINT32: the number itself (1, 2, 4 bytes).
inline void WriteUint8Value(ByteWriter &out, std::uint8_t value)
{
    out.U8(value);
}
inline void WriteUint16Value(ByteWriter &out, std::uint16_t value)
{
    out.U16(value);
}
inline void WriteUint32Value(ByteWriter &out, std::uint32_t value)
{
    out.U32(value);
}

// AUINT32: the element count, then the elements (4 + 4 count bytes).
inline void WriteUint32ArrayValue(ByteWriter &out, const std::uint32_t *elements,
                                  std::uint32_t count)
{
    out.U32(count);
    out.U32s(elements, count);
}
// An AUINT32 of `count` zero elements.
inline void WriteZeroUint32ArrayValue(ByteWriter &out, std::uint32_t count)
{
    out.U32(count);
    out.Zeros(std::size_t{4} * count);
}

// The library's own string form (261 bytes): one byte holding the number of
// characters plus one, then a field of 260 bytes with the characters, the
// NUL and zeros to its end. `name` is a table name, at most 254 characters
// long so that its count fits the byte.
void WriteStringValue(ByteWriter &out, const char *name);

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_VALUE_ENCODING_H
