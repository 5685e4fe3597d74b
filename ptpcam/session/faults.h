// Faults on demand: rules of the form "when this happens, do that", given
// as `--fault` options of `camdata serve` (or added at run time by the
// control channel and scenarios) and consulted by the session for every
// operation and every event, so that a host can be tested against a camera
// that misbehaves the way real ones do.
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
// The event connection's rules count the events the camera has for that
// connection, from 1:
//
//   event-drop-after:N    send N events, then close the event connection when
//                         the next one is to go out (the command connection
//                         goes on)
//   event-silent-after:N  send N events, then none (the connection stays open)
//   event-delay:MS        send each event MS milliseconds (0 to 60000) late
//
// When several rules meet one operation, the connection's fate comes first
// (drop-after, then silent-after), then busy, then the data-phase faults,
// each in the order given; the delays add up. The same for an event:
// event-drop-after, then event-silent-after; the event delays add up.
//
// A rule is for every client, or for one: a client's connection number, or
// the next client to connect (which makes it that client's when its
// session starts). A client's own rules go when it does.
#ifndef CAMDATA_PTPCAM_SESSION_FAULTS_H
#define CAMDATA_PTPCAM_SESSION_FAULTS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {

constexpr std::uint32_t kMaxFaultDelayMs = 60000;
// Every operation and event looks at every rule: so many at most.
constexpr std::size_t kMaxFaultRules = 1024;

// Whom a rule is for.
struct FaultClient {
    enum class Kind { kEvery, kNumber, kNext };
    Kind kind = Kind::kEvery;
    std::uint32_t number = 0;  // kNumber: the client's connection number (never 0)

    static FaultClient Every() { return FaultClient{}; }
    static FaultClient Number(std::uint32_t n) { return FaultClient{Kind::kNumber, n}; }
    static FaultClient Next() { return FaultClient{Kind::kNext, 0}; }
    bool operator==(const FaultClient &other) const
    {
        return kind == other.kind && number == other.number;
    }
};

struct FaultRule {
    enum class Kind {
        kBusy,
        kDropAfter,
        kSilentAfter,
        kDropInData,
        kShortData,
        kDelay,
        kEventDropAfter,
        kEventSilentAfter,
        kEventDelay,
        kUsbStall,
        kUsbNoZeroPacket,
        kUsbDisconnectInData,
    };
    Kind kind = Kind::kBusy;
    std::uint16_t operation = 0;  // busy, drop-in-data, short-data
    std::uint32_t count = 0;      // the Nth (0: every) or N operations or events; a delay in ms
    FaultClient client;
    std::string text;             // as it was added
};

// What the rules make of one operation.
struct FaultDecision {
    bool busy = false;  // answer DeviceBusy instead of carrying the operation out
    TransportFault fault;
};

class FaultRules {
public:
    // Parses one option's text and adds its rule, for `client`; false with
    // a one-line reason in *error (and the rules as they were) when it is
    // not a rule.
    bool Add(const std::string &text, std::string *error)
    {
        return Add(text, FaultClient::Every(), error);
    }
    bool Add(const std::string &text, const FaultClient &client, std::string *error);

    // Drops every rule.
    void Clear();
    // Drops the rules for exactly `client` (those of one client, or those
    // waiting for the next); returns how many went.
    std::size_t Clear(const FaultClient &client);

    // A client's session has started: the rules for the next client become
    // its own.
    void ClientConnected(std::uint32_t number);
    // A client has gone: its own rules go with it.
    void ClientGone(std::uint32_t number) { Clear(FaultClient::Number(number)); }

    const std::vector<FaultRule> &rules() const { return rules_; }
    // Each rule's text as it was added, in the same order.
    std::vector<std::string> texts() const;
    bool empty() const { return rules_.empty(); }

    // The decision for an operation with code `code` that is the `nth`
    // operation of client `client`'s connection and the `nth_of_code` of
    // its code there (client 0: a session with no connection number, which
    // only the rules for every client meet). A data-phase fault is asked
    // for whatever the operation answers; the session keeps it only when
    // the answer has a data phase.
    FaultDecision Consult(std::uint16_t code, std::uint64_t nth, std::uint64_t nth_of_code,
                          std::uint32_t client = 0) const;

    // The fault for the `nth` event (from 1) the camera has for the event
    // connection of client `client`.
    EventFault ConsultEvent(std::uint64_t nth, std::uint32_t client = 0) const;

private:
    std::vector<FaultRule> rules_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_FAULTS_H
