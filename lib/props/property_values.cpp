// ZvGetDevicePropValue: the bare current value of a property, in the
// encoding of its description's CurrentValue. The caller's name is the key
// for every code; there is no key selection and no context.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "bytes/sized_output.h"
#include "camdata/camdata.h"
#include "data/property_tables.h"
#include "props/code_dispatch.h"
#include "props/model_search.h"
#include "props/operations.h"
#include "props/property_desc_shapes.h"
#include "props/property_codes.h"
#include "props/value_encoding.h"

namespace camdata {
namespace props {

namespace {

// Writes the value for the name and returns true, or refuses.
using ValueWriter = bool (*)(const ModelKey &name, ByteWriter &out);

template <auto Table, const NameIndex &Index>
bool Uint32ByName(const ModelKey &name, ByteWriter &out)
{
    const auto *row = FindModelRow(Table, Index, name);
    if (row == nullptr) {
        return false;
    }
    WriteUint32Value(out, row->value);
    return true;
}

template <auto Table, const NameIndex &Index>
bool Uint16ByName(const ModelKey &name, ByteWriter &out)
{
    const auto *row = FindModelRow(Table, Index, name);
    if (row == nullptr) {
        return false;
    }
    WriteUint16Value(out, row->value);
    return true;
}

template <typename Row, const Row *Table, const NameIndex &Index>
bool ArrayByName(const ModelKey &name, ByteWriter &out)
{
    const auto *row = FindModelRow(Table, Index, name);
    if (row == nullptr) {
        return false;
    }
    constexpr auto kCount = static_cast<std::uint32_t>(std::extent_v<decltype(Row::values)>);
    WriteUint32ArrayValue(out, row->values, kCount);
    return true;
}

// The current value of the array list: six zeros, whatever the row holds.
bool ValueD02C(const ModelKey &name, ByteWriter &out)
{
    if (FindModelRow(kTableD02C, kIndexD02C, name) == nullptr) {
        return false;
    }
    WriteZeroUint32ArrayValue(out, kArrayListElements);
    return true;
}

bool ValueD032(const ModelKey &name, ByteWriter &out)
{
    const char *listed = FindListedName(kModelNameList, kIndexModelNameList, name);
    if (listed == nullptr) {
        return false;
    }
    WriteStringValue(out, listed);
    return true;
}

constexpr CodeEntry<ValueWriter> kValueWriters[] = {
    {0x0001, Uint32ByName<kTable0001, kIndex0001>},
    {0x0002, Uint32ByName<kTable0002, kIndex0002>},
    {0x0003, Uint32ByName<kTable0003, kIndex0003>},
    {0x0004, Uint32ByName<kTable0004, kIndex0004>},
    {0x5A01, Uint32ByName<kTable5A01, kIndex5A01>},
    {0x5A02, Uint32ByName<kTable5A02, kIndex5A02>},
    {0xD02C, ValueD02C},
    {0xD02D, ArrayByName<ModelQuadRow, kTableD02D, kIndexD02D>},
    {0xD032, ValueD032},
    {0xD046, Uint16ByName<kTableD046, kIndexD046>},
    {0xD047, Uint16ByName<kTableD047, kIndexD047>},
    {0xD048, ArrayByName<ModelSixteenRow, kTableD048, kIndexD048>},
    {0xD049, Uint32ByName<kTableD049, kIndexD049>},
};

static_assert(ListsExactly(kValueWriters, kValueCodes), "one writer for each value code");

constexpr CodeIndex<ValueWriter> kValueWritersByCode = IndexCodes(kValueWriters);

}  // namespace

std::uint32_t GetDevicePropValue(const char *name, std::uint32_t code, std::uint32_t *size,
                                 void *buffer) noexcept
{
    const auto code16 = static_cast<std::uint16_t>(code & 0xFFFFu);
    const ValueWriter write = FindHandler(kValueWritersByCode, code16);
    if (write == nullptr) {
        return RESULT_INVALID_PARAMETER;
    }
    const ModelKey key = MakeModelKey(name);
    return WriteSized(size, buffer, [&key, write](ByteWriter &out) { return write(key, out); });
}

}  // namespace props
}  // namespace camdata
