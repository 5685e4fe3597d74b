/*
 * Turns rule texts into FaultRule entries and works out what they make of one operation or event.
 * Add checks a text against the kind table and the operation table and stores the rule; Consult
 * and ConsultEvent then scan the stored rules without changing them. The callers supply the
 * running counts, so no counter lives here. A rule for the next client lies idle until
 * ClientConnected gives it a number, and from then on it matches and is cleared like that client's
 * other rules.
 */
#include "ptpcam/session/faults.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "ptpcam/session/operation_table.h"

namespace camdata {
namespace ptpcam {
namespace {

// A whole decimal number, or hexadecimal after "0x", up to `limit`.
bool ParseNumber(const std::string &text, std::uint32_t limit, std::uint32_t *value)
{
    std::size_t at = 0;
    std::uint32_t base = 10;
    // A prefix needs at least one character after it: a bare "0x" is read as decimal and fails at
    // the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        at = 2;
        base = 16;
    }
    if (at == text.size()) {
        return false;
    }
    std::uint64_t number = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        number = number * base + digit;
        // Testing after every digit keeps the 64-bit number from overflowing however long the text
        // is. With a limit of 60000, "60001" passes as 6000 and fails on its last digit.
        if (number > limit) {
            return false;
        }
    }
    *value = static_cast<std::uint32_t>(number);
    return true;
}

// Splits at every colon and keeps empty fields: "busy:GetObject:2" gives three, "busy:" gives two
// with the second empty. Even an empty text gives one field, so fields[0] in Add always exists.
std::vector<std::string> Fields(const std::string &text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        // In the last field colon is npos, and substr cuts the oversized length off at the end of
        // the text.
        fields.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) {
            return fields;
        }
        start = colon + 1;
    }
}

// Tries the text as a code first and as a name second. A number above 0xFFFF does not parse as a
// code, so it is looked up as a name too.
const Operation *NamedOperation(const std::string &text)
{
    std::uint32_t code = 0;
    if (ParseNumber(text, 0xFFFF, &code)) {
        return FindOperation(static_cast<std::uint16_t>(code));
    }
    return FindOperationByName(text.c_str());
}

struct KindName {
    const char *name;
    FaultRule::Kind kind;
};

// The table serves both Add's lookup and the list of kinds in its error message, so a new row
// shows up in both. A new kind that takes an operation must also be put in TakesOperation, and in
// kWire if it acts on the wire.
constexpr KindName kKinds[] = {
    {"busy",               FaultRule::Kind::kBusy},
    {"drop-after",         FaultRule::Kind::kDropAfter},
    {"silent-after",       FaultRule::Kind::kSilentAfter},
    {"drop-in-data",       FaultRule::Kind::kDropInData},
    {"short-data",         FaultRule::Kind::kShortData},
    {"delay",              FaultRule::Kind::kDelay},
    {"event-drop-after",   FaultRule::Kind::kEventDropAfter},
    {"event-silent-after", FaultRule::Kind::kEventSilentAfter},
    {"event-delay",        FaultRule::Kind::kEventDelay},
    {"usb-stall",          FaultRule::Kind::kUsbStall},
    {"usb-no-zlp",         FaultRule::Kind::kUsbNoZeroPacket},
    {"usb-disconnect-in-data", FaultRule::Kind::kUsbDisconnectInData},
};

std::string KindList()
{
    std::string list;
    for (const KindName &row : kKinds) {
        list += list.empty() ? "" : ", ";
        list += row.name;
    }
    return list;
}

// For these kinds the rule's count is milliseconds, which is why Add gives them a smaller limit.
bool IsDelay(FaultRule::Kind kind)
{
    return kind == FaultRule::Kind::kDelay || kind == FaultRule::Kind::kEventDelay;
}

// Whether a rule for `rule_client` meets client `client` (0: a session
// with no connection number).
bool IsFor(const FaultClient &rule_client, std::uint32_t client)
{
    switch (rule_client.kind) {
    case FaultClient::Kind::kEvery:
        return true;
    case FaultClient::Kind::kNumber:
        return client != 0 && rule_client.number == client;
    case FaultClient::Kind::kNext:
        // Such a rule meets nobody until ClientConnected turns it into a kNumber rule.
        return false;
    }
    return false;
}

// Decides two things: whether Add expects OP[:N] or a single number, and which rules Consult looks
// at for a data-phase or USB fault.
bool TakesOperation(FaultRule::Kind kind)
{
    return kind == FaultRule::Kind::kBusy || kind == FaultRule::Kind::kDropInData ||
           kind == FaultRule::Kind::kShortData || kind == FaultRule::Kind::kUsbStall ||
           kind == FaultRule::Kind::kUsbNoZeroPacket ||
           kind == FaultRule::Kind::kUsbDisconnectInData;
}

