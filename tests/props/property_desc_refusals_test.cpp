// What ZvGetDevicePropDesc refuses, and that a refused call leaves the size
// slot and the buffer as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "props/zv_calls.h"

namespace {

constexpr std::uint32_t kDescribedCodes[] = {
    0x0001, 0x0002, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD00A, 0xD00C, 0xD00D,
    0xD010, 0xD011, 0xD012, 0xD013, 0xD01C, 0xD01D, 0xD01E, 0xD01F, 0xD02C,
    0xD02D, 0xD032, 0xD040, 0xD041, 0xD046, 0xD047, 0xD048, 0xD049,
};

void ExpectRefusedUntouched(const zv::Answer &answer)
{
    EXPECT_EQ(answer.queryResult, RESULT_INVALID_PARAMETER);
    EXPECT_EQ(answer.querySize, zv::kSizeSentinel);
    EXPECT_EQ(answer.fillResult, RESULT_INVALID_PARAMETER);
    EXPECT_EQ(answer.fillSize, zv::kSizeSentinel);
    EXPECT_TRUE(answer.bufferBeyondIntact);
}

TEST(DescCodes, ExactlyTheTwentySixCodesAreDescribed)
{
    // "Model P61" is known to every code but 0x0002, "Model X1" to 0x0002.
    std::set<std::uint32_t> answered;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        for (const char *name : {"Model P61", "Model X1"}) {
            std::uint32_t size = zv::kSizeSentinel;
            if (ZvGetDevicePropDesc(name, code, &size, nullptr, nullptr) == RESULT_OK) {
                answered.insert(code);
            } else {
                ASSERT_EQ(size, zv::kSizeSentinel) << std::hex << code;
            }
        }
    }
    EXPECT_EQ(answered,
              std::set<std::uint32_t>(std::begin(kDescribedCodes), std::end(kDescribedCodes)));
}

TEST(DescCodes, CodesBesideTheTwentySixAreRefusedAndWriteNothing)
{
    for (std::uint32_t code : {0x0000u, 0x0005u, 0xD00Bu, 0xD00Eu, 0xD00Fu, 0xD014u, 0xD01Bu,
                               0xD020u, 0xD02Bu, 0xD02Eu, 0xD031u, 0xD033u, 0xD03Fu, 0xD042u,
                               0xD045u, 0xD04Au, 0x5A03u, 0xFFFFu, 0x10000u}) {
        SCOPED_TRACE(code);
        ExpectRefusedUntouched(zv::Desc("Model K10", code));
        ExpectRefusedUntouched(zv::Desc("Model K10", code, 4u));
    }
}

TEST(DescCodes, RefusedCallAfterASuccessfulOneLeavesItsSize)
{
    std::uint32_t size = zv::kSizeSentinel;
    ASSERT_EQ(ZvGetDevicePropDesc("Model K10", 0xD049, &size, nullptr, nullptr), RESULT_OK);
    ASSERT_EQ(size, 14u);
    EXPECT_EQ(ZvGetDevicePropDesc("Model K10", 0xD00B, &size, nullptr, nullptr),
              RESULT_INVALID_PARAMETER);
    EXPECT_EQ(ZvGetDevicePropDesc("Model K40", 0xD049, &size, nullptr, nullptr),
              RESULT_INVALID_PARAMETER);
    EXPECT_EQ(size, 14u);
}

struct Refusal {
    const char *why;
    std::string name;
    std::uint32_t code;
    std::optional<std::uint32_t> context;
};

void PrintTo(const Refusal &refusal, std::ostream *out)
{
    *out << refusal.why;
}

class DescRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(DescRefusal, SizeQueryAndFillAreRefusedAndWriteNothing)
{
    const Refusal &refusal = GetParam();
    ExpectRefusedUntouched(zv::Desc(refusal.name, refusal.code, refusal.context));
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, DescRefusal,
    testing::Values(
        Refusal{"empty name", "", 0xD049, {}},
        Refusal{"lower-case letter", "Model k10", 0xD049, {}},
        Refusal{"prefix of a name", "Model K1", 0xD049, {}},
        Refusal{"trailing blank", "Model K10 ", 0xD049, {}},
        Refusal{"comma list without blanks", "Model R6,Model P6,Model Q6", 0xD049, {}},
        Refusal{"one name of a comma list that has no row", "Model X3", 0x0002, {}},
        Refusal{"unknown camera", "Model K40", 0xD049, {}},
        Refusal{"0x0002 holds other models", "Model K10", 0x0002, {}},
        Refusal{"0x0003 holds ModelGroupD01E only", "Model K10", 0x0003, {}},
        Refusal{"0xD00D knows the 18 names only", "Model C10", 0xD00D, {}},
        Refusal{"0xD00A knows no camcorder, even at context 4", "Model C10", 0xD00A, 4u},
        Refusal{"0xD01C: a name in no group", "Model K90", 0xD01C, {}},
        Refusal{"0xD01C: a name in no group, context 4", "Model K90", 0xD01C, 4u},
        Refusal{"0xD01C: a substitute key as the name", "Not 907", 0xD01C, {}},
        Refusal{"0xD01E: a name outside ModelGroupD01E", "Model K10", 0xD01E, 0x7FFFu},
        Refusal{"0xD01E: a substitute key as the name", "Open", 0xD01E, 0x7FFFu},
        Refusal{"0xD040: context 2", "Model K10", 0xD040, 2u},
        Refusal{"0xD040: context 5", "Model K10", 0xD040, 5u},
        Refusal{"0xD040: context 0xFFFFFFFF", "Model K10", 0xD040, 0xFFFFFFFFu},
        Refusal{"0xD040: a name outside its table", "Model K90", 0xD040, 1u},
        Refusal{"0xD032: short regional name", "Model P6", 0xD032, {}},
        Refusal{"0xD032: comma list", "Model R6, Model P6, Model Q6", 0xD032, {}},
        Refusal{"0xD032: export name", "Model C50E", 0xD032, {}},
        Refusal{"0xD032: a model that hosts do not list", "Model T10", 0xD032, {}},
        Refusal{"0x0001 has no row for Model C61", "Model C61", 0x0001, {}}));

TEST(DescNames, NamesOf260CharactersOrMoreAreRefusedForEveryCode)
{
    for (std::size_t length : {std::size_t{259}, std::size_t{260}, std::size_t{300}}) {
        // A long name that starts like a known one.
        const std::string name = "Model P61" + std::string(length - 9, 'x');
        for (std::uint32_t code : kDescribedCodes) {
            for (std::optional<std::uint32_t> context :
                 {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{4u},
                  std::optional<std::uint32_t>{0x7FFFu}}) {
                SCOPED_TRACE(testing::Message() << length << " 0x" << std::hex << code);
                ExpectRefusedUntouched(zv::Desc(name, code, context));
            }
        }
    }
}

TEST(DescNames, CommaListWithBlanksIsARowOfItsOwn)
{
    const zv::Answer answer = zv::Desc("Model R6, Model P6, Model Q6", 0x0004);
    ASSERT_EQ(answer.fillResult, RESULT_OK);
    EXPECT_EQ(answer.bytes, zv::Hex("04 00 06 00 00 01 00 00 00 01 00 00 00 00"));
}

}  // namespace
