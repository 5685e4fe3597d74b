#include "ptpcam/camera/camera.h"

#include <algorithm>
#include <utility>

#include "ptpcam/camera/camera_identity.h"
#include "ptpcam/camera/device_info.h"
#include "ptpcam/camera/property_dataset.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/ptp_string.h"

namespace camdata {
namespace ptpcam {

namespace {

// A GUID of the model's own, so that a host tells two emulated models apart
// and finds the same one again: two FNV-1a hashes of the name.
Guid ModelGuid(const std::string &model)
{
    Guid guid{};
    for (std::size_t half = 0; half < 2; ++half) {
        std::uint64_t hash = half == 0 ? 0xcbf29ce484222325ull : 0x84222325cbf29ce4ull;
        for (char c : "camdata serve:" + model) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
        for (std::size_t i = 0; i < 8; ++i) {
            guid[half * 8 + i] = static_cast<std::uint8_t>(hash >> (8 * i));
        }
    }
    return guid;
}

}  // namespace

EmulatedCamera::EmulatedCamera(const PropertySource &source, std::string model,
                               std::string serial, std::string name)
    : source_(source),
      model_(std::move(model)),
      serial_(serial.empty() ? std::string(kFixedSerial) : serial),
      guid_(serial.empty() ? ModelGuid(model_) : GuidOfSerial(serial_)),
      friendly_name_(TextToUtf16(name.empty() ? std::string(kDefaultFriendlyName) : name))
{
    std::vector<std::uint8_t> dataset;
    std::vector<std::uint8_t> wire;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        wire.clear();
        // A dataset that does not convert is not advertised.
        if (source_.Describe(static_cast<std::uint16_t>(code), &dataset) &&
            DescToWire(dataset, &wire)) {
            codes_.push_back(static_cast<std::uint16_t>(code));
        }
    }
}

std::vector<std::uint8_t> EmulatedCamera::DeviceInfo(const std::vector<std::uint16_t> &operations,
                                                     const std::vector<std::uint16_t> &events) const
{
    DeviceInfoFields fields;
    fields.operations = operations;
    fields.events = events;
    fields.capture_formats = {kFormatExifJpeg};
    fields.image_formats = {kFormatAssociation, kFormatExifJpeg};
    fields.properties = codes_;
    fields.manufacturer = "camdata";
    fields.model = model_;
    fields.device_version = "1.0";
    fields.serial_number = serial_;
    return BuildDeviceInfo(fields);
}

bool EmulatedCamera::Answers(std::uint16_t code) const
{
    return std::binary_search(codes_.begin(), codes_.end(), code);
}

bool EmulatedCamera::Describe(std::uint16_t code, std::vector<std::uint8_t> *wire,
                              DescLayout *layout) const
{
    std::vector<std::uint8_t> dataset;
    return Answers(code) && source_.Describe(code, &dataset) &&
           DescToWire(dataset, wire, layout);
}

bool EmulatedCamera::Value(std::uint16_t code, std::vector<std::uint8_t> *wire) const
{
    std::vector<std::uint8_t> dataset;
    std::uint16_t type = 0;
    if (!Answers(code) || !source_.Describe(code, &dataset) || !DescDataType(dataset, &type)) {
        return false;
    }
    std::vector<std::uint8_t> value;
    if (source_.Value(code, &value) && ValueToWire(type, value, wire)) {
        return true;
    }
    return CurrentValueToWire(dataset, wire);
}

}  // namespace ptpcam
}  // namespace camdata
