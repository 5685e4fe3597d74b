// InitiateCapture: a new image on the store, made at the current image
// size, then ObjectAdded (for each folder made for it, then the image) and
// CaptureComplete, all with the capture's transaction id.
//
// The image size: property 0xD02C lists a model's image types as (height,
// width, kind) and its CurrentValue is the one chosen; the library's is
// six zeros, which chooses none, and the property is get-only, so with the
// library's data a capture is made at the model's largest catalogue size.
// A source that makes 0xD02C settable picks the size by setting it.
#include <ctime>
#include <exception>

#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/session/handlers.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/wire_reader.h"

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

Size CaptureSize(const CameraState &state)
{
    Size size;
    if (SettingSize(state, &size)) {
        return size;
    }
    const ModelSizes &sizes = state.setup().sizes;
    const ImageSize &largest = sizes.sizes.empty() ? kDefaultImageSize : sizes.sizes.front();
    return Size{largest.width, largest.height};
}

}  // namespace

std::uint16_t CaptureImage(CameraState &state, std::uint32_t storage, std::uint32_t transaction_id)
{
    const ImageMaker *maker = state.images();
    if (state.card() != nullptr && !state.card_present()) {
        return kRcStoreNotAvailable;
    }
    ObjectStore *store = state.store();
    if (store == nullptr || maker == nullptr) {
        return kRcOperationNotSupported;
    }
    const Size size = CaptureSize(state);
    ImageRequest wanted;
    wanted.model_name = state.camera().model();
    wanted.width = size.width;
    wanted.height = size.height;
    wanted.image_number = store->NextImageNumber();
    wanted.thumb_width = state.setup().sizes.thumb_width;
    wanted.thumb_height = state.setup().sizes.thumb_height;
    wanted.capture_time = CaptureTimeFromUnix(static_cast<std::int64_t>(std::time(nullptr)));
    MadeImage image;
    try {
        image = maker->Make(wanted);
    } catch (const std::exception &) {
        return kRcGeneralError;
    }
    AddedObjects added;
    const std::uint16_t result = store->Add(storage, std::move(image), &added);
    if (result != kRcOk) {
        return result;
    }
    for (ObjectHandle folder : added.new_folders) {
        state.events().Post(CameraEvent{kEvObjectAdded, transaction_id, {folder}});
    }
    state.events().Post(CameraEvent{kEvObjectAdded, transaction_id, {added.image}});
    state.events().Post(CameraEvent{kEvCaptureComplete, transaction_id, {}});
    return kRcOk;
}

Reply InitiateCapture(OperationCall &call)
{
    if (call.state.store() == nullptr && call.state.card() == nullptr) {
        return Respond(kRcOperationNotSupported);
    }
    // StorageID (0: the camera's choice) and ObjectFormatCode (0: the
    // camera's choice); the camera makes EXIF/JPEG only.
    const std::uint32_t format = call.request.Param(1);
    if (format != 0 && format != kFormatExifJpeg) {
        return Respond(kRcInvalidObjectFormatCode);
    }
    return Respond(CaptureImage(call.state, call.request.Param(0), call.request.transaction_id));
}

}  // namespace ptpcam
}  // namespace camdata
