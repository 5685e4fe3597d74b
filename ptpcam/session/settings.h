// The camera's settings: the library's constant property descriptions with
// the values that clients set on top of them.
//
// The library's answers never change; what a client sets is kept here, for
// the whole run of the server (every client sees it, as on a real camera,
// until it is set again or reset). A property may be set only when its
// description says get/set, and only to a value the description allows:
// - the data phase must be exactly one value of the description's DataType
//   (else InvalidDevicePropFormat);
// - an enumeration allows its supported values, compared byte for byte; a
//   range allows the integers from MinimumValue to MaximumValue in steps of
//   StepSize (every one for a step of 0); a range over anything but an
//   integer of up to 64 bits allows nothing; a description without a form
//   allows any value of its type (else InvalidDevicePropValue);
// - a get-only property answers AccessDenied, a code the model does not
//   answer DevicePropNotSupported.
// Reset restores the description's FactoryDefaultValue when the description
// allows it as a value, and otherwise the value the run started with (the
// library's CurrentValue): the list descriptions of the library hold all
// ones as their factory default, which their own enumeration refuses.
#ifndef CAMDATA_PTPCAM_SESSION_SETTINGS_H
#define CAMDATA_PTPCAM_SESSION_SETTINGS_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "ptpcam/camera/camera.h"
#include "ptpcam/camera/property_dataset.h"

namespace camdata {
namespace ptpcam {

class Settings {
public:
    // `camera` must outlive the settings.
    explicit Settings(const EmulatedCamera &camera);

    // The DevicePropDesc dataset of `code` with the current value in its
    // CurrentValue, appended to *wire; false for a code the model does not
    // answer.
    bool Describe(std::uint16_t code, std::vector<std::uint8_t> *wire) const;
    // The current value of `code`, appended to *wire.
    bool Value(std::uint16_t code, std::vector<std::uint8_t> *wire) const;

    // The most bytes a value of `code` can be set from (0: it cannot be set).
    std::size_t MaxValueBytes(std::uint16_t code) const;
    // Whether `code` is answered and can be set.
    bool Settable(std::uint16_t code) const;

    // Sets `code` to `value` (wire form). kRcOk, or the refusal, with
    // nothing changed.
    std::uint16_t Set(std::uint16_t code, const std::vector<std::uint8_t> &value);
    // A change the camera makes itself (its battery running down, a dial
    // turned on the body): checked as Set checks it, but a get-only
    // property takes it too.
    std::uint16_t Change(std::uint16_t code, const std::vector<std::uint8_t> &value);
    // Restores `code` (see above). kRcOk, DevicePropNotSupported or
    // AccessDenied.
    std::uint16_t Reset(std::uint16_t code);

    // Whether `code` was set or changed in this run (reset or not).
    bool Changed(std::uint16_t code) const { return changed_.count(code) != 0; }
    // The codes that can be set, ascending.
    std::vector<std::uint16_t> SettableCodes() const;

private:
    struct Property {
        std::vector<std::uint8_t> wire;  // the library's description, as clients read it
        DescLayout layout;
    };

    const Property *Find(std::uint16_t code) const;
    bool Allows(const Property &property, const std::uint8_t *value, std::size_t size) const;

    const EmulatedCamera &camera_;
    std::map<std::uint16_t, Property> properties_;
    std::map<std::uint16_t, std::vector<std::uint8_t>> changed_;  // set values, wire form
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_SETTINGS_H
