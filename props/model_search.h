// The one search of the property tables. Names compare exactly, byte for
// byte up to and including the NUL: case and blanks count, a prefix does not
// match and a comma list is not taken apart. A table is searched from its
// first row; the first equal row wins and the empty-named end row stops the
// search, so an empty key is never found.
#ifndef CAMDATA_PROPS_MODEL_SEARCH_H
#define CAMDATA_PROPS_MODEL_SEARCH_H

#include <cstddef>

#include "data/property_tables.h"

namespace camdata {
namespace props {

// Whether `key` equals the name `name`. Reads at most kModelNameFieldBytes
// bytes of each, so a key of 260 characters or more equals no name.
bool ModelNameEquals(const char *name, const char *key);

// The length of a table name, read no further than kMaxModelNameLength.
std::size_t ModelNameLength(const char *name);

// The row of `table` whose name equals `key`, or null. Serves every kind of
// table with a name per row.
template <typename Row>
const Row *FindModelRow(const Row *table, const char *key)
{
    for (const Row *row = table; row->name[0] != '\0'; ++row) {
        if (ModelNameEquals(row->name, key)) {
            return row;
        }
    }
    return nullptr;
}

// The entry of `list` (ended by a null reference) that equals `name`, or
// null: the membership test of ModelNameList and of the model groups.
const char *FindListedName(const char *const *list, const char *name);

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_MODEL_SEARCH_H
