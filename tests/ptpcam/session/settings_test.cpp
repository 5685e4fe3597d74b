// Settings: which values a property may be set to, checked against its
// description (real model data for the enumerations and the get-only
// properties; the library writes no range, so a fixture of the tests' own
// gives one), kept for the whole server and announced.
#include <gtest/gtest.h>

#include <string>

#include "../fake_property_source.h"
#include "ptpcam/camera/library_property_source.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/session.h"
#include "requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::DescHeader;
using testing::FakePropertySource;
using testing::Request;

struct SetCase {
    std::uint16_t code;
    Bytes value;
    std::uint16_t response;
    const char *why;
};

template <std::size_t N>
void ExpectSets(Settings &settings, const SetCase (&cases)[N])
{
    for (const SetCase &c : cases) {
        Bytes before;
        settings.Value(c.code, &before);
        EXPECT_EQ(settings.Set(c.code, c.value), c.response) << c.why;
        Bytes after;
        settings.Value(c.code, &after);
        EXPECT_EQ(after, c.response == kRcOk ? c.value : before) << c.why;
    }
}

TEST(Settings, SetOnlyWhatTheModelsDescriptionAllows)
{
    // Model K10: 0xD010 is a get/set byte list of 1 and 3, 0xD012 a get/set
    // word list of 0x3001 and 0x3003; 0xD047 and 0xD032 are get-only.
    const LibraryPropertySource source("Model K10", false, 0);
    const EmulatedCamera camera(source, "Model K10");
    Settings settings(camera);
    const SetCase cases[] = {
        {0xD010, {0x03}, kRcOk, "a member of the enumeration"},
        {0xD010, {0x01}, kRcOk, "another member"},
        {0xD010, {0x02}, kRcInvalidDevicePropValue, "not a member"},
        {0xD010, {}, kRcInvalidDevicePropFormat, "no value at all"},
        {0xD010, {0x03, 0x00}, kRcInvalidDevicePropFormat, "a UINT8 in two bytes"},
        {0xD012, {0x03, 0x30}, kRcOk, "0x3003"},
        {0xD012, {0x02, 0x30}, kRcInvalidDevicePropValue, "0x3002"},
        {0xD012, {0x03}, kRcInvalidDevicePropFormat, "a UINT16 in one byte"},
        {0xD047, {0x02, 0x00}, kRcAccessDenied, "get-only, even its own value"},
        {0xD032, {0x00}, kRcAccessDenied, "get-only string"},
        {0xD020, {0x00}, kRcDevicePropNotSupported, "no such property"},
        {0x0002, {0, 0, 0, 0}, kRcDevicePropNotSupported, "not answered for this model"},
    };
    ExpectSets(settings, cases);
    EXPECT_EQ(settings.SettableCodes(),
              (std::vector<std::uint16_t>{0xD00A, 0xD00C, 0xD010, 0xD011, 0xD012, 0xD013, 0xD01C,
                                          0xD041}));
    EXPECT_EQ(settings.MaxValueBytes(0xD012), 2u);
    EXPECT_EQ(settings.MaxValueBytes(0xD047), 0u);
}

// A UINT16 range 10 to 50 in steps of 5, and an INT8 range -10 to 10 in
// steps of 2, both get/set with factory defaults inside.
FakePropertySource RangedSource()
{
    FakePropertySource source;
    source.descriptions[0x5010] = testing::Concat(
        {DescHeader(0x5010, 0x0004, 1), {20, 0}, {20, 0}, {0x01}, {10, 0}, {50, 0}, {5, 0}});
    source.descriptions[0x5011] = testing::Concat(
        {DescHeader(0x5011, 0x0001, 1), {0xFE}, {0xFE}, {0x01}, {0xF6}, {0x0A}, {0x02}});
    return source;
}

TEST(Settings, SetARangeFromItsMinimumToItsMaximumInSteps)
{
    const FakePropertySource source = RangedSource();
    const EmulatedCamera camera(source, "Model F1");
    Settings settings(camera);
    const SetCase cases[] = {
        {0x5010, {10, 0}, kRcOk, "the minimum"},
        {0x5010, {50, 0}, kRcOk, "the maximum"},
        {0x5010, {35, 0}, kRcOk, "on a step"},
        {0x5010, {36, 0}, kRcInvalidDevicePropValue, "between steps"},
        {0x5010, {5, 0}, kRcInvalidDevicePropValue, "below the minimum"},
        {0x5010, {55, 0}, kRcInvalidDevicePropValue, "above the maximum, on a step"},
        {0x5010, {10, 0, 0}, kRcInvalidDevicePropFormat, "three bytes"},
        {0x5011, {0xF6}, kRcOk, "-10, a signed minimum"},
        {0x5011, {0x00}, kRcOk, "0"},
        {0x5011, {0xF5}, kRcInvalidDevicePropValue, "-11"},
        {0x5011, {0x0B}, kRcInvalidDevicePropValue, "11"},
        {0x5011, {0x01}, kRcInvalidDevicePropValue, "1, between steps"},
    };
    ExpectSets(settings, cases);
}

