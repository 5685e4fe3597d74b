/*
 * Reads the property tables directly and returns their contents as plain strings and numbers,
 * chosen by property code. VisitTable turns a code known only at run time into a call with the
 * typed table, and the readers pass it a generic lambda that picks by row type what it can read.
 * Walks end at the first row with an empty name, or at a null pointer for lists of names. A code
 * without a table gives an empty or false result, not an error. No state is kept between calls.
 */
#include "props/property_tables_view.h"

#include <iterator>
#include <type_traits>

namespace tables {

namespace {

using namespace camdata;

// Calls `visit(table)` with the code's table; false for a code without one.
template <typename Visit>
bool VisitTable(std::uint16_t code, Visit visit)
{
    // The visitor is compiled for every row type named here, so its body must be valid for all of
    // them or branch with if constexpr. 0xD032 has no case because its data is a list of names
    // without rows. A table without a case looks empty to the readers.
    switch (code) {
    case 0x0001: visit(kTable0001); return true;
    case 0x0002: visit(kTable0002); return true;
    case 0x0003: visit(kTable0003); return true;
    case 0x0004: visit(kTable0004); return true;
    case 0x5A01: visit(kTable5A01); return true;
    case 0x5A02: visit(kTable5A02); return true;
    case 0xD00A: visit(kTableD00A); return true;
    case 0xD00C: visit(kTableD00C); return true;
    case 0xD00D: visit(kTableD00D); return true;
    case 0xD010: visit(kTableD010); return true;
    case 0xD011: visit(kTableD011); return true;
    case 0xD012: visit(kTableD012); return true;
    case 0xD013: visit(kTableD013); return true;
    case 0xD01C: visit(kTableD01C); return true;
    case 0xD01D: visit(kTableD01D); return true;
    case 0xD01E: visit(kTableD01E); return true;
    case 0xD01F: visit(kTableD01F); return true;
    case 0xD02C: visit(kTableD02C); return true;
    case 0xD02D: visit(kTableD02D); return true;
    case 0xD040: visit(kTableD040); return true;
    case 0xD041: visit(kTableD041); return true;
    case 0xD046: visit(kTableD046); return true;
    case 0xD047: visit(kTableD047); return true;
    case 0xD048: visit(kTableD048); return true;
    case 0xD049: visit(kTableD049); return true;
    default: return false;
    }
}

// Rows with a pointer to values and a count, whatever the width of the elements.
template <typename Row>
constexpr bool kIsList = std::is_same_v<Row, ModelList8Row> || std::is_same_v<Row, ModelList16Row>;
// Rows with a single number in `value`.
template <typename Row>
constexpr bool kIsScalar = std::is_same_v<Row, ModelU32Row> || std::is_same_v<Row, ModelU16Row>;

template <typename Row>
List ListOfRow(const Row &row)
{
    // Widens 8-bit and 16-bit elements to 32 bits, so lists from either kind of table compare
    // directly. A count of 0 gives an empty list.
    return List(row.values, row.values + row.count);
}

}  // namespace

NameSet SetOf(const Names &names)
{
    // Order and repeats are lost, which lets a caller find duplicates by comparing sizes.
    return NameSet(names.begin(), names.end());
}

Names RowNames(std::uint16_t code)
{
    Names names;
    // Handled ahead of VisitTable, which has no case for this code.
    if (code == 0xD032) {
        for (const char *const *entry = kModelNameList; *entry != nullptr; ++entry) {
            names.push_back(*entry);
        }
        return names;
    }
    VisitTable(code, [&](const auto *table) {
        for (const auto *row = table; row->name[0] != '\0'; ++row) {
            names.push_back(row->name);
        }
    });
    return names;
}

std::set<List> DistinctLists(std::uint16_t code)
{
    std::set<List> lists;
    VisitTable(code, [&](const auto *table) {
        using Row = std::remove_cv_t<std::remove_pointer_t<decltype(table)>>;
        // A plain if would not compile, since the visitor is also built for rows that have no
        // pointer and count. Those tables add nothing, and the result stays empty.
        if constexpr (kIsList<Row>) {
            for (const Row *row = table; row->name[0] != '\0'; ++row) {
                // Lists are compared by content, so equal lists stored in different arrays count
                // as one.
                lists.insert(ListOfRow(*row));
            }
        }
    });
    return lists;
}

List ListFor(std::uint16_t code, const std::string &name)
{
    List list;
    VisitTable(code, [&](const auto *table) {
        using Row = std::remove_cv_t<std::remove_pointer_t<decltype(table)>>;
        if constexpr (kIsList<Row>) {
            // A missing name, a row with no values and a table of another kind all give the same
            // empty list.
            if (const Row *row = Lookup(table, name)) {
                list = ListOfRow(*row);
            }
        }
    });
    return list;
}

List ScalarValues(std::uint16_t code)
{
    List values;
    VisitTable(code, [&](const auto *table) {
        using Row = std::remove_cv_t<std::remove_pointer_t<decltype(table)>>;
        // Other kinds of table leave the result empty.
        if constexpr (kIsScalar<Row>) {
            for (const Row *row = table; row->name[0] != '\0'; ++row) {
                values.push_back(row->value);
            }
        }
    });
    return values;
}

bool EndRowIsZero(std::uint16_t code)
{
    if (code == 0xD032) {
        return true;  // a list of names, ended by a null reference
    }
    // Remains false when the code has no table, so an unknown code does not pass as having a
    // proper end row.
    bool zero = false;
    VisitTable(code, [&](const auto *table) {
        using Row = std::remove_cv_t<std::remove_pointer_t<decltype(table)>>;
        const Row *end = table;
        // Finds the end row by its empty name alone, and the other fields are then tested
        // according to the row type.
        while (end->name[0] != '\0') {
            ++end;
        }
        if constexpr (kIsList<Row>) {
            zero = end->values == nullptr && end->count == 0;
        } else if constexpr (kIsScalar<Row>) {
            zero = end->value == 0;
        } else if constexpr (std::is_same_v<Row, ModelTripleRow>) {
            zero = end->entries == nullptr && end->count == 0;
        } else {
            // What remains are rows with a fixed array, which have no pointer or count to test, so
            // every element is looked at.
            zero = true;
            for (std::uint32_t value : end->values) {
                zero = zero && value == 0;
            }
        }
    });
    return zero;
}

bool Listed(const char *const *list, const std::string &name)
{
    for (const char *const *entry = list; *entry != nullptr; ++entry) {
        // The std::string on the left makes this a comparison of text, not of addresses.
        if (name == *entry) {
            return true;
        }
    }
    return false;
}

}  // namespace tables
