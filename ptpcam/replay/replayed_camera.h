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
#ifndef CAMDATA_PTPCAM_REPLAY_REPLAYED_CAMERA_H
#define CAMDATA_PTPCAM_REPLAY_REPLAYED_CAMERA_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/recording/recording.h"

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

    // `recording` is one the reader accepted.
    explicit ReplayedCamera(Recording recording, DivergenceSink on_divergence = nullptr);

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

    Recording recording_;
    DivergenceSink on_divergence_;
    std::map<std::uint16_t, Property> properties_;
    // Generated contents, made once per object.
    std::map<std::pair<std::uint32_t, bool>, std::shared_ptr<const std::vector<std::uint8_t>>> bytes_;
    std::vector<std::string> divergences_;
    std::set<std::uint32_t> hidden_;  // objects whose ObjectAdded is still to come
};

}  // namespace replay
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_REPLAY_REPLAYED_CAMERA_H
