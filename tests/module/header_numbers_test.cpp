// The named numbers of the public header: each name holds the number that
// the library's own tables give it, the version is the project's, and the
// property codes named for what they hold answer with what they are named
// for.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "items/item_names.h"
#include "header_numbers.h"
#include "props/property_desc_shapes.h"
#include "props/property_names.h"
#include "props/value_encoding.h"

#if !defined(CAMDATA_PROJECT_VERSION_MAJOR) || !defined(CAMDATA_PROJECT_VERSION_MINOR) || \
    !defined(CAMDATA_PROJECT_VERSION_PATCH)
#error "the build defines CAMDATA_PROJECT_VERSION_MAJOR, _MINOR and _PATCH from CMake"
#endif

namespace camdata::test {
namespace {

std::map<std::string, unsigned long> HeaderNumbers()
{
    std::map<std::string, unsigned long> numbers;
    for (std::size_t i = 0; i < CAMDATA_HEADER_NUMBER_COUNT; ++i) {
        EXPECT_TRUE(numbers.emplace(camdata_header_numbers[i].name,
                                    camdata_header_numbers[i].value)
                        .second)
            << camdata_header_numbers[i].name << " twice";
    }
    return numbers;
}

std::size_t CountWithPrefix(const std::map<std::string, unsigned long> &numbers,
                            const std::string &prefix)
{
    std::size_t count = 0;
    for (const auto &number : numbers) {
        count += number.first.rfind(prefix, 0) == 0 ? 1u : 0u;
    }
    return count;
}

TEST(HeaderNumbers, TheVersionIsTheProjects)
{
    EXPECT_EQ(CAMDATA_VERSION_MAJOR, CAMDATA_PROJECT_VERSION_MAJOR);
    EXPECT_EQ(CAMDATA_VERSION_MINOR, CAMDATA_PROJECT_VERSION_MINOR);
    EXPECT_EQ(CAMDATA_VERSION_PATCH, CAMDATA_PROJECT_VERSION_PATCH);
    EXPECT_EQ(CAMDATA_VERSION_NUMBER, CAMDATA_PROJECT_VERSION_MAJOR * 10000 +
                                          CAMDATA_PROJECT_VERSION_MINOR * 100 +
                                          CAMDATA_PROJECT_VERSION_PATCH);
}

// CAMDATA_ITEM_ and the item's key in upper case, for each of the twenty.
TEST(HeaderNumbers, EveryItemHasItsName)
{
    const auto numbers = HeaderNumbers();
    for (const camdata::ItemName &item : camdata::kItemNames) {
        std::string name = "CAMDATA_ITEM_";
        for (const char *c = item.key; *c != '\0'; ++c) {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        }
        const auto found = numbers.find(name);
        ASSERT_NE(found, numbers.end()) << name;
        EXPECT_EQ(found->second, item.item) << name;
    }
    EXPECT_EQ(CountWithPrefix(numbers, "CAMDATA_ITEM_"), 20u);
}

// CAMDATA_PROP_ and four hex digits for each code served, and five more
// names for what a code holds.
TEST(HeaderNumbers, EveryPropertyCodeHasItsName)
{
    const auto numbers = HeaderNumbers();
    for (const camdata::props::PropertyName &property : camdata::props::kPropertyNames) {
        char name[32];
        std::snprintf(name, sizeof name, "CAMDATA_PROP_%04X", property.code);
        const auto found = numbers.find(name);
        ASSERT_NE(found, numbers.end()) << name;
        EXPECT_EQ(found->second, property.code) << name;
    }
    EXPECT_EQ(CountWithPrefix(numbers, "CAMDATA_PROP_"), 26u + 5u);
    for (const auto &number : numbers) {
        if (number.first.rfind("CAMDATA_PROP_", 0) == 0) {
            EXPECT_NE(camdata::props::FindPropertyName(static_cast<std::uint32_t>(number.second)),
                      nullptr)
                << number.first << " is not a code the library serves";
        }
    }
}

TEST(HeaderNumbers, DataTypesAndFormsAreTheOnesTheLibraryWrites)
{
    EXPECT_EQ(CAMDATA_PTP_UINT8, camdata::props::kDataTypeUint8);
    EXPECT_EQ(CAMDATA_PTP_UINT16, camdata::props::kDataTypeUint16);
    EXPECT_EQ(CAMDATA_PTP_UINT32, camdata::props::kDataTypeUint32);
    EXPECT_EQ(CAMDATA_PTP_AUINT32, camdata::props::kDataTypeAuint32);
    EXPECT_EQ(CAMDATA_PTP_AUINT32, CAMDATA_PTP_ARRAY + CAMDATA_PTP_UINT32);
    EXPECT_EQ(CAMDATA_PTP_STR, camdata::props::kDataTypeString);
    EXPECT_EQ(CAMDATA_PTP_FORM_NONE, camdata::props::kFormNone);
    EXPECT_EQ(CAMDATA_PTP_FORM_ENUMERATION, camdata::props::kFormEnumeration);
    // The integer types run 1 to 10, signed before unsigned of each width.
    const unsigned long integers[] = {
        CAMDATA_PTP_INT8,  CAMDATA_PTP_UINT8,  CAMDATA_PTP_INT16,  CAMDATA_PTP_UINT16,
        CAMDATA_PTP_INT32, CAMDATA_PTP_UINT32, CAMDATA_PTP_INT64,  CAMDATA_PTP_UINT64,
        CAMDATA_PTP_INT128, CAMDATA_PTP_UINT128,
    };
    for (unsigned long i = 0; i < sizeof integers / sizeof integers[0]; ++i) {
        EXPECT_EQ(integers[i], i + 1);
    }
    EXPECT_EQ(CAMDATA_PTP_UNDEF, 0u);
}

std::vector<std::uint8_t> Item(CamData *record, std::uint32_t item)
{
    std::uint32_t size = 0;
    EXPECT_EQ(QsGetCamData(record, item, &size, nullptr), RESULT_OK) << item;
    std::vector<std::uint8_t> bytes(size + 1u);
    EXPECT_EQ(QsGetCamData(record, item, &size, bytes.data()), RESULT_OK) << item;
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> Value(const std::string &name, std::uint32_t code)
{
    std::uint32_t size = 0;
    if (ZvGetDevicePropValue(name.c_str(), code, &size, nullptr, 0) != RESULT_OK) {
        return {};
    }
    std::vector<std::uint8_t> bytes(size + 1u);
    EXPECT_EQ(ZvGetDevicePropValue(name.c_str(), code, &size, bytes.data(), 0), RESULT_OK);
    bytes.resize(size);
    return bytes;
}

std::uint32_t U32(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    if (bytes.size() < at + 4) {
        return 0xFFFFFFFFu;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

// For every catalogue model under its catalogue name: the model id, the
// item-13 flags and the thumbnail area that the property codes are named
// for are the record's items.
TEST(HeaderNumbers, NamedPropertiesHoldWhatTheyAreNamedFor)
{
    std::uint32_t id = 0;
    std::uint32_t models = 0;
    for (std::uint32_t index = 0; QsEnumCamModelID(index, &id) == RESULT_OK; ++index) {
        CamData *record = nullptr;
        ASSERT_EQ(QsCamDataResetByID(id, &record), RESULT_OK);
        const std::vector<std::uint8_t> name_bytes = Item(record, CAMDATA_ITEM_MODEL_NAME);
        const std::string name(name_bytes.begin(), name_bytes.end() - 1);
        SCOPED_TRACE(name);
        EXPECT_EQ(U32(Value(name, CAMDATA_PROP_MODEL_ID), 0),
                  U32(Item(record, CAMDATA_ITEM_MODEL_ID), 0));
        EXPECT_EQ(U32(Value(name, CAMDATA_PROP_ITEM13_FLAGS), 0),
                  U32(Item(record, CAMDATA_ITEM_ITEM13_FLAGS), 0));
        // Item 11 is left, right, top, bottom, all zero for the whole
        // thumbnail; the property is a 4-element array of bottom, left,
        // right, top in inclusive coordinates.
        const std::vector<std::uint8_t> area = Item(record, CAMDATA_ITEM_THUMBNAIL_AREA);
        std::uint32_t left = U32(area, 0), right = U32(area, 4), top = U32(area, 8),
                      bottom = U32(area, 12);
        if (left == 0 && right == 0 && top == 0 && bottom == 0) {
            right = 159;
            bottom = 119;
        }
        const std::vector<std::uint8_t> quad = Value(name, CAMDATA_PROP_THUMBNAIL_AREA);
        EXPECT_EQ(U32(quad, 0), 4u);
        EXPECT_EQ(U32(quad, 4), bottom);
        EXPECT_EQ(U32(quad, 8), left);
        EXPECT_EQ(U32(quad, 12), right);
        EXPECT_EQ(U32(quad, 16), top);
        EXPECT_EQ(U32(Value(name, CAMDATA_PROP_IMAGE_TYPES), 0), 6u);
        QsCamDataRelease(record);
        ++models;
    }
    EXPECT_EQ(models, 41u);
}

// The name code's value is the name itself, for every name of the list.
TEST(HeaderNumbers, TheModelNamePropertyHoldsTheName)
{
    std::uint32_t count = 0;
    ASSERT_EQ(ZvEnumCamModelName(&count, nullptr), RESULT_OK);
    std::vector<std::uint8_t> list(4 + CAMDATA_MODEL_NAME_SLOT_BYTES * count);
    ASSERT_EQ(ZvEnumCamModelName(&count, list.data()), RESULT_OK);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string name(reinterpret_cast<const char *>(&list[4 + 260 * i]));
        const std::vector<std::uint8_t> value = Value(name, CAMDATA_PROP_MODEL_NAME);
        ASSERT_EQ(value.size(), 261u) << name;
        EXPECT_EQ(value[0], name.size() + 1) << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&value[1])), name);
    }
}

}  // namespace
}  // namespace camdata::test
