// DevicePropDesc datasets and values, from the library's form to the wire's:
// every shape but the string passes unchanged; the string becomes a PTP
// string; anything that does not parse whole is refused.
#include <gtest/gtest.h>

#include "../fake_property_source.h"
#include "ptpcam/camera/property_dataset.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Array32;
using testing::Bytes;
using testing::Concat;
using testing::DescHeader;
using testing::FakeDatasets;
using testing::LibraryString;

// "Model K10" as a PTP string.
Bytes PtpK10()
{
    Bytes b = {10};
    for (char c : std::string("Model K10")) {
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(0);
    }
    b.push_back(0);
    b.push_back(0);
    return b;
}

TEST(DescToWire, PassesEveryShapeButTheStringUnchanged)
{
    const Bytes shapes[] = {FakeDatasets::LongScalar(), FakeDatasets::ByteScalar(),
                            FakeDatasets::WordScalar(), FakeDatasets::ByteList(),
                            FakeDatasets::WordList(),   FakeDatasets::FixedArray(),
                            FakeDatasets::ArrayList()};
    for (const Bytes &dataset : shapes) {
        Bytes wire;
        ASSERT_TRUE(DescToWire(dataset, &wire));
        EXPECT_EQ(wire, dataset);
    }
}

TEST(DescToWire, TurnsTheStringShapeIntoPtpStrings)
{
    const Bytes dataset = FakeDatasets::String("Model K10");
    ASSERT_EQ(dataset.size(), 528u);
    Bytes wire;
    ASSERT_TRUE(DescToWire(dataset, &wire));
    const Bytes expected = Concat({DescHeader(0xD032, 0xFFFF, 0), PtpK10(), PtpK10(), {0x00}});
    EXPECT_EQ(wire, expected);
}

TEST(DescToWire, RefusesWhatDoesNotParseWhole)
{
    Bytes truncated = FakeDatasets::WordList();
    truncated.pop_back();
    Bytes trailing = FakeDatasets::ByteScalar();
    trailing.push_back(0);
    Bytes unknown_form = FakeDatasets::ByteScalar();
    unknown_form[7] = 0x03;
    Bytes unknown_type = FakeDatasets::ByteScalar();
    unknown_type[2] = 0x0B;
    // An array whose count promises more elements than there are bytes.
    Bytes huge_array = Concat({DescHeader(0xD02D, 0x4006, 0), {0xFF, 0xFF, 0xFF, 0x3F}});
    Bytes string_without_nul = Concat({DescHeader(0xD032, 0xFFFF, 0), Bytes(261, 'a'),
                                       LibraryString("a"), {0x00}});
    Bytes long_enumeration = FakeDatasets::ByteList();
    long_enumeration[8] = 0xFF;  // NumberOfValues 255 over two bytes of values
    const Bytes bad[] = {{},           {0x02, 0x00, 0x06}, truncated,
                         trailing,     unknown_form,       unknown_type,
                         huge_array,   string_without_nul, long_enumeration};
    for (const Bytes &dataset : bad) {
        Bytes wire = {0x55};
        EXPECT_FALSE(DescToWire(dataset, &wire));
        EXPECT_EQ(wire, Bytes{0x55});
    }
}

TEST(DescToWire, ConvertsRangeFormsValueByValue)
{
    // A UINT16 range: default, current, minimum, maximum, step.
    const Bytes dataset = {0x01, 0x50, 0x04, 0x00, 0x01, 1, 0, 2, 0, 0x01, 0, 0, 9, 0, 1, 0};
    Bytes wire;
    ASSERT_TRUE(DescToWire(dataset, &wire));
    EXPECT_EQ(wire, dataset);
}

TEST(CurrentValueToWire, TakesTheCurrentValueOfEveryShape)
{
    struct Case {
        Bytes dataset;
        Bytes current;
    };
    const Case cases[] = {
        {FakeDatasets::LongScalar(), {0x01, 0, 0, 0}},
        {FakeDatasets::ByteScalar(), {0x00}},
        {FakeDatasets::ByteList(), {0x00}},
        {FakeDatasets::WordList(), {0x00, 0x00}},
        {FakeDatasets::FixedArray(), Array32({0x77, 0, 0x9F, 0})},
        {FakeDatasets::ArrayList(), Array32({0, 0, 0, 0, 0, 0})},
        {FakeDatasets::String("Model K10"), PtpK10()},
    };
    for (const Case &c : cases) {
        Bytes current;
        ASSERT_TRUE(CurrentValueToWire(c.dataset, &current));
        EXPECT_EQ(current, c.current);
    }
    Bytes broken = FakeDatasets::ByteList();
    broken.pop_back();
    Bytes current;
    EXPECT_FALSE(CurrentValueToWire(broken, &current));
}

TEST(ValueToWire, ConvertsExactlyOneValue)
{
    Bytes wire;
    ASSERT_TRUE(ValueToWire(0xFFFF, LibraryString("Model K10"), &wire));
    EXPECT_EQ(wire, PtpK10());
    wire.clear();
    ASSERT_TRUE(ValueToWire(0x0004, {0x02, 0x00}, &wire));
    EXPECT_EQ(wire, (Bytes{0x02, 0x00}));
    EXPECT_FALSE(ValueToWire(0x0004, {0x02, 0x00, 0x00}, &wire));
    EXPECT_FALSE(ValueToWire(0x0006, {0x02, 0x00}, &wire));
    EXPECT_FALSE(ValueToWire(0x4006, {0x02, 0, 0, 0, 1, 0, 0, 0}, &wire));
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
