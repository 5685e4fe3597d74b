#include "connection/capability_fields.h"

#include <cstdint>

namespace camdata {
namespace {

constexpr std::uint16_t kCapabilityImageMask = 1;
constexpr std::uint16_t kCapabilityItem12 = 26;
constexpr std::uint16_t kCapabilityItem6And15 = 33;
constexpr std::uint16_t kCapabilityItem5And17 = 40;
constexpr std::uint16_t kCapabilityLevel = 41;
constexpr std::uint16_t kCapabilityItem20 = 51;

constexpr std::uint32_t Bit(unsigned k)
{
    return std::uint32_t{1} << k;
}

// The capability's value, and whether it is present at all.
struct Capability {
    bool present = false;
    std::uint32_t value = 0;
    bool Has(std::uint32_t mask) const { return present && (value & mask) != 0; }
};

Capability Find(const CapabilityTable &table, std::uint16_t index)
{
    Capability capability;
    capability.present = LookupCapability(index, table, &capability.value);
    return capability;
}

}  // namespace

void ApplyCapabilityFields(const CapabilityTable &table, CamData &record)
{
    const Capability c1 = Find(table, kCapabilityImageMask);
    const Capability c26 = Find(table, kCapabilityItem12);
    const Capability c33 = Find(table, kCapabilityItem6And15);
    const Capability c40 = Find(table, kCapabilityItem5And17);
    const Capability c41 = Find(table, kCapabilityLevel);
    const Capability c51 = Find(table, kCapabilityItem20);

    record.item5Flag = c40.Has(Bit(29) | Bit(30)) ? 1 : 0;
    record.item17Flag = c40.Has(Bit(29)) ? 1 : 0;
    record.item10Mask = !c1.present ? 0 : (c1.Has(Bit(30)) ? 0x1F00 : 0xF00);
    if (!c1.present) {
        record.item6Flag = 0;
    } else if (!c33.present) {
        record.item6Flag = 1;
    } else {
        record.item6Flag = c33.Has(Bit(30)) ? 1 : 0;
    }
    record.item12Flags = (c26.Has(Bit(30)) ? 1u : 0u) + (c26.Has(Bit(29)) ? 2u : 0u) +
                         (c26.Has(Bit(28)) ? 4u : 0u);
    if (c41.Has(Bit(30))) {
        record.item14Level = 100;
    } else if (c41.Has(Bit(29))) {
        record.item14Level = 110;
    } else {
        record.item14Level = 0;
    }
    record.item15Flag = c33.Has(Bit(27) | Bit(28)) ? 1 : 0;
    record.item20Flag = c51.present ? 1 : 0;
}

}  // namespace camdata
