/*
 * Builds each descriptor afresh from the device's identity, with the speed deciding sizes,
 * versions and companions. DescriptorFor splits a request's value into type and index and calls
 * the matching builder. SysfsDescriptors joins the output of the same device and configuration
 * builders, so what a host reads in sysfs agrees with what the control pipe answers. The endpoint
 * table feeds the endpoint count, the total length and the endpoint descriptors alike.
 */
#include "ptpcam/usb/usb_descriptors.h"

#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {

namespace {

constexpr std::size_t kMaxStringChars = 126;  // (255 - 2) / 2, in whole units

struct EndpointRow {
    std::uint8_t address;
    std::uint8_t attributes;  // 2 bulk, 3 interrupt
    bool interrupt;
};

// The interface's endpoints, in the order the descriptors list them.
constexpr EndpointRow kEndpoints[] = {
    {kBulkInEndpoint,      2, false},
    {kBulkOutEndpoint,     2, false},
    {kInterruptInEndpoint, 3, true},
};

bool Super(const UsbDeviceIdentity &identity) { return identity.speed == UsbSpeed::kSuper; }

bool WriteConfiguration(WireWriter &writer, const UsbDeviceIdentity &identity)
{
    // The total goes out before the parts it covers, so it is computed ahead and must match what
    // is written below: 9 + 9 + 3 * 7 = 39 bytes at high speed, 9 + 9 + 3 * 13 = 57 at SuperSpeed.
    // A descriptor added to this function has to be counted here too.
    const std::size_t endpoint_bytes = Super(identity) ? 7 + 6 : 7;
    const std::size_t total = 9 + 9 + endpoint_bytes * (sizeof kEndpoints / sizeof kEndpoints[0]);
    writer.U8(9);
    writer.U8(kDescriptorConfiguration);
    writer.U16(static_cast<std::uint16_t>(total));
    writer.U8(1);                    // bNumInterfaces
    writer.U8(kConfigurationValue);  // bConfigurationValue
    writer.U8(0);                    // iConfiguration
    // Bit 6 says self-powered; bit 7 is reserved and the USB specification wants it set.
    writer.U8(0xC0);                 // self-powered
    writer.U8(Super(identity) ? 12 : 50);  // 100 mA (in 8 mA or 2 mA units)

    writer.U8(9);
    writer.U8(kDescriptorInterface);
    writer.U8(kInterfaceNumber);
    writer.U8(0);  // bAlternateSetting
    writer.U8(sizeof kEndpoints / sizeof kEndpoints[0]);
    writer.U8(6);  // still image
    writer.U8(1);
    writer.U8(1);
    writer.U8(0);  // iInterface

    for (const EndpointRow &row : kEndpoints) {
        writer.U8(7);
        writer.U8(kDescriptorEndpoint);
        writer.U8(row.address);
        writer.U8(row.attributes);
        writer.U16(static_cast<std::uint16_t>(row.interrupt ? kInterruptPacketBytes
                                                            : BulkPacketBytes(identity.speed)));
        // A microframe is 125 microseconds, so 2^3 = 8 of them poll the interrupt pipe once a
        // millisecond. Bulk endpoints have no polling interval and give 0.
        writer.U8(row.interrupt ? 4 : 0);  // bInterval: every 2^(4-1) microframes
        // The companion has to come directly after its endpoint, since its position is all that
        // ties the two together.
        if (Super(identity)) {
            writer.U8(6);
            writer.U8(kDescriptorEndpointCompanion);
            writer.U8(0);  // bMaxBurst
            writer.U8(0);  // bmAttributes
            // Bytes per service interval have a meaning for periodic endpoints only, so the bulk
            // ones report 0.
            writer.U16(static_cast<std::uint16_t>(row.interrupt ? kInterruptPacketBytes : 0));
        }
    }
    return true;
}

bool WriteString(WireWriter &writer, const std::string &text)
{
    // The length byte sets the limit: 126 characters take 2 + 2 * 126 = 254 bytes, while 127 would
    // need 256 and wrap to 0.
    const std::size_t chars = text.size() < kMaxStringChars ? text.size() : kMaxStringChars;
    writer.U8(static_cast<std::uint8_t>(2 + 2 * chars));
    writer.U8(kDescriptorString);
    for (std::size_t i = 0; i < chars; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Each byte becomes one UTF-16 unit without any UTF-8 decoding, so a two-byte character
        // turns into two question marks.
        writer.U16(c < 0x80 ? c : static_cast<std::uint16_t>('?'));
    }
    return true;
}

bool WriteBos(WireWriter &writer)
{
    writer.U8(5);
    writer.U8(kDescriptorBos);
    // The total covers this 5-byte header and the two capabilities of 7 and 10 bytes, 22 in all;
    // it and the count below must change with any capability added.
    writer.U16(5 + 7 + 10);
    writer.U8(2);  // bNumDeviceCaps
    // USB 2.0 extension: link power management.
    writer.U8(7);
    writer.U8(kDescriptorDeviceCapability);
    writer.U8(2);
    writer.U32(0x00000002);
    // SuperSpeed: full, high and SuperSpeed, functional from full speed.
    writer.U8(10);
    writer.U8(kDescriptorDeviceCapability);
    writer.U8(3);
    writer.U8(0);
    writer.U16(0x000E);
    writer.U8(1);
    writer.U8(0x0A);
    writer.U16(0x07FF);
    return true;
}

template <typename Layout>
std::vector<std::uint8_t> Build(Layout &&layout)
{
    std::vector<std::uint8_t> out;
    BuildBytes(layout, &out);
    return out;
}

}  // namespace

