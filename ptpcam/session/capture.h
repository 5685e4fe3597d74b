// Taking a picture: what InitiateCapture does, and what the shutter button
// on the body does (the control channel's press-shutter).
#ifndef CAMDATA_PTPCAM_SESSION_CAPTURE_H
#define CAMDATA_PTPCAM_SESSION_CAPTURE_H

#include <cstdint>

namespace camdata {
namespace ptpcam {

class CameraState;

// Makes BurstNumber images (one where the camera has no such setting) at
// the current settings, as InitiateCapture does, and adds them to `storage`
// (0: the camera's choice), posting ObjectAdded (each folder made for one,
// then the image) and CaptureComplete with `transaction_id` (0 for a
// capture no host asked for). kRcOk, or the refusal with nothing changed:
// StoreNotAvailable while the card is out, OperationNotSupported for a
// camera without a store or an image maker, and the store's own refusals
// (StoreFull, StoreReadOnly, InvalidStorageID).
std::uint16_t CaptureImage(CameraState &state, std::uint32_t storage, std::uint32_t transaction_id);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_CAPTURE_H
