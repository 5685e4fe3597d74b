#include "props/model_search.h"

#include <cstddef>
#include <cstring>

namespace camdata {
namespace props {

ModelKey MakeModelKey(const char *name)
{
    // std::memchr reads no further than the NUL it finds.
    const void *end = std::memchr(name, '\0', kModelNameFieldBytes);
    if (end == nullptr) {
        return ModelKey{name, kModelNameFieldBytes, 0};
    }
    const auto length = static_cast<std::size_t>(static_cast<const char *>(end) - name);
    return ModelKey{name, length, NameSlot(name, length)};
}

bool ModelNameEquals(const char *name, const char *key)
{
    // Every name of the tables and lists has at most 259 characters, so the
    // comparison stops within the first 260 bytes of each: at the first
    // difference, or at the name's NUL. A key of 260 characters or more
    // differs from every name there.
    return std::strcmp(name, key) == 0;
}

std::size_t ModelNameLength(const char *name)
{
    // std::memchr reads no further than the NUL it finds.
    const void *end = std::memchr(name, '\0', kMaxModelNameLength);
    return end != nullptr ? static_cast<std::size_t>(static_cast<const char *>(end) - name)
                          : kMaxModelNameLength;
}

const char *FindListedName(const char *const *list, const NameIndex &index, const ModelKey &key)
{
    const std::size_t entry =
        FindIndexed(index, key, [list](std::size_t row) { return list[row]; });
    return entry != 0 ? list[entry - 1] : nullptr;
}

}  // namespace props
}  // namespace camdata
