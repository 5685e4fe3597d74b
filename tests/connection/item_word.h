// A caller's four-byte buffer for an item that the library writes as a
// little-endian 32-bit number (item 18's count), read back byte by byte so
// that the test holds on a big-endian host too.
#ifndef CAMDATA_TESTS_CONNECTION_ITEM_WORD_H
#define CAMDATA_TESTS_CONNECTION_ITEM_WORD_H

#include <cstdint>

namespace camdata::test {

struct ItemWord {
    // The buffer before the call: `fill` in little-endian bytes.
    explicit ItemWord(std::uint32_t fill = 0)
    {
        for (unsigned i = 0; i < 4; ++i) {
            bytes[i] = static_cast<std::uint8_t>(fill >> (8 * i));
        }
    }

    std::uint32_t value() const
    {
        return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
               static_cast<std::uint32_t>(bytes[2]) << 16 |
               static_cast<std::uint32_t>(bytes[3]) << 24;
    }

    std::uint8_t bytes[4];
};

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_CONNECTION_ITEM_WORD_H
