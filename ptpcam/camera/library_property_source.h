// The property source of the served program: one model's answers from
// ZvGetDevicePropDesc and ZvGetDevicePropValue, with the server's context
// value (or no context reference at all).
#ifndef CAMDATA_PTPCAM_CAMERA_LIBRARY_PROPERTY_SOURCE_H
#define CAMDATA_PTPCAM_CAMERA_LIBRARY_PROPERTY_SOURCE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ptpcam/camera/property_source.h"

namespace camdata {
namespace ptpcam {

class LibraryPropertySource : public PropertySource {
public:
    LibraryPropertySource(std::string model, bool has_context, std::uint32_t context)
        : model_(std::move(model)), has_context_(has_context), context_(context)
    {
    }

    bool Describe(std::uint16_t code, std::vector<std::uint8_t> *dataset) const override;
    bool Value(std::uint16_t code, std::vector<std::uint8_t> *value) const override;

private:
    std::string model_;
    bool has_context_;
    std::uint32_t context_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CAMERA_LIBRARY_PROPERTY_SOURCE_H
