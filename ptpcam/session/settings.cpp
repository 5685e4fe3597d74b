#include "ptpcam/session/settings.h"

#include <algorithm>
#include <cstring>

#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

// The most bytes a PTP string takes: the count byte and 255 UTF-16 units.
constexpr std::size_t kMaxPtpStringBytes = 1 + 2 * 255;

// Bytes of an integer DataType of up to 64 bits (0x0001 INT8 to 0x0008
// UINT64); 0 for any other.
std::size_t IntegerBytes(std::uint16_t type)
{
    return type >= 0x0001 && type <= 0x0008 ? std::size_t{1} << ((type - 1) / 2) : 0;
}

// An integer value of `type` (IntegerBytes(type) bytes, little-endian) as
// a number that orders like the value: signed types are shifted by 2^63.
std::uint64_t OrderedInteger(std::uint16_t type, const std::uint8_t *bytes)
{
    const std::size_t width = IntegerBytes(type);
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    if (type % 2 == 1) {  // INT8, INT16, INT32, INT64
        const std::uint64_t sign = std::uint64_t{1} << (8 * width - 1);
        if (width < 8 && (value & sign) != 0) {
            value |= ~std::uint64_t{0} << (8 * width);  // sign-extend
        }
        value ^= std::uint64_t{1} << 63;
    }
    return value;
}

}  // namespace

Settings::Settings(const EmulatedCamera &camera) : camera_(camera)
{
    for (std::uint16_t code : camera.property_codes()) {
        Property property;
        if (camera.Describe(code, &property.wire, &property.layout)) {
            properties_.emplace(code, std::move(property));
        }
    }
}

const Settings::Property *Settings::Find(std::uint16_t code) const
{
    const auto found = properties_.find(code);
    return found == properties_.end() ? nullptr : &found->second;
}

bool Settings::Describe(std::uint16_t code, std::vector<std::uint8_t> *wire) const
{
    const Property *property = Find(code);
    if (property == nullptr) {
        return false;
    }
    const auto changed = changed_.find(code);
    if (changed == changed_.end()) {
        wire->insert(wire->end(), property->wire.begin(), property->wire.end());
        return true;
    }
    // The description with the set value in place of the library's
    // CurrentValue; a value of another size (an array, a string) moves the
    // rest along.
    const ValueSpan &current = property->layout.current;
    const auto begin = property->wire.begin();
    wire->insert(wire->end(), begin, begin + static_cast<std::ptrdiff_t>(current.offset));
    wire->insert(wire->end(), changed->second.begin(), changed->second.end());
    wire->insert(wire->end(), begin + static_cast<std::ptrdiff_t>(current.offset + current.size),
                 property->wire.end());
    return true;
}

bool Settings::Value(std::uint16_t code, std::vector<std::uint8_t> *wire) const
{
    if (Find(code) == nullptr) {
        return false;
    }
    const auto changed = changed_.find(code);
    if (changed == changed_.end()) {
        return camera_.Value(code, wire);
    }
    wire->insert(wire->end(), changed->second.begin(), changed->second.end());
    return true;
}

bool Settings::Settable(std::uint16_t code) const
{
    const Property *property = Find(code);
    return property != nullptr && property->layout.get_set == 1;
}

std::size_t Settings::MaxValueBytes(std::uint16_t code) const
{
    if (!Settable(code)) {
        return 0;
    }
    const DescLayout &layout = Find(code)->layout;
    if (layout.form == kFormEnumeration) {
        std::size_t most = 0;
        for (const ValueSpan &span : layout.supported) {
            most = std::max(most, span.size);
        }
        return most;
    }
    if (IntegerBytes(layout.data_type) != 0) {
        return IntegerBytes(layout.data_type);
    }
    if (layout.form == kFormRange) {
        return 0;  // a range over anything but an integer allows nothing
    }
    // No form: any value of the type. A string is bounded by its count
    // byte; any other value takes the size of the library's own.
    return layout.data_type == kTypeString ? kMaxPtpStringBytes : layout.current.size;
}

bool Settings::Allows(const Property &property, const std::uint8_t *value, std::size_t size) const
{
    const DescLayout &layout = property.layout;
    const std::uint8_t *wire = property.wire.data();
    switch (layout.form) {
    case kFormEnumeration:
        return std::any_of(layout.supported.begin(), layout.supported.end(),
                           [&](const ValueSpan &span) {
                               return span.size == size &&
                                      std::memcmp(wire + span.offset, value, size) == 0;
                           });
    case kFormRange: {
        const std::uint16_t type = layout.data_type;
        if (IntegerBytes(type) == 0 || size != IntegerBytes(type)) {
            return false;
        }
        const std::uint64_t v = OrderedInteger(type, value);
        const std::uint64_t minimum = OrderedInteger(type, wire + layout.minimum.offset);
        const std::uint64_t maximum = OrderedInteger(type, wire + layout.maximum.offset);
        // The step is a plain count of units; its order shift undone.
        std::uint64_t step = OrderedInteger(type, wire + layout.step.offset);
        if (type % 2 == 1) {
            step ^= std::uint64_t{1} << 63;
        }
        return v >= minimum && v <= maximum && (step == 0 || (v - minimum) % step == 0);
    }
    default:
        return true;
    }
}

std::uint16_t Settings::Set(std::uint16_t code, const std::vector<std::uint8_t> &value)
{
    const Property *property = Find(code);
    if (property == nullptr) {
        return kRcDevicePropNotSupported;
    }
    if (property->layout.get_set != 1) {
        return kRcAccessDenied;
    }
    if (value.size() > MaxValueBytes(code)) {
        return kRcInvalidDevicePropFormat;
    }
    return Change(code, value);
}

std::uint16_t Settings::Change(std::uint16_t code, const std::vector<std::uint8_t> &value)
{
    const Property *property = Find(code);
    if (property == nullptr) {
        return kRcDevicePropNotSupported;
    }
    if (!IsWireValue(property->layout.data_type, value.data(), value.size())) {
        return kRcInvalidDevicePropFormat;
    }
    if (!Allows(*property, value.data(), value.size())) {
        return kRcInvalidDevicePropValue;
    }
    changed_[code] = value;
    return kRcOk;
}

std::uint16_t Settings::Reset(std::uint16_t code)
{
    const Property *property = Find(code);
    if (property == nullptr) {
        return kRcDevicePropNotSupported;
    }
    if (property->layout.get_set != 1) {
        return kRcAccessDenied;
    }
    const ValueSpan &factory = property->layout.factory_default;
    const std::uint8_t *bytes = property->wire.data() + factory.offset;
    if (Allows(*property, bytes, factory.size)) {
        changed_[code].assign(bytes, bytes + factory.size);
    } else {
        changed_.erase(code);
    }
    return kRcOk;
}

std::vector<std::uint16_t> Settings::SettableCodes() const
{
    std::vector<std::uint16_t> codes;
    for (const auto &entry : properties_) {
        if (entry.second.layout.get_set == 1) {
            codes.push_back(entry.first);
        }
    }
    return codes;
}

}  // namespace ptpcam
}  // namespace camdata
