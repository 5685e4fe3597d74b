// FindModelRow and the name comparison, on a small table of their own and
// on every shipped table and list through its name index, and the key
// selection with the shipped groups.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/property_keys.h"
#include "data/property_tables.h"
#include "props/key_selection.h"
#include "props/model_search.h"
#include "props/property_codes.h"
#include "props/property_tables_view.h"

namespace {

using namespace camdata;
using namespace camdata::props;

// The longest name that can still match. It is one repeated letter, as is the overlong name in a
// later test, so that the two differ in length alone.
const std::string kLongest(kMaxModelNameLength, 'N');

// The row with the empty name ends the table, and the row behind it must stay out of reach. One
// row points into kLongest, so kLongest has to be defined first.
const ModelU32Row kRows[] = {
    {"Model K10", 1},
    {"Model R6, Model P6, Model Q6", 2},
    {"Model K10", 3},  // never reached: the first equal row wins
    {kLongest.c_str(), 4},
    {"", 0},
    {"After the end", 5},
};
// Must stay below kRows: objects in one file are initialized in order, and the index is built by
// reading rows that are themselves filled at run time.
const NameIndex kRowsIndex = IndexRows(kRows);

// The table and the index passed here must belong together. The key is a temporary, but the result
// points into kRows and so outlives it.
const ModelU32Row *Find(const char *key)
{
    return FindModelRow(kRows, kRowsIndex, MakeModelKey(key));
}

const char *Listed(const char *key)
{
    return FindListedName(kModelNameList, kIndexModelNameList, MakeModelKey(key));
}

// Gives 0 for "no row", which works because the rows meant to be found hold 1 to 5. The end row
// holds 0 too, so tests for a missing name use Find and look at the pointer instead.
std::uint32_t Found(const char *key)
{
    const ModelU32Row *row = Find(key);
    return row == nullptr ? 0 : row->value;
}

TEST(FindModelRow, MatchesWholeNamesExactlyAndTheFirstRowWins)
{
    // "Model K10" stands in the table with 1 and again with 3; getting 1 shows that the earlier
    // row wins.
    EXPECT_EQ(Found("Model K10"), 1u);
    EXPECT_EQ(Found("Model R6, Model P6, Model Q6"), 2u);
    EXPECT_EQ(Found(kLongest.c_str()), 4u);
}

TEST(FindModelRow, FindsNothingForNearNamesTheEmptyKeyOrRowsPastTheEnd)
{
    // Each key is close to a row: other case, one character less or more, a space at either end, a
    // list without its spaces, one member of a list. A list of names in a row is thus a single
    // name, matched as a whole. "After the end" does have a row, but behind the end mark.
    for (const char *key : {"", "Model k10", "Model K1", "Model K10 ", " Model K10", "Model K100",
                            "Model R6,Model P6,Model Q6", "Model R6", "After the end"}) {
        EXPECT_EQ(Find(key), nullptr) << '"' << key << '"';
    }
}

TEST(ModelNameEquals, KeyOf260CharactersOrMoreEqualsNoName)
{
    const std::string tooLong(kModelNameFieldBytes, 'N');
    EXPECT_TRUE(ModelNameEquals(kLongest.c_str(), kLongest.c_str()));
    EXPECT_FALSE(ModelNameEquals(kLongest.c_str(), tooLong.c_str()));
    EXPECT_EQ(Find(tooLong.c_str()), nullptr);
    // An overlong key must not match through its beginning, even where that is a listed name.
    EXPECT_EQ(Listed((std::string("Model K10") + tooLong).c_str()), nullptr);
}

TEST(FindListedName, FindsMembersOfANullEndedList)
{
    EXPECT_STREQ(Listed("Model K10"), "Model K10");
    // Fails although "Model P6" occurs inside a longer comma-separated name: the comparison does
    // not look for parts.
    EXPECT_EQ(Listed("Model P6"), nullptr);
    EXPECT_EQ(Listed(""), nullptr);
}

// ---- The shipped indexes against a search from the first row ---------------

// Every name that any table or list holds, and near misses of each.
std::vector<std::string> Candidates()
{
    // The seeds cover the empty name, the bare beginning of many names, a text that is no model
    // and the longest name that can match.
    std::vector<std::string> names{"", "Model", "ShootingMode", kLongest};
    for (std::uint16_t code : kDescribedCodes) {
        for (const std::string &name : tables::RowNames(code)) {
            names.push_back(name);
            names.push_back(name + " ");
            // Needs a name that is not empty, since substr(1) throws on an empty string. "Model
            // K10" gives "Model K10 ", "Model K1" and "odel K10", so the start and the end of the
            // comparison are both probed.
            names.push_back(name.substr(0, name.size() - 1));
            names.push_back(name.substr(1));
        }
    }
    return names;
}

// A template because the tables have different row types. The check compares row addresses, not
// contents, so where a name is repeated the index must lead to the very row that the plain search
// meets first. For an absent name both sides must be null.
template <typename Row>
void ExpectIndexAgreesWithSearch(const char *what, const Row *table, const NameIndex &index)
{
    for (const std::string &name : Candidates()) {
        EXPECT_EQ(FindModelRow(table, index, MakeModelKey(name.c_str())),
                  tables::Lookup(table, name))
            << what << ", \"" << name << '"';
    }
}

// First compares membership, then the text that was found, since tables::Listed answers only yes
// or no.
void ExpectIndexAgreesWithList(const char *what, const char *const *list, const NameIndex &index)
{
    for (const std::string &name : Candidates()) {
        const char *found = FindListedName(list, index, MakeModelKey(name.c_str()));
        EXPECT_EQ(found != nullptr, tables::Listed(list, name)) << what << ", \"" << name << '"';
        // A null pointer must not reach the comparison with a std::string, which would read
        // through it.
        if (found != nullptr) {
            EXPECT_EQ(found, name) << what;
        }
    }
}

// Pairs each table with its own index by hand. A new table or list is covered only once it gets a
// line here.
TEST(NameIndex, EveryShippedIndexAnswersAsTheSearchFromTheFirstRow)
{
    ExpectIndexAgreesWithSearch("0x0001", kTable0001, kIndex0001);
    ExpectIndexAgreesWithSearch("0x0002", kTable0002, kIndex0002);
    ExpectIndexAgreesWithSearch("0x0003", kTable0003, kIndex0003);
    ExpectIndexAgreesWithSearch("0x0004", kTable0004, kIndex0004);
    ExpectIndexAgreesWithSearch("0x5A01", kTable5A01, kIndex5A01);
    ExpectIndexAgreesWithSearch("0x5A02", kTable5A02, kIndex5A02);
    ExpectIndexAgreesWithSearch("0xD00A", kTableD00A, kIndexD00A);
    ExpectIndexAgreesWithSearch("0xD00C", kTableD00C, kIndexD00C);
    ExpectIndexAgreesWithSearch("0xD00D", kTableD00D, kIndexD00D);
    ExpectIndexAgreesWithSearch("0xD010", kTableD010, kIndexD010);
    ExpectIndexAgreesWithSearch("0xD011", kTableD011, kIndexD011);
    ExpectIndexAgreesWithSearch("0xD012", kTableD012, kIndexD012);
    ExpectIndexAgreesWithSearch("0xD013", kTableD013, kIndexD013);
    ExpectIndexAgreesWithSearch("0xD01C", kTableD01C, kIndexD01C);
    ExpectIndexAgreesWithSearch("0xD01D", kTableD01D, kIndexD01D);
    ExpectIndexAgreesWithSearch("0xD01E", kTableD01E, kIndexD01E);
    ExpectIndexAgreesWithSearch("0xD01F", kTableD01F, kIndexD01F);
    ExpectIndexAgreesWithSearch("0xD02C", kTableD02C, kIndexD02C);
    ExpectIndexAgreesWithSearch("0xD02D", kTableD02D, kIndexD02D);
    ExpectIndexAgreesWithSearch("0xD040", kTableD040, kIndexD040);
    ExpectIndexAgreesWithSearch("0xD041", kTableD041, kIndexD041);
    ExpectIndexAgreesWithSearch("0xD046", kTableD046, kIndexD046);
    ExpectIndexAgreesWithSearch("0xD047", kTableD047, kIndexD047);
    ExpectIndexAgreesWithSearch("0xD048", kTableD048, kIndexD048);
    ExpectIndexAgreesWithSearch("0xD049", kTableD049, kIndexD049);
    ExpectIndexAgreesWithList("ModelNameList", kModelNameList, kIndexModelNameList);
    ExpectIndexAgreesWithList("ModelGroupD01E", kModelGroupD01E, kIndexGroupD01E);
    ExpectIndexAgreesWithList("ModelGroupD00A", kModelGroupD00A, kIndexGroupD00A);
    ExpectIndexAgreesWithList("ModelGroupD01C", kModelGroupD01C, kIndexGroupD01C);
}

TEST(NameIndex, NamesThatShareASlotAreAllFoundAndARepeatedNameKeepsItsFirstRow)
{
    // Four names whose hashes pick one slot, found by trying "Model 0",
    // "Model 1", ... in turn.
    std::vector<std::string> names;
    const std::string first = "Model 0";
    // The colliding names are searched for at run time instead of being written down, so the test
    // keeps its meaning if the hash or the number of slots changes.
    const std::size_t slot = NameSlot(first.c_str(), first.size());
    names.push_back(first);
    // Ends once four names share the slot of "Model 0". They are all different because i grows
    // with each try.
    for (int i = 1; names.size() < 4; ++i) {
        const std::string name = "Model " + std::to_string(i);
        if (NameSlot(name.c_str(), name.size()) == slot) {
            names.push_back(name);
        }
    }
    // The rows keep pointers into the strings of names, so that vector must not change from here
    // on. names[0] comes twice, with the values 1 and 3, and a colliding name stands between the
    // two.
    ModelU32Row rows[] = {
        {names[0].c_str(), 1}, {names[1].c_str(), 2}, {names[0].c_str(), 3},
        {names[2].c_str(), 4}, {names[3].c_str(), 5}, {"", 0},
    };
    const NameIndex index = IndexRows(rows);
    // The value 3 is missing on purpose: it belongs to the second row of names[0], which must stay
    // hidden behind the first. The other names follow as 2, 4 and 5.
    const std::vector<std::uint32_t> expected{1, 2, 4, 5};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ModelU32Row *found = FindModelRow(rows, index, MakeModelKey(names[i].c_str()));
        ASSERT_NE(found, nullptr) << names[i];
        EXPECT_EQ(found->value, expected[i]) << names[i];
    }
    EXPECT_EQ(FindModelRow(rows, index, MakeModelKey("Model")), nullptr);
}

