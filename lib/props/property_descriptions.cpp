// ZvGetDevicePropDesc: the DevicePropDesc dataset of one property code for
// one model name. Every code follows one procedure: read the context value,
// dispatch on the code's low 16 bits, select the key, search the code's
// table, then store the dataset's size and, with a buffer, write it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "bytes/sized_output.h"
#include "camdata/camdata.h"
#include "data/property_keys.h"
#include "data/property_tables.h"
#include "props/code_dispatch.h"
#include "props/key_selection.h"
#include "props/model_search.h"
#include "props/operations.h"
#include "props/property_desc_shapes.h"
#include "props/property_codes.h"

namespace camdata {
namespace props {

namespace {

struct DescRequest {
    ModelKey key;  // the caller's name
    std::uint16_t code;
    PropContext context;
    bool fill;  // a buffer was given
    // The last table row found for this call, so that the pass that writes
    // does not search again for what the pass that counts found: both ask
    // the same table for the same key.
    mutable const void *searchedTable = nullptr;
    mutable const ModelKey *searchedKey = nullptr;
    mutable const void *foundRow = nullptr;
    // The key that a code's own rule selected, for the same reason.
    mutable const ModelKey *selectedKey = nullptr;
    mutable bool keySelected = false;
};

// `select()`, once per call.
template <typename Select>
const ModelKey *SelectKey(const DescRequest &request, Select select)
{
    if (!request.keySelected) {
        request.selectedKey = select();
        request.keySelected = true;
    }
    return request.selectedKey;
}

// FindModelRow, once per table and key in a call.
template <typename Row>
const Row *FindRow(const DescRequest &request, const Row *table, const NameIndex &index,
                   const ModelKey &key)
{
    if (request.searchedTable != table || request.searchedKey != &key) {
        request.foundRow = FindModelRow(table, index, key);
        request.searchedTable = table;
        request.searchedKey = &key;
    }
    return static_cast<const Row *>(request.foundRow);
}

// Writes the description for the request and returns true, or refuses.
using DescBuilder = bool (*)(const DescRequest &, ByteWriter &);

template <typename Element>
bool ByteListFrom(const ModelListRow<Element> *row, const DescRequest &request,
                  std::uint8_t getSet, ByteWriter &out)
{
    if (row == nullptr) {
        return false;
    }
    WriteByteList(out, request.code, getSet, row->values, row->count);
    return true;
}

bool WordListFrom(const ModelList16Row *row, const DescRequest &request, ByteWriter &out)
{
    if (row == nullptr) {
        return false;
    }
    WriteWordList(out, request.code, kGetSet, row->values, row->count);
    return true;
}

// ---- Codes that search with the caller's name -------------------------------

template <auto Table, const NameIndex &Index>
bool LongScalarByName(const DescRequest &request, ByteWriter &out)
{
    const auto *row = FindRow(request, Table, Index, request.key);
    if (row == nullptr) {
        return false;
    }
    WriteLongScalar(out, request.code, kGetOnly, row->value);
    return true;
}

template <auto Table, const NameIndex &Index>
bool WordScalarByName(const DescRequest &request, ByteWriter &out)
{
    const auto *row = FindRow(request, Table, Index, request.key);
    if (row == nullptr) {
        return false;
    }
    WriteWordScalar(out, request.code, kGetOnly, row->value);
    return true;
}

// The row only tells that the model has the property; its list is not read.
template <auto Table, const NameIndex &Index>
bool ByteScalarByName(const DescRequest &request, ByteWriter &out)
{
    if (FindRow(request, Table, Index, request.key) == nullptr) {
        return false;
    }
    WriteByteScalar(out, request.code, kGetOnly);
    return true;
}

template <auto Table, const NameIndex &Index, std::uint8_t GetSet>
bool ByteListByName(const DescRequest &request, ByteWriter &out)
{
    return ByteListFrom(FindRow(request, Table, Index, request.key), request, GetSet, out);
}

template <auto Table, const NameIndex &Index>
bool WordListByName(const DescRequest &request, ByteWriter &out)
{
    return WordListFrom(FindRow(request, Table, Index, request.key), request, out);
}

template <typename Row, const Row *Table, const NameIndex &Index>
bool FixedArrayByName(const DescRequest &request, ByteWriter &out)
{
    const auto *row = FindRow(request, Table, Index, request.key);
    if (row == nullptr) {
        return false;
    }
    constexpr auto kCount = static_cast<std::uint32_t>(std::extent_v<decltype(Row::values)>);
    WriteFixedArray(out, request.code, kGetOnly, row->values, kCount);
    return true;
}

// ---- Codes with a rule of their own -------------------------------------------

bool DescD00A(const DescRequest &request, ByteWriter &out)
{
    const ModelKey *key = SelectKey(
        request, [&request] { return SelectKeyD00A(request.key, request.context.value); });
    return ByteListFrom(FindRow(request, kTableD00A, kIndexD00A, *key), request, kGetSet, out);
}

bool DescD01C(const DescRequest &request, ByteWriter &out)
{
    const ModelKey *key = SelectKey(
        request, [&request] { return SelectKeyD01C(request.key, request.context.value); });
    return key != nullptr &&
           WordListFrom(FindRow(request, kTableD01C, kIndexD01C, *key), request, out);
}

bool DescD01E(const DescRequest &request, ByteWriter &out)
{
    const ModelKey *key = SelectKey(
        request, [&request] { return SelectKeyD01E(request.key, request.context, request.fill); });
    return key != nullptr &&
           WordListFrom(FindRow(request, kTableD01E, kIndexD01E, *key), request, out);
}

// Each image type is (height, width, kind, 0, 0, 0). SpecialModelD02C also
// pairs its last image type with its first three: (last, paired).
bool DescD02C(const DescRequest &request, ByteWriter &out)
{
    const ModelTripleRow *row = FindRow(request, kTableD02C, kIndexD02C, request.key);
    if (row == nullptr) {
        return false;
    }
    const std::uint32_t types = row->count;
    // Never more pairs than the row has entries (the shipped row has five).
    // The key's length first: most names differ from the special one there.
    const bool special = request.key.length == sizeof kSpecialModelD02C - 1 &&
                         ModelNameEquals(kSpecialModelD02C, request.key.name);
    const std::uint32_t pairs = special ? std::min<std::uint32_t>(3, types) : 0;
    const ImageTypeEntry *entries = row->entries;
    WriteArrayList(out, request.code, kGetOnly, static_cast<std::uint16_t>(types + pairs),
                   [entries, types](std::uint16_t i, std::uint32_t *elements) {
                       const ImageTypeEntry &first = i < types ? entries[i] : entries[types - 1];
                       elements[0] = first.height;
                       elements[1] = first.width;
                       elements[2] = first.kind;
                       if (i >= types) {
                           const ImageTypeEntry &paired = entries[i - types];
                           elements[3] = paired.height;
                           elements[4] = paired.width;
                           elements[5] = paired.kind;
                       }
                   });
    return true;
}

// The name must be one of ModelNameList; the dataset carries that entry.
bool DescD032(const DescRequest &request, ByteWriter &out)
{
    const char *listed = FindListedName(kModelNameList, kIndexModelNameList, request.key);
    if (listed == nullptr) {
        return false;
    }
    WriteString(out, request.code, kGetOnly, listed);
    return true;
}

bool DescD040(const DescRequest &request, ByteWriter &out)
{
    return PassesContextGateD040(request.context.value, request.fill) &&
           WordListFrom(FindRow(request, kTableD040, kIndexD040, request.key), request, out);
}

// ---- Dispatch -------------------------------------------------------------------

constexpr CodeEntry<DescBuilder> kDescBuilders[] = {
    {0x0001, LongScalarByName<kTable0001, kIndex0001>},
    {0x0002, LongScalarByName<kTable0002, kIndex0002>},
    {0x0003, LongScalarByName<kTable0003, kIndex0003>},
    {0x0004, LongScalarByName<kTable0004, kIndex0004>},
    {0x5A01, LongScalarByName<kTable5A01, kIndex5A01>},
    {0x5A02, LongScalarByName<kTable5A02, kIndex5A02>},
    {0xD00A, DescD00A},
    {0xD00C, ByteListByName<kTableD00C, kIndexD00C, kGetSet>},
    {0xD00D, ByteScalarByName<kTableD00D, kIndexD00D>},
    {0xD010, ByteListByName<kTableD010, kIndexD010, kGetSet>},
    {0xD011, ByteListByName<kTableD011, kIndexD011, kGetSet>},
    {0xD012, WordListByName<kTableD012, kIndexD012>},
    {0xD013, ByteListByName<kTableD013, kIndexD013, kGetSet>},
    {0xD01C, DescD01C},
    {0xD01D, WordListByName<kTableD01D, kIndexD01D>},
    {0xD01E, DescD01E},
    {0xD01F, ByteListByName<kTableD01F, kIndexD01F, kGetOnly>},
    {0xD02C, DescD02C},
    {0xD02D, FixedArrayByName<ModelQuadRow, kTableD02D, kIndexD02D>},
    {0xD032, DescD032},
    {0xD040, DescD040},
    {0xD041, WordListByName<kTableD041, kIndexD041>},
    {0xD046, WordScalarByName<kTableD046, kIndexD046>},
    {0xD047, WordScalarByName<kTableD047, kIndexD047>},
    {0xD048, FixedArrayByName<ModelSixteenRow, kTableD048, kIndexD048>},
    {0xD049, LongScalarByName<kTableD049, kIndexD049>},
};

static_assert(ListsExactly(kDescBuilders, kDescribedCodes),
              "one builder for each described code");

constexpr CodeIndex<DescBuilder> kDescBuildersByCode = IndexCodes(kDescBuilders);

}  // namespace

std::uint32_t GetDevicePropDesc(const char *name, std::uint32_t code, std::uint32_t *size,
                                void *buffer, const std::uint32_t *context) noexcept
{
    const PropContext readContext{context != nullptr ? *context : 0u, context != nullptr};
    const auto code16 = static_cast<std::uint16_t>(code & 0xFFFFu);
    const DescBuilder build = FindHandler(kDescBuildersByCode, code16);
    if (build == nullptr) {
        return RESULT_INVALID_PARAMETER;
    }
    const DescRequest request{MakeModelKey(name), code16, readContext, buffer != nullptr};
    return WriteSized(size, buffer, [&request, build](ByteWriter &out) {
        return build(request, out);
    });
}

}  // namespace props
}  // namespace camdata
