/*
 * Turns a model name and a request context into the key for a property table, or null when there
 * is none. The three selectors test the name by exact comparison against a model group, while the
 * gate at the end looks only at the context and the fill flag.
 */
#include "props/key_selection.h"

#include "data/property_keys.h"
#include "data/property_tables.h"
#include "props/model_search.h"

namespace camdata {
namespace props {

namespace {

bool IsMember(const char *const *group, const char *name)
{
    return FindListedName(group, name) != nullptr;
}

}  // namespace

const char *SelectKeyD00A(const char *name, std::uint32_t context)
{
    // In any other context, or for a name outside the group, the name itself stays the key.
    if (context == kContextExp && IsMember(kModelGroupD00A, name)) {
        return kKeyShootingModeM;
    }
    return name;
}

const char *SelectKeyD01C(const char *name, std::uint32_t context)
{
    // The special model is tested before the group.
    if (ModelNameEquals(kSpecialModelD01C, name)) {
        return context == kContextExp ? kKey907Exp : name;
    }
    if (IsMember(kModelGroupD01C, name)) {
        return context == kContextExp ? kKeyNot907Exp : kKeyNot907;
    }
    return nullptr;
}

const char *SelectKeyD01E(const char *name, const PropContext &context, bool fill)
{
    if (!IsMember(kModelGroupD01E, name)) {
        return nullptr;
    }
    if (context.present && context.value == kContextOpen) {
        return kKeyOpen;
    }
    if (context.present && context.value == kContextMax) {
        return kKeyMax;
    }
    // Reached by a group member whose context is absent or is neither of the two above.
    return fill ? nullptr : kKeyOpen;
}

bool PassesContextGateD040(std::uint32_t context, bool fill)
{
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