TEST(Settings, ShowTheSetValueAsCurrentValueAndResetIt)
{
    const LibraryPropertySource source("Model K10", false, 0);
    const EmulatedCamera camera(source, "Model K10");
    Settings settings(camera);
    Bytes library;
    ASSERT_TRUE(camera.Describe(0xD012, &library));
    ASSERT_EQ(settings.Set(0xD012, {0x03, 0x30}), kRcOk);
    // Word list: code, type, GetSet, FactoryDefaultValue 0xFFFF, then
    // CurrentValue at offset 7.
    Bytes expected = library;
    expected[7] = 0x03;
    expected[8] = 0x30;
    Bytes described;
    ASSERT_TRUE(settings.Describe(0xD012, &described));
    EXPECT_EQ(described, expected);

    // The factory default 0xFFFF is no member of the list: a reset gives
    // the value the run started with.
    EXPECT_EQ(settings.Reset(0xD012), kRcOk);
    described.clear();
    ASSERT_TRUE(settings.Describe(0xD012, &described));
    EXPECT_EQ(described, library);
    EXPECT_EQ(settings.Reset(0xD047), kRcAccessDenied);
    EXPECT_EQ(settings.Reset(0xD020), kRcDevicePropNotSupported);

    // A factory default the range allows is restored.
    const FakePropertySource ranged = RangedSource();
    const EmulatedCamera ranged_camera(ranged, "Model F1");
    Settings range_settings(ranged_camera);
    ASSERT_EQ(range_settings.Set(0x5010, {40, 0}), kRcOk);
    ASSERT_EQ(range_settings.Reset(0x5010), kRcOk);
    Bytes value;
    ASSERT_TRUE(range_settings.Value(0x5010, &value));
    EXPECT_EQ(value, (Bytes{20, 0}));
}

TEST(Settings, LastForTheServerAndAreAnnouncedToEverySession)
{
    const LibraryPropertySource source("Model K10", false, 0);
    const EmulatedCamera camera(source, "Model K10");
    CameraState state(camera);
    Session first(state);
    Session second(state);
    ASSERT_EQ(first.Handle(Request(kOpOpenSession, {1}), {}).response, kRcOk);
    ASSERT_EQ(second.Handle(Request(kOpOpenSession, {2}), {}).response, kRcOk);

    EXPECT_EQ(first.DataOutLimit(Request(kOpSetDevicePropValue, {0xD010})), 1u);
    EXPECT_EQ(first.Handle(Request(kOpSetDevicePropValue, {0xD010}, 41), {0x03}).response, kRcOk);
    const Reply seen = second.Handle(Request(kOpGetDevicePropValue, {0xD010}), {});
    EXPECT_EQ(seen.data, Bytes{0x03});
    const CameraEvent changed{kEvDevicePropChanged, 41, {0xD010}};
    EXPECT_EQ(first.TakeEvents(), std::vector<CameraEvent>{changed});
    EXPECT_EQ(second.TakeEvents(), std::vector<CameraEvent>{changed});

    // A refused value changes nothing and announces nothing; so does a
    // data phase larger than the property takes.
    EXPECT_EQ(first.Handle(Request(kOpSetDevicePropValue, {0xD010}), {0x02}).response,
              kRcInvalidDevicePropValue);
    EXPECT_EQ(first.RefuseData(Request(kOpSetDevicePropValue, {0xD010})).response,
              kRcInvalidDevicePropFormat);
    EXPECT_EQ(first.RefuseData(Request(kOpSetDevicePropValue, {0xD047})).response,
              kRcAccessDenied);
    EXPECT_TRUE(first.TakeEvents().empty());

    // A new client sees the value too; a reset of every property announces
    // each settable one.
    Session third(state);
    ASSERT_EQ(third.Handle(Request(kOpOpenSession, {3}), {}).response, kRcOk);
    EXPECT_EQ(third.Handle(Request(kOpGetDevicePropValue, {0xD010}), {}).data,
              Bytes{0x03});
    EXPECT_EQ(third.Handle(Request(kOpResetDevicePropValue, {0xFFFFFFFF}, 50), {}).response,
              kRcOk);
    EXPECT_EQ(third.TakeEvents().size(), state.settings().SettableCodes().size());
    EXPECT_EQ(third.Handle(Request(kOpGetDevicePropValue, {0xD010}), {}).data,
              Bytes{0x00});
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
