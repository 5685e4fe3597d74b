// The emulated camera: one model's identity and its properties as PTP
// clients read them. It asks its PropertySource once for every 16-bit code
// to learn which properties the model answers; those, and only those, are
// in its DeviceInfo and answered by GetDevicePropDesc and GetDevicePropValue.
// The DeviceInfo lists JPEG as its capture format, and the operations and
// events that whoever runs the camera (the session) says it speaks.
#ifndef CAMDATA_PTPCAM_CAMERA_CAMERA_H
#define CAMDATA_PTPCAM_CAMERA_CAMERA_H

#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/camera/property_dataset.h"
#include "ptpcam/camera/property_source.h"
#include "ptpcam/ptp/guid.h"

namespace camdata {
namespace ptpcam {

class EmulatedCamera {
public:
    // `source` must outlive the camera. An empty `serial` is the fixed
    // kFixedSerial with a GUID of the model's own; a given one makes the
    // GUID (GuidOfSerial). An empty `name` is kDefaultFriendlyName.
    EmulatedCamera(const PropertySource &source, std::string model, std::string serial = {},
                   std::string name = {});

    const std::string &model() const { return model_; }
    const Guid &guid() const { return guid_; }
    // DeviceInfo's SerialNumber.
    const std::string &serial() const { return serial_; }
    // The name the camera gives in its Init Command Ack.
    const std::u16string &friendly_name() const { return friendly_name_; }
    // Every code the model answers, ascending.
    const std::vector<std::uint16_t> &property_codes() const { return codes_; }
    // The DeviceInfo dataset, listing `operations` and `events` in the
    // order given.
    std::vector<std::uint8_t> DeviceInfo(const std::vector<std::uint16_t> &operations,
                                         const std::vector<std::uint16_t> &events) const;

    bool Answers(std::uint16_t code) const;
    // The DevicePropDesc dataset of `code` as clients read it (appended to
    // *wire), and where its parts stand in it (when `layout` is given).
    bool Describe(std::uint16_t code, std::vector<std::uint8_t> *wire,
                  DescLayout *layout = nullptr) const;
    // The value of `code` as clients read it: the library's bare value where
    // it has one, the description's CurrentValue otherwise.
    bool Value(std::uint16_t code, std::vector<std::uint8_t> *wire) const;

private:
    const PropertySource &source_;
    std::string model_;
    std::string serial_;
    Guid guid_{};
    std::u16string friendly_name_;
    std::vector<std::uint16_t> codes_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CAMERA_CAMERA_H
