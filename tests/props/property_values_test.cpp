// ZvGetDevicePropValue: the bare current values, their sizes and what it
// refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "props/zv_calls.h"

namespace {

using zv::Hex;

struct ValueCase {
    const char *name;
    std::uint32_t code;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const ValueCase &value, std::ostream *out)
{
    *out << value.name << " 0x" << std::hex << value.code;
}

class ValueGolden : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueGolden, SizeQueryAndFillGiveTheseBytes)
{
    const ValueCase &value = GetParam();
    const zv::Answer answer = zv::Value(value.name, value.code);
    ASSERT_EQ(answer.queryResult, RESULT_OK);
    EXPECT_EQ(answer.querySize, value.bytes.size());
    ASSERT_EQ(answer.fillResult, RESULT_OK);
    EXPECT_EQ(answer.bytes, value.bytes);
    EXPECT_TRUE(answer.bufferBeyondIntact);
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> head, std::size_t zeros)
{
    head.insert(head.end(), zeros, 0);
    return head;
}

std::vector<std::uint8_t> StringValue(const std::string &name)
{
    std::vector<std::uint8_t> bytes(261, 0);
    bytes[0] = static_cast<std::uint8_t>(name.size() + 1);
    for (std::size_t i = 0; i < name.size(); ++i) {
        bytes[1 + i] = static_cast<std::uint8_t>(name[i]);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ValueGolden,
    testing::Values(
        ValueCase{"Model W10", 0x0001, Hex("20 00 01 00")},
        ValueCase{"Model X1", 0x0002, Hex("01 00 00 00")},
        ValueCase{"Model P61", 0x0003, Hex("00 00 00 00")},
        ValueCase{"Model P61", 0x0004, Hex("01 00 00 00")},
        ValueCase{"Model P61", 0x5A01, Hex("0F 00 00 00")},
        ValueCase{"Model W10", 0x5A02, Hex("01 00 00 00")},
        ValueCase{"Model K10", 0xD02C, Concat(Hex("06 00 00 00"), 24)},
        ValueCase{"Model C70 Pro Zoom", 0xD02C, Concat(Hex("06 00 00 00"), 24)},
        ValueCase{"Model W10", 0xD02D,
                  Hex("04 00 00 00 70 00 00 00 00 00 00 00 9F 00 00 00 07 00 00 00")},
        ValueCase{"Model K10", 0xD02D,
                  Hex("04 00 00 00 77 00 00 00 00 00 00 00 9F 00 00 00 00 00 00 00")},
        ValueCase{"Model K10", 0xD032, StringValue("Model K10")},
        ValueCase{"Model K10", 0xD046, Hex("01 01")},
        ValueCase{"Model K10", 0xD047, Hex("02 00")},
        ValueCase{"Model K50", 0xD048,
                  Hex("10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                      " 00 00 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 40 06 00 00 0D 07 00"
                      " 00 00 00 00 00 00 00 00 00 00 00 00 00 20 03 00 00 00 30 00")},
        ValueCase{"Model K10", 0xD049, Hex("01 01 00 00")},
        ValueCase{"Model K10", 0x1D049, Hex("01 01 00 00")},
        ValueCase{"Model K10", 0xFFFFD049, Hex("01 01 00 00")}));

TEST(ValueD032, NineCharacterNameIsCountNameNulAnd250Zeros)
{
    const zv::Answer answer = zv::Value("Model K10", 0xD032);
    ASSERT_EQ(answer.fillResult, RESULT_OK);
    ASSERT_EQ(answer.bytes.size(), 261u);
    EXPECT_EQ(answer.bytes[0], 0x0Au);
    EXPECT_EQ(std::string(answer.bytes.begin() + 1, answer.bytes.begin() + 10), "Model K10");
    EXPECT_EQ(std::vector<std::uint8_t>(answer.bytes.begin() + 10, answer.bytes.end()),
              std::vector<std::uint8_t>(251, 0));
}

TEST(ValueCodes, ExactlyTheThirteenCodesHaveValues)
{
    const std::set<std::uint32_t> expected = {0x0001, 0x0002, 0x0003, 0x0004, 0x5A01,
                                              0x5A02, 0xD02C, 0xD02D, 0xD032, 0xD046,
                                              0xD047, 0xD048, 0xD049};
    std::set<std::uint32_t> answered;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        for (const char *name : {"Model P61", "Model X1"}) {
            std::uint32_t size = zv::kSizeSentinel;
            if (ZvGetDevicePropValue(name, code, &size, nullptr, 0) == RESULT_OK) {
                answered.insert(code);
            } else {
                ASSERT_EQ(size, zv::kSizeSentinel) << std::hex << code;
            }
        }
    }
    EXPECT_EQ(answered, expected);
}

struct ValueRefusal {
    const char *why;
    std::string name;
    std::uint32_t code;
};

void PrintTo(const ValueRefusal &refusal, std::ostream *out)
{
    *out << refusal.why;
}

class ValueRefused : public testing::TestWithParam<ValueRefusal> {};

TEST_P(ValueRefused, SizeQueryAndFillAreRefusedAndWriteNothing)
{
    const ValueRefusal &refusal = GetParam();
    const zv::Answer answer = zv::Value(refusal.name, refusal.code);
    EXPECT_EQ(answer.queryResult, RESULT_INVALID_PARAMETER);
    EXPECT_EQ(answer.querySize, zv::kSizeSentinel);
    EXPECT_EQ(answer.fillResult, RESULT_INVALID_PARAMETER);
    EXPECT_EQ(answer.fillSize, zv::kSizeSentinel);
    EXPECT_TRUE(answer.bufferBeyondIntact);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, ValueRefused,
    testing::Values(
        ValueRefusal{"enumerated code 0xD00A", "Model K10", 0xD00A},
        ValueRefusal{"enumerated code 0xD01C", "Model K10", 0xD01C},
        ValueRefusal{"enumerated code 0xD040", "Model K10", 0xD040},
        ValueRefusal{"enumerated code 0xD041", "Model K10", 0xD041},
        ValueRefusal{"code 0x0005", "Model K10", 0x0005},
        ValueRefusal{"empty name", "", 0xD049},
        ValueRefusal{"unknown camera", "Model K40", 0xD049},
        ValueRefusal{"0x0002 holds other models", "Model K10", 0x0002},
        ValueRefusal{"0x0003 holds ModelGroupD01E only", "Model K10", 0x0003},
        ValueRefusal{"0xD032: comma list", "Model R6, Model P6, Model Q6", 0xD032},
        ValueRefusal{"0xD032: short regional name", "Model P6", 0xD032},
        ValueRefusal{"0xD032: a model that hosts do not list", "Model T10", 0xD032},
        ValueRefusal{"300 characters", "Model K10" + std::string(291, 'x'), 0xD049},
        ValueRefusal{"260 characters", std::string(260, 'M'), 0xD032}));

TEST(ValueArguments, FifthArgumentChangesNothing)
{
    for (std::uint32_t code : {0x0001u, 0xD02Du, 0xD032u, 0xD048u, 0xD00Au}) {
        const zv::Answer plain = zv::Value("Model K10", code, 0);
        for (std::uint32_t reserved : {1u, 4u, 0x7FFFu, 0xFFFFFFFFu}) {
            const zv::Answer other = zv::Value("Model K10", code, reserved);
            EXPECT_EQ(other.queryResult, plain.queryResult);
            EXPECT_EQ(other.querySize, plain.querySize);
            EXPECT_EQ(other.fillResult, plain.fillResult);
            EXPECT_EQ(other.bytes, plain.bytes);
        }
    }
}

}  // namespace
