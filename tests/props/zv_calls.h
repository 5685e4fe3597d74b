// Calls of the exported Zv functions the way a host makes them (size query,
// then a buffer of the reported size), recording what each call left in the
// caller's slots and buffer.
#ifndef CAMDATA_TESTS_PROPS_ZV_CALLS_H
#define CAMDATA_TESTS_PROPS_ZV_CALLS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// What the size slot holds before a call: a refused call must leave it.
constexpr std::uint32_t kSizeSentinel = 0xDEADBEEF;
// What every byte of the caller's buffer holds before a call.
constexpr std::uint8_t kBufferFill = 0xA5;

struct Answer {
    std::uint32_t queryResult = 0;      // the size query
    std::uint32_t querySize = 0;        // its size slot afterwards
    std::uint32_t fillResult = 0;       // the call with a buffer
    std::uint32_t fillSize = 0;         // its size slot afterwards
    std::vector<std::uint8_t> bytes;    // what the fill wrote (fillSize bytes), if it succeeded
    bool bufferBeyondIntact = true;     // no byte written past fillSize (or at all, if refused)
};

// ZvGetDevicePropDesc, with `context` absent when empty.
Answer Desc(const std::string &name, std::uint32_t code,
            std::optional<std::uint32_t> context = std::nullopt);

// ZvGetDevicePropValue with the given fifth argument.
Answer Value(const std::string &name, std::uint32_t code, std::uint32_t reserved = 0);

// "0A D0 02" -> bytes.
std::vector<std::uint8_t> Hex(const char *text);

}  // namespace zv

#endif  // CAMDATA_TESTS_PROPS_ZV_CALLS_H
