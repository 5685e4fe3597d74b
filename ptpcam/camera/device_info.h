// The DeviceInfo dataset of the emulated camera: a standard one, written
// with the counting writer so that its size and bytes come from one layout.
#ifndef CAMDATA_PTPCAM_CAMERA_DEVICE_INFO_H
#define CAMDATA_PTPCAM_CAMERA_DEVICE_INFO_H

#include <cstdint>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

struct DeviceInfoFields {
    std::uint16_t standard_version = 100;  // PTP 1.00
    std::uint32_t vendor_extension_id = 0;
    std::uint16_t vendor_extension_version = 0;
    std::string vendor_extension_desc;
    std::uint16_t functional_mode = 0;
    std::vector<std::uint16_t> operations;
    std::vector<std::uint16_t> events;
    std::vector<std::uint16_t> properties;
    std::vector<std::uint16_t> capture_formats;
    std::vector<std::uint16_t> image_formats;
    std::string manufacturer;
    std::string model;
    std::string device_version;
    std::string serial_number;
};

std::vector<std::uint8_t> BuildDeviceInfo(const DeviceInfoFields &fields);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CAMERA_DEVICE_INFO_H
