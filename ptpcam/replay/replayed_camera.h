// A recorded camera, answering from state: what the recording holds, with
// what hosts change on top of it, for every client of one server.
//
// - GetDeviceInfo, the identity, StorageIDs and StorageInfo are the
//   recorded datasets, byte for byte.
// - The camera starts as it was when the recording began: a property is
//   described by its first recorded description and starts at that
//   description's CurrentValue (later descriptions and values are its
//   history); a set is validated against the description (get/set, one
//   value of its DataType, in the enumeration or the range) and kept for
//   the run.
// - Objects are the recorded ObjectInfos, filtered as GetObjectHandles and
//   GetNumObjects ask; GetObject, GetPartialObject and GetThumb send the
//   recorded bytes, or else bytes generated at the recorded size. An object
//   a recorded ObjectAdded announced (a capture's) appears when the replay
//   raises that event again.
// - Every other request is looked up in the transcript by code, parameters
//   and data out; the first that matches answers as recorded, and the events
//   that followed it are raised again, each as long after the request as it
//   came after the recorded one.
// - Anything never recorded is answered OperationNotSupported (a property
//   never recorded DevicePropNotSupported, an object InvalidObjectHandle)
//   and kept as a divergence; the first one is also passed to the
//   divergence callback (to stop a strict replay).
//
// Like the model camera, it keeps what every session shares: the fault
// rules, the record of the operations the hosts performed, and the
// camera's own events (those a control request raises), posted to every
// open session. The control channel changes it through the methods under
// "The camera's own changes" (replay_control.h words the refusals).
#ifndef CAMDATA_PTPCAM_REPLAY_REPLAYED_CAMERA_H
#define CAMDATA_PTPCAM_REPLAY_REPLAYED_CAMERA_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/recording/recording.h"
#include "ptpcam/session/camera_clock.h"
#include "ptpcam/session/events.h"
#include "ptpcam/session/faults.h"
#include "ptpcam/session/operation_log.h"

namespace camdata {
namespace ptpcam {
namespace replay {

// An event to raise `delay` after the answer of the request it follows.
struct ReplayedEvent {
    CameraEvent event;
    std::chrono::milliseconds delay{0};
};

class ReplayedCamera {
public:
    using DivergenceSink = std::function<void(const std::string &divergence)>;

    // `recording` is one the reader accepted; `faults` the rules to start
    // with.
    explicit ReplayedCamera(Recording recording, DivergenceSink on_divergence = nullptr,
                            FaultRules faults = FaultRules());
    ReplayedCamera(const ReplayedCamera &) = delete;
    ReplayedCamera &operator=(const ReplayedCamera &) = delete;

    CameraIdentity identity() const;
    std::size_t property_count() const { return recording_.properties.size(); }

    // The answer to `request` in a session that is open when *session_open
    // (updated by OpenSession and CloseSession), with the events it raises
    // appended to *events.
    Reply Answer(const OperationRequest &request, const std::vector<std::uint8_t> &data_out,
                 bool *session_open, std::vector<ReplayedEvent> *events);

    // Whether an operation of `code` has a data-out phase: a set, or an
    // operation the transcript holds with data out.
    bool TakesDataOut(std::uint16_t code) const;

    // Every request answered as never recorded, one line each, in order.
    const std::vector<std::string> &divergences() const { return divergences_; }

    // What every session shares.
    FaultRules &faults() { return faults_; }
    const FaultRules &faults() const { return faults_; }
    // The camera's own events: a session attaches a queue while it is open.
    EventQueues &events() { return events_; }
    const EventQueues &events() const { return events_; }
    // Counts an operation a host performed, keeps it in the record (its
    // number and time filled in here) and tells the watcher, if one is set.
    void NotePerformed(OperationRecord record);
    const OperationLog &operations() const { return performed_.log(); }
    std::uint64_t Performed(std::uint16_t code) const;
    // How many times each code was performed, by code.
    const std::map<std::uint16_t, std::uint64_t> &performed() const { return performed_.counts(); }
    using PerformedWatcher = PerformedOperations::Watcher;
    void set_performed_watcher(PerformedWatcher watcher) { performed_.set_watcher(std::move(watcher)); }

