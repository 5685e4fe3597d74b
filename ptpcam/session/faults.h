// Faults on demand: rules of the form "when this happens, do that", given
// as `--fault` options of `camdata serve` and consulted by the session for
// every operation, so that a host can be tested against a camera that
// misbehaves the way real ones do.
//
// One rule per option; OP is an operation's name as the operation table
// gives it (GetObject) or its code (0x1009); N counts from 1 and is
// counted per command connection: the first operation a connection sends is
// operation 1, and so is the first GetObject.
//
//   busy:OP[:N]          answer DeviceBusy to the Nth OP (every OP without N);
//                        the operation is not carried out
//   drop-after:N         answer N operations, then drop the connection when the
//                        next one comes, without answering it
//   silent-after:N       answer N operations, then answer nothing more (the
//                        connection stays open)
//   drop-in-data:OP[:N]  drop the connection in the middle of the data phase of
//                        the Nth OP (every OP); OP must have a data-in phase
//   short-data:OP[:N]    send a data phase shorter than its Start Data announced
//                        for the Nth OP (every OP); OP must have a data-in phase
//   delay:MS             wait MS milliseconds (0 to 60000) before every answer
//
// When several rules meet one operation, the connection's fate comes first
// (drop-after, then silent-after), then busy, then the data-phase faults,
// each in the order given; the delays add up.
#ifndef CAMDATA_PTPCAM_SESSION_FAULTS_H
#define CAMDATA_PTPCAM_SESSION_FAULTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/transport/client_session.h"

namespace camdata {
namespace ptpcam {

constexpr std::uint32_t kMaxFaultDelayMs = 60000;

struct FaultRule {
    enum class Kind { kBusy, kDropAfter, kSilentAfter, kDropInData, kShortData, kDelay };
    Kind kind = Kind::kBusy;
    std::uint16_t operation = 0;  // busy, drop-in-data, short-data
    std::uint32_t count = 0;      // the Nth (0: every) or N operations; the delay in ms
};

// What the rules make of one operation.
struct FaultDecision {
    bool busy = false;  // answer DeviceBusy instead of carrying the operation out
    TransportFault fault;
};

class FaultRules {
public:
    // Parses one option's text and adds its rule; false with a one-line
    // reason in *error (and the rules as they were) when it is not a rule.
    bool Add(const std::string &text, std::string *error);

    // Drops every rule.
    void Clear();

    const std::vector<FaultRule> &rules() const { return rules_; }
    // Each rule's text as it was added, in the same order.
    const std::vector<std::string> &texts() const { return texts_; }
    bool empty() const { return rules_.empty(); }

    // The decision for an operation with code `code` that is the `nth`
    // operation of its connection and the `nth_of_code` of its code there.
    // A data-phase fault is asked for whatever the operation answers; the
    // session keeps it only when the answer has a data phase.
    FaultDecision Consult(std::uint16_t code, std::uint64_t nth, std::uint64_t nth_of_code) const;

private:
    std::vector<FaultRule> rules_;
    std::vector<std::string> texts_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_FAULTS_H