// Whether an operation rule meets the `nth_of_code` operation of `code`.
bool Meets(const FaultRule &rule, std::uint16_t code, std::uint64_t nth_of_code)
{
    return rule.operation == code && (rule.count == 0 || rule.count == nth_of_code);
}

}  // namespace

// Every check comes before the push_back at the end, so a refused text leaves the rules untouched.
// A failure at any check sets *error and returns at once.
bool FaultRules::Add(const std::string &text, const FaultClient &client, std::string *error)
{
    if (rules_.size() >= kMaxFaultRules) {
        *error = "fault \"" + text + "\": at most " + std::to_string(kMaxFaultRules) +
                 " rules at once";
        return false;
    }
    if (client.kind == FaultClient::Kind::kNumber && client.number == 0) {
        *error = "fault \"" + text + "\": no client has connection number 0";
        return false;
    }
    const std::vector<std::string> fields = Fields(text);
    const KindName *kind = nullptr;
    for (const KindName &row : kKinds) {
        if (fields[0] == row.name) {
            kind = &row;
        }
    }
    // Reached only when the first field is no known kind, so that a text trying to name a client
    // gets this hint and not the plain list of kinds.
    if (kind == nullptr && text.find("client") != std::string::npos) {
        *error = "fault \"" + text + "\": a rule's text names no client; a rule for one client "
                 "is added at run time, with \"client\" beside \"rule\" in a control request "
                 "or a scenario's \"do\"";
        return false;
    }
    if (kind == nullptr) {
        *error = "unknown fault \"" + fields[0] + "\" (" + KindList() + ")";
        return false;
    }
    FaultRule rule;
    rule.kind = kind->kind;
    if (TakesOperation(rule.kind)) {
        if (fields.size() < 2 || fields.size() > 3) {
            *error = "fault \"" + text + "\": expected " + kind->name + ":OP[:N]";
            return false;
        }
        const Operation *operation = NamedOperation(fields[1]);
        if (operation == nullptr) {
            *error = "fault \"" + text + "\": \"" + fields[1] + "\" is no operation the camera knows";
            return false;
        }
        // A stall, like busy, may meet any operation; the rest act in its
        // data-in phase.
        if (rule.kind != FaultRule::Kind::kBusy && rule.kind != FaultRule::Kind::kUsbStall &&
            operation->phase != Phase::kIn) {
            *error = "fault \"" + text + "\": " + operation->name + " has no data-in phase";
            return false;
        }
        rule.operation = operation->code;
        // An explicit 0 is refused because a count of 0 already stands for every operation of the
        // code: "busy:GetObject" is stored with 0, while "busy:GetObject:0" is an error.
        if (fields.size() == 3 &&
            (!ParseNumber(fields[2], 0xFFFFFFFF, &rule.count) || rule.count == 0)) {
            *error = "fault \"" + text + "\": N must be a number from 1";
            return false;
        }
    } else {
        // Here 0 is allowed: "drop-after:0" drops the connection at its very first operation.
        const std::uint32_t limit = IsDelay(rule.kind) ? kMaxFaultDelayMs : 0xFFFFFFFF;
        if (fields.size() != 2 || !ParseNumber(fields[1], limit, &rule.count)) {
            *error = "fault \"" + text + "\": expected " + kind->name +
                     (IsDelay(rule.kind) ? ":MS (0 to 60000)" : ":N");
            return false;
        }
    }
    rule.client = client;
    rule.text = text;
    rules_.push_back(std::move(rule));
    return true;
}

void FaultRules::Clear()
{
    rules_.clear();
}

// Matches on kind and number together, so clearing the rules for every client leaves those of
// single clients alone. The rules that stay keep their order, on which Consult's choice of
// data-phase fault depends.
std::size_t FaultRules::Clear(const FaultClient &client)
{
    const std::size_t before = rules_.size();
    rules_.erase(std::remove_if(rules_.begin(), rules_.end(),
                                [&](const FaultRule &rule) { return rule.client == client; }),
                 rules_.end());
    return before - rules_.size();
}

void FaultRules::ClientConnected(std::uint32_t number)
{
    // A rule given number 0 could never match, as IsFor refuses client 0, so the waiting rules go
    // on waiting for a numbered client.
    if (number == 0) {
        return;
    }
    // All waiting rules go to this one client; the client after it gets only those added later.
    for (FaultRule &rule : rules_) {
        if (rule.client.kind == FaultClient::Kind::kNext) {
            rule.client = FaultClient::Number(number);
        }
    }
}

