// The eight dataset shapes as written through a ByteWriter: header, sizes
// known before writing, and the edge cases of the lists and the string.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bytes/byte_writer.h"
#include "props/property_desc_shapes.h"
#include "props/zv_calls.h"

namespace {

using namespace camdata;
using namespace camdata::props;
using zv::Hex;

// Runs a shape once counting and once into a buffer of exactly that size,
// inside a larger area, and returns the bytes; fails on any write outside.
std::vector<std::uint8_t> Build(const std::function<void(ByteWriter &)> &shape)
{
    ByteWriter counter;
    shape(counter);
    const std::size_t size = counter.size();
    std::vector<std::uint8_t> area(size + 8, 0xA5);
    ByteWriter out(area.data(), size);
    shape(out);
    EXPECT_FALSE(out.overflowed());
    EXPECT_EQ(out.size(), size);
    for (std::size_t i = size; i < area.size(); ++i) {
        EXPECT_EQ(area[i], 0xA5) << "byte " << i << " past the dataset";
    }
    area.resize(size);
    return area;
}

TEST(WritePropDescHeader, WritesCodeDataTypeAndGetSetOnly)
{
    std::vector<std::uint8_t> area(8, 0xA5);
    ByteWriter out(area.data(), area.size());
    WritePropDescHeader(out, 0xD01C, 0x4006, 1);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(area, Hex("1C D0 06 40 01 A5 A5 A5"));
}

struct ShapeCase {
    const char *shape;
    std::function<void(ByteWriter &)> write;
    const char *bytes;
};

void PrintTo(const ShapeCase &shape, std::ostream *out)
{
    *out << shape.shape;
}

constexpr std::uint16_t kWords[] = {0x3001, 0x3003};
constexpr std::uint16_t kWordsBelow256[] = {1, 3, 0xFF};
constexpr std::uint16_t kWordsAbove255[] = {0x0101, 0x1FF};
constexpr std::uint8_t kBytes[] = {0x00, 0x01, 0x04};
constexpr std::uint32_t kQuad[] = {0x77, 0, 0x9F, 0};

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, WriteTheseBytes)
{
    EXPECT_EQ(Build(GetParam().write), Hex(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    EightShapes, Shapes,
    testing::Values(
        ShapeCase{"byte scalar", [](ByteWriter &out) { WriteByteScalar(out, 0xD00D, 0); },
                  "0D D0 02 00 00 FF 00 00"},
        ShapeCase{"word scalar", [](ByteWriter &out) { WriteWordScalar(out, 0xD047, 0, 2); },
                  "47 D0 04 00 00 02 00 02 00 00"},
        ShapeCase{"long scalar", [](ByteWriter &out) { WriteLongScalar(out, 0x0002, 0, 1); },
                  "02 00 06 00 00 01 00 00 00 01 00 00 00 00"},
        ShapeCase{"byte list of 8-bit elements",
                  [](ByteWriter &out) { WriteByteList(out, 0xD00C, 1, kBytes, 3); },
                  "0C D0 02 00 01 FF 00 02 03 00 00 01 04"},
        ShapeCase{"byte list of 16-bit elements below 256",
                  [](ByteWriter &out) { WriteByteList(out, 0xD010, 1, kWordsBelow256, 3); },
                  "10 D0 02 00 01 FF 00 02 03 00 01 03 FF"},
        ShapeCase{"byte list carries the low 8 bits",
                  [](ByteWriter &out) { WriteByteList(out, 0xD010, 1, kWordsAbove255, 2); },
                  "10 D0 02 00 01 FF 00 02 02 00 01 FF"},
        ShapeCase{"byte list of no values",
                  [](ByteWriter &out) { WriteByteList(out, 0xD010, 1, kBytes, 0); },
                  "10 D0 02 00 01 FF 00 02 00 00"},
        ShapeCase{"word list", [](ByteWriter &out) { WriteWordList(out, 0xD012, 1, kWords, 2); },
                  "12 D0 04 00 01 FF FF 00 00 02 02 00 01 30 03 30"},
        ShapeCase{"word list of no values",
                  [](ByteWriter &out) { WriteWordList(out, 0xD012, 1, kWords, 0); },
                  "12 D0 04 00 01 FF FF 00 00 02 00 00"},
        ShapeCase{"fixed array of four",
                  [](ByteWriter &out) { WriteFixedArray(out, 0xD02D, 0, kQuad, 4); },
                  "2D D0 06 40 00 04 00 00 00 77 00 00 00 00 00 00 00 9F 00 00 00 00 00 00 00"
                  " 04 00 00 00 77 00 00 00 00 00 00 00 9F 00 00 00 00 00 00 00 00"},
        ShapeCase{"array list of one value",
                  [](ByteWriter &out) {
                      WriteArrayList(out, 0xD02C, 0, 1, [](std::uint16_t, std::uint32_t *e) {
                          e[0] = 480;
                          e[1] = 640;
                          e[2] = 5;
                      });
                  },
                  "2C D0 06 40 00"
                  " 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                  " 00 00 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                  " 00 00 00 00 02 01 00"
                  " 06 00 00 00 E0 01 00 00 80 02 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00"
                  " 00 00"}));

TEST(Shapes, SizesFollowTheirFormulas)
{
    const std::uint16_t values[40] = {};
    const std::uint32_t elements[16] = {};
    for (std::uint16_t n : std::initializer_list<std::uint16_t>{0, 1, 17, 40}) {
        EXPECT_EQ(Build([&](ByteWriter &out) { WriteByteList(out, 1, 1, values, n); }).size(),
                  n + 10u);
        EXPECT_EQ(Build([&](ByteWriter &out) { WriteWordList(out, 1, 1, values, n); }).size(),
                  2u * n + 12u);
        EXPECT_EQ(Build([&](ByteWriter &out) {
                      WriteArrayList(out, 1, 0, n, [](std::uint16_t, std::uint32_t *) {});
                  }).size(),
                  28u * n + 64u);
    }
    for (std::uint32_t k : {0u, 4u, 16u}) {
        EXPECT_EQ(Build([&](ByteWriter &out) { WriteFixedArray(out, 1, 0, elements, k); }).size(),
                  8u * k + 14u);
    }
}

TEST(Shapes, FixedArrayOfFourHasItsFormFlagAtOffset45)
{
    const std::uint32_t marked[4] = {1, 2, 3, 4};
    const std::vector<std::uint8_t> bytes =
        Build([&](ByteWriter &out) { WriteFixedArray(out, 0xD02D, 0, marked, 4); });
    ASSERT_EQ(bytes.size(), 46u);
    EXPECT_EQ(bytes[5], 4u);
    EXPECT_EQ(bytes[25], 4u);
    EXPECT_EQ(bytes[45], 0u);
    EXPECT_EQ(bytes[41], 4u);  // the last element of CurrentValue
}

TEST(Shapes, StringOfThirteenCharactersHasCountFourteenAndZerosAfterItsNul)
{
    const std::string name = "Model K10 XYZ";
    ASSERT_EQ(name.size(), 13u);
    const std::vector<std::uint8_t> bytes =
        Build([&](ByteWriter &out) { WriteString(out, 0xD032, 0, name.c_str()); });
    ASSERT_EQ(bytes.size(), 528u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5), Hex("32 D0 FF FF 00"));
    for (std::size_t count : {std::size_t{5}, std::size_t{266}}) {
        EXPECT_EQ(bytes[count], 14u);
        EXPECT_EQ(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(count) + 1,
                              bytes.begin() + static_cast<std::ptrdiff_t>(count) + 14),
                  name);
        for (std::size_t i = count + 14; i < count + 261; ++i) {
            EXPECT_EQ(bytes[i], 0u) << "byte " << i;
        }
    }
    EXPECT_EQ(bytes[19], 0u);
    EXPECT_EQ(bytes[280], 0u);
    EXPECT_EQ(bytes[527], 0u);
}

}  // namespace
