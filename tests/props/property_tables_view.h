// The tests' own view of the shipped property tables, by property code:
// what names a table holds, which lists and values. Read straight from the
// data, with no use of the library's search.
#ifndef CAMDATA_TESTS_PROPS_PROPERTY_TABLES_VIEW_H
#define CAMDATA_TESTS_PROPS_PROPERTY_TABLES_VIEW_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/property_tables.h"

namespace tables {

using Names = std::vector<std::string>;
using NameSet = std::set<std::string>;
using List = std::vector<std::uint32_t>;

NameSet SetOf(const Names &names);

// The row names of a code's table in table order (0xD032: ModelNameList).
Names RowNames(std::uint16_t code);

// The different value lists that the rows of a list table refer to.
std::set<List> DistinctLists(std::uint16_t code);

// The list of the row named `name` of a list table; empty when there is none.
List ListFor(std::uint16_t code, const std::string &name);

// The values of a ModelU32Table or ModelU16Table, in row order.
List ScalarValues(std::uint16_t code);

// Whether the table's end row has every field zero.
bool EndRowIsZero(std::uint16_t code);

// The row of `table` named `name`, by plain string comparison, or null.
template <typename Row>
const Row *Lookup(const Row *table, const std::string &name)
{
    for (const Row *row = table; row->name[0] != '\0'; ++row) {
        if (name == row->name) {
            return row;
        }
    }
    return nullptr;
}

// Whether `name` is one of a list ended by a null reference.
bool Listed(const char *const *list, const std::string &name);

}  // namespace tables

#endif  // CAMDATA_TESTS_PROPS_PROPERTY_TABLES_VIEW_H
