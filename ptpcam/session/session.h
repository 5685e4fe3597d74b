// One command connection's session, socket-free: an Operation Request (and
// its data-out bytes) in, a Reply out, over the camera's shared state.
//
// The transport (client_session.h) asks DataOutLimit before it receives a
// data-out phase, answers a longer one with RefuseData, sends each Reply,
// and takes the events after each answer. The fault rules of the camera
// are consulted for every request and every event (faults.h), as they are
// for this client's connection number; the reply carries what the
// transport is to do.
//
// GetDeviceInfo and OpenSession are answered with or without a session;
// every other operation the table knows needs one (SessionNotOpen), and a
// code the table does not know answers OperationNotSupported. A refused
// operation changes nothing.
#ifndef CAMDATA_PTPCAM_SESSION_SESSION_H
#define CAMDATA_PTPCAM_SESSION_SESSION_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/fault_gate.h"
#include "ptpcam/session/operation_table.h"
#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {

class Session : public ClientSession {
public:
    // `state` must outlive the session. `client` is the client's connection
    // number (0: none, and then only the fault rules for every client meet
    // it); the rules for the next client become its own, and its own go
    // with the session.
    explicit Session(CameraState &state, std::uint32_t client = 0);
    ~Session() override;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // The factory of sessions over `state`, for the transport; `state`
    // must outlive every session it makes.
    static SessionFactory Factory(CameraState &state);

    // The most data-out bytes `request` can take (0: none).
    std::size_t DataOutLimit(const OperationRequest &request) override;
    // Whether the table gives the request's operation a data-out phase.
    bool TakesDataOut(const OperationRequest &request) override;
    // Answers `request`, whose data-out phase (if any) brought `data_out`.
    Reply Handle(const OperationRequest &request,
                 const std::vector<std::uint8_t> &data_out) override;
    // Answers `request` whose data-out phase was larger than DataOutLimit
    // and was not kept.
    Reply RefuseData(const OperationRequest &request) override;

    // The events for this client since the last call, oldest first (none
    // outside a session).
    std::vector<CameraEvent> TakeEvents() override;
    EventFault EventFaultFor(std::uint64_t nth) override;

    bool open() const { return status_.open; }
    std::uint32_t id() const { return status_.id; }

private:
    Reply Perform(const OperationRequest &request, const std::vector<std::uint8_t> &data_out,
                  bool data_out_refused);

    CameraState &state_;
    std::uint32_t client_ = 0;
    SessionStatus status_;
    // The operations this connection has sent, as the fault rules count them.
    FaultGate faults_;
};

// The camera's GUID and name for the Init Command Ack.
CameraIdentity IdentityOf(const EmulatedCamera &camera);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_SESSION_H
