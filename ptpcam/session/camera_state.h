// The camera's state, shared by every session of a server: the emulated
// camera (identity and the library's constant property answers), the
// settings clients changed, the objects on its storage, the pending events
// of each client, and the fault rules. It changes only through the
// sessions' operations; it lasts the whole run of the server, so a setting
// or a capture one client makes is seen by the next.
//
// Not safe for concurrent use: the server calls every session, and so the
// state, from one thread.
#ifndef CAMDATA_PTPCAM_SESSION_CAMERA_STATE_H
#define CAMDATA_PTPCAM_SESSION_CAMERA_STATE_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ptpcam/camera/camera.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/images/model_sizes.h"
#include "ptpcam/session/camera_clock.h"
#include "ptpcam/session/camera_timer.h"
#include "ptpcam/session/events.h"
#include "ptpcam/session/faults.h"
#include "ptpcam/session/operation_log.h"
#include "ptpcam/session/settings.h"

namespace camdata {
namespace ptpcam {

class ObjectStore;

// What the uploads of every client may hold in memory at once, by default.
constexpr std::uint64_t kDefaultUploadBudget = 256ull * 1024 * 1024;

// What a server gives its camera besides the emulated camera itself.
struct CameraSetup {
    FaultRules faults;
    // The storage; null: none (GetStorageIDs lists no storage and every
    // object operation answers as for an unknown storage or handle).
    ObjectStore *store = nullptr;
    // The maker of captured images; null: InitiateCapture is refused
    // (OperationNotSupported).
    const ImageMaker *images = nullptr;
    // The model's image sizes (ReadModelSizes): a capture is made at the
    // largest when no image-size setting names one, with its thumbnail
    // size; none: kDefaultImageSize and the default thumbnail.
    ModelSizes sizes;
    // The time one picture takes: a capture is answered at once, and each
    // of its pictures is made (and announced) that long after the one
    // before, the first that long after the request (0: one after the
    // other, as soon as the camera is free).
    std::chrono::milliseconds capture_time{0};
    // The time source of the camera's clock (null: the steady clock).
    CameraClock::Source clock_source;
    // The most bytes the planned uploads of all sessions hold at once (a
    // plan holds its announced size from SendObjectInfo until its bytes
    // are on the card or it goes): past it, SendObjectInfo answers
    // DeviceBusy, as a camera whose buffer is full.
    std::uint64_t upload_budget = kDefaultUploadBudget;
};

// An InitiateOpenCapture not yet terminated: the session's event queue
// and the transaction that opened it.
struct OpenCapture {
    std::uint32_t owner = 0;
    std::uint32_t transaction_id = 0;
    std::uint32_t storage = 0;
};

// A capture whose pictures are still being made (capture.h): who asked,
// with what transaction, onto which storage, how many are still to come,
// and the next picture when it is already made.
struct RunningCapture {
    std::uint32_t owner = 0;  // the session's event queue; 0: the body's shutter
    std::uint32_t transaction_id = 0;
    std::uint32_t storage = 0;
    std::uint32_t left = 0;
    std::uint32_t made = 0;
    std::optional<MadeImage> next;
};

class CameraState {
public:
    // `camera` (and the store and maker of `setup`) must outlive the state.
    explicit CameraState(const EmulatedCamera &camera, CameraSetup setup = CameraSetup());
    CameraState(const CameraState &) = delete;
    CameraState &operator=(const CameraState &) = delete;

    const EmulatedCamera &camera() const { return camera_; }
    // The camera's DeviceInfo: the operations of the operation table, in
    // its order, and the events the camera raises (kCameraEvents).
    const std::vector<std::uint8_t> &device_info() const { return device_info_; }
    const CameraSetup &setup() const { return setup_; }
    const FaultRules &faults() const { return setup_.faults; }
    // The rules at run time (the control channel adds and clears them).
    FaultRules &faults() { return setup_.faults; }
    Settings &settings() { return settings_; }
    const Settings &settings() const { return settings_; }
    EventQueues &events() { return events_; }
    const EventQueues &events_record() const { return events_; }
    // The storage, or null while the card is out (every storage and object
    // operation then answers as for an unknown storage or handle).
    ObjectStore *store() { return card_present_ ? setup_.store : nullptr; }
    ObjectStore *card() { return setup_.store; }
    const ImageMaker *images() const { return setup_.images; }

