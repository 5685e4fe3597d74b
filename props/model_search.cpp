#include "props/model_search.h"

#include <cstddef>
#include <cstring>

namespace camdata {
namespace props {

bool ModelNameEquals(const char *name, const char *key)
{
    // Every name of the tables and lists has at most 259 characters, so the
    // comparison stops within the first 260 bytes of each: at the first
    // difference, or at the name's NUL. A key of 260 characters or more
    // differs from every name there. (std::strcmp compares many bytes at a
    // time; a byte loop here made most of a Zv call's time.)
    return std::strcmp(name, key) == 0;
}

std::size_t ModelNameLength(const char *name)
{
    // std::memchr reads no further than the NUL it finds.
    const void *end = std::memchr(name, '\0', kMaxModelNameLength);
    return end != nullptr ? static_cast<std::size_t>(static_cast<const char *>(end) - name)
                          : kMaxModelNameLength;
}

const char *FindListedName(const char *const *list, const char *name)
{
    for (const char *const *entry = list; *entry != nullptr; ++entry) {
        if (ModelNameEquals(*entry, name)) {
            return *entry;
        }
    }
    return nullptr;
}

}  // namespace props
}  // namespace camdata
