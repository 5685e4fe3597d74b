// Requests as a transport hands them to a session, and the events it
// raises compared, for the session's tests.
#ifndef CAMDATA_TESTS_PTPCAM_SESSION_REQUESTS_H
#define CAMDATA_TESTS_PTPCAM_SESSION_REQUESTS_H

#include <cstdint>
#include <vector>

#include <ostream>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/client_session.h"
#include "ptpcam/ptpip/packet.h"

namespace camdata {
namespace ptpcam {

inline bool operator==(const CameraEvent &a, const CameraEvent &b)
{
    return a.code == b.code && a.transaction_id == b.transaction_id && a.params == b.params;
}

inline std::ostream &operator<<(std::ostream &out, const CameraEvent &event)
{
    out << "event 0x" << std::hex << event.code << std::dec << " tid " << event.transaction_id;
    for (std::uint32_t param : event.params) {
        out << " 0x" << std::hex << param << std::dec;
    }
    return out;
}
namespace testing {

inline OperationRequest Request(std::uint16_t code, const std::vector<std::uint32_t> &params = {},
                                std::uint32_t transaction_id = 5)
{
    OperationRequest r;
    r.data_phase = code == kOpSetDevicePropValue ? kDataPhaseOut : kDataPhaseNoneOrIn;
    r.code = code;
    r.transaction_id = transaction_id;
    for (std::uint32_t p : params) {
        r.params[r.param_count++] = p;
    }
    return r;
}

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_SESSION_REQUESTS_H
