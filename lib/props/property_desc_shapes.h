// The DevicePropDesc dataset (PTP) in the eight shapes that the library
// produces. Each shape is written in one place, through a ByteWriter: run
// without a buffer it counts the dataset's size, with a buffer of that size
// it writes every byte of it.
//
//   offset 0 DevicePropertyCode (2), 2 DataType (2), 4 GetSet (1),
//   5 FactoryDefaultValue (V), 5+V CurrentValue (V), 5+2V FormFlag (1),
//   then, for the enumeration form only, NumberOfValues (2) and the values.
//
// The range form is never produced.
#ifndef CAMDATA_PROPS_PROPERTY_DESC_SHAPES_H
#define CAMDATA_PROPS_PROPERTY_DESC_SHAPES_H

#include <cstddef>
#include <cstdint>

#include "bytes/byte_writer.h"
#include "props/value_encoding.h"

namespace camdata {
namespace props {

// GetSet.
constexpr std::uint8_t kGetOnly = 0;
constexpr std::uint8_t kGetSet = 1;
// FormFlag.
constexpr std::uint8_t kFormNone = 0x00;
constexpr std::uint8_t kFormEnumeration = 0x02;
// The element count of every value of the array list.
constexpr std::uint32_t kArrayListElements = 6;

// Writes the code at offset 0, the DataType at 2 and GetSet at 4, nothing
// else. Every shape starts with it.
void WritePropDescHeader(ByteWriter &out, std::uint16_t code, std::uint16_t dataType,
                         std::uint8_t getSet);

// UINT8, no form; default 0xFF, current 0 (8 bytes).
void WriteByteScalar(ByteWriter &out, std::uint16_t code, std::uint8_t getSet);
// UINT16, no form; `value` as default and current (10 bytes).
void WriteWordScalar(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                     std::uint16_t value);
// UINT32, no form; `value` as default and current (14 bytes).
void WriteLongScalar(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                     std::uint32_t value);
// UINT8 enumeration of `count` values; default 0xFF, current 0 (count + 10
// bytes). From 16-bit elements each value is the element's low 8 bits.
void WriteByteList(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                   const std::uint8_t *values, std::uint16_t count);
void WriteByteList(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                   const std::uint16_t *values, std::uint16_t count);
// UINT16 enumeration of `count` values; default 0xFFFF, current 0 (2 count
// + 12 bytes).
void WriteWordList(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                   const std::uint16_t *values, std::uint16_t count);
// AUINT32 of `count` elements, no form; the elements as default and current
// (8 count + 14 bytes).
void WriteFixedArray(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                     const std::uint32_t *elements, std::uint32_t count);
// STR, no form; `name` as default and current (528 bytes). `name` is a
// table name of at most 254 characters.
void WriteString(ByteWriter &out, std::uint16_t code, std::uint8_t getSet, const char *name);

// AUINT32 enumeration of `count` values of six elements each; default and
// current are six zeros (28 count + 64 bytes). `valueAt(i, elements)` fills
// the six elements of value i, which start zero.
template <typename ValueAt>
void WriteArrayList(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                    std::uint16_t count, ValueAt valueAt)
{
    WritePropDescHeader(out, code, kDataTypeAuint32, getSet);
    WriteZeroUint32ArrayValue(out, kArrayListElements);
    WriteZeroUint32ArrayValue(out, kArrayListElements);
    out.U8(kFormEnumeration);
    out.U16(count);
    // Each value is an AUINT32 of six: its element count, then the elements.
    out.U32Groups<1 + kArrayListElements>(count, [&valueAt](std::size_t i, std::uint32_t *value) {
        value[0] = kArrayListElements;
        valueAt(static_cast<std::uint16_t>(i), value + 1);
    });
}

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_PROPERTY_DESC_SHAPES_H
