// The shipped property tables as a whole: row counts, element widths, the
// number of distinct lists and the value vocabularies, name sets and
// groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "data/property_keys.h"
#include "data/property_tables.h"
#include "props/property_tables_view.h"

namespace {

using namespace camdata;
using tables::Names;
using tables::NameSet;

// ---- Census --------------------------------------------------------------------

struct Census {
    // The property code, which picks the table to be read through the tables view.
    std::uint16_t code;
    // Rows before the end row, or the number of names before the null pointer for 0xD032.
    std::size_t rows;
    std::size_t lists;  // distinct lists, for list tables
};

// One entry for each code that tables::RowNames can read. A zero in the last field means only that
// no list count is checked for that code, so tables of image types or of fixed arrays carry it as
// well.
constexpr Census kCensus[] = {
    {0x0001, 62, 0}, {0x0002, 6, 0},  {0x0003, 14, 0}, {0x0004, 14, 0}, {0x5A01, 63, 0},
    {0x5A02, 63, 0}, {0xD00A, 32, 3}, {0xD00C, 18, 2}, {0xD00D, 18, 1}, {0xD010, 16, 1},
    {0xD011, 30, 1}, {0xD012, 18, 1}, {0xD013, 31, 4}, {0xD01C, 4, 4},  {0xD01D, 14, 1},
    {0xD01E, 2, 2},  {0xD01F, 31, 1}, {0xD02C, 63, 0}, {0xD02D, 63, 0}, {0xD032, 44, 0},
    {0xD040, 18, 1}, {0xD041, 18, 1}, {0xD046, 63, 0}, {0xD047, 63, 0}, {0xD048, 63, 0},
    {0xD049, 63, 0},
};

TEST(PropertyTablesCensus, EveryCodeHasItsRowsAndLists)
{
    // The other census tests loop over this array too, so an entry lost by mistake would drop its
    // code from all of them without a failure. Pinning the count at 26 makes the loss visible.
    ASSERT_EQ(std::size(kCensus), 26u);
    for (const Census &census : kCensus) {
        SCOPED_TRACE(testing::Message() << "0x" << std::hex << census.code);
        EXPECT_EQ(tables::RowNames(census.code).size(), census.rows);
        // DistinctLists gives an empty set for a table that is not a list table, and those entries
        // hold zero, so they are left out here.
        if (census.lists != 0) {
            EXPECT_EQ(tables::DistinctLists(census.code).size(), census.lists);
        }
    }
}

TEST(PropertyTablesCensus, ElementWidthBelongsToTheTable)
{
    // Settled at compile time: the array's element type says that 0xD00C is the one table here
    // with 8-bit elements.
    static_assert(std::is_same_v<std::remove_extent_t<decltype(kTableD00C)>, const ModelList8Row>);
    // The braced list compiles only if all twelve tables decay to the same pointer type, so a
    // table whose row type changed would break the build. The check for null in the body merely
    // gives the loop something to do.
    for (const ModelList16Row *table : {kTableD00A, kTableD00D, kTableD010, kTableD011, kTableD012,
                                        kTableD013, kTableD01C, kTableD01D, kTableD01E, kTableD01F,
                                        kTableD040, kTableD041}) {
        EXPECT_NE(table, nullptr);  // every other list table has 16-bit elements
    }
    // The tables sent as bytes lose nothing: every 16-bit element is below 256.
    for (std::uint16_t code :
         std::initializer_list<std::uint16_t>{0xD00A, 0xD010, 0xD011, 0xD013, 0xD01F}) {
        // Looking at the distinct lists is enough, since each row refers to one of them. The
        // largest value in 0xD01F, for example, is 40.
        for (const auto &list : tables::DistinctLists(code)) {
            for (std::uint32_t value : list) {
                EXPECT_LT(value, 256u) << std::hex << code;
            }
        }
    }
}

TEST(PropertyTablesCensus, EndRowsAreEmpty)
{
    for (const Census &census : kCensus) {
        // Each walk over a table stops at the empty name alone, so the other fields of the end row
        // have to be looked at separately. For 0xD032 the helper answers true without reading
        // anything.
        EXPECT_TRUE(tables::EndRowIsZero(census.code)) << std::hex << census.code;
    }
}

TEST(PropertyTablesCensus, NoTableHoldsANameTwiceAndNamesFitTheirFields)
{
    for (const Census &census : kCensus) {
        const Names names = tables::RowNames(census.code);
        // A set drops repeats, so the sizes agree only if every name is unique. A repeated name
        // would leave its second row out of reach of Lookup, which returns the first match.
        EXPECT_EQ(tables::SetOf(names).size(), names.size()) << std::hex << census.code;
        for (const std::string &name : names) {
            // In a table of rows an empty name ends the walk, so this can fail only for 0xD032,
            // whose walk goes on until a null pointer.
            EXPECT_FALSE(name.empty());
            EXPECT_LE(name.size(), kMaxModelNameLength) << name;
        }
    }
    std::size_t longest = 0;
    for (const std::string &name : tables::RowNames(0xD032)) {
        // 254 characters and the terminating null make 255, the largest count that fits in one
        // byte.
        EXPECT_LE(name.size(), 254u) << name;  // the count byte holds length + 1
        longest = std::max(longest, name.size());
    }
    EXPECT_EQ(longest, 18u);  // "Model C70 Pro Zoom": the longest listed name
}

// ---- Name sets ---------------------------------------------------------------------

const NameSet &FullNameSet()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The names of 0x5A01 serve as the full set that other tables are measured against.
    static const NameSet full = tables::SetOf(tables::RowNames(0x5A01));
    return full;
}