    // The camera's own changes; each answers a response code (kRcOk) and
    // changes nothing otherwise.
    // Whether the recording describes `code`; its description (with the
    // value now in place) in *description when not null.
    bool Describes(std::uint16_t code, std::vector<std::uint8_t> *description = nullptr) const;
    // The codes of the properties the recording describes, in order.
    std::vector<std::uint16_t> property_codes() const;
    // The value of `code` now; false when it is not described.
    bool ValueOf(std::uint16_t code, std::vector<std::uint8_t> *value) const;
    // Sets `code` as the camera's body would (a read-only property too),
    // checked against its description, and raises DevicePropChanged.
    // DevicePropNotSupported, InvalidDevicePropFormat, InvalidDevicePropValue.
    std::uint16_t Change(std::uint16_t code, const std::vector<std::uint8_t> &value);
    // Whether the transcript holds a capture (an InitiateCapture that
    // announced an object); whether one is still to come.
    bool HasCapture() const { return NextCapture(false) != nullptr; }
    bool CaptureLeft() const { return NextCapture(true) != nullptr; }
    // Raises the events of the first recorded capture whose objects are
    // still to come, at once and in no host's transaction: its objects
    // appear. False when none is left.
    bool Capture();
    // The recorded storages, and whether they are in (a card taken out:
    // no storage is listed and every storage and object operation answers
    // as for an unknown one). Moving them raises StoreRemoved or StoreAdded
    // for each.
    const std::vector<std::uint32_t> &storage_ids() const { return recording_.storage_ids; }
    bool storages_in() const { return storages_in_; }
    void MoveStorages(bool in);
    // The objects a host sees now, by handle.
    std::vector<std::uint32_t> VisibleObjects() const;
    const RecordedObject *ObjectNow(std::uint32_t handle) const { return Object(handle); }
    // How many sessions are open now.
    std::size_t open_sessions() const { return open_sessions_; }
    void SessionOpened() { ++open_sessions_; }
    void SessionClosed() { --open_sessions_; }

private:
    struct Property {
        std::vector<std::uint8_t> description;  // the last recorded
        std::vector<std::uint8_t> value;        // the current value
    };

    Reply Diverge(const OperationRequest &request, std::uint16_t response);
    // The first recorded transaction of the same code, parameters and data
    // out; null when there is none.
    const RecordedTransaction *Find(const OperationRequest &request,
                                    const std::vector<std::uint8_t> &data_out) const;
    // The events that followed `t`, again, after `request`.
    void RaiseAfter(const RecordedTransaction &t, const OperationRequest &request,
                    std::vector<ReplayedEvent> *events);
    // The object of `handle` when it is there now; null otherwise.
    const RecordedObject *Object(std::uint32_t handle) const;
    Reply FromTranscript(const OperationRequest &request, const std::vector<std::uint8_t> &data_out,
                         std::uint16_t unrecorded, std::vector<ReplayedEvent> *events);
    Reply Describe(const OperationRequest &request, std::vector<ReplayedEvent> *events);
    Reply Value(const OperationRequest &request, std::vector<ReplayedEvent> *events);
    Reply Set(const OperationRequest &request, const std::vector<std::uint8_t> &data_out,
              std::vector<ReplayedEvent> *events);
    Reply Handles(const OperationRequest &request, bool count_only);
    Reply Contents(const OperationRequest &request, bool thumb, bool partial,
                   std::vector<ReplayedEvent> *events);
    std::shared_ptr<const std::vector<std::uint8_t>> Bytes(std::uint32_t handle, bool thumb);
    // The first InitiateCapture of the transcript that announced an object
    // (still to come, with `left`); null when there is none.
    const RecordedTransaction *NextCapture(bool left) const;

    Recording recording_;
    DivergenceSink on_divergence_;
    std::map<std::uint16_t, Property> properties_;
    // Recorded contents, shared once per object.
    std::map<std::pair<std::uint32_t, bool>, std::shared_ptr<const std::vector<std::uint8_t>>> bytes_;
    // Contents made for what was not recorded: the last made only, so that a
    // host reading an object in parts has it made once, and a replayed card
    // of many unrecorded objects holds one at a time, not all it was asked.
    std::pair<std::uint32_t, bool> made_for_{};
    std::shared_ptr<const std::vector<std::uint8_t>> made_;
    std::vector<std::string> divergences_;
    std::set<std::uint32_t> hidden_;  // objects whose ObjectAdded is still to come
    bool storages_in_ = true;
    FaultRules faults_;
    CameraClock clock_;
    EventQueues events_;
    PerformedOperations performed_;
    std::size_t open_sessions_ = 0;
};

}  // namespace replay
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_REPLAY_REPLAYED_CAMERA_H
