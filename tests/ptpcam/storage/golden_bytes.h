// Expected datasets written out field by field, little-endian, as the
// tests' golden tables.
#ifndef CAMDATA_TESTS_PTPCAM_STORAGE_GOLDEN_BYTES_H
#define CAMDATA_TESTS_PTPCAM_STORAGE_GOLDEN_BYTES_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {
namespace golden {

using Bytes = std::vector<std::uint8_t>;

inline Bytes U16(std::uint16_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}
inline Bytes U32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}
inline Bytes U64(std::uint64_t v)
{
    Bytes b = U32(static_cast<std::uint32_t>(v));
    const Bytes high = U32(static_cast<std::uint32_t>(v >> 32));
    b.insert(b.end(), high.begin(), high.end());
    return b;
}
// An ASCII text as a PTP string: the count of UTF-16 units with the
// terminator, the units, the terminator; the empty text is the count 0.
inline Bytes Str(const std::string &ascii)
{
    if (ascii.empty()) {
        return {0};
    }
    Bytes b = {static_cast<std::uint8_t>(ascii.size() + 1)};
    for (char c : ascii) {
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(0);
    }
    b.push_back(0);
    b.push_back(0);
    return b;
}
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace golden
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_STORAGE_GOLDEN_BYTES_H