NameSet Group(const char *const *group)
{
    // The group has to end with a null pointer, which is where the walk stops. Repeated names
    // collapse, so the sizes checked later count different names.
    NameSet names;
    for (const char *const *entry = group; *entry != nullptr; ++entry) {
        names.insert(*entry);
    }
    return names;
}

NameSet Union(NameSet a, const NameSet &b)
{
    // The first set arrives by value, so the caller's set is unchanged and the result can be
    // passed straight into another Union.
    a.insert(b.begin(), b.end());
    return a;
}

NameSet Minus(NameSet a, const NameSet &b)
{
    // Names of b that a lacks are ignored. An empty result therefore means that a lies wholly
    // within b, and many tests below use it as their subset check.
    for (const std::string &name : b) {
        a.erase(name);
    }
    return a;
}

// Together with the eighteen names of Eighteen(), these five and the eight below make up the 31
// names of the larger list tables.
const NameSet kFive = {"Model K90", "Model A10", "Model A20", "Model A30", "Model A40"};
const NameSet kEight = {"Model B10", "Model B20", "Model B30", "Model B40",
                        "Model B50", "Model B60", "Model B70", "Model B80"};

NameSet Eighteen()
{
    // The group has 17 names and the special model is not among them, as GroupsNestAndAreRowNames
    // checks, so the union has 18.
    return Union(Group(kModelGroupD01C), {kSpecialModelD01C});
}

TEST(PropertyTablesNames, SixtyThreeRowTablesShareOneNameSetInOneOrder)
{
    ASSERT_EQ(FullNameSet().size(), 63u);
    for (std::uint16_t code :
         std::initializer_list<std::uint16_t>{0x5A02, 0xD02C, 0xD02D, 0xD046, 0xD047, 0xD048,
                                              0xD049}) {
        // These are vectors, so the comparison covers the order of the rows as well as the names.
        EXPECT_EQ(tables::RowNames(code), tables::RowNames(0x5A01)) << std::hex << code;
    }
    // Compared as sets, so order does not count here. One name fewer than 63 gives the 62 rows of
    // the census.
    EXPECT_EQ(tables::SetOf(tables::RowNames(0x0001)), Minus(FullNameSet(), {"Model C61"}));
}

