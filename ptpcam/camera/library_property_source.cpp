#include "ptpcam/camera/library_property_source.h"

#include "camdata/camdata.h"

namespace camdata {
namespace ptpcam {
namespace {

// Far above the largest dataset the library writes; a size beyond it is
// not believed.
constexpr std::uint32_t kMaxAnswerBytes = 64u * 1024u;

// The library's size-query convention: ask the size, then fill a buffer of
// exactly that size with the same arguments.
template <typename Call>
bool Ask(Call &&call, std::vector<std::uint8_t> *out)
{
    std::uint32_t size = 0;
    if (call(&size, nullptr) != RESULT_OK || size > kMaxAnswerBytes) {
        return false;
    }
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t filled = 0;
    if (call(&filled, bytes.data()) != RESULT_OK || filled != size) {
        return false;
    }
    *out = std::move(bytes);
    return true;
}

}  // namespace

bool LibraryPropertySource::Describe(std::uint16_t code, std::vector<std::uint8_t> *dataset) const
{
    const std::uint32_t *context = has_context_ ? &context_ : nullptr;
    return Ask(
        [&](std::uint32_t *size, void *buffer) {
            return ZvGetDevicePropDesc(model_.c_str(), code, size, buffer, context);
        },
        dataset);
}

bool LibraryPropertySource::Value(std::uint16_t code, std::vector<std::uint8_t> *value) const
{
    return Ask(
        [&](std::uint32_t *size, void *buffer) {
            return ZvGetDevicePropValue(model_.c_str(), code, size, buffer, 0);
        },
        value);
}

}  // namespace ptpcam
}  // namespace camdata
