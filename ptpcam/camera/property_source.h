// Where the emulated camera's answers come from. In the served program it
// is the library's Zv functions (LibraryPropertySource); tests put a table
// of their own behind it.
#ifndef CAMDATA_PTPCAM_CAMERA_PROPERTY_SOURCE_H
#define CAMDATA_PTPCAM_CAMERA_PROPERTY_SOURCE_H

#include <cstdint>
#include <vector>

namespace camdata {
namespace ptpcam {

class PropertySource {
public:
    virtual ~PropertySource() = default;

    // The DevicePropDesc dataset of `code` in the library's form, into
    // *dataset (replaced); false when the model does not answer the code.
    virtual bool Describe(std::uint16_t code, std::vector<std::uint8_t> *dataset) const = 0;
    // The bare value of `code` in the library's form, into *value
    // (replaced); false when the library has no bare value for it.
    virtual bool Value(std::uint16_t code, std::vector<std::uint8_t> *value) const = 0;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CAMERA_PROPERTY_SOURCE_H