TEST(PropertyTablesNames, GroupsNestAndAreRowNames)
{
    const NameSet d01e = Group(kModelGroupD01E);
    const NameSet d00a = Group(kModelGroupD00A);
    const NameSet d01c = Group(kModelGroupD01C);
    EXPECT_EQ(d01e.size(), 14u);
    // The differences prove nesting only together with the sizes. Of the 16 names in d00a two are
    // not in d01e, so the other 14 are shared, and 14 is all of d01e. In the same way 17 less 1
    // leaves all 16 names of d00a inside d01c.
    EXPECT_EQ(Minus(d00a, d01e), (NameSet{"Model K10", "Model K20"}));
    EXPECT_EQ(Minus(d01c, d00a), (NameSet{"Model K30"}));
    EXPECT_EQ(d00a.size(), 16u);
    EXPECT_EQ(d01c.size(), 17u);
    EXPECT_EQ(d01c.count(kSpecialModelD01C), 0u);
    EXPECT_EQ(Minus(d01c, FullNameSet()), NameSet{});
    // The two name families: three full regional names, three short ones,
    // and the comma list of the short names.
    for (const char *family : {"6", "7"}) {
        const std::string s = family;
        // For "6" the longer names end in 61, for "7" in 72. Each family gives seven forms, and
        // the two families together fill the 14 names of d01e.
        const NameSet forms = {"Model R" + s, "Model P" + s, "Model Q" + s,
                               "Model R" + s + (s == "6" ? "1" : "2"),
                               "Model P" + s + (s == "6" ? "1" : "2"),
                               "Model Q" + s + (s == "6" ? "1" : "2"),
                               "Model R" + s + ", Model P" + s + ", Model Q" + s};
        EXPECT_EQ(Minus(forms, d01e), NameSet{}) << family;
    }
}

TEST(PropertyTablesNames, ListTablesHoldTheirNameSets)
{
    const NameSet eighteen = Eighteen();
    // 18 + 5 + 8 = 31 names, the row count of 0xD013 and 0xD01F. 0xD00A adds one key and has 32
    // rows, while 0xD011 leaves out one name and has 30.
    const NameSet withFiveAndEight = Union(Union(eighteen, kFive), kEight);
    EXPECT_EQ(tables::SetOf(tables::RowNames(0x0003)), Group(kModelGroupD01E));
    EXPECT_EQ(tables::SetOf(tables::RowNames(0x0004)), Group(kModelGroupD01E));
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD00A)),
              Union(withFiveAndEight, {kKeyShootingModeM}));
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD00C)), eighteen);
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD00D)), eighteen);
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD010)), Group(kModelGroupD00A));
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD011)), Minus(withFiveAndEight, {"Model A40"}));
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD012)), eighteen);
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD013)), withFiveAndEight);
    // Compared as a vector, so the four rows must also stand in this order.
    EXPECT_EQ(tables::RowNames(0xD01C),
              (Names{kKeyNot907, kKeyNot907Exp, kKey907Exp, kSpecialModelD01C}));
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD01D)), Group(kModelGroupD01E));
    EXPECT_EQ(tables::RowNames(0xD01E), (Names{kKeyOpen, kKeyMax}));
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD01F)), withFiveAndEight);
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD040)), eighteen);
    EXPECT_EQ(tables::SetOf(tables::RowNames(0xD041)), eighteen);
    // Checks the building blocks instead of each table, because some list tables also hold
    // substitute keys next to the model names.
    for (const NameSet &set : {eighteen, kFive, kEight}) {
        EXPECT_EQ(Minus(set, FullNameSet()), NameSet{});
    }
}

TEST(PropertyTablesNames, ModelNameListHoldsSingleNamesOfTheFullSet)
{
    const Names list = tables::RowNames(0xD032);
    EXPECT_EQ(Minus(tables::SetOf(list), FullNameSet()), NameSet{});
    for (const std::string &name : list) {
        // The full set also has entries that join several names with commas, so being a subset
        // does not rule them out and this needs its own check.
        EXPECT_EQ(name.find(','), std::string::npos) << name;
    }
    // Names pinned as left out, so that adding one of them to the list shows up as a failure.
    for (const char *absent : {"Model P6", "Model C50E", "Model T10"}) {
        EXPECT_EQ(tables::SetOf(list).count(absent), 0u) << absent;
    }
}

