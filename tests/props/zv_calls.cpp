/*
 * Makes each library call twice, first with a null buffer to get the size and then with a real
 * buffer, and returns both outcomes in one Answer. Desc and Value only wrap their library function
 * in a lambda. Ask runs that lambda, keeps the two size slots apart and checks the buffer for
 * stray writes.
 */
#include "props/zv_calls.h"

#include <cstdlib>

#include "camdata/camdata.h"

namespace zv {

namespace {

// Larger than any dataset or value, so that a write past the size shows.
constexpr std::size_t kBufferBytes = 1024;

template <typename Call>
Answer Ask(Call call)
{
    Answer answer;
    answer.querySize = kSizeSentinel;
    answer.queryResult = call(&answer.querySize, nullptr);

    std::vector<std::uint8_t> buffer(kBufferBytes, kBufferFill);
    // The second call gets the sentinel again, not the size from the query, so its slot shows what
    // this call alone wrote.
    answer.fillSize = kSizeSentinel;
    answer.fillResult = call(&answer.fillSize, buffer.data());
    std::size_t written = 0;
    // A refused call, or a size above 1024, leaves `written` at 0, so the scan below covers the
    // whole buffer.
    if (answer.fillResult == RESULT_OK && answer.fillSize <= kBufferBytes) {
        written = answer.fillSize;
        answer.bytes.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(written));
    }
    for (std::size_t i = written; i < kBufferBytes; ++i) {
        if (buffer[i] != kBufferFill) {
            answer.bufferBeyondIntact = false;
        }
    }
    return answer;
}

}  // namespace

Answer Desc(const std::string &name, std::uint32_t code, std::optional<std::uint32_t> context)
{
    return Ask([&](std::uint32_t *size, void *buffer) {
        // A context of 0 is still passed by pointer; only an empty optional gives null.
        const std::uint32_t value = context.value_or(0);
        return ZvGetDevicePropDesc(name.c_str(), code, size, buffer,
                                   context.has_value() ? &value : nullptr);
    });
}

Answer Value(const std::string &name, std::uint32_t code, std::uint32_t reserved)
{
    return Ask([&](std::uint32_t *size, void *buffer) {
        return ZvGetDevicePropValue(name.c_str(), code, size, buffer, reserved);
    });
}

std::vector<std::uint8_t> Hex(const char *text)
{
    std::vector<std::uint8_t> bytes;
    const char *cursor = text;
    while (*cursor != '\0') {
        char *end = nullptr;
        const unsigned long byte = std::strtoul(cursor, &end, 16);
        // No digits were read here, so one character is skipped; without this step the loop would
        // never end.
        if (end == cursor) {
            ++cursor;
            continue;
        }
        // Bytes need a separator: "0AD0" would be read as one number and cut to D0.
        bytes.push_back(static_cast<std::uint8_t>(byte));
        cursor = end;
    }
    return bytes;
}

}  // namespace zv
