/*
 * Answers one request at a time from a read-only camera, with the caller's Session as the state
 * carried between calls. Perform filters in a fixed order: unknown codes, then the two operations
 * allowed without a session, then the open-session check, and last the switch for the rest.
 */
#include "ptpcam/operations.h"

#include <utility>

#include "ptpcam/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

OperationAnswer Answer(std::uint16_t code)
{
    OperationAnswer answer;
    answer.code = code;
    return answer;
}

OperationAnswer WithData(std::vector<std::uint8_t> data)
{
    OperationAnswer answer = Answer(kRcOk);
    answer.has_data = true;
    answer.data = std::move(data);
    return answer;
}

bool KnownOperation(std::uint16_t code)
{
    for (std::uint16_t known : kSupportedOperations) {
        if (known == code) {
            return true;
        }
    }
    // Accepted whether or not the table lists it, so that it reaches the switch and gets
    // kRcAccessDenied rather than kRcOperationNotSupported.
    return code == kOpSetDevicePropValue;
}

// A device property code travels in a 32-bit parameter; only 16-bit codes exist.
bool PropertyCode(const OperationRequest &request, std::uint16_t *code)
{
    const std::uint32_t param = request.Param(0);
    // Without this test 0x15001 would be cut to 0x5001 and answered as a different property.
    if (param > 0xFFFF) {
        return false;
    }
    *code = static_cast<std::uint16_t>(param);
    return true;
}

}  // namespace

OperationAnswer Perform(const EmulatedCamera &camera, Session *session,
                        const OperationRequest &request)
{
    if (!KnownOperation(request.code)) {
        return Answer(kRcOperationNotSupported);
    }
    if (request.code == kOpGetDeviceInfo) {
        return WithData(camera.device_info());
    }
    if (request.code == kOpOpenSession) {
        if (session->open) {
            // The running session is left as it is, and its id goes back as the response
            // parameter.
            OperationAnswer answer = Answer(kRcSessionAlreadyOpen);
            answer.param_count = 1;
            answer.params[0] = session->id;
            return answer;
        }
        if (request.Param(0) == 0) {
            return Answer(kRcInvalidParameter);
        }
        session->open = true;
        session->id = request.Param(0);
        return Answer(kRcOk);
    }
    if (!session->open) {
        return Answer(kRcSessionNotOpen);
    }

    std::uint16_t property = 0;
    std::vector<std::uint8_t> data;
    switch (request.code) {
    case kOpCloseSession:
        *session = Session{};
        return Answer(kRcOk);
    case kOpGetStorageIDs:
        // An empty AUINT32: the camera has no storage.
        return WithData(std::vector<std::uint8_t>(4, 0));
    case kOpGetDevicePropDesc:
        // The code is checked first, so the camera is not asked about an out-of-range property.
        if (!PropertyCode(request, &property) || !camera.Describe(property, &data)) {
            return Answer(kRcDevicePropNotSupported);
        }
        return WithData(std::move(data));
    case kOpGetDevicePropValue:
        if (!PropertyCode(request, &property) || !camera.Value(property, &data)) {
            return Answer(kRcDevicePropNotSupported);
        }
        return WithData(std::move(data));
    // A code added to kSupportedOperations without a case of its own would also land here and be
    // answered as access denied.
    default:  // kOpSetDevicePropValue
        return Answer(kRcAccessDenied);
    }
}

}  // namespace ptpcam
}  // namespace camdata
