// The descriptors of a USB still-image camera: one configuration with one
// interface of class 6, subclass 1, protocol 1 and its three endpoints
// (bulk-in 0x81, bulk-out 0x02, interrupt-in 0x83), and the strings of
// the maker, the product and the serial number. A SuperSpeed device's
// endpoints each carry their companion descriptor, and it answers a BOS
// descriptor; a high-speed one has none.
#ifndef CAMDATA_PTPCAM_USB_USB_DESCRIPTORS_H
#define CAMDATA_PTPCAM_USB_USB_DESCRIPTORS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

enum class UsbSpeed { kHigh, kSuper };

constexpr std::uint8_t kBulkInEndpoint = 0x81;
constexpr std::uint8_t kBulkOutEndpoint = 0x02;
constexpr std::uint8_t kInterruptInEndpoint = 0x83;
constexpr std::size_t kInterruptPacketBytes = 64;
constexpr std::uint8_t kConfigurationValue = 1;
constexpr std::uint8_t kInterfaceNumber = 0;

// The open test vendor id and the product id that hosts take for a
// generic still-image camera.
constexpr std::uint16_t kDefaultVendorId = 0x1209;
constexpr std::uint16_t kDefaultProductId = 0x0001;

// Descriptor types (the high byte of GET_DESCRIPTOR's value).
enum DescriptorType : std::uint8_t {
    kDescriptorDevice = 1,
    kDescriptorConfiguration = 2,
    kDescriptorString = 3,
    kDescriptorInterface = 4,
    kDescriptorEndpoint = 5,
    kDescriptorBos = 15,
    kDescriptorDeviceCapability = 16,
    kDescriptorEndpointCompanion = 48,
};

// String indexes; 0 is the list of languages (US English only).
enum StringIndex : std::uint8_t {
    kStringManufacturer = 1,
    kStringProduct = 2,
    kStringSerial = 3,
};
constexpr std::uint16_t kLanguageUsEnglish = 0x0409;

struct UsbDeviceIdentity {
    std::uint16_t vendor_id = kDefaultVendorId;
    std::uint16_t product_id = kDefaultProductId;
    std::uint16_t device_release = 0x0100;  // bcdDevice
    UsbSpeed speed = UsbSpeed::kHigh;
    // ASCII; each is cut at 126 characters, the most a descriptor holds.
    std::string manufacturer = "camdata";
    std::string product;
    std::string serial;
};

// A bulk endpoint's packet size: 512 bytes at high speed, 1024 at
// SuperSpeed.
std::size_t BulkPacketBytes(UsbSpeed speed);

std::vector<std::uint8_t> DeviceDescriptor(const UsbDeviceIdentity &identity);
// The configuration with its interface and endpoints, as GET_DESCRIPTOR
// answers it whole (wTotalLength bytes).
std::vector<std::uint8_t> ConfigurationDescriptor(const UsbDeviceIdentity &identity);
// What the kernel shows in sysfs as `descriptors`: the device descriptor
// followed by the configuration.
std::vector<std::uint8_t> SysfsDescriptors(const UsbDeviceIdentity &identity);

// GET_DESCRIPTOR's answer for `value` (type in the high byte, index in the
// low) and `language` (wIndex, for strings), whole; the host's wLength cuts
// it. False for a descriptor the device does not have.
bool DescriptorFor(const UsbDeviceIdentity &identity, std::uint16_t value,
                   std::uint16_t language, std::vector<std::uint8_t> *out);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_USB_USB_DESCRIPTORS_H
