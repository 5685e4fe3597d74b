// Key selection: three codes search their table for a fixed key instead of
// the caller's model name, chosen by the caller's name and the context
// value; 0xD040 lets a call through by the context value alone.
#ifndef CAMDATA_PROPS_KEY_SELECTION_H
#define CAMDATA_PROPS_KEY_SELECTION_H

#include <cstdint>

#include "props/model_search.h"

namespace camdata {
namespace props {

// The context value of ZvGetDevicePropDesc, read once when the call
// starts. An absent reference gives the value 0; only 0xD01E tells it apart.
struct PropContext {
    std::uint32_t value;
    bool present;
};

// The context value at which 0xD00A and 0xD01C use their "Exp"/"M" rows and
// 0xD040 fills.
constexpr std::uint32_t kContextExp = 4;
// The context values of 0xD01E (the two values that 0xD01D lists).
constexpr std::uint32_t kContextOpen = 0x7FFF;
constexpr std::uint32_t kContextMax = 0x7FFE;

// Each selection returns the key to search with: `name` itself, a key of
// data/property_keys.h, or null when the code refuses the call.

// 0xD00A: "ShootingModeM" for a member of ModelGroupD00A at context 4,
// otherwise `name` itself. Never refuses.
const ModelKey *SelectKeyD00A(const ModelKey &name, std::uint32_t context);

// 0xD01C: for the special model, "907 Exp" at context 4 and otherwise `name`;
// for a member of ModelGroupD01C, "Not 907 Exp" at context 4 and otherwise
// "Not 907"; for any other name null (refused).
const ModelKey *SelectKeyD01C(const ModelKey &name, std::uint32_t context);

// 0xD01E: null (refused) outside ModelGroupD01E. For a member, "Open" at
// 0x7FFF and "Max" at 0x7FFE; any other value, and an absent reference,
// answers a size query (`fill` false) as "Open" and refuses a fill.
const ModelKey *SelectKeyD01E(const ModelKey &name, const PropContext &context, bool fill);

// 0xD040: context 1 and 4 pass; 0 passes a size query only; every other
// value is refused.
bool PassesContextGateD040(std::uint32_t context, bool fill);

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_KEY_SELECTION_H
