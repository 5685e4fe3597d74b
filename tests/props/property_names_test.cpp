// The property names that tools print: what a name says of a code holds
// for every name the tables know, asked through the exported function.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "camdata/camdata.h"
#include "props/property_names.h"
#include "props/property_tables_view.h"

namespace {

using camdata::props::kPropertyNames;

// Every name that some table holds, the substitute keys included.
std::set<std::string> EveryRowName()
{
    std::set<std::string> names;
    for (const auto &property : kPropertyNames) {
        for (const std::string &name : tables::RowNames(property.code)) {
            names.insert(name);
        }
    }
    return names;
}

bool SizeOnly(const std::string &name, std::uint16_t code, const std::uint32_t *context)
{
    std::uint32_t size = 0;
    if (ZvGetDevicePropDesc(name.c_str(), code, &size, nullptr, context) != RESULT_OK) {
        return false;
    }
    unsigned char buffer[4096];
    std::uint32_t filled = 0;
    return size <= sizeof buffer &&
           ZvGetDevicePropDesc(name.c_str(), code, &filled, buffer, context) != RESULT_OK;
}

// A code that says why its size query may answer alone does so for some
// name and context; every other code never does, for any name and any of
// the contexts that matter.
TEST(PropertyNames, SayWhichCodesAnswerASizeAlone)
{
    const std::uint32_t contexts[] = {0, 1, 2, 4, 5, 0x7FFE, 0x7FFF, 0xFFFFFFFF};
    const std::set<std::string> names = EveryRowName();
    ASSERT_GT(names.size(), 63u);
    for (const auto &property : kPropertyNames) {
        bool seen = false;
        for (const std::string &name : names) {
            seen = seen || SizeOnly(name, property.code, nullptr);
            for (const std::uint32_t context : contexts) {
                seen = seen || SizeOnly(name, property.code, &context);
            }
        }
        EXPECT_EQ(seen, property.size_only[0] != '\0') << std::hex << property.code;
    }
}

// Codes with a value are those ZvGetDevicePropValue answers for some name;
// a code without one is refused for every name.
TEST(PropertyNames, SayWhichCodesHaveAValue)
{
    const std::set<std::string> names = EveryRowName();
    for (const auto &property : kPropertyNames) {
        bool answered = false;
        for (const std::string &name : names) {
            std::uint32_t size = 0;
            answered = answered ||
                       ZvGetDevicePropValue(name.c_str(), property.code, &size, nullptr, 0) ==
                           RESULT_OK;
        }
        EXPECT_EQ(answered, property.has_value) << std::hex << property.code;
    }
}

TEST(PropertyNames, FindTheLow16BitsOfACode)
{
    ASSERT_NE(camdata::props::FindPropertyName(0x1D049), nullptr);
    EXPECT_EQ(camdata::props::FindPropertyName(0x1D049)->code, 0xD049);
    EXPECT_EQ(camdata::props::FindPropertyName(0x0005), nullptr);
    EXPECT_EQ(camdata::props::FindPropertyName(0x0000), nullptr);
}

}  // namespace