// ---- Key selection ---------------------------------------------------------------

// The key that a selection chose for `name`, as text; null when it refused.
const char *Text(const ModelKey *chosen)
{
    // Passes a refusal on as null, so the tests can check it with EXPECT_EQ against nullptr and an
    // accepted key with EXPECT_STREQ.
    return chosen != nullptr ? chosen->name : nullptr;
}

// Takes the selection function itself as an argument, so one helper serves each selection with
// this signature. The key made from name is a temporary that lives until the end of the return
// statement, which is why its text is taken within the same expression.
const char *Chosen(const ModelKey *(*select)(const ModelKey &, std::uint32_t), const char *name,
                   std::uint32_t context)
{
    return Text(select(MakeModelKey(name), context));
}

// The overload for selections that also need to know whether a context was passed at all and
// whether the call fills a buffer. The number of arguments decides between the two.
const char *Chosen(const ModelKey *(*select)(const ModelKey &, const PropContext &, bool),
                   const char *name, const PropContext &context, bool fill)
{
    return Text(select(MakeModelKey(name), context, fill));
}

TEST(KeySelection, D00ASubstitutesForMembersOfItsGroupAtContext4Only)
{
    // A member of the group is swapped for the shared key only when the context is 4; at 0 and 1
    // the caller's own name comes back.
    EXPECT_STREQ(Chosen(SelectKeyD00A, "Model K10", 4), kKeyShootingModeM);
    EXPECT_STREQ(Chosen(SelectKeyD00A, "Model R6, Model P6, Model Q6", 4), kKeyShootingModeM);
    EXPECT_STREQ(Chosen(SelectKeyD00A, "Model K10", 0), "Model K10");
    EXPECT_STREQ(Chosen(SelectKeyD00A, "Model K10", 1), "Model K10");
    EXPECT_STREQ(Chosen(SelectKeyD00A, "Model K30", 4), "Model K30");  // in ModelGroupD01C only
    EXPECT_STREQ(Chosen(SelectKeyD00A, "ShootingModeM", 0), "ShootingModeM");
}