    // Whether the memory card is in the camera.
    bool card_present() const { return card_present_; }
    void set_card_present(bool present) { card_present_ = present; }

    // Counts an operation a host performed (any session), keeps it in the
    // record (its number and time filled in here) and tells the watcher,
    // if one is set.
    void NotePerformed(OperationRecord record);
    // The operations performed, as the record keeps them.
    const OperationLog &operations() const { return performed_.log(); }
    // How many times a host has performed `code` in this run.
    std::uint64_t Performed(std::uint16_t code) const;
    // Called after every operation a host performed (null: none).
    using PerformedWatcher = PerformedOperations::Watcher;
    void set_performed_watcher(PerformedWatcher watcher) { performed_.set_watcher(std::move(watcher)); }

    // The battery's level, 0 to 100 (BatteryLevel, 0x5001), as the camera
    // changes it, announced with DevicePropChanged. DevicePropNotSupported
    // when the camera has no such property; InvalidDevicePropValue above 100.
    std::uint16_t SetBatteryLevel(std::uint8_t level);
    // The battery's level, or nothing where the camera has no BatteryLevel.
    std::optional<std::uint8_t> BatteryLevel() const;

    // The camera's clock (camera_clock.h).
    CameraClock &clock() { return clock_; }
    const CameraClock &clock() const { return clock_; }
    // Writes the clock's time now into the DateTime setting, so that a
    // host reads the running clock (nothing where the camera has none).
    void ShowClock();
    // Sets the clock and the DateTime setting from `text`, a PTP DateTime
    // string: kRcOk, or InvalidDevicePropValue with nothing changed.
    // Announcing the change is the caller's.
    std::uint16_t SetDateTime(const std::string &text);
    // Sets the clock from the DateTime setting, when it holds a PTP
    // DateTime (after a reset).
    void ClockFromSettings();
    // Whether `bytes` more fit the upload budget once `giving_back` (what
    // the session's previous plan held) is returned.
    bool UploadFits(std::uint64_t bytes, std::uint64_t giving_back) const;
    // Takes `bytes` of the upload budget, `giving_back` returned first:
    // false, and nothing changed, when they do not fit.
    bool HoldUpload(std::uint64_t bytes, std::uint64_t giving_back);
    // Returns `bytes` taken by HoldUpload.
    void ReleaseUpload(std::uint64_t bytes);
    // What the uploads hold now.
    std::uint64_t upload_held() const { return upload_held_; }

    // The open capture, if one is open (InitiateOpenCapture).
    std::optional<OpenCapture> &open_capture() { return open_capture_; }
    // The capture whose pictures are still being made, if one is.
    std::optional<RunningCapture> &capture() { return capture_; }

    // The clock that makes a capture's pictures after it was answered;
    // null (a socket-free test): every picture is made before the answer.
    // `timer` must outlive the state or be unset first.
    CameraTimer *timer() { return timer_; }
    void set_timer(CameraTimer *timer) { timer_ = timer; }

private:
    const EmulatedCamera &camera_;
    std::vector<std::uint8_t> device_info_;
    CameraSetup setup_;
    CameraClock clock_;
    Settings settings_;
    EventQueues events_;
    bool card_present_ = true;
    PerformedOperations performed_;
    std::optional<OpenCapture> open_capture_;
    std::optional<RunningCapture> capture_;
    CameraTimer *timer_ = nullptr;
    std::uint64_t upload_held_ = 0;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_CAMERA_STATE_H
