// A set value in JSON written as the property's DataType takes it, and the
// values that are not one refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ptpcam/control/property_value.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// Covers both ends of the signed and unsigned ranges, arrays and strings, each compared byte for
// byte.
TEST(PropertyValue, WritesEachTypeLittleEndian)
{
    struct Case {
        std::uint16_t type;
        json value;
        Bytes wire;
    };
    // An array is a four-byte element count and then its elements: {1, 0x200} gives 02 00 00 00,
    // 01 00, 00 02. A string starts with one byte counting its two-byte units, the closing zero
    // included, so "Ab" counts 3. The empty string is the single byte 0, with no closing zero.
    const Case cases[] = {
        {0x0001, -1,                      {0xFF}},
        {0x0001, 127,                     {0x7F}},
        {0x0002, 255,                     {0xFF}},
        {0x0003, -32768,                  {0x00, 0x80}},
        {0x0004, 0x3001,                  {0x01, 0x30}},
        {0x0005, -2,                      {0xFE, 0xFF, 0xFF, 0xFF}},
        {0x0006, 0x12345678u,             {0x78, 0x56, 0x34, 0x12}},
        {0x0008, 0xFFFFFFFFFFFFFFFFull,   {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x4004, json::array({1, 0x200}), {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02}},
        {0x4002, json::array(),           {0x00, 0x00, 0x00, 0x00}},
        {0xFFFF, "Ab",                    {0x03, 'A', 0x00, 'b', 0x00, 0x00, 0x00}},
        {0xFFFF, "",                      {0x00}},
    };
    for (const Case &c : cases) {
        // The byte already there must survive: the value is appended to the buffer, not written
        // over it.
        Bytes wire{0xAA};
        std::string error;
        ASSERT_TRUE(PropertyValueToWire(c.type, c.value, &wire, &error))
            << c.type << " " << c.value << ": " << error;
        Bytes expected{0xAA};
        expected.insert(expected.end(), c.wire.begin(), c.wire.end());
        EXPECT_EQ(wire, expected) << c.type << " " << c.value;
    }
}

TEST(PropertyValue, RefusesWhatIsNoValueOfTheTypeAndWritesNothing)
{
    struct Case {
        std::uint16_t type;
        json value;
    };
    // The integer rows sit just outside a type's range, such as 128 and -129 for 0x0001. In {1,
    // -1} the first element is good, so the count and that element must not be left behind when
    // the second is refused.
    const Case cases[] = {
        {0x0001, 128},   {0x0001, -129},  {0x0002, 256},         {0x0002, -1},
        {0x0004, 65536}, {0x0006, -1},    {0x0007, 0x8000000000000000ull},
        {0x0002, "1"},   {0xFFFF, 1},     {0x4004, 3},           {0x4004, json::array({1, -1})},
        {0x4002, json::array({1, 256})},  {0x000A, 1},           {0x0000, 1},
        // Longer than a PTP string holds (254 units), in one- and two-unit characters.
        {0xFFFF, std::string(255, '1')},  {0xFFFF, std::string(127, '1') + [] {
             std::string pairs;
             // 64 pairs are 128 units, and with the 127 digits make 255, one too many. Counted as
             // characters the string is only 191 long, so the limit has to be applied to the
             // UTF-16 units.
             for (int i = 0; i < 64; ++i) {
                 pairs += "\xF0\x9F\x93\xB7";  // U+1F4F7, a surrogate pair
             }
             return pairs;
         }()},
    };
    for (const Case &c : cases) {
        Bytes wire{0xAA};
        std::string error;
        EXPECT_FALSE(PropertyValueToWire(c.type, c.value, &wire, &error)) << c.type << " " << c.value;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(wire, Bytes{0xAA});
    }
    // The longest a PTP string holds is written whole.
    Bytes wire;
    std::string error;
    ASSERT_TRUE(PropertyValueToWire(0xFFFF, std::string(254, '1'), &wire, &error)) << error;
    // 254 characters and the closing zero are 255 units of two bytes behind the count byte, 511
    // bytes in all; 255 is also the most that one count byte can say.
    EXPECT_EQ(wire.size(), 1u + 255u * 2u);
    EXPECT_EQ(wire.front(), 255);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