std::vector<std::string> FaultRules::texts() const
{
    std::vector<std::string> texts;
    for (const FaultRule &rule : rules_) {
        texts.push_back(rule.text);
    }
    return texts;
}

// Works in two passes: delays are summed first, whatever else is decided, then at most one of
// drop, silence, busy or a data-phase fault is chosen. A dropped or busy operation therefore still
// carries its delay.
FaultDecision FaultRules::Consult(std::uint16_t code, std::uint64_t nth,
                                  std::uint64_t nth_of_code, std::uint32_t client) const
{
    FaultDecision decision;
    using Kind = TransportFault::Kind;
    for (const FaultRule &rule : rules_) {
        if (rule.kind == FaultRule::Kind::kDelay && IsFor(rule.client, client)) {
            decision.fault.delay += std::chrono::milliseconds(rule.count);
        }
    }
    // Tells whether at least one rule of a kind applies to this client. Asking kind by kind makes
    // the chain below set the precedence, not the order in which the rules were added.
    const auto any = [&](FaultRule::Kind kind, auto &&meets) {
        for (const FaultRule &rule : rules_) {
            if (rule.kind == kind && IsFor(rule.client, client) && meets(rule)) {
                return true;
            }
        }
        return false;
    };
    // With "drop-after:3", operations 1 to 3 pass, and the 4th and all later ones meet the rule.
    const auto after = [&](const FaultRule &rule) { return nth > rule.count; };
    const auto of_code = [&](const FaultRule &rule) { return Meets(rule, code, nth_of_code); };
    if (any(FaultRule::Kind::kDropAfter, after)) {
        decision.fault.kind = Kind::kDropBeforeResponse;
    } else if (any(FaultRule::Kind::kSilentAfter, after)) {
        decision.fault.kind = Kind::kStopAnswering;
    } else if (any(FaultRule::Kind::kBusy, of_code)) {
        decision.busy = true;
    } else {
        // Among the remaining kinds the order of adding decides: the first rule that meets the
        // operation sets the fault and the loop ends. With "short-data:GetObject" added before
        // "drop-in-data:GetObject:2", the second GetObject still gets short data.
        for (const FaultRule &rule : rules_) {
            if (!IsFor(rule.client, client) || !TakesOperation(rule.kind) ||
                rule.kind == FaultRule::Kind::kBusy || !of_code(rule)) {
                continue;
            }
            // The rule kind and the misbehaviour on the wire it asks for.
            static constexpr struct {
                FaultRule::Kind rule;
                Kind wire;
            } kWire[] = {
                {FaultRule::Kind::kDropInData,           Kind::kDropMidData},
                {FaultRule::Kind::kShortData,            Kind::kShortData},
                {FaultRule::Kind::kUsbStall,             Kind::kStall},
                {FaultRule::Kind::kUsbNoZeroPacket,      Kind::kNoZeroPacket},
                {FaultRule::Kind::kUsbDisconnectInData,  Kind::kDisconnectMidData},
            };
            for (const auto &row : kWire) {
                if (row.rule == rule.kind) {
                    decision.fault.kind = row.wire;
                }
            }
            break;
        }
    }
    return decision;
}

// Collects drop and withhold as flags over all rules before choosing, so a drop wins even when the
// silent rule was added first. Delays are summed in the same pass.
EventFault FaultRules::ConsultEvent(std::uint64_t nth, std::uint32_t client) const
{
    EventFault fault;
    bool drop = false;
    bool withhold = false;
    for (const FaultRule &rule : rules_) {
        if (!IsFor(rule.client, client)) {
            continue;
        }
        switch (rule.kind) {
        case FaultRule::Kind::kEventDropAfter:
            // Once true it stays true, so a later rule with a higher count cannot undo it: with
            // counts 2 and 5, event 3 is already dropped.
            drop = drop || nth > rule.count;
            break;
        case FaultRule::Kind::kEventSilentAfter:
            withhold = withhold || nth > rule.count;
            break;
        case FaultRule::Kind::kEventDelay:
            fault.delay += std::chrono::milliseconds(rule.count);
            break;
        // Rules about operations have no bearing on events.
        default:
            break;
        }
    }
    if (drop) {
        fault.kind = EventFault::Kind::kDrop;
    } else if (withhold) {
        fault.kind = EventFault::Kind::kWithhold;
    }
    return fault;
}

}  // namespace ptpcam
}  // namespace camdata
