// FindModelRow and the name comparison, on small tables of their own, and
// the key selection with the shipped groups.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/property_keys.h"
#include "data/property_tables.h"
#include "props/key_selection.h"
#include "props/model_search.h"

namespace {

using namespace camdata;
using namespace camdata::props;

const std::string kLongest(kMaxModelNameLength, 'N');

const ModelU32Row kRows[] = {
    {"Model K10", 1},
    {"Model R6, Model P6, Model Q6", 2},
    {"Model K10", 3},  // never reached: the first equal row wins
    {kLongest.c_str(), 4},
    {"", 0},
    {"After the end", 5},
};

std::uint32_t Found(const char *key)
{
    const ModelU32Row *row = FindModelRow(kRows, key);
    return row == nullptr ? 0 : row->value;
}

TEST(FindModelRow, MatchesWholeNamesExactlyAndTheFirstRowWins)
{
    EXPECT_EQ(Found("Model K10"), 1u);
    EXPECT_EQ(Found("Model R6, Model P6, Model Q6"), 2u);
    EXPECT_EQ(Found(kLongest.c_str()), 4u);
}

TEST(FindModelRow, FindsNothingForNearNamesTheEmptyKeyOrRowsPastTheEnd)
{
    for (const char *key : {"", "Model k10", "Model K1", "Model K10 ", " Model K10", "Model K100",
                            "Model R6,Model P6,Model Q6", "Model R6", "After the end"}) {
        EXPECT_EQ(FindModelRow(kRows, key), nullptr) << '"' << key << '"';
    }
}

TEST(ModelNameEquals, KeyOf260CharactersOrMoreEqualsNoName)
{
    const std::string tooLong(kModelNameFieldBytes, 'N');
    EXPECT_TRUE(ModelNameEquals(kLongest.c_str(), kLongest.c_str()));
    EXPECT_FALSE(ModelNameEquals(kLongest.c_str(), tooLong.c_str()));
    EXPECT_EQ(FindModelRow(kRows, tooLong.c_str()), nullptr);
    EXPECT_EQ(FindListedName(kModelNameList, (std::string("Model K10") + tooLong).c_str()),
              nullptr);
}

TEST(FindListedName, FindsMembersOfANullEndedList)
{
    EXPECT_STREQ(FindListedName(kModelNameList, "Model K10"), "Model K10");
    EXPECT_EQ(FindListedName(kModelNameList, "Model P6"), nullptr);
    EXPECT_EQ(FindListedName(kModelNameList, ""), nullptr);
}

// ---- Key selection ---------------------------------------------------------------

TEST(KeySelection, D00ASubstitutesForMembersOfItsGroupAtContext4Only)
{
    EXPECT_STREQ(SelectKeyD00A("Model K10", 4), kKeyShootingModeM);
    EXPECT_STREQ(SelectKeyD00A("Model R6, Model P6, Model Q6", 4), kKeyShootingModeM);
    EXPECT_STREQ(SelectKeyD00A("Model K10", 0), "Model K10");
    EXPECT_STREQ(SelectKeyD00A("Model K10", 1), "Model K10");
    EXPECT_STREQ(SelectKeyD00A("Model K30", 4), "Model K30");  // in ModelGroupD01C only
    EXPECT_STREQ(SelectKeyD00A("ShootingModeM", 0), "ShootingModeM");
}

TEST(KeySelection, D01CTestsTheSpecialModelFirstThenTheGroup)
{
    EXPECT_STREQ(SelectKeyD01C("Model K19", 4), kKey907Exp);
    EXPECT_STREQ(SelectKeyD01C("Model K19", 0), "Model K19");
    EXPECT_STREQ(SelectKeyD01C("Model K30", 4), kKeyNot907Exp);
    EXPECT_STREQ(SelectKeyD01C("Model P61", 0), kKeyNot907);
    EXPECT_STREQ(SelectKeyD01C("Model P61", 0xFFFFFFFF), kKeyNot907);
    EXPECT_EQ(SelectKeyD01C("Model K90", 4), nullptr);
    EXPECT_EQ(SelectKeyD01C("Not 907", 0), nullptr);
}

TEST(KeySelection, D01ETellsAnAbsentContextApartFromAPresentOne)
{
    const PropContext absent{0, false};
    const PropContext zero{0, true};
    const PropContext open{kContextOpen, true};
    const PropContext max{kContextMax, true};
    const PropContext other{5, true};
    EXPECT_STREQ(SelectKeyD01E("Model P61", open, true), kKeyOpen);
    EXPECT_STREQ(SelectKeyD01E("Model P61", max, true), kKeyMax);
    EXPECT_STREQ(SelectKeyD01E("Model P61", other, false), kKeyOpen);
    EXPECT_EQ(SelectKeyD01E("Model P61", other, true), nullptr);
    EXPECT_STREQ(SelectKeyD01E("Model P61", zero, false), kKeyOpen);
    EXPECT_EQ(SelectKeyD01E("Model P61", zero, true), nullptr);
    EXPECT_STREQ(SelectKeyD01E("Model P61", absent, false), kKeyOpen);
    EXPECT_EQ(SelectKeyD01E("Model P61", absent, true), nullptr);
    EXPECT_EQ(SelectKeyD01E("Model K10", open, false), nullptr);
    // A 0x7FFF that the caller did not pass is not 0x7FFF.
    EXPECT_EQ(SelectKeyD01E("Model P61", PropContext{kContextOpen, false}, true), nullptr);
}

TEST(KeySelection, D040GatePassesOneAndFourAndZeroForSizeQueriesOnly)
{
    for (std::uint32_t context : {1u, 4u}) {
        EXPECT_TRUE(PassesContextGateD040(context, true));
        EXPECT_TRUE(PassesContextGateD040(context, false));
    }
    EXPECT_TRUE(PassesContextGateD040(0, false));
    EXPECT_FALSE(PassesContextGateD040(0, true));
    for (std::uint32_t context : {2u, 3u, 5u, 0x7FFFu, 0xFFFFFFFFu}) {
        EXPECT_FALSE(PassesContextGateD040(context, false));
        EXPECT_FALSE(PassesContextGateD040(context, true));
    }
}

}  // namespace
