#include "props/property_desc_shapes.h"

namespace camdata {
namespace props {

namespace {

// The head of a byte list: default 0xFF, current 0, the enumeration flag and
// the number of values.
void WriteByteListHead(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                       std::uint16_t count)
{
    WritePropDescHeader(out, code, kDataTypeUint8, getSet);
    WriteUint8Value(out, 0xFF);
    WriteUint8Value(out, 0x00);
    out.U8(kFormEnumeration);
    out.U16(count);
}

}  // namespace

void WritePropDescHeader(ByteWriter &out, std::uint16_t code, std::uint16_t dataType,
                         std::uint8_t getSet)
{
    out.U16(code);
    out.U16(dataType);
    out.U8(getSet);
}

void WriteByteScalar(ByteWriter &out, std::uint16_t code, std::uint8_t getSet)
{
    WritePropDescHeader(out, code, kDataTypeUint8, getSet);
    WriteUint8Value(out, 0xFF);
    WriteUint8Value(out, 0x00);
    out.U8(kFormNone);
}

void WriteWordScalar(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                     std::uint16_t value)
{
    WritePropDescHeader(out, code, kDataTypeUint16, getSet);
    WriteUint16Value(out, value);
    WriteUint16Value(out, value);
    out.U8(kFormNone);
}

void WriteLongScalar(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                     std::uint32_t value)
{
    WritePropDescHeader(out, code, kDataTypeUint32, getSet);
    WriteUint32Value(out, value);
    WriteUint32Value(out, value);
    out.U8(kFormNone);
}

void WriteByteList(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                   const std::uint8_t *values, std::uint16_t count)
{
    WriteByteListHead(out, code, getSet, count);
    out.Bytes(values, count);
}

void WriteByteList(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                   const std::uint16_t *values, std::uint16_t count)
{
    WriteByteListHead(out, code, getSet, count);
    out.LowBytes(values, count);
}

void WriteWordList(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                   const std::uint16_t *values, std::uint16_t count)
{
    WritePropDescHeader(out, code, kDataTypeUint16, getSet);
    WriteUint16Value(out, 0xFFFF);
    WriteUint16Value(out, 0x0000);
    out.U8(kFormEnumeration);
    out.U16(count);
    out.U16s(values, count);
}

void WriteFixedArray(ByteWriter &out, std::uint16_t code, std::uint8_t getSet,
                     const std::uint32_t *elements, std::uint32_t count)
{
    WritePropDescHeader(out, code, kDataTypeAuint32, getSet);
    WriteUint32ArrayValue(out, elements, count);
    WriteUint32ArrayValue(out, elements, count);
    out.U8(kFormNone);
}

void WriteString(ByteWriter &out, std::uint16_t code, std::uint8_t getSet, const char *name)
{
    WritePropDescHeader(out, code, kDataTypeString, getSet);
    WriteStringValue(out, name);
    WriteStringValue(out, name);
    out.U8(kFormNone);
}

}  // namespace props
}  // namespace camdata
