// The standard properties the camera adds over a model's own: each one the
// source does not answer is described, listed and settable back to what
// it reads; a code the source answers stays the source's; the battery
// level is the camera's own to change.
#include "ptpcam/camera/standard_properties.h"

#include <gtest/gtest.h>

#include "../fake_property_source.h"
#include "../ptp_text.h"
#include "ptpcam/camera/camera.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/settings.h"
#include "ptpcam/ptp/wire_reader.h"
#include "../session/requests.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::FakePropertySource;
using testing::PtpText;

const std::uint16_t kAdded[] = {
    kPropBatteryLevel,     kPropImageSize,           kPropWhiteBalance,     kPropFNumber,
    kPropExposureTime,     kPropExposureProgramMode, kPropExposureIndex,    kPropDateTime,
    kPropStillCaptureMode, kPropBurstNumber,
};

ModelSizes TwoSizes()
{
    ModelSizes sizes;
    sizes.sizes = {ImageSize{"Large", 3072, 2048}, ImageSize{"Small", 640, 480}};
    return sizes;
}

class Standard : public ::testing::Test {
protected:
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    StandardProperties standard{source, TwoSizes(), "20261226T010203"};
    EmulatedCamera camera{standard, "Model F1"};
};

TEST_F(Standard, EachAddedPropertyIsListedAndTakesBackTheValueItReads)
{
    Settings settings(camera);
    for (std::uint16_t code : kAdded) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(camera.Answers(code));
        Bytes current;
        ASSERT_TRUE(settings.Value(code, &current));
        // Its current value stands inside its own enumeration or range.
        EXPECT_EQ(code == kPropBatteryLevel ? settings.Change(code, current)
                                            : settings.Set(code, current),
                  kRcOk);
    }
    // The model's own codes are still there, as the source answers them.
    for (const auto &entry : source.descriptions) {
        EXPECT_TRUE(camera.Answers(entry.first)) << entry.first;
    }
    EXPECT_EQ(camera.property_codes().size(), source.descriptions.size() + std::size(kAdded));
}

TEST_F(Standard, SettingsAreCheckedAgainstTheirForms)
{
    Settings settings(camera);
    const struct {
        const char *what;
        std::uint16_t code;
        Bytes value;
        std::uint16_t response;
    } cases[] = {
        {"a size the model makes", kPropImageSize, PtpText("640x480"), kRcOk},
        {"a size it does not", kPropImageSize, PtpText("800x600"), kRcInvalidDevicePropValue},
        {"f/8", kPropFNumber, {0x20, 0x03}, kRcOk},
        {"f/9", kPropFNumber, {0x84, 0x03}, kRcInvalidDevicePropValue},
        {"ISO 800", kPropExposureIndex, {0x20, 0x03}, kRcOk},
        {"1/60 s", kPropExposureTime, {167, 0, 0, 0}, kRcOk},
        {"a UINT16 for a UINT32", kPropExposureTime, {167, 0}, kRcInvalidDevicePropFormat},
        {"a burst of 10", kPropBurstNumber, {10, 0}, kRcOk},
        {"a burst of 11", kPropBurstNumber, {11, 0}, kRcInvalidDevicePropValue},
        {"a date", kPropDateTime, PtpText("20270101T120000"), kRcOk},
        {"the battery, by a host", kPropBatteryLevel, {50}, kRcAccessDenied},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(settings.Set(c.code, c.value), c.response) << c.what;
    }
    Bytes size;
    ASSERT_TRUE(settings.Value(kPropImageSize, &size));
    EXPECT_EQ(size, PtpText("640x480"));
    Bytes date;
    ASSERT_TRUE(settings.Value(kPropDateTime, &date));
    EXPECT_EQ(date, PtpText("20270101T120000"));
}

TEST(StandardOverAModel, LeavesACodeTheModelAnswersToTheModel)
{
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    // The model's own FNumber: get-only, one value.
    source.descriptions[kPropFNumber] = {0x07, 0x50, 0x04, 0x00, 0x00, 0x90, 0x01, 0x90, 0x01, 0x00};
    const StandardProperties standard(source, TwoSizes(), "20261226T010203");
    Bytes dataset;
    ASSERT_TRUE(standard.Describe(kPropFNumber, &dataset));
    EXPECT_EQ(dataset, source.descriptions[kPropFNumber]);
    EXPECT_FALSE(standard.Describe(0x5002, &dataset));  // neither the model's nor added
    // A model without sizes offers the default one.
    const StandardProperties bare(source, ModelSizes(), "20261226T010203");
    const EmulatedCamera camera(bare, "Model F1");
    Settings settings(camera);
    Bytes size;
    ASSERT_TRUE(settings.Value(kPropImageSize, &size));
    EXPECT_EQ(size, PtpText("1600x1200"));
}

TEST_F(Standard, TheBatteryIsTheCamerasToChangeAndAnnounce)
{
    CameraState state(camera);
    const std::uint32_t queue = state.events().Attach();
    EXPECT_EQ(state.SetBatteryLevel(101), kRcInvalidDevicePropValue);
    EXPECT_TRUE(state.events().Take(queue).empty());
    EXPECT_EQ(state.SetBatteryLevel(15), kRcOk);
    Bytes level;
    ASSERT_TRUE(state.settings().Value(kPropBatteryLevel, &level));
    EXPECT_EQ(level, Bytes{15});
    EXPECT_EQ(state.events().Take(queue),
              (std::vector<CameraEvent>{{kEvDevicePropChanged, 0, {kPropBatteryLevel}}}));

    // A camera whose source has no battery property has none to change.
    const FakePropertySource plain = FakePropertySource::EveryShape("Model F1");
    const EmulatedCamera without(plain, "Model F1");
    CameraState other(without);
    EXPECT_EQ(other.SetBatteryLevel(15), kRcDevicePropNotSupported);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
