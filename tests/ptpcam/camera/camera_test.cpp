// The emulated camera: what it advertises in its DeviceInfo and how it
// answers for its properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fake_property_source.h"
#include "ptpcam/camera/camera.h"
#include "ptpcam/camera/camera_identity.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/wire_reader.h"
#include "../ptp_text.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::FakeDatasets;
using testing::FakePropertySource;
using testing::ReadPtpText;

std::vector<std::uint16_t> ReadCodes(WireReader &r)
{
    std::uint32_t count = 0;
    EXPECT_TRUE(r.U32(&count));
    std::vector<std::uint16_t> codes(count);
    for (auto &code : codes) {
        EXPECT_TRUE(r.U16(&code));
    }
    return codes;
}

TEST(EmulatedCamera, AdvertisesExactlyTheCodesItsSourceAnswers)
{
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    // A dataset that does not parse is not advertised.
    Bytes broken = FakeDatasets::ByteList();
    broken.pop_back();
    source.descriptions[0xD011] = broken;
    const EmulatedCamera camera(source, "Model F1");
    EXPECT_EQ(camera.property_codes(),
              (std::vector<std::uint16_t>{0x0002, 0xD00D, 0xD010, 0xD012, 0xD02C, 0xD02D,
                                          0xD032, 0xD047}));
    EXPECT_FALSE(camera.Answers(0xD011));

    // The operations and events are whoever runs the camera's, in its order.
    const std::vector<std::uint16_t> operations = {0x1002, 0x1001, 0x9801};
    const std::vector<std::uint16_t> events = {0x400D, 0x4002};
    const Bytes info = camera.DeviceInfo(operations, events);
    WireReader r(info.data(), info.size());
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    ASSERT_TRUE(r.U16(&u16));
    EXPECT_EQ(u16, 100);  // StandardVersion
    ASSERT_TRUE(r.U32(&u32));
    EXPECT_EQ(u32, 0u);  // VendorExtensionID
    ASSERT_TRUE(r.U16(&u16));
    EXPECT_EQ(ReadPtpText(r), "");  // VendorExtensionDesc
    ASSERT_TRUE(r.U16(&u16));      // FunctionalMode
    EXPECT_EQ(ReadCodes(r), operations);
    EXPECT_EQ(ReadCodes(r), events);
    EXPECT_EQ(ReadCodes(r), camera.property_codes());
    EXPECT_EQ(ReadCodes(r), std::vector<std::uint16_t>{0x3801});                    // capture formats
    EXPECT_EQ(ReadCodes(r), (std::vector<std::uint16_t>{0x3001, 0x3801}));          // image formats
    EXPECT_EQ(ReadPtpText(r), "camdata");
    EXPECT_EQ(ReadPtpText(r), "Model F1");
    EXPECT_FALSE(ReadPtpText(r).empty());  // DeviceVersion
    EXPECT_FALSE(ReadPtpText(r).empty());  // SerialNumber
    EXPECT_TRUE(r.at_end());
}

TEST(EmulatedCamera, HasAGuidOfItsModel)
{
    const FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    const EmulatedCamera a(source, "Model F1");
    const EmulatedCamera again(source, "Model F1");
    const EmulatedCamera b(source, "Model F2");
    EXPECT_EQ(a.guid(), again.guid());
    EXPECT_NE(a.guid(), b.guid());
}

// DeviceInfo's SerialNumber: the text after the five code lists and the
// manufacturer, model and device version.
std::string SerialOf(const EmulatedCamera &camera)
{
    const Bytes info = camera.DeviceInfo({}, {});
    WireReader r(info.data(), info.size());
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    r.U16(&u16);
    r.U32(&u32);
    r.U16(&u16);
    ReadPtpText(r);
    r.U16(&u16);
    for (int list = 0; list < 5; ++list) {
        ReadCodes(r);
    }
    for (int text = 0; text < 3; ++text) {
        ReadPtpText(r);
    }
    return ReadPtpText(r);
}

TEST(EmulatedCamera, IsKnownByTheSerialNumberAndNameItIsGiven)
{
    const FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    const EmulatedCamera fixed(source, "Model F1");
    const EmulatedCamera first(source, "Model F1", "CAM-0001", "bench camera");
    const EmulatedCamera again(source, "Model F2", "CAM-0001");
    const EmulatedCamera second(source, "Model F1", "CAM-0002");

    EXPECT_EQ(SerialOf(fixed), kFixedSerial);
    EXPECT_EQ(fixed.friendly_name(), u"camdata");
    EXPECT_EQ(SerialOf(first), "CAM-0001");
    EXPECT_EQ(first.serial(), "CAM-0001");
    EXPECT_EQ(first.friendly_name(), u"bench camera");
    // The GUID follows the serial number, whatever the model.
    EXPECT_EQ(first.guid(), GuidOfSerial("CAM-0001"));
    EXPECT_EQ(first.guid(), again.guid());
    EXPECT_NE(first.guid(), second.guid());
    EXPECT_NE(first.guid(), fixed.guid());
}

TEST(CameraIdentity, DrawsSerialNumbersThatDifferAndChecksGivenOnes)
{
    std::string why;
    const std::string a = RandomSerial();
    const std::string b = RandomSerial();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 16u);
    EXPECT_TRUE(CheckSerial(a, &why)) << why;

    struct Case {
        std::string serial;
        bool accepted;
    };
    const Case cases[] = {
        {"A", true},
        {std::string(kMaxSerialLength, '7'), true},
        {"cam-01-Z", true},
        {"", false},
        {std::string(kMaxSerialLength + 1, '7'), false},
        {"CAM 01", false},
        {"CAM\n01", false},
        {"CAM\xC3\xA9", false},
    };
    for (const Case &c : cases) {
        why.clear();
        EXPECT_EQ(CheckSerial(c.serial, &why), c.accepted) << c.serial;
        EXPECT_EQ(why.empty(), c.accepted) << c.serial;
    }
    EXPECT_TRUE(CheckFriendlyName("Studio camera 2", &why));
    EXPECT_FALSE(CheckFriendlyName("", &why));
    EXPECT_FALSE(CheckFriendlyName("tab\there", &why));
    EXPECT_FALSE(CheckFriendlyName(std::string(kMaxFriendlyNameLength + 1, 'n'), &why));
}

TEST(EmulatedCamera, AnswersValuesFromTheLibraryOrFromTheCurrentValue)
{
    FakePropertySource source = FakePropertySource::EveryShape("Model F1");
    // A bare value that does not fit its DataType is not used.
    source.values[0xD047] = {0x02, 0x00, 0x00};
    const EmulatedCamera camera(source, "Model F1");
    Bytes value;
    ASSERT_TRUE(camera.Value(0xD010, &value));  // a list: no bare value
    EXPECT_EQ(value, Bytes{0x00});
    value.clear();
    ASSERT_TRUE(camera.Value(0xD047, &value));
    EXPECT_EQ(value, (Bytes{0x02, 0x00}));
    value.clear();
    ASSERT_TRUE(camera.Value(0xD032, &value));
    ASSERT_EQ(value.size(), 1u + 2u * 9u);
    EXPECT_EQ(value[0], 9);
    EXPECT_FALSE(camera.Value(0xD011, &value));
    EXPECT_FALSE(camera.Describe(0x5001, &value));
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
