// The one search of the property tables. Names compare exactly, byte for
// byte up to and including the NUL: case and blanks count, a prefix does not
// match and a comma list is not taken apart. A table answers as if searched
// from its first row: the first equal row wins, and the empty-named end row
// is never a match, so an empty key is never found. The search goes through
// the table's name index (data/name_index.h), with the caller's name
// measured and hashed once per call (ModelKey).
#ifndef CAMDATA_PROPS_MODEL_SEARCH_H
#define CAMDATA_PROPS_MODEL_SEARCH_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/name_index.h"
#include "data/property_tables.h"

namespace camdata {
namespace props {

// A caller's name, ready for the lookups of one call.
struct ModelKey {
    const char *name;
    std::size_t length;  // above kMaxModelNameLength: longer than every name
    std::size_t slot;    // the name's first slot in a name index
};

// Reads at most kModelNameFieldBytes bytes of `name`, up to its NUL; a name
// of 260 characters or more makes a key that equals no name.
ModelKey MakeModelKey(const char *name);

// The key of a constant name, made by the compiler.
template <std::size_t N>
constexpr ModelKey ConstantKey(const char (&name)[N])
{
    return ModelKey{name, N - 1, NameSlot(name, N - 1)};
}

// Whether `key` equals the name `name`. Reads at most kModelNameFieldBytes
// bytes of each, so a key of 260 characters or more equals no name.
bool ModelNameEquals(const char *name, const char *key);

// The length of a table name, read no further than kMaxModelNameLength.
std::size_t ModelNameLength(const char *name);

// The row number (plus one) of the first name that equals `key` among those
// of `index`, or 0; `nameOf(number)` is the name of row `number`.
template <typename NameOf>
std::size_t FindIndexed(const NameIndex &index, const ModelKey &key, NameOf nameOf)
{
    if (key.length > kMaxModelNameLength) {
        return 0;
    }
    // At least half the slots are empty, so the probe ends.
    for (std::size_t slot = key.slot;; slot = NextSlot(slot)) {
        const std::size_t entry = index.slots[slot];
        // The key has its NUL within its length, so strcmp stops there.
        if (entry == 0 || std::strcmp(nameOf(entry - 1), key.name) == 0) {
            return entry;
        }
    }
}

// The row of `table` (indexed by `index`) whose name equals `key`, or null.
// Serves every kind of table with a name per row.
template <typename Row>
const Row *FindModelRow(const Row *table, const NameIndex &index, const ModelKey &key)
{
    const std::size_t entry =
        FindIndexed(index, key, [table](std::size_t row) { return table[row].name; });
    return entry != 0 ? table + (entry - 1) : nullptr;
}

// The entry of `list` (indexed by `index`) that equals `key`, or null: the
// membership test of ModelNameList and of the model groups.
const char *FindListedName(const char *const *list, const NameIndex &index, const ModelKey &key);

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_MODEL_SEARCH_H
