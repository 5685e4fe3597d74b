// The descriptors a host reads: their bytes at each speed, the strings,
// and what GET_DESCRIPTOR refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ptpcam/usb/usb_descriptors.h"

namespace camdata {
namespace ptpcam {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the device, configuration and string descriptors built from one identity, at high speed
// and at SuperSpeed. The helper here fixes the product and serial and leaves the other fields at
// their defaults, so expected bytes depend on those defaults too. Configurations are checked by
// walking them descriptor by descriptor, and string and other requests go through the lookup by
// type, index and language.
UsbDeviceIdentity Identity(UsbSpeed speed)
{
    UsbDeviceIdentity identity;
    identity.speed = speed;
    identity.product = "Model K10";
    identity.serial = "SN-1";
    return identity;
}

TEST(UsbDescriptors, TheDeviceDescriptorNamesTheIdsAndStrings)
{
    // Multi-byte fields are little-endian: 0x00, 0x02 is USB 2.0, and 0x09, 0x12 is the default
    // vendor id 0x1209. The 1, 2, 3 near the end are the string indexes that the string test asks
    // for.
    EXPECT_EQ(DeviceDescriptor(Identity(UsbSpeed::kHigh)),
              (Bytes{18, 1, 0x00, 0x02, 0, 0, 0, 64, 0x09, 0x12, 0x01, 0x00, 0x00, 0x01,
                     1, 2, 3, 1}));
    UsbDeviceIdentity other = Identity(UsbSpeed::kSuper);
    other.vendor_id = 0x04B0;
    other.product_id = 0x0430;
    const Bytes super = DeviceDescriptor(other);
    ASSERT_EQ(super.size(), 18u);
    EXPECT_EQ(super[2], 0x00);
    EXPECT_EQ(super[3], 0x03);
    // At SuperSpeed this byte is an exponent, so 9 means 2^9 = 512 bytes for endpoint 0, where
    // high speed states 64 directly.
    EXPECT_EQ(super[7], 9);
    EXPECT_EQ((Bytes{super[8], super[9], super[10], super[11]}), (Bytes{0xB0, 0x04, 0x30, 0x04}));
}

// Walks a configuration descriptor: each descriptor's type, and each
// endpoint's address, attributes and packet size.
struct Walked {
    std::vector<std::uint8_t> types;
    std::vector<std::vector<unsigned>> endpoints;
};

Walked Walk(const Bytes &config)
{
    Walked walked;
    for (std::size_t at = 0; at < config.size();) {
        const std::uint8_t length = config[at];
        EXPECT_GE(length, 2u);
        EXPECT_LE(at + length, config.size());
        // The expectations above only record a failure and go on. This break is what keeps a zero
        // length from looping forever and a long one from leading past the end.
        if (length < 2 || at + length > config.size()) {
            break;
        }
        walked.types.push_back(config[at + 1]);
        if (config[at + 1] == kDescriptorEndpoint) {
            walked.endpoints.push_back({config[at + 2], config[at + 3],
                                        static_cast<unsigned>(config[at + 4] | (config[at + 5] << 8u))});
        }
        at += length;
    }
    return walked;
}

TEST(UsbDescriptors, OneStillImageInterfaceWithItsThreeEndpoints)
{
    struct Case {
        UsbSpeed speed;
        unsigned bulk;
        std::vector<std::uint8_t> types;
    };
    // Type 48 is the SuperSpeed endpoint companion, which has to follow directly after each
    // endpoint descriptor.
    const Case cases[] = {
        {UsbSpeed::kHigh,  512,  {2, 4, 5, 5, 5}},
        {UsbSpeed::kSuper, 1024, {2, 4, 5, 48, 5, 48, 5, 48}},
    };
    for (const Case &c : cases) {
        const Bytes config = ConfigurationDescriptor(Identity(c.speed));
        ASSERT_GE(config.size(), 18u);
        // Bytes 2 and 3 hold the total length, which must cover the interface and endpoints and
        // not just the first 9 bytes.
        EXPECT_EQ(config[2] | (config[3] << 8u), static_cast<int>(config.size()));
        // The interface descriptor starts at 9, right after the configuration's own; its bytes 5
        // to 7 are class, subclass and protocol, and 6, 1, 1 is still image over PTP.
        EXPECT_EQ((Bytes{config[9 + 5], config[9 + 6], config[9 + 7]}), (Bytes{6, 1, 1}));
        const Walked walked = Walk(config);
        EXPECT_EQ(walked.types, c.types);
        // Attributes 2 is bulk and 3 is interrupt. The interrupt endpoint keeps 64 bytes at both
        // speeds.
        EXPECT_EQ(walked.endpoints, (std::vector<std::vector<unsigned>>{
                                        {0x81, 2, c.bulk}, {0x02, 2, c.bulk}, {0x83, 3, 64}}));
        EXPECT_EQ(BulkPacketBytes(c.speed), c.bulk);
    }
    const Bytes sysfs = SysfsDescriptors(Identity(UsbSpeed::kHigh));
    // The sysfs form is the two descriptors back to back, so the split falls after the 18 bytes of
    // the device descriptor.
    EXPECT_EQ(Bytes(sysfs.begin(), sysfs.begin() + 18), DeviceDescriptor(Identity(UsbSpeed::kHigh)));
    EXPECT_EQ(Bytes(sysfs.begin() + 18, sysfs.end()), ConfigurationDescriptor(Identity(UsbSpeed::kHigh)));
}

TEST(UsbDescriptors, GetDescriptorAnswersStringsInUtf16AndRefusesTheRest)
{
    const UsbDeviceIdentity identity = Identity(UsbSpeed::kHigh);
    Bytes out;
    // The high byte of the value is the descriptor type and the low byte its index. String 0 is
    // the list of languages, here the one entry 0x0409.
    ASSERT_TRUE(DescriptorFor(identity, 0x0300, 0, &out));
    EXPECT_EQ(out, (Bytes{4, 3, 0x09, 0x04}));
    ASSERT_TRUE(DescriptorFor(identity, 0x0303, kLanguageUsEnglish, &out));
    // Two header bytes and two for each of four characters make 10; there is no terminator.
    EXPECT_EQ(out, (Bytes{10, 3, 'S', 0, 'N', 0, '-', 0, '1', 0}));
    ASSERT_TRUE(DescriptorFor(identity, 0x0301, kLanguageUsEnglish, &out));
    EXPECT_EQ(out.size(), 2u + 2 * 7);

    UsbDeviceIdentity long_name = identity;
    long_name.product = std::string(300, 'x');
    ASSERT_TRUE(DescriptorFor(long_name, 0x0302, kLanguageUsEnglish, &out));
    // 300 characters would need 602 bytes, more than the one-byte length can state. The text is
    // cut to 126 characters, 2 + 2 * 126 = 254, so no character is split.
    EXPECT_EQ(out.size(), 254u);
    EXPECT_EQ(out[0], 254u);

    const std::uint16_t refused[][2] = {
        {0x0304, kLanguageUsEnglish},  // no such string
        {0x0302, 0x0407},              // no such language
        {0x0101, 0},                   // a second device descriptor
        {0x0201, 0},                   // a second configuration
        {0x0F00, 0},                   // BOS at high speed
        {0x0600, 0},                   // device qualifier
        {0x2100, 0},
    };
    for (const auto &r : refused) {
        EXPECT_FALSE(DescriptorFor(identity, r[0], r[1], &out)) << std::hex << r[0];
    }
    // The BOS request refused above is answered for a SuperSpeed identity, with its total length
    // in bytes 2 and 3.
    ASSERT_TRUE(DescriptorFor(Identity(UsbSpeed::kSuper), 0x0F00, 0, &out));
    EXPECT_EQ(out.size(), static_cast<std::size_t>(out[2] | (out[3] << 8u)));
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
