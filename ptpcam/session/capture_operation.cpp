// InitiateCapture, and the pictures a capture makes. InitiateCapture
// starts a capture of BurstNumber pictures (one where the camera has no
// such setting), announced with its transaction id, as capture.h says.
//
// The image size: property 0xD02C lists a model's image types as (height,
// width, kind) and its CurrentValue is the one chosen; the library's is
// six zeros, which chooses none, and the property is get-only, so with the
// library's data a capture is made at the model's largest catalogue size.
// A source that makes 0xD02C settable picks the size by setting it; else
// the standard ImageSize setting ("640x480") does.
//
// The EXIF carries the exposure settings (ExposureTime, FNumber,
// ExposureIndex as ISO, WhiteBalance, ExposureProgramMode) and the date
// and time of the camera's clock (camera_clock.h), which runs from what a
// host set in DateTime.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>

#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/session/handlers.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptp/wire_reader.h"

namespace camdata {
namespace ptpcam {
namespace {

constexpr std::uint16_t kImageSizeProperty = 0xD02C;

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size the image-size setting names: its first two elements, height
// and width, when both are within what the maker makes.
bool SettingSize(const CameraState &state, Size *size)
{
    std::vector<std::uint8_t> value;
    if (!state.settings().Value(kImageSizeProperty, &value)) {
        return false;
    }
    WireReader reader(value.data(), value.size());
    std::uint32_t count = 0;
    Size named;
    if (!reader.U32(&count) || count < 2 || !reader.U32(&named.height) ||
        !reader.U32(&named.width)) {
        return false;
    }
    if (named.width == 0 || named.height == 0 || named.width > kMaxImageSide ||
        named.height > kMaxImageSide) {
        return false;
    }
    *size = named;
    return true;
}

// The size the standard ImageSize setting names: "WIDTHxHEIGHT".
bool ImageSizeSetting(const CameraState &state, Size *size)
{
    std::vector<std::uint8_t> value;
    std::string text;
    if (!state.settings().Value(kPropImageSize, &value)) {
        return false;
    }
    WireReader reader(value.data(), value.size());
    unsigned long width = 0;
    unsigned long height = 0;
    char x = 0;
    char rest = 0;
    if (!ReadPtpString(reader, &text) ||
        std::sscanf(text.c_str(), "%lu%c%lu%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
        width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    *size = Size{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    return true;
}

Size CaptureSize(const CameraState &state)
{
    Size size;
    if (SettingSize(state, &size) || ImageSizeSetting(state, &size)) {
        return size;
    }
    const ModelSizes &sizes = state.setup().sizes;
    const ImageSize &largest = sizes.sizes.empty() ? kDefaultImageSize : sizes.sizes.front();
    return Size{largest.width, largest.height};
}

// An integer setting of `bytes` bytes, or `otherwise`.
std::uint32_t IntegerSetting(const CameraState &state, std::uint16_t code, std::size_t bytes,
                             std::uint32_t otherwise)
{
    std::vector<std::uint8_t> value;
    if (!state.settings().Value(code, &value) || value.size() != bytes) {
        return otherwise;
    }
    std::uint32_t number = 0;
    for (std::size_t i = bytes; i-- > 0;) {
        number = (number << 8) | value[i];
    }
    return number;
}

// The exposure the settings name, for EXIF.
Exposure CaptureExposure(const CameraState &state)
{
    constexpr std::uint32_t kAutomaticWhiteBalance = 2;
    Exposure e;
    e.known = true;
    e.time_units = IntegerSetting(state, kPropExposureTime, 4, 0);
    e.f_number = static_cast<std::uint16_t>(IntegerSetting(state, kPropFNumber, 2, 0));
    e.iso = static_cast<std::uint16_t>(IntegerSetting(state, kPropExposureIndex, 2, 0));
    e.white_balance =
        IntegerSetting(state, kPropWhiteBalance, 2, kAutomaticWhiteBalance) == kAutomaticWhiteBalance
            ? 0
            : 1;
    // PTP's program modes 1 to 4 are EXIF's ExposureProgram 1 to 4.
    e.program = static_cast<std::uint16_t>(IntegerSetting(state, kPropExposureProgramMode, 2, 2));
    return e;
}

}  // namespace

std::uint32_t BurstSetting(const CameraState &state)
{
    return std::max<std::uint32_t>(IntegerSetting(state, kPropBurstNumber, 2, 1), 1);
}

bool BurstMode(const CameraState &state)
{
    constexpr std::uint32_t kBurst = 2;
    return IntegerSetting(state, kPropStillCaptureMode, 2, 1) == kBurst;
}

std::uint16_t MakePicture(CameraState &state, MadeImage *image)
{
    const Size size = CaptureSize(state);
    ImageRequest wanted;
    wanted.model_name = state.camera().model();
    wanted.width = size.width;
    wanted.height = size.height;
    wanted.image_number = state.store()->NextImageNumber();
    wanted.thumb_width = state.setup().sizes.thumb_width;
    wanted.thumb_height = state.setup().sizes.thumb_height;
    wanted.capture_time = state.clock().Time();
    wanted.exposure = CaptureExposure(state);
    try {
        *image = state.images()->Make(wanted);
    } catch (const std::exception &) {
        return kRcGeneralError;
    }
    return kRcOk;
}

Reply InitiateCapture(OperationCall &call)
{
    if ((call.state.store() == nullptr && call.state.card() == nullptr) ||
        call.state.images() == nullptr) {
        return Respond(kRcOperationNotSupported);
    }
    // StorageID (0: the camera's choice) and ObjectFormatCode (0: the
    // camera's choice); the camera makes EXIF/JPEG only.
    const std::uint32_t format = call.request.Param(1);
    if (format != 0 && format != kFormatExifJpeg) {
        return Respond(kRcInvalidObjectFormatCode);
    }
    // BurstNumber images, where the camera has that setting; DeviceBusy
    // while another capture runs or is held open.
    return StartCapture(call.state, call.request.Param(0), BurstSetting(call.state),
                        call.request.transaction_id, call.session.event_queue);
}

}  // namespace ptpcam
}  // namespace camdata
