// The property tables of the emulated device properties: one table per
// property code, one row for each name under which a caller may name a model
// that has the property. Which models and names these are is in README.md
// beside this file.
//
// A table is an array of rows in constant storage, looked up through its
// name index (data/name_index.h, props/model_search.h) as if searched from
// its first row. A row whose name is empty ends the table; its other fields
// are zero. Name lists (ModelNameList, the model groups) are arrays of names
// ended by a null reference, each with its name index too.
#ifndef CAMDATA_DATA_PROPERTY_TABLES_H
#define CAMDATA_DATA_PROPERTY_TABLES_H

#include <cstddef>
#include <cstdint>

#include "data/name_index.h"

namespace camdata {

// A model name has at most 259 characters: with its NUL it fills a field of
// 260 bytes, the width of a name in the datasets and the enumeration.
constexpr std::size_t kModelNameFieldBytes = 260;
constexpr std::size_t kMaxModelNameLength = kModelNameFieldBytes - 1;

// One 32-bit value per model.
struct ModelU32Row {
    const char *name;
    std::uint32_t value;
};

// One 16-bit value per model.
struct ModelU16Row {
    const char *name;
    std::uint16_t value;
};

// A list of supported values per model. The element width belongs to the
// table: 0xD00C has 8-bit elements, every other list table 16-bit ones.
// Rows with the same list refer to one shared array.
template <typename Element>
struct ModelListRow {
    const char *name;
    const Element *values;
    std::uint16_t count;
};
using ModelList8Row = ModelListRow<std::uint8_t>;
using ModelList16Row = ModelListRow<std::uint16_t>;

// Four 32-bit values per model.
struct ModelQuadRow {
    const char *name;
    std::uint32_t values[4];
};

// Sixteen 32-bit values per model.
struct ModelSixteenRow {
    const char *name;
    std::uint32_t values[16];
};

// One image type that a model records.
struct ImageTypeEntry {
    std::uint32_t height;  // pixels
    std::uint32_t width;   // pixels
    std::uint32_t kind;    // kind code
};

// The image types of a model (0xD02C).
struct ModelTripleRow {
    const char *name;
    const ImageTypeEntry *entries;
    std::uint32_t count;
};

// The number of elements of a constant array, for the count field of a row.
template <typename Element, std::size_t N>
constexpr std::size_t CountOf(const Element (&)[N])
{
    return N;
}

// ---- One table per property code, each with its name index ----------------

extern const ModelU32Row kTable0001[];
extern const NameIndex kIndex0001;
extern const ModelU32Row kTable0002[];
extern const NameIndex kIndex0002;
extern const ModelU32Row kTable0003[];
extern const NameIndex kIndex0003;
extern const ModelU32Row kTable0004[];
extern const NameIndex kIndex0004;
extern const ModelU32Row kTable5A01[];
extern const NameIndex kIndex5A01;
extern const ModelU32Row kTable5A02[];
extern const NameIndex kIndex5A02;
extern const ModelList16Row kTableD00A[];
extern const NameIndex kIndexD00A;
extern const ModelList8Row kTableD00C[];
extern const NameIndex kIndexD00C;
extern const ModelList16Row kTableD00D[];
extern const NameIndex kIndexD00D;
extern const ModelList16Row kTableD010[];
extern const NameIndex kIndexD010;
extern const ModelList16Row kTableD011[];
extern const NameIndex kIndexD011;
extern const ModelList16Row kTableD012[];
extern const NameIndex kIndexD012;
extern const ModelList16Row kTableD013[];
extern const NameIndex kIndexD013;
extern const ModelList16Row kTableD01C[];
extern const NameIndex kIndexD01C;
extern const ModelList16Row kTableD01D[];
extern const NameIndex kIndexD01D;
extern const ModelList16Row kTableD01E[];
extern const NameIndex kIndexD01E;
extern const ModelList16Row kTableD01F[];
extern const NameIndex kIndexD01F;
extern const ModelTripleRow kTableD02C[];
extern const NameIndex kIndexD02C;
extern const ModelQuadRow kTableD02D[];
extern const NameIndex kIndexD02D;
extern const ModelList16Row kTableD040[];
extern const NameIndex kIndexD040;
extern const ModelList16Row kTableD041[];
extern const NameIndex kIndexD041;
extern const ModelU16Row kTableD046[];
extern const NameIndex kIndexD046;
extern const ModelU16Row kTableD047[];
extern const NameIndex kIndexD047;
extern const ModelSixteenRow kTableD048[];
extern const NameIndex kIndexD048;
extern const ModelU32Row kTableD049[];
extern const NameIndex kIndexD049;

// ---- Name lists ---------------------------------------------------------------

// The single model names: what ZvEnumCamModelName lists and 0xD032 accepts.
extern const char *const kModelNameList[];
extern const NameIndex kIndexModelNameList;

// The names that codes 0xD01E, 0xD00A and 0xD01C test before they search.
extern const char *const kModelGroupD01E[];
extern const NameIndex kIndexGroupD01E;
extern const char *const kModelGroupD00A[];
extern const NameIndex kIndexGroupD00A;
extern const char *const kModelGroupD01C[];
extern const NameIndex kIndexGroupD01C;

}  // namespace camdata

#endif  // CAMDATA_DATA_PROPERTY_TABLES_H
