#include "props/model_search.h"

#include <cstddef>

namespace camdata {
namespace props {

bool ModelNameEquals(const char *name, const char *key)
{
    for (std::size_t i = 0; i < kModelNameFieldBytes; ++i) {
        if (name[i] != key[i]) {
            return false;
        }
        if (name[i] == '\0') {
            return true;
        }
    }
    // 260 equal characters and no end: longer than any name can be.
    return false;
}

std::size_t ModelNameLength(const char *name)
{
    std::size_t length = 0;
    while (length < kMaxModelNameLength && name[length] != '\0') {
        ++length;
    }
    return length;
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
