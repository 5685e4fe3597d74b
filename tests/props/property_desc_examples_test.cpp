// The datasets of ZvGetDevicePropDesc, byte for byte, for the documented
// examples, and the sizes that depend on the model and the context value.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "props/zv_calls.h"

namespace {

using zv::Hex;

struct Golden {
    const char *name;
    std::uint32_t code;
    std::optional<std::uint32_t> context;
    const char *bytes;
};

void PrintTo(const Golden &golden, std::ostream *out)
{
    *out << golden.name << " 0x" << std::hex << golden.code;
    if (golden.context) {
        *out << " context " << *golden.context;
    }
}

class DescGolden : public testing::TestWithParam<Golden> {};

TEST_P(DescGolden, SizeQueryAndFillGiveTheseBytes)
{
    const Golden &golden = GetParam();
    const std::vector<std::uint8_t> expected = Hex(golden.bytes);
    const zv::Answer answer = zv::Desc(golden.name, golden.code, golden.context);
    ASSERT_EQ(answer.queryResult, RESULT_OK);
    EXPECT_EQ(answer.querySize, expected.size());
    ASSERT_EQ(answer.fillResult, RESULT_OK);
    EXPECT_EQ(answer.fillSize, expected.size());
    EXPECT_EQ(answer.bytes, expected);
    EXPECT_TRUE(answer.bufferBeyondIntact);
}

constexpr const char *kD00AOwnRow = "0A D0 02 00 01 FF 00 02 05 00 00 01 02 05 06";
constexpr const char *kD01CSpecial =
    "1C D0 04 00 01 FF FF 00 00 02 05 00 00 00 43 00 48 00 50 00 58 00";
constexpr const char *kD01CGroup =
    "1C D0 04 00 01 FF FF 00 00 02 05 00 00 00 40 00 48 00 50 00 58 00";

INSTANTIATE_TEST_SUITE_P(
    Examples, DescGolden,
    testing::Values(
        // One of each shape.
        Golden{"Model X1", 0x0002, {}, "02 00 06 00 00 01 00 00 00 01 00 00 00 00"},
        Golden{"Model K10", 0xD010, {}, "10 D0 02 00 01 FF 00 02 02 00 01 03"},
        Golden{"Model K10", 0xD012, {}, "12 D0 04 00 01 FF FF 00 00 02 02 00 01 30 03 30"},
        Golden{"Model K10", 0xD00D, {}, "0D D0 02 00 00 FF 00 00"},
        Golden{"Model K10", 0xD047, {}, "47 D0 04 00 00 02 00 02 00 00"},
        Golden{"Model K10", 0xD02D, {},
               "2D D0 06 40 00 04 00 00 00 77 00 00 00 00 00 00 00 9F 00 00 00 00 00 00 00"
               " 04 00 00 00 77 00 00 00 00 00 00 00 9F 00 00 00 00 00 00 00 00"},
        // First group.
        Golden{"Model P61", 0x0003, {}, "03 00 06 00 00 00 00 00 00 00 00 00 00 00"},
        Golden{"Model P61", 0x5A01, {}, "01 5A 06 00 00 0F 00 00 00 0F 00 00 00 00"},
        Golden{"Model K10", 0xD00A, 4u, "0A D0 02 00 01 FF 00 02 03 00 00 02 06"},
        Golden{"Model K10", 0xD00A, 0u, kD00AOwnRow},
        Golden{"Model K10", 0xD00A, {}, kD00AOwnRow},
        Golden{"Model K10", 0xD00A, 1u, kD00AOwnRow},
        Golden{"Model K30", 0xD00C, {}, "0C D0 02 00 01 FF 00 02 01 00 00"},
        Golden{"Model K10", 0xD00C, {}, "0C D0 02 00 01 FF 00 02 03 00 00 01 04"},
        Golden{"Model K10", 0xD013, {}, "13 D0 02 00 01 FF 00 02 06 00 00 01 02 03 04 0E"},
        Golden{"Model K10", 0xD049, {}, "49 D0 06 00 00 01 01 00 00 01 01 00 00 00"},
        // Second group.
        Golden{"Model K19", 0xD01C, 4u,
               "1C D0 04 00 01 FF FF 00 00 02 04 00 43 00 48 00 50 00 58 00"},
        Golden{"Model K19", 0xD01C, 0u, kD01CSpecial},
        Golden{"Model K19", 0xD01C, {}, kD01CSpecial},
        Golden{"Model K30", 0xD01C, 4u,
               "1C D0 04 00 01 FF FF 00 00 02 04 00 40 00 48 00 50 00 58 00"},
        Golden{"Model K30", 0xD01C, 1u, kD01CGroup},
        Golden{"Model P61", 0xD01C, {}, kD01CGroup},
        Golden{"Model P61", 0xD01D, {}, "1D D0 04 00 01 FF FF 00 00 02 02 00 FF 7F FE 7F"},
        Golden{"Model K10", 0xD01F, {},
               "1F D0 02 00 00 FF 00 02 11 00 08 0B 0C 0D 10 13 14 15 18 1B 1C 1D 20 23 24 25 28"},
        Golden{"Model K10", 0xD040, 1u,
               "40 D0 04 00 01 FF FF 00 00 02 06 00 00 00 01 00 02 00 03 00 04 00 05 00"},
        Golden{"Model K10", 0xD041, {}, "41 D0 04 00 01 FF FF 00 00 02 02 00 00 00 01 00"},
        // A code with high bits set answers as its low 16 bits.
        Golden{"Model P61", 0x10003, {}, "03 00 06 00 00 00 00 00 00 00 00 00 00 00"},
        Golden{"Model K10", 0xFFFFD049, {}, "49 D0 06 00 00 01 01 00 00 01 01 00 00 00"}));

// ---- Sizes that depend on the row and the context ---------------------------

struct SizeCase {
    const char *name;
    std::uint32_t code;
    std::optional<std::uint32_t> context;
    std::uint32_t querySize;        // the size query answers this
    std::optional<std::uint32_t> fillSize;  // and the fill writes this, or is refused
};

void PrintTo(const SizeCase &sizes, std::ostream *out)
{
    *out << sizes.name << " 0x" << std::hex << sizes.code;
    if (sizes.context) {
        *out << " context 0x" << *sizes.context;
    }
}

class DescSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(DescSizes, SizeQueryAndFillAgreeOrTheFillIsRefused)
{
    const SizeCase &sizes = GetParam();
    const zv::Answer answer = zv::Desc(sizes.name, sizes.code, sizes.context);
    ASSERT_EQ(answer.queryResult, RESULT_OK);
    EXPECT_EQ(answer.querySize, sizes.querySize);
    if (sizes.fillSize) {
        ASSERT_EQ(answer.fillResult, RESULT_OK);
        EXPECT_EQ(answer.fillSize, *sizes.fillSize);
        EXPECT_EQ(answer.bytes.size(), *sizes.fillSize);
    } else {
        EXPECT_EQ(answer.fillResult, RESULT_INVALID_PARAMETER);
        EXPECT_EQ(answer.fillSize, zv::kSizeSentinel);
    }
    EXPECT_TRUE(answer.bufferBeyondIntact);
}

INSTANTIATE_TEST_SUITE_P(
    ContextAndRows, DescSizes,
    testing::Values(
        SizeCase{"Model K10", 0xD00A, 0u, 15, 15},
        SizeCase{"Model K10", 0xD00A, 4u, 13, 13},
        // Outside ModelGroupD00A the context value 4 changes nothing.
        SizeCase{"Model K90", 0xD00A, 4u, 15, 15},
        SizeCase{"Model B10", 0xD00A, 4u, 14, 14},
        // "ShootingModeM" as the caller's name finds its own row, at any context.
        SizeCase{"ShootingModeM", 0xD00A, {}, 13, 13},
        SizeCase{"ShootingModeM", 0xD00A, 4u, 13, 13},
        SizeCase{"Model K19", 0xD01C, 4u, 20, 20},
        SizeCase{"Model K19", 0xD01C, 0u, 22, 22},
        SizeCase{"Model P61", 0xD01E, 0x7FFEu, 98, 98},
        SizeCase{"Model P61", 0xD01E, 0x7FFFu, 102, 102},
        SizeCase{"Model P61", 0xD01E, 5u, 102, std::nullopt},
        SizeCase{"Model P61", 0xD01E, 0u, 102, std::nullopt},
        SizeCase{"Model P61", 0xD01E, {}, 102, std::nullopt},
        SizeCase{"Model K10", 0xD040, 1u, 24, 24},
        SizeCase{"Model K10", 0xD040, 4u, 24, 24},
        SizeCase{"Model K10", 0xD040, 0u, 24, std::nullopt},
        SizeCase{"Model K10", 0xD040, {}, 24, std::nullopt},
        SizeCase{"Model K10", 0xD02C, {}, 316, 316},
        SizeCase{"Model R5", 0xD02C, {}, 288, 288},
        SizeCase{"Model K10", 0xD032, {}, 528, 528},
        SizeCase{"Model K10", 0xD048, {}, 142, 142},
        SizeCase{"Model K10", 0xD046, {}, 10, 10},
        // The context changes nothing for codes that do not look at it.
        SizeCase{"Model P61", 0x0003, 4u, 14, 14},
        SizeCase{"Model P61", 0x0003, 0x7FFFu, 14, 14}));

// ---- The array list of 0xD02C and the string of 0xD032 ----------------------

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t> &bytes, std::size_t offset,
                                std::size_t count)
{
    return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

TEST(DescD02C, NineImageTypesMakeNineSixElementValues)
{
    const zv::Answer answer = zv::Desc("Model K10", 0xD02C);
    ASSERT_EQ(answer.fillResult, RESULT_OK);
    ASSERT_EQ(answer.bytes.size(), 316u);
    EXPECT_EQ(Slice(answer.bytes, 0, 9), Hex("2C D0 06 40 00 06 00 00 00"));
    EXPECT_EQ(Slice(answer.bytes, 33, 4), Hex("06 00 00 00"));
    EXPECT_EQ(Slice(answer.bytes, 61, 3), Hex("02 09 00"));
    // The seventh image type of Model K10 is (480, 640, 5).
    EXPECT_EQ(Slice(answer.bytes, 64 + 28 * 6, 28),
              Hex("06 00 00 00 E0 01 00 00 80 02 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00"
                  " 00 00"));
}

TEST(DescD02C, SpecialModelPairsItsLastImageTypeWithItsFirstThree)
{
    const zv::Answer answer = zv::Desc("Model R5", 0xD02C);
    ASSERT_EQ(answer.fillResult, RESULT_OK);
    ASSERT_EQ(answer.bytes.size(), 288u);
    EXPECT_EQ(Slice(answer.bytes, 62, 2), Hex("08 00"));
    // Model R5: (1200, 1600, 5), (1200, 1600, 3), (768, 1024, 5), ..., last (1536, 2048, 16).
    const char *last = "06 00 00 00 00 06 00 00 00 08 00 00 10 00 00 00 ";
    EXPECT_EQ(Slice(answer.bytes, 64 + 28 * 5, 28),
              Hex((std::string(last) + "B0 04 00 00 40 06 00 00 05 00 00 00").c_str()));
    EXPECT_EQ(Slice(answer.bytes, 64 + 28 * 6, 28),
              Hex((std::string(last) + "B0 04 00 00 40 06 00 00 03 00 00 00").c_str()));
    EXPECT_EQ(Slice(answer.bytes, 64 + 28 * 7, 28),
              Hex((std::string(last) + "00 03 00 00 00 04 00 00 05 00 00 00").c_str()));
}

TEST(DescD032, NameOfNineCharactersFillsBothFieldsWithZerosAfterItsNul)
{
    const zv::Answer answer = zv::Desc("Model K10", 0xD032);
    ASSERT_EQ(answer.fillResult, RESULT_OK);
    ASSERT_EQ(answer.bytes.size(), 528u);
    EXPECT_EQ(Slice(answer.bytes, 0, 5), Hex("32 D0 FF FF 00"));
    for (std::size_t count : {std::size_t{5}, std::size_t{266}}) {
        EXPECT_EQ(answer.bytes[count], 10u);
        EXPECT_EQ(std::string(answer.bytes.begin() + static_cast<std::ptrdiff_t>(count + 1),
                              answer.bytes.begin() + static_cast<std::ptrdiff_t>(count + 10)),
                  "Model K10");
        EXPECT_EQ(Slice(answer.bytes, count + 10, 251), std::vector<std::uint8_t>(251, 0));
    }
    EXPECT_EQ(answer.bytes[527], 0u);
}

TEST(DescD049, TwoNamesOfOneModelGiveTheSameId)
{
    const zv::Answer full = zv::Desc("Model P61", 0xD049);
    const zv::Answer list = zv::Desc("Model R6, Model P6, Model Q6", 0xD049);
    ASSERT_EQ(full.fillResult, RESULT_OK);
    EXPECT_EQ(full.bytes, list.bytes);
    EXPECT_EQ(full.bytes, Hex("49 D0 06 00 00 02 01 00 00 02 01 00 00 00"));
}

}  // namespace
