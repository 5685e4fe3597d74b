// Every dataset that the shipped tables produce, read back with the tests'
// own PTP reader: for all names, all 26 codes and the context values that
// matter, ZvGetDevicePropDesc answers exactly what the tables hold, or
// refuses exactly where it should; and every bare value equals the
// CurrentValue of its description.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "data/property_tables.h"
#include "props/property_tables_view.h"
#include "props/ptp_property_desc_reader.h"
#include "props/zv_calls.h"

namespace {

using namespace camdata;
using ptp::PropDesc;
using ptp::PropValue;
using tables::Listed;
using tables::Lookup;

constexpr std::uint16_t kDescribedCodes[] = {
    0x0001, 0x0002, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD00A, 0xD00C, 0xD00D,
    0xD010, 0xD011, 0xD012, 0xD013, 0xD01C, 0xD01D, 0xD01E, 0xD01F, 0xD02C,
    0xD02D, 0xD032, 0xD040, 0xD041, 0xD046, 0xD047, 0xD048, 0xD049,
};

constexpr std::uint16_t kValueCodes[] = {
    0x0001, 0x0002, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD02C,
    0xD02D, 0xD032, 0xD046, 0xD047, 0xD048, 0xD049,
};

// ---- What a description must hold, from the tables ---------------------------------

PropDesc Scalar(std::uint16_t code, std::uint16_t dataType, std::uint64_t value)
{
    PropDesc desc;
    desc.code = code;
    desc.dataType = dataType;
    desc.factoryDefault = desc.current = PropValue::Number(value);
    return desc;
}

PropDesc Enumeration(std::uint16_t code, std::uint16_t dataType, std::uint8_t getSet,
                     const std::vector<std::uint32_t> &values)
{
    PropDesc desc;
    desc.code = code;
    desc.dataType = dataType;
    desc.getSet = getSet;
    desc.factoryDefault = PropValue::Number(dataType == 0x0002 ? 0xFF : 0xFFFF);
    desc.current = PropValue::Number(0);
    desc.formFlag = 0x02;
    for (std::uint32_t value : values) {
        desc.supported.push_back(PropValue::Number(dataType == 0x0002 ? (value & 0xFF) : value));
    }
    return desc;
}

template <typename Row>
PropDesc FixedArray(std::uint16_t code, const Row &row)
{
    PropDesc desc;
    desc.code = code;
    desc.dataType = 0x4006;
    desc.factoryDefault = desc.current =
        PropValue::Array(std::vector<std::uint64_t>(std::begin(row.values), std::end(row.values)));
    return desc;
}

PropDesc ImageTypes(const ModelTripleRow &row, bool paired)
{
    PropDesc desc;
    desc.code = 0xD02C;
    desc.dataType = 0x4006;
    desc.factoryDefault = desc.current = PropValue::Array(std::vector<std::uint64_t>(6, 0));
    desc.formFlag = 0x02;
    for (std::uint32_t i = 0; i < row.count; ++i) {
        const ImageTypeEntry &e = row.entries[i];
        desc.supported.push_back(PropValue::Array({e.height, e.width, e.kind, 0, 0, 0}));
    }
    if (paired) {
        const ImageTypeEntry &last = row.entries[row.count - 1];
        for (std::uint32_t i = 0; i < 3; ++i) {
            const ImageTypeEntry &e = row.entries[i];
            desc.supported.push_back(
                PropValue::Array({last.height, last.width, last.kind, e.height, e.width, e.kind}));
        }
    }
    return desc;
}

template <typename Row>
std::optional<PropDesc> ListOf(std::uint16_t code, const Row *table, const std::string &key,
                               std::uint16_t dataType, std::uint8_t getSet)
{
    const Row *row = Lookup(table, key);
    if (row == nullptr) {
        return std::nullopt;
    }
    return Enumeration(code, dataType, getSet,
                       std::vector<std::uint32_t>(row->values, row->values + row->count));
}

template <typename Row>
std::optional<PropDesc> ScalarOf(std::uint16_t code, const Row *table, const std::string &name,
                                 std::uint16_t dataType)
{
    const Row *row = Lookup(table, name);
    if (row == nullptr) {
        return std::nullopt;
    }
    return Scalar(code, dataType, row->value);
}

// The description that code, name and context must give, or nothing for a
// refusal; `fill` tells a call with a buffer from a size query.
std::optional<PropDesc> Expected(std::uint16_t code, const std::string &name,
                                 std::optional<std::uint32_t> context, bool fill)
{
    const std::uint32_t value = context.value_or(0);
    switch (code) {
    case 0x0001: return ScalarOf(code, kTable0001, name, 0x0006);
    case 0x0002: return ScalarOf(code, kTable0002, name, 0x0006);
    case 0x0003: return ScalarOf(code, kTable0003, name, 0x0006);
    case 0x0004: return ScalarOf(code, kTable0004, name, 0x0006);
    case 0x5A01: return ScalarOf(code, kTable5A01, name, 0x0006);
    case 0x5A02: return ScalarOf(code, kTable5A02, name, 0x0006);
    case 0xD049: return ScalarOf(code, kTableD049, name, 0x0006);
    case 0xD046: return ScalarOf(code, kTableD046, name, 0x0004);
    case 0xD047: return ScalarOf(code, kTableD047, name, 0x0004);
    case 0xD00A: {
        const bool substitute = value == 4 && Listed(kModelGroupD00A, name);
        return ListOf(code, kTableD00A, substitute ? "ShootingModeM" : name, 0x0002, 1);
    }
    case 0xD00C: return ListOf(code, kTableD00C, name, 0x0002, 1);
    case 0xD00D: {
        if (Lookup(kTableD00D, name) == nullptr) {
            return std::nullopt;
        }
        PropDesc desc = Scalar(code, 0x0002, 0);
        desc.factoryDefault = PropValue::Number(0xFF);
        return desc;
    }
    case 0xD010: return ListOf(code, kTableD010, name, 0x0002, 1);
    case 0xD011: return ListOf(code, kTableD011, name, 0x0002, 1);
    case 0xD012: return ListOf(code, kTableD012, name, 0x0004, 1);
    case 0xD013: return ListOf(code, kTableD013, name, 0x0002, 1);
    case 0xD01C:
        if (name == "Model K19") {
            return ListOf(code, kTableD01C, value == 4 ? "907 Exp" : name, 0x0004, 1);
        }
        if (Listed(kModelGroupD01C, name)) {
            return ListOf(code, kTableD01C, value == 4 ? "Not 907 Exp" : "Not 907", 0x0004, 1);
        }
        return std::nullopt;
    case 0xD01D: return ListOf(code, kTableD01D, name, 0x0004, 1);
    case 0xD01E:
        if (!Listed(kModelGroupD01E, name)) {
            return std::nullopt;
        }
        if (context == 0x7FFFu) {
            return ListOf(code, kTableD01E, "Open", 0x0004, 1);
        }
        if (context == 0x7FFEu) {
            return ListOf(code, kTableD01E, "Max", 0x0004, 1);
        }
        if (fill) {
            return std::nullopt;
        }
        return ListOf(code, kTableD01E, "Open", 0x0004, 1);
    case 0xD01F: return ListOf(code, kTableD01F, name, 0x0002, 0);
    case 0xD02C: {
        const ModelTripleRow *row = Lookup(kTableD02C, name);
        if (row == nullptr) {
            return std::nullopt;
        }
        return ImageTypes(*row, name == "Model R5");
    }
    case 0xD02D: {
        const ModelQuadRow *row = Lookup(kTableD02D, name);
        return row == nullptr ? std::nullopt : std::optional<PropDesc>(FixedArray(code, *row));
    }
    case 0xD048: {
        const ModelSixteenRow *row = Lookup(kTableD048, name);
        return row == nullptr ? std::nullopt : std::optional<PropDesc>(FixedArray(code, *row));
    }
    case 0xD032: {
        if (!Listed(kModelNameList, name)) {
            return std::nullopt;
        }
        PropDesc desc;
        desc.code = code;
        desc.dataType = 0xFFFF;
        desc.factoryDefault = desc.current = PropValue::String(name);
        return desc;
    }
    case 0xD040:
        if (!(value == 1 || value == 4 || (value == 0 && !fill))) {
            return std::nullopt;
        }
        return ListOf(code, kTableD040, name, 0x0004, 1);
    case 0xD041: return ListOf(code, kTableD041, name, 0x0004, 1);
    default: return std::nullopt;
    }
}

// The encoded size of a dataset, from its decoded fields.
std::size_t ValueBytes(std::uint16_t dataType, const PropValue &value)
{
    switch (dataType) {
    case 0x0002: return 1;
    case 0x0004: return 2;
    case 0x0006: return 4;
    case 0x4006: return 4 + 4 * value.array.size();
    default: return 261;
    }
}

std::size_t DescBytes(const PropDesc &desc)
{
    std::size_t size = 6 + 2 * ValueBytes(desc.dataType, desc.current);
    if (desc.formFlag == 0x02) {
        size += 2;
        for (const PropValue &value : desc.supported) {
            size += ValueBytes(desc.dataType, value);
        }
    }
    return size;
}

// ---- Names and contexts to ask about -------------------------------------------------

std::vector<std::string> AllNames()
{
    tables::NameSet names;
    for (std::uint16_t code : kDescribedCodes) {
        for (const std::string &name : tables::RowNames(code)) {
            names.insert(name);
        }
    }
    for (const char *outsider : {"", "Model K40", "Model k10", "Model K10 ",
                                 "Model R6,Model P6,Model Q6", "Model X3"}) {
        names.insert(outsider);
    }
    names.insert("Model P61" + std::string(291, 'x'));
    return std::vector<std::string>(names.begin(), names.end());
}

const std::optional<std::uint32_t> kContexts[] = {
    std::nullopt, 0u, 1u, 2u, 3u, 4u, 5u, 0x7FFEu, 0x7FFFu, 0x10004u, 0xFFFFFFFFu,
};

TEST(DescReadback, EveryDatasetReadsBackAsTheTablesSay)
{
    std::size_t datasets = 0;
    for (const std::string &name : AllNames()) {
        for (std::uint16_t code : kDescribedCodes) {
            for (const std::optional<std::uint32_t> &context : kContexts) {
                SCOPED_TRACE(testing::Message() << '"' << name.substr(0, 40) << "\" 0x" << std::hex
                                                << code << " context "
                                                << (context ? std::to_string(*context) : "absent"));
                const zv::Answer answer = zv::Desc(name, code, context);
                const std::optional<PropDesc> query = Expected(code, name, context, false);
                const std::optional<PropDesc> fill = Expected(code, name, context, true);
                if (query) {
                    ASSERT_EQ(answer.queryResult, RESULT_OK);
                    EXPECT_EQ(answer.querySize, DescBytes(*query));
                } else {
                    ASSERT_EQ(answer.queryResult, RESULT_INVALID_PARAMETER);
                    EXPECT_EQ(answer.querySize, zv::kSizeSentinel);
                }
                EXPECT_TRUE(answer.bufferBeyondIntact);
                if (!fill) {
                    ASSERT_EQ(answer.fillResult, RESULT_INVALID_PARAMETER);
                    EXPECT_EQ(answer.fillSize, zv::kSizeSentinel);
                    continue;
                }
                ASSERT_EQ(answer.fillResult, RESULT_OK);
                EXPECT_EQ(answer.fillSize, answer.querySize);
                PropDesc read;
                ASSERT_EQ(ptp::ReadPropDesc(answer.bytes.data(), answer.bytes.size(), read),
                          ptp::ReadStatus::kOk);
                EXPECT_EQ(read, *fill);
                ++datasets;
            }
        }
    }
    // Every name of every table was answered at least once.
    EXPECT_GT(datasets, 5000u);
}

TEST(DescReadback, EveryValueIsTheCurrentValueOfItsDescription)
{
    const std::uint16_t dataTypes[] = {0x0006, 0x0006, 0x0006, 0x0006, 0x0006, 0x0006, 0x4006,
                                       0x4006, 0xFFFF, 0x0004, 0x0004, 0x4006, 0x0006};
    for (std::size_t c = 0; c < std::size(kValueCodes); ++c) {
        const std::uint16_t code = kValueCodes[c];
        const std::vector<std::string> names = tables::RowNames(code);
        ASSERT_FALSE(names.empty());
        for (const std::string &name : names) {
            SCOPED_TRACE(testing::Message() << name << " 0x" << std::hex << code);
            const zv::Answer value = zv::Value(name, code);
            const zv::Answer desc = zv::Desc(name, code);
            ASSERT_EQ(value.fillResult, RESULT_OK);
            ASSERT_EQ(desc.fillResult, RESULT_OK);
            EXPECT_EQ(value.querySize, value.bytes.size());
            EXPECT_TRUE(value.bufferBeyondIntact);
            // CurrentValue follows the header and FactoryDefaultValue, which has its size.
            const std::size_t size = value.bytes.size();
            ASSERT_GE(desc.bytes.size(), 5 + 2 * size);
            const auto current = desc.bytes.begin() + 5 + static_cast<std::ptrdiff_t>(size);
            const std::vector<std::uint8_t> currentValue(
                current, current + static_cast<std::ptrdiff_t>(size));
            EXPECT_EQ(currentValue, value.bytes);
            PropValue read;
            ASSERT_EQ(ptp::ReadPropValue(value.bytes.data(), size, dataTypes[c], read),
                      ptp::ReadStatus::kOk);
            PropDesc described;
            ASSERT_EQ(ptp::ReadPropDesc(desc.bytes.data(), desc.bytes.size(), described),
                      ptp::ReadStatus::kOk);
            EXPECT_EQ(described.dataType, dataTypes[c]);
            EXPECT_EQ(read, described.current);
        }
    }
}

// ---- The reader itself --------------------------------------------------------------

TEST(PtpReader, RefusesShortLongAndMalformedDatasets)
{
    const std::vector<std::uint8_t> good = zv::Hex("10 D0 02 00 01 FF 00 02 02 00 01 03");
    PropDesc desc;
    ASSERT_EQ(ptp::ReadPropDesc(good.data(), good.size(), desc), ptp::ReadStatus::kOk);
    EXPECT_EQ(ptp::ReadPropDesc(good.data(), good.size() - 1, desc), ptp::ReadStatus::kTruncated);
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_EQ(ptp::ReadPropDesc(longer.data(), longer.size(), desc),
              ptp::ReadStatus::kTrailingBytes);
    std::vector<std::uint8_t> badForm = good;
    badForm[7] = 0x03;
    EXPECT_EQ(ptp::ReadPropDesc(badForm.data(), badForm.size(), desc),
              ptp::ReadStatus::kUnknownForm);
    // A range form (which the library never writes): 50, 400, step 10.
    const std::vector<std::uint8_t> range =
        zv::Hex("05 50 04 00 01 64 00 64 00 01 32 00 90 01 0A 00");
    ASSERT_EQ(ptp::ReadPropDesc(range.data(), range.size(), desc), ptp::ReadStatus::kOk);
    EXPECT_EQ(desc.maximum, PropValue::Number(400));
    std::vector<std::uint8_t> text(261, 0);
    text[0] = 3;
    text[1] = 'A';
    text[2] = 'B';
    PropValue value;
    EXPECT_EQ(ptp::ReadPropValue(text.data(), text.size(), 0xFFFF, value), ptp::ReadStatus::kOk);
    EXPECT_EQ(value, PropValue::String("AB"));
    text[200] = 1;
    EXPECT_EQ(ptp::ReadPropValue(text.data(), text.size(), 0xFFFF, value),
              ptp::ReadStatus::kBadString);
}

}  // namespace
