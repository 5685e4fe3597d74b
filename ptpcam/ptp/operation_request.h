// One PTP operation request as a host sends it, whatever the transport: the
// code, the transaction id, up to five parameters, and the data phase the
// host announced.
#ifndef CAMDATA_PTPCAM_PTP_OPERATION_REQUEST_H
#define CAMDATA_PTPCAM_PTP_OPERATION_REQUEST_H

#include <cstddef>
#include <cstdint>

namespace camdata {
namespace ptpcam {

// An operation request, and its response, carry at most this many parameters.
constexpr std::size_t kMaxOperationParams = 5;

struct OperationRequest {
    std::uint32_t data_phase = 0;
    std::uint16_t code = 0;
    std::uint32_t transaction_id = 0;
    std::size_t param_count = 0;
    std::uint32_t params[kMaxOperationParams] = {};

    // Parameter `index`, or 0 when the request carries fewer.
    std::uint32_t Param(std::size_t index) const { return index < param_count ? params[index] : 0; }
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTP_OPERATION_REQUEST_H
