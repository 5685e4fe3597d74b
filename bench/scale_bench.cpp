// How a lookup grows with the number of rows. The library searches each
// table from its first row, and the first equal row wins; its tables have
// at most 63 rows. Here a synthetic table of up to a few thousand rows,
// shaped like the real ones (names that share a long prefix, some names
// repeated further down, where they can never win), is searched three ways
// that all give the same row for every key:
//   linear  the library's search, copied: row by row, each name compared
//           whole;
//   sorted  a prepared array of (name, first row), sorted by name, searched
//           by bisection: constant data that a generator could write;
//   hash    a prepared std::unordered_map from each name to its first row
//           (made in row order, so a later repeat never replaces it).
// Each row of the table reports linear or sorted against the hash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "against_limit.h"
#include "bench_registry.h"

namespace camdata::bench {

namespace {

constexpr std::size_t kKeysPerPass = 256;
constexpr std::size_t kRowCounts[] = {63, 250, 1000, 4000};

struct SyntheticRow {
    const char *name;
    std::uint32_t value;
};

// The library's comparison: equal up to and including the NUL (every name
// has at most 259 characters, so it stops within the 260-byte field).
bool NameEquals(const char *name, const char *key)
{
    return std::strcmp(name, key) == 0;
}

const SyntheticRow *FindLinear(const SyntheticRow *table, const char *key)
{
    for (const SyntheticRow *row = table; row->name[0] != '\0'; ++row) {
        if (NameEquals(row->name, key)) {
            return row;
        }
    }
    return nullptr;
}

struct SortedEntry {
    std::string_view name;
    std::uint32_t row;
};

struct SyntheticTable {
    std::vector<std::string> names;  // row i's name; the last is the end row's ""
    std::vector<SyntheticRow> rows;
    std::vector<SortedEntry> sorted;
    std::unordered_map<std::string_view, std::uint32_t> hash;
    std::vector<const char *> keys;  // spread over the table, in a shuffled order

    const SyntheticRow *FindSorted(const char *key) const
    {
        const std::string_view wanted(key);
        const auto found = std::lower_bound(
            sorted.begin(), sorted.end(), wanted,
            [](const SortedEntry &entry, std::string_view name) { return entry.name < name; });
        return found != sorted.end() && found->name == wanted ? &rows[found->row] : nullptr;
    }
    const SyntheticRow *FindHashed(const char *key) const
    {
        const auto found = hash.find(std::string_view(key));
        return found != hash.end() ? &rows[found->second] : nullptr;
    }
};

SyntheticTable MakeTable(std::size_t count)
{
    SyntheticTable table;
    // Names like the real ones: "Model " and a series letter, a number; every
    // 16th row repeats the name eight rows up, a row that can never win.
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 16 == 15) {
            table.names.push_back(table.names[i - 8]);
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "Model %c%u", static_cast<char>('A' + i % 26),
                      static_cast<unsigned>(10 + i / 26));
        table.names.push_back(name);
    }
    table.names.emplace_back();
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        table.rows.push_back({table.names[i].c_str(), static_cast<std::uint32_t>(i)});
    }
    for (std::uint32_t i = 0; i + 1 < table.names.size(); ++i) {
        table.hash.emplace(table.names[i], i);  // an earlier row stays
        table.sorted.push_back({table.names[i], i});
    }
    std::stable_sort(table.sorted.begin(), table.sorted.end(),
                     [](const SortedEntry &a, const SortedEntry &b) { return a.name < b.name; });
    table.sorted.erase(std::unique(table.sorted.begin(), table.sorted.end(),
                                   [](const SortedEntry &a, const SortedEntry &b) {
                                       return a.name == b.name;
                                   }),
                       table.sorted.end());
    // Keys spread evenly over the rows, so that the linear search meets them
    // at every depth.
    for (std::size_t k = 0; k < kKeysPerPass; ++k) {
        table.keys.push_back(table.names[k * count / kKeysPerPass].c_str());
    }
    std::shuffle(table.keys.begin(), table.keys.end(), std::mt19937(20240601));

    // All three find the same row for every name, and none finds a name
    // that no row has.
    for (std::size_t i = 0; i + 1 < table.names.size(); ++i) {
        const char *key = table.names[i].c_str();
        const SyntheticRow *first = FindLinear(table.rows.data(), key);
        if (first == nullptr || first != table.FindSorted(key) || first != table.FindHashed(key) ||
            std::strcmp(first->name, key) != 0) {
            std::fprintf(stderr, "bench: the lookups disagree on \"%s\"\n", key);
            std::exit(1);
        }
    }
    if (FindLinear(table.rows.data(), "Model") != nullptr || table.FindSorted("Model") != nullptr ||
        table.FindHashed("Model") != nullptr) {
        std::fprintf(stderr, "bench: a lookup found a name that no row has\n");
        std::exit(1);
    }
    return table;
}

template <typename Find>
void RegisterAgainstHash(const char *way, std::size_t count, Find find)
{
    char name[64];
    std::snprintf(name, sizeof name, "scale/%s vs hash/rows:%zu", way, count);
    Register(name, [count, find](benchmark::State &state) {
        const SyntheticTable table = MakeTable(count);
        RunAgainstLimit(
            state, table.keys.size(), kNoGoal,
            [&] {
                for (const char *key : table.keys) {
                    benchmark::DoNotOptimize(find(table, key));
                }
            },
            [&] {
                for (const char *key : table.keys) {
                    benchmark::DoNotOptimize(table.FindHashed(key));
                }
            });
    });
}

}  // namespace

void RegisterScaleBenchmarks()
{
    for (const std::size_t count : kRowCounts) {
        RegisterAgainstHash("linear", count, [](const SyntheticTable &table, const char *key) {
            return FindLinear(table.rows.data(), key);
        });
    }
    for (const std::size_t count : kRowCounts) {
        RegisterAgainstHash("sorted", count, [](const SyntheticTable &table, const char *key) {
            return table.FindSorted(key);
        });
    }
}

}  // namespace camdata::bench