// ---- Vocabularies -------------------------------------------------------------------

std::map<std::uint32_t, std::size_t> Tally(std::uint16_t code)
{
    // Maps each value of a scalar table to the number of rows that hold it. A code without a
    // scalar table gives an empty map.
    std::map<std::uint32_t, std::size_t> tally;
    for (std::uint32_t value : tables::ScalarValues(code)) {
        ++tally[value];
    }
    return tally;
}

using Tallies = std::map<std::uint32_t, std::size_t>;

TEST(PropertyTablesValues, ScalarTablesHoldTheirVocabularies)
{
    // The counts add up to the rows of the census: 54 + 2 + 3 + 1 + 1 + 1 = 62 here, and 29 + 14 +
    // 3 + 14 + 3 = 63 for 0x5A01.
    EXPECT_EQ(Tally(0x0001), (Tallies{{0, 54}, {0x11, 2}, {0x11111, 3}, {0x11011, 1},
                                      {0x10020, 1}, {0x11041, 1}}));
    EXPECT_EQ(Tally(0x0002), (Tallies{{1, 6}}));
    EXPECT_EQ(Tally(0x0003), (Tallies{{0, 14}}));
    EXPECT_EQ(Tally(0x0004), (Tallies{{1, 14}}));
    EXPECT_EQ(Tally(0x5A01), (Tallies{{0, 29}, {3, 14}, {7, 3}, {0xF, 14}, {0x80000000, 3}}));
    EXPECT_EQ(Tally(0x5A02), (Tallies{{0, 62}, {1, 1}}));
    // Only the permitted values are fixed for this table and the next, not how many rows hold
    // each.
    for (const auto &entry : Tally(0xD046)) {
        EXPECT_TRUE(entry.first == 0 || entry.first == 0x100 || entry.first == 0x101);
    }
    for (const auto &entry : Tally(0xD047)) {
        EXPECT_LE(entry.first, 2u);
    }
    EXPECT_EQ(Tally(0xD049).size(), 41u);  // one id per model
}

TEST(PropertyTablesValues, The5A02RowIsASingleNameModel)
{
    for (const ModelU32Row *row = kTable5A02; row->name[0] != '\0'; ++row) {
        // The tally above finds exactly one such row, so the check runs once. A comma would mean a
        // joined entry for several names.
        if (row->value == 1) {
            EXPECT_EQ(std::strchr(row->name, ','), nullptr) << row->name;
        }
    }
}

using List = std::vector<std::uint32_t>;

List ListOf(std::uint16_t code, const std::string &name)
{
    return tables::ListFor(code, name);
}