std::size_t BulkPacketBytes(UsbSpeed speed) { return speed == UsbSpeed::kSuper ? 1024 : 512; }

std::vector<std::uint8_t> DeviceDescriptor(const UsbDeviceIdentity &identity)
{
    return Build([&identity](WireWriter &writer) {
        writer.U8(18);
        writer.U8(kDescriptorDevice);
        writer.U16(Super(identity) ? 0x0300 : 0x0200);  // bcdUSB
        writer.U8(0);                                   // class in the interface
        writer.U8(0);
        writer.U8(0);
        writer.U8(Super(identity) ? 9 : 64);  // endpoint 0: 2^9 bytes at SuperSpeed
        writer.U16(identity.vendor_id);
        writer.U16(identity.product_id);
        writer.U16(identity.device_release);
        writer.U8(kStringManufacturer);
        writer.U8(kStringProduct);
        writer.U8(kStringSerial);
        writer.U8(1);  // bNumConfigurations
        return true;
    });
}

std::vector<std::uint8_t> ConfigurationDescriptor(const UsbDeviceIdentity &identity)
{
    return Build([&identity](WireWriter &writer) { return WriteConfiguration(writer, identity); });
}

// The lengths are 18 + 39 = 57 bytes at high speed and 18 + 57 = 75 at SuperSpeed.
std::vector<std::uint8_t> SysfsDescriptors(const UsbDeviceIdentity &identity)
{
    std::vector<std::uint8_t> out = DeviceDescriptor(identity);
    const std::vector<std::uint8_t> configuration = ConfigurationDescriptor(identity);
    out.insert(out.end(), configuration.begin(), configuration.end());
    return out;
}

bool DescriptorFor(const UsbDeviceIdentity &identity, std::uint16_t value,
                   std::uint16_t language, std::vector<std::uint8_t> *out)
{
    // A value of 0x0302 splits into type 3 and index 2, the product string.
    const std::uint8_t type = static_cast<std::uint8_t>(value >> 8);
    const std::uint8_t index = static_cast<std::uint8_t>(value);
    switch (type) {
    case kDescriptorDevice:
        *out = DeviceDescriptor(identity);
        // The bytes are already in *out when a nonzero index is refused, so a caller has to go by
        // the result and not by whether *out is filled.
        return index == 0;
    case kDescriptorConfiguration:
        *out = ConfigurationDescriptor(identity);
        return index == 0;
    case kDescriptorBos:
        // Refusing at high speed agrees with the 0x0200 version in the device descriptor, which
        // promises no BOS.
        if (!Super(identity) || index != 0) {
            return false;
        }
        *out = Build([](WireWriter &writer) { return WriteBos(writer); });
        return true;
    case kDescriptorString:
        break;
    default:
        return false;
    }
    // The language list is answered before the language is checked, because a host asks for it to
    // learn which language it may name.
    if (index == 0) {
        *out = Build([](WireWriter &writer) {
            writer.U8(4);
            writer.U8(kDescriptorString);
            writer.U16(kLanguageUsEnglish);
            return true;
        });
        return true;
    }
    if (language != kLanguageUsEnglish) {
        return false;
    }
    const std::string *text = index == kStringManufacturer ? &identity.manufacturer
                              : index == kStringProduct    ? &identity.product
                              : index == kStringSerial     ? &identity.serial
                                                           : nullptr;
    // An unknown index is refused, whereas a known string that is empty still gets a descriptor,
    // just its two header bytes.
    if (text == nullptr) {
        return false;
    }
    *out = Build([text](WireWriter &writer) { return WriteString(writer, *text); });
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
