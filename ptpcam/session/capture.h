// Taking pictures: a capture that InitiateCapture, TerminateOpenCapture or
// the shutter button on the body (the control channel's press-shutter)
// starts, and how it runs.
//
// A capture is answered as soon as it has started; its pictures are made
// afterwards, one capture time apart, on the camera's timer (camera_timer.h),
// each announced with ObjectAdded (each folder made for it, then the image)
// as it is made, and CaptureComplete after the last. One capture runs at a
// time, for the whole camera: another asked for meanwhile is refused with
// DeviceBusy. A card that fills in the middle keeps the pictures made so far
// and announces StoreFull, then CaptureComplete.
#ifndef CAMDATA_PTPCAM_SESSION_CAPTURE_H
#define CAMDATA_PTPCAM_SESSION_CAPTURE_H

#include <cstdint>

#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {

class CameraState;

// Starts a capture of BurstNumber pictures (one where the camera has no such
// setting) at the current settings, as the shutter on the body does: onto
// `storage` (0: the camera's choice), announced with `transaction_id` (0 for
// a capture no host asked for). kRcOk, or the refusal with nothing changed:
// DeviceBusy while another capture runs or is open, StoreNotAvailable while
// the card is out, OperationNotSupported for a camera without a store or an
// image maker, and the store's own refusals (StoreFull, StoreReadOnly,
// InvalidStorageID).
std::uint16_t CaptureImage(CameraState &state, std::uint32_t storage, std::uint32_t transaction_id);

// Starts a capture of `count` pictures onto `storage` (0: the first) for
// the session whose event queue is `owner` (0: none), announced with `tid`;
// the reply's response says whether it started (as for CaptureImage).
// Without a timer every picture is made before it returns.
Reply StartCapture(CameraState &state, std::uint32_t storage, std::uint32_t count,
                   std::uint32_t tid, std::uint32_t owner);

// Whether a capture is under way: running, or held open.
bool CaptureBusy(CameraState &state);

// Ends the running capture at once, if there is one (the card pulled, the
// camera switched off): the pictures made so far stay on the card and the
// rest are not made. CaptureComplete is announced when `announce` says.
void EndCapture(CameraState &state, bool announce);
// Ends the running capture when the session whose event queue is `owner`
// asked for it (the session has ended), announcing CaptureComplete to the
// clients still in session.
void EndCaptureOf(CameraState &state, std::uint32_t owner);

// The next picture at the current settings (capture_operation.cpp):
// kRcOk, or GeneralError when the maker fails.
std::uint16_t MakePicture(CameraState &state, MadeImage *image);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_CAPTURE_H
