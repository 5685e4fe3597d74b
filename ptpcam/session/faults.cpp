#include "ptpcam/session/faults.h"

#include <cstddef>

#include "ptpcam/session/operation_table.h"

namespace camdata {
namespace ptpcam {
namespace {

// A whole decimal number, or hexadecimal after "0x", up to `limit`.
bool ParseNumber(const std::string &text, std::uint32_t limit, std::uint32_t *value)
{
    std::size_t at = 0;
    std::uint32_t base = 10;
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
        if (number > limit) {
            return false;
        }
    }
    *value = static_cast<std::uint32_t>(number);
    return true;
}

std::vector<std::string> Fields(const std::string &text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) {
            return fields;
        }
        start = colon + 1;
    }
}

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

constexpr KindName kKinds[] = {
    {"busy",         FaultRule::Kind::kBusy},
    {"drop-after",   FaultRule::Kind::kDropAfter},
    {"silent-after", FaultRule::Kind::kSilentAfter},
    {"drop-in-data", FaultRule::Kind::kDropInData},
    {"short-data",   FaultRule::Kind::kShortData},
    {"delay",        FaultRule::Kind::kDelay},
};

bool TakesOperation(FaultRule::Kind kind)
{
    return kind == FaultRule::Kind::kBusy || kind == FaultRule::Kind::kDropInData ||
           kind == FaultRule::Kind::kShortData;
}

// Whether an operation rule meets the `nth_of_code` operation of `code`.
bool Meets(const FaultRule &rule, std::uint16_t code, std::uint64_t nth_of_code)
{
    return rule.operation == code && (rule.count == 0 || rule.count == nth_of_code);
}

}  // namespace

bool FaultRules::Add(const std::string &text, std::string *error)
{
    const std::vector<std::string> fields = Fields(text);
    const KindName *kind = nullptr;
    for (const KindName &row : kKinds) {
        if (fields[0] == row.name) {
            kind = &row;
        }
    }
    if (kind == nullptr) {
        *error = "unknown fault \"" + fields[0] +
                 "\" (busy, drop-after, silent-after, drop-in-data, short-data, delay)";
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
        if (rule.kind != FaultRule::Kind::kBusy && operation->phase != Phase::kIn) {
            *error = "fault \"" + text + "\": " + operation->name + " has no data-in phase";
            return false;
        }
        rule.operation = operation->code;
        if (fields.size() == 3 &&
            (!ParseNumber(fields[2], 0xFFFFFFFF, &rule.count) || rule.count == 0)) {
            *error = "fault \"" + text + "\": N must be a number from 1";
            return false;
        }
    } else {
        const std::uint32_t limit =
            rule.kind == FaultRule::Kind::kDelay ? kMaxFaultDelayMs : 0xFFFFFFFF;
        if (fields.size() != 2 || !ParseNumber(fields[1], limit, &rule.count)) {
            *error = "fault \"" + text + "\": expected " + kind->name +
                     (rule.kind == FaultRule::Kind::kDelay ? ":MS (0 to 60000)" : ":N");
            return false;
        }
    }
    rules_.push_back(rule);
    texts_.push_back(text);
    return true;
}

void FaultRules::Clear()
{
    rules_.clear();
    texts_.clear();
}

FaultDecision FaultRules::Consult(std::uint16_t code, std::uint64_t nth,
                                  std::uint64_t nth_of_code) const
{
    FaultDecision decision;
    using Kind = TransportFault::Kind;
    for (const FaultRule &rule : rules_) {
        if (rule.kind == FaultRule::Kind::kDelay) {
            decision.fault.delay += std::chrono::milliseconds(rule.count);
        }
    }
    const auto any = [&](FaultRule::Kind kind, auto &&meets) {
        for (const FaultRule &rule : rules_) {
            if (rule.kind == kind && meets(rule)) {
                return true;
            }
        }
        return false;
    };
    const auto after = [&](const FaultRule &rule) { return nth > rule.count; };
    const auto of_code = [&](const FaultRule &rule) { return Meets(rule, code, nth_of_code); };
    if (any(FaultRule::Kind::kDropAfter, after)) {
        decision.fault.kind = Kind::kDropBeforeResponse;
    } else if (any(FaultRule::Kind::kSilentAfter, after)) {
        decision.fault.kind = Kind::kStopAnswering;
    } else if (any(FaultRule::Kind::kBusy, of_code)) {
        decision.busy = true;
    } else {
        for (const FaultRule &rule : rules_) {
            if ((rule.kind == FaultRule::Kind::kDropInData ||
                 rule.kind == FaultRule::Kind::kShortData) &&
                of_code(rule)) {
                decision.fault.kind = rule.kind == FaultRule::Kind::kDropInData
                                          ? Kind::kDropMidData
                                          : Kind::kShortData;
                break;
            }
        }
    }
    return decision;
}

}  // namespace ptpcam
}  // namespace camdata
