// A client's session over the emulated camera's read-only operations: each
// request is answered by Perform, no data-out bytes are kept (a data phase
// is drained, then the operation answered as without it), and no events
// are raised.
#ifndef CAMDATA_PTPCAM_CAMERA_SESSION_H
#define CAMDATA_PTPCAM_CAMERA_SESSION_H

#include "ptpcam/camera.h"
#include "ptpcam/operations.h"
#include "ptpcam/transport/client_session.h"

namespace camdata {
namespace ptpcam {

class CameraSession : public ClientSession {
public:
    // `camera` must outlive the session.
    explicit CameraSession(const EmulatedCamera &camera) : camera_(camera) {}

    std::size_t DataOutLimit(const OperationRequest &request) override;
    Reply Handle(const OperationRequest &request,
                 const std::vector<std::uint8_t> &data_out) override;
    Reply RefuseData(const OperationRequest &request) override;
    std::vector<CameraEvent> TakeEvents() override { return {}; }

    // The factory of such sessions for the transport.
    static SessionFactory Factory(const EmulatedCamera &camera);

private:
    const EmulatedCamera &camera_;
    Session session_;
};

// The camera's GUID and name for the Init Command Ack.
CameraIdentity IdentityOf(const EmulatedCamera &camera);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CAMERA_SESSION_H
