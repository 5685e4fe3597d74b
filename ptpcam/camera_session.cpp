/*
 * Fits the emulated camera to the transport's session interface: Perform answers each request
 * using this client's own session state, and the answer is repacked as a Reply. Data-out bytes
 * play no part in the answer.
 */
#include "ptpcam/camera_session.h"

#include <utility>

namespace camdata {
namespace ptpcam {

std::size_t CameraSession::DataOutLimit(const OperationRequest &)
{
    return 0;
}

Reply CameraSession::Handle(const OperationRequest &request, const std::vector<std::uint8_t> &)
{
    OperationAnswer answer = Perform(camera_, &session_, request);
    Reply reply;
    reply.response = answer.code;
    reply.params.assign(answer.params, answer.params + answer.param_count);
    reply.has_data = answer.has_data;
    reply.data = std::move(answer.data);
    return reply;
}

Reply CameraSession::RefuseData(const OperationRequest &request)
{
    return Handle(request, {});
}

SessionFactory CameraSession::Factory(const EmulatedCamera &camera)
{
    // The lambda holds a reference, so the camera must outlive the factory as well as its
    // sessions.
    return [&camera] { return std::make_unique<CameraSession>(camera); };
}

CameraIdentity IdentityOf(const EmulatedCamera &camera)
{
    return CameraIdentity{camera.guid(), camera.friendly_name()};
}

}  // namespace ptpcam
}  // namespace camdata
