// The fault rules as one command connection meets them, for whichever
// camera answers it (the model's session, a replay's): the connection's
// operations are counted, in all and by code, each one is given the
// rules' decision before it is carried out, and its reply is spoiled the
// way the decision says afterwards.
//
//   FaultDecision decision = gate.Admit(rules, request.code, client);
//   Reply reply;
//   if (!FaultGate::Stopped(decision, &reply)) {
//       reply = ...;  // carry the operation out
//   }
//   FaultGate::Spoil(decision, &reply);
#ifndef CAMDATA_PTPCAM_SESSION_FAULT_GATE_H
#define CAMDATA_PTPCAM_SESSION_FAULT_GATE_H

#include <cstdint>
#include <map>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/session/faults.h"

namespace camdata {
namespace ptpcam {

class FaultGate {
public:
    // Counts an operation of `code` and returns what `rules` make of it
    // for client `client` (0: a session with no connection number). Only
    // the operations the operation table knows are counted by code (the
    // rules name no other), so a client that sends every code costs no
    // memory.
    FaultDecision Admit(const FaultRules &rules, std::uint16_t code, std::uint32_t client);

    // Whether the decision keeps the operation from being carried out:
    // the connection goes or stops answering (*reply carries that to the
    // transport), or the camera is busy (*reply answers DeviceBusy).
    static bool Stopped(const FaultDecision &decision, Reply *reply);
    // Whether the decision leaves the connection without this answer
    // (nothing of the operation happens, nor is it counted as performed).
    static bool Unanswered(const FaultDecision &decision);

    // Adds the decision's delay to the reply's, and its data-phase fault
    // where the reply has a data phase to spoil.
    static void Spoil(const FaultDecision &decision, Reply *reply);

private:
    std::uint64_t operations_ = 0;
    std::map<std::uint16_t, std::uint64_t> by_code_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_FAULT_GATE_H