TEST(PropertyTablesValues, ListTablesHoldTheirLists)
{
    for (const std::string &name : Eighteen()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ListOf(0xD00A, name), (List{0, 1, 2, 5, 6}));
        // Sixteen of the eighteen are in this group and get {0, 1, 4}. The other two, "Model K30"
        // and the special model, get {0}, which makes the two distinct lists of the census.
        const List d00c = Group(kModelGroupD00A).count(name) != 0 ? List{0, 1, 4} : List{0};
        EXPECT_EQ(ListOf(0xD00C, name), d00c);
        EXPECT_EQ(ListOf(0xD00D, name), (List{0}));
        EXPECT_EQ(ListOf(0xD012, name), (List{0x3001, 0x3003}));
        EXPECT_EQ(ListOf(0xD013, name), (List{0, 1, 2, 3, 4, 0x0E}));
        EXPECT_EQ(ListOf(0xD040, name), (List{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(ListOf(0xD041, name), (List{0, 1}));
    }
    for (const std::string &name : kFive) {
        EXPECT_EQ(ListOf(0xD00A, name), (List{0, 1, 2, 5, 6}));
    }
    for (const std::string &name : kEight) {
        EXPECT_EQ(ListOf(0xD00A, name), (List{0, 1, 2, 5}));
        EXPECT_EQ(ListOf(0xD013, name), (List{0, 1, 2, 3, 4}));
    }
    EXPECT_EQ(ListOf(0xD00A, kKeyShootingModeM), (List{0, 2, 6}));
    // Counts the five names by list, without fixing which name has which: three lists end in 0x0E
    // and two do not. With the two lists checked above for the eighteen and the eight, that makes
    // the four distinct lists of 0xD013.
    std::map<List, std::size_t> fiveD013;
    for (const std::string &name : kFive) {
        ++fiveD013[ListOf(0xD013, name)];
    }
    EXPECT_EQ(fiveD013, (std::map<List, std::size_t>{{{0, 1, 2, 3, 4, 5, 0x0E}, 3},
                                                      {{0, 1, 2, 3, 4, 5}, 2}}));
    // The census requires one distinct list for this code, so the body does run and speaks for
    // every row. The three loops that follow rest on the same count.
    for (const auto &list : tables::DistinctLists(0xD010)) {
        EXPECT_EQ(list, (List{1, 3}));
    }
    for (const auto &list : tables::DistinctLists(0xD011)) {
        EXPECT_EQ(list, (List{1, 3}));
    }
    for (const auto &list : tables::DistinctLists(0xD01D)) {
        EXPECT_EQ(list, (List{0x7FFF, 0x7FFE}));
    }
    for (const auto &list : tables::DistinctLists(0xD01F)) {
        EXPECT_EQ(list, (List{8, 11, 12, 13, 16, 19, 20, 21, 24, 27, 28, 29, 32, 35, 36, 37, 40}));
    }
}

TEST(PropertyTablesValues, D01CRowsServeTheGroupAndTheSpecialModel)
{
    // The first row is the second with 0 put in front, and the last is the third with 0 in front.
    // The two pairs differ in one element, 64 against 67.
    EXPECT_EQ(ListOf(0xD01C, kKeyNot907), (List{0, 64, 72, 80, 88}));
    EXPECT_EQ(ListOf(0xD01C, kKeyNot907Exp), (List{64, 72, 80, 88}));
    EXPECT_EQ(ListOf(0xD01C, kKey907Exp), (List{67, 72, 80, 88}));
    EXPECT_EQ(ListOf(0xD01C, kSpecialModelD01C), (List{0, 67, 72, 80, 88}));
}

TEST(PropertyTablesValues, D01ERowsListApertureStepsAscending)
{
    List open;
    // Each k adds three values, from 24, 27, 29 for k = 3 up to 128, 131, 133 for k = 16. That is
    // 42 values.
    for (std::uint32_t k = 3; k <= 16; ++k) {
        open.insert(open.end(), {8 * k, 8 * k + 3, 8 * k + 5});
    }
    // The last three are added by hand because the pattern would give 141 where the table has 140.
    // They bring the total to 45.
    open.insert(open.end(), {136, 139, 140});
    ASSERT_EQ(open.size(), 45u);
    EXPECT_EQ(ListOf(0xD01E, kKeyOpen), open);
    // The shorter row is the start of the longer one: 42 values from the loop and then 136.
    EXPECT_EQ(ListOf(0xD01E, kKeyMax), List(open.begin(), open.begin() + 43));
    EXPECT_EQ(ListOf(0xD01E, kKeyMax).back(), 136u);
    // 0xD01D lists exactly the context values that pick these rows.
    EXPECT_EQ(ListOf(0xD01D, "Model P61"), (List{0x7FFF, 0x7FFE}));
}

TEST(PropertyTablesValues, D02CImageTypesStayInTheirVocabulary)
{
    std::set<std::uint32_t> kinds, counts;
    // Pairs are height first, then width, the reverse of the usual way to write a size.
    std::set<std::pair<std::uint32_t, std::uint32_t>> sizes;
    for (const ModelTripleRow *row = kTableD02C; row->name[0] != '\0'; ++row) {
        counts.insert(row->count);
        // The entries have no end marker, so the row's count is the only limit.
        for (std::uint32_t i = 0; i < row->count; ++i) {
            kinds.insert(row->entries[i].kind);
            sizes.insert({row->entries[i].height, row->entries[i].width});
        }
    }
    // Equality asks for more than membership: each of these 18 kinds must also occur in at least
    // one row.
    std::set<std::uint32_t> expectedKinds = {0x106, 0x10A};
    for (std::uint32_t kind = 1; kind <= 16; ++kind) {
        expectedKinds.insert(kind);
    }
    EXPECT_EQ(kinds, expectedKinds);
    EXPECT_EQ(counts, (std::set<std::uint32_t>{1, 2, 3, 5, 6, 7, 9, 10, 13}));
    // Pairs sort by height and then by width, so the first and last elements give the extremes of
    // height only. The loop at the end of the test is what bounds the width.
    EXPECT_EQ(*sizes.begin(), std::make_pair(384u, 512u));
    EXPECT_EQ(*sizes.rbegin(), std::make_pair(2048u, 3072u));
    for (const auto &size : {std::make_pair(480u, 640u), std::make_pair(768u, 1024u),
                             std::make_pair(1200u, 1600u), std::make_pair(1536u, 2048u)}) {
        EXPECT_EQ(sizes.count(size), 1u) << size.first << " by " << size.second;
    }
    for (const auto &size : sizes) {
        EXPECT_LE(size.first, 2048u);
        EXPECT_LE(size.second, 3072u);
        EXPECT_GE(size.first, 384u);
        EXPECT_GE(size.second, 512u);
    }
}

TEST(PropertyTablesValues, SpecialModelD02CHasFiveImageTypesTheLastOfKind16)
{
    const ModelTripleRow *row = kTableD02C;
    // If the name is missing, the walk stops on the end row, whose empty name then fails the
    // ASSERT_STREQ below.
    while (row->name[0] != '\0' && std::strcmp(row->name, kSpecialModelD02C) != 0) {
        ++row;
    }
    ASSERT_STREQ(row->name, kSpecialModelD02C);
    // Has to stop the test on failure, since the next line reads the fifth entry.
    ASSERT_EQ(row->count, 5u);
    EXPECT_EQ(row->entries[4].kind, 16u);
}

TEST(PropertyTablesValues, D02DHoldsTwoThumbnailAreas)
{
    std::map<List, std::size_t> areas;
    for (const ModelQuadRow *row = kTableD02D; row->name[0] != '\0'; ++row) {
        // Counts rows by their four values taken together, so the expected counts have to add up
        // to all the rows: 60 + 3 = 63.
        ++areas[List(std::begin(row->values), std::end(row->values))];
    }
    const std::map<List, std::size_t> expected = {{{0x77, 0, 0x9F, 0}, 60},
                                                  {{0x70, 0, 0x9F, 7}, 3}};
    EXPECT_EQ(areas, expected);
}

TEST(PropertyTablesValues, D048ValuesAreZeroOrInRangeAndTheTwoKnownRowsAppearSixTimes)
{
    // Rows are compared as whole lists of sixteen, so the position of each nonzero value matters
    // as much as the value.
    const List pro = {0, 0, 0, 0, 0, 0x100000, 0, 0,
                      0, 0x64000, 0x70D00, 0, 0, 0, 0x32000, 0x300000};
    const List sixth = {0, 0, 0, 0, 0, 0xC800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::map<List, std::size_t> rows;
    for (const ModelSixteenRow *row = kTableD048; row->name[0] != '\0'; ++row) {
        ++rows[List(std::begin(row->values), std::end(row->values))];
        for (std::uint32_t value : row->values) {
            EXPECT_TRUE(value == 0 || (value >= 0xC800 && value <= 0x800000)) << row->name;
        }
    }
    // Indexing a missing key adds it with a count of 0, so an absent row shows up here as 0
    // against 6.
    EXPECT_EQ(rows[pro], 6u);
    EXPECT_EQ(rows[sixth], 6u);
}

}  // namespace
