// The dispatch tables of the Zv functions: one handler per property code,
// in the ascending order of the code list that the function serves, found
// by bisection.
#ifndef CAMDATA_PROPS_CODE_DISPATCH_H
#define CAMDATA_PROPS_CODE_DISPATCH_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace camdata {
namespace props {

template <typename Handler>
struct CodeEntry {
    std::uint16_t code;
    Handler handler;
};

// Whether `entries` holds exactly `codes`, in their order (for a
// static_assert beside each table).
template <typename Handler, std::size_t N, std::size_t M>
constexpr bool ListsExactly(const CodeEntry<Handler> (&entries)[N],
                            const std::uint16_t (&codes)[M])
{
    if (N != M) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i].code != codes[i]) {
            return false;
        }
    }
    return true;
}

// The handler of `code`, or null. The entries ascend by code.
template <typename Handler, std::size_t N>
Handler FindHandler(const CodeEntry<Handler> (&entries)[N], std::uint16_t code)
{
    const CodeEntry<Handler> *end = std::end(entries);
    const CodeEntry<Handler> *found = std::lower_bound(
        std::begin(entries), end, code,
        [](const CodeEntry<Handler> &entry, std::uint16_t wanted) { return entry.code < wanted; });
    return found != end && found->code == code ? found->handler : nullptr;
}

}  // namespace props
}  // namespace camdata

#endif  // CAMDATA_PROPS_CODE_DISPATCH_H
