/*
 * Picks the name under which a property table is searched, from the caller's name, the context
 * value and whether a buffer was given. The selectors return the address of the caller's key or of
 * a constant below, not a copy, and null refuses the call. The description builders compare that
 * address to reuse a row already found, so a key's identity matters as well as its text.
 */
#include "props/key_selection.h"

#include "data/property_keys.h"
#include "data/property_tables.h"
#include "props/model_search.h"

namespace camdata {
namespace props {

namespace {

// Static storage keeps these addresses valid after a selector returns.
constexpr ModelKey kShootingModeM = ConstantKey(kKeyShootingModeM);
constexpr ModelKey kNot907 = ConstantKey(kKeyNot907);
constexpr ModelKey kNot907Exp = ConstantKey(kKeyNot907Exp);
constexpr ModelKey k907Exp = ConstantKey(kKey907Exp);
constexpr ModelKey kOpen = ConstantKey(kKeyOpen);
constexpr ModelKey kMax = ConstantKey(kKeyMax);

bool IsMember(const char *const *group, const NameIndex &index, const ModelKey &name)
{
    return FindListedName(group, index, name) != nullptr;
}

}  // namespace

const ModelKey *SelectKeyD00A(const ModelKey &name, std::uint32_t context)
{
    if (context == kContextExp && IsMember(kModelGroupD00A, kIndexGroupD00A, name)) {
        return &kShootingModeM;
    }
    return &name;
}

const ModelKey *SelectKeyD01C(const ModelKey &name, std::uint32_t context)
{
    // The special model is tested before the group.
    if (ModelNameEquals(kSpecialModelD01C, name.name)) {
        // Returning here keeps this model away from the "Not 907" keys even if the group lists it.
        return context == kContextExp ? &k907Exp : &name;
    }
    if (IsMember(kModelGroupD01C, kIndexGroupD01C, name)) {
        return context == kContextExp ? &kNot907Exp : &kNot907;
    }
    return nullptr;
}

const ModelKey *SelectKeyD01E(const ModelKey &name, const PropContext &context, bool fill)
{
    if (!IsMember(kModelGroupD01E, kIndexGroupD01E, name)) {
        return nullptr;
    }
    if (context.present && context.value == kContextOpen) {
        return &kOpen;
    }
    if (context.present && context.value == kContextMax) {
        return &kMax;
    }
    return fill ? nullptr : &kOpen;
}

bool PassesContextGateD040(std::uint32_t context, bool fill)
{
    // An absent context reference arrives as 0, so without one a size query passes and a fill is
    // refused.
    switch (context) {
    case 1:
    case kContextExp:
        return true;
    case 0:
        return !fill;
    default:
        return false;
    }
}

}  // namespace props
}  // namespace camdata
