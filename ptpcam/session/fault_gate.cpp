#include "ptpcam/session/fault_gate.h"

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/operation_table.h"

namespace camdata {
namespace ptpcam {

FaultDecision FaultGate::Admit(const FaultRules &rules, std::uint16_t code, std::uint32_t client)
{
    const std::uint64_t nth_of_code = FindOperation(code) != nullptr ? ++by_code_[code] : 0;
    return rules.Consult(code, ++operations_, nth_of_code, client);
}

bool FaultGate::Unanswered(const FaultDecision &decision)
{
    return decision.fault.kind == TransportFault::Kind::kStopAnswering ||
           decision.fault.kind == TransportFault::Kind::kDropBeforeResponse;
}

bool FaultGate::Stopped(const FaultDecision &decision, Reply *reply)
{
    if (Unanswered(decision)) {
        *reply = Reply{};
        reply->response = kRcGeneralError;
        reply->fault = decision.fault;
        return true;
    }
    if (decision.busy) {
        *reply = Reply{};
        reply->response = kRcDeviceBusy;
        return true;
    }
    return false;
}

void FaultGate::Spoil(const FaultDecision &decision, Reply *reply)
{
    if (Unanswered(decision)) {
        return;  // Stopped gave the reply its fault, delay and all
    }
    // A fault's delay holds the answer back; a capture's pictures keep
    // their own time.
    reply->fault.delay += decision.fault.delay;
    // A data-phase fault needs a data phase to spoil.
    if (reply->has_data && (!reply->data.empty() || reply->shared.length != 0)) {
        reply->fault.kind = decision.fault.kind;
    }
}

}  // namespace ptpcam
}  // namespace camdata