TEST(KeySelection, D01CTestsTheSpecialModelFirstThenTheGroup)
{
    // "Model K19" is handled ahead of the group: 4 gives its special key and another context its
    // own name. Group members get one of two shared keys instead, and the large context 0xFFFFFFFF
    // counts as "not 4".
    EXPECT_STREQ(Chosen(SelectKeyD01C, "Model K19", 4), kKey907Exp);
    EXPECT_STREQ(Chosen(SelectKeyD01C, "Model K19", 0), "Model K19");
    EXPECT_STREQ(Chosen(SelectKeyD01C, "Model K30", 4), kKeyNot907Exp);
    EXPECT_STREQ(Chosen(SelectKeyD01C, "Model P61", 0), kKeyNot907);
    EXPECT_STREQ(Chosen(SelectKeyD01C, "Model P61", 0xFFFFFFFF), kKeyNot907);
    EXPECT_EQ(Chosen(SelectKeyD01C, "Model K90", 4), nullptr);
    // A shared key is not accepted as a name from the caller. This differs from D00A, where
    // "ShootingModeM" passes through unchanged.
    EXPECT_EQ(Chosen(SelectKeyD01C, "Not 907", 0), nullptr);
}

TEST(KeySelection, D01ETellsAnAbsentContextApartFromAPresentOne)
{
    // absent and zero both hold the value 0 and differ only in the flag.
    const PropContext absent{0, false};
    const PropContext zero{0, true};
    const PropContext open{kContextOpen, true};
    const PropContext max{kContextMax, true};
    const PropContext other{5, true};
    EXPECT_STREQ(Chosen(SelectKeyD01E, "Model P61", open, true), kKeyOpen);
    EXPECT_STREQ(Chosen(SelectKeyD01E, "Model P61", max, true), kKeyMax);
    // With fill false, which is a size query, a context that is neither of the two known values
    // falls back to kKeyOpen. With fill true the same context is refused. The pairs of lines below
    // repeat this for zero and for an absent context.
    EXPECT_STREQ(Chosen(SelectKeyD01E, "Model P61", other, false), kKeyOpen);
    EXPECT_EQ(Chosen(SelectKeyD01E, "Model P61", other, true), nullptr);
    EXPECT_STREQ(Chosen(SelectKeyD01E, "Model P61", zero, false), kKeyOpen);
    EXPECT_EQ(Chosen(SelectKeyD01E, "Model P61", zero, true), nullptr);
    EXPECT_STREQ(Chosen(SelectKeyD01E, "Model P61", absent, false), kKeyOpen);
    EXPECT_EQ(Chosen(SelectKeyD01E, "Model P61", absent, true), nullptr);
    // Group membership comes first: outside the group not even a known context in a size query
    // helps.
    EXPECT_EQ(Chosen(SelectKeyD01E, "Model K10", open, false), nullptr);
    // A 0x7FFF that the caller did not pass is not 0x7FFF.
    EXPECT_EQ(Chosen(SelectKeyD01E, "Model P61", PropContext{kContextOpen, false}, true), nullptr);
}

TEST(KeySelection, D040GatePassesOneAndFourAndZeroForSizeQueriesOnly)
{
    for (std::uint32_t context : {1u, 4u}) {
        EXPECT_TRUE(PassesContextGateD040(context, true));
        EXPECT_TRUE(PassesContextGateD040(context, false));
    }
    // The second argument is true for a fill and false for a size query. Zero is the one value
    // here whose answer depends on it.
    EXPECT_TRUE(PassesContextGateD040(0, false));
    EXPECT_FALSE(PassesContextGateD040(0, true));
    for (std::uint32_t context : {2u, 3u, 5u, 0x7FFFu, 0xFFFFFFFFu}) {
        EXPECT_FALSE(PassesContextGateD040(context, false));
        EXPECT_FALSE(PassesContextGateD040(context, true));
    }
}

}  // namespace
