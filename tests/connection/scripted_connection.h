// A DeviceConnection for tests: each operation answers from a table that
// the test sets out, and every call is logged as a line of text
// ("GetDeviceData 7 9"), so a test compares the whole conversation at once.
#ifndef CAMDATA_TESTS_CONNECTION_SCRIPTED_CONNECTION_H
#define CAMDATA_TESTS_CONNECTION_SCRIPTED_CONNECTION_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "connection/allocated_bytes.h"

namespace camdata::test {

// What one operation does: write `bytes` from the start of its area (or
// nothing), then return `result`, or throw.
struct Answer {
    std::uint32_t result = 0;
    std::vector<std::uint8_t> bytes;
    bool throws = false;
};

inline Answer Fails(std::uint32_t result)
{
    Answer answer;
    answer.result = result;
    return answer;
}

inline Answer Throws()
{
    Answer answer;
    answer.throws = true;
    return answer;
}

inline Answer Word32(std::uint32_t value, std::uint32_t result = 0)
{
    Answer answer;
    answer.result = result;
    for (unsigned i = 0; i < 4; ++i) {
        answer.bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return answer;
}

inline Answer Word16(std::uint16_t value)
{
    Answer answer;
    answer.bytes = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    return answer;
}

// The 68-byte identity record with `name` from byte 4 (and its NUL when
// it is shorter than 64 bytes).
inline Answer Identity(const std::string &name)
{
    Answer answer;
    answer.bytes.assign(4, 0);
    answer.bytes.insert(answer.bytes.end(), name.begin(), name.end());
    if (answer.bytes.size() < 68) {
        answer.bytes.push_back(0);
    }
    return answer;
}

class ScriptedConnection final : public DeviceConnection {
public:
    Answer identity = Identity("Model K40");
    // The version word: its bytes, as a camera fills the area (Word32
    // gives them little-endian).
    Answer version = Word32(0x0600);
    // The count of GetTableSize: Word32's value, stored in the count as the
    // host's own integer (a typed out-parameter, not camera bytes).
    Answer tableSize = Word32(44);
    Answer block;  // empty: the camera writes nothing and succeeds
    // Per command, the answers in call order; the last one repeats.
    std::map<std::uint32_t, std::vector<Answer>> transact;

    std::vector<std::string> log;
    // The block as the library handed it, before the camera wrote.
    std::size_t blockBytes = 0;
    bool blockWasZero = false;
    // Parameters of every command-29 call, in order.
    std::vector<std::vector<std::uint8_t>> byteCountParameters;

    std::uint32_t GetIdentity(std::uint32_t handle, void *area) override
    {
        log.push_back("GetIdentity " + std::to_string(handle));
        return Apply(identity, area, 68);
    }

    std::uint32_t GetDeviceData(std::uint32_t handle, std::uint32_t code, void *area) override
    {
        log.push_back("GetDeviceData " + std::to_string(handle) + " " + std::to_string(code));
        if (code == 7) {
            return Apply(version, area, 4);
        }
        blockBytes = AllocatedBytes(area);
        const auto *bytes = static_cast<const std::uint8_t *>(area);
        blockWasZero = true;
        for (std::size_t i = 0; i < blockBytes; ++i) {
            blockWasZero = blockWasZero && bytes[i] == 0;
        }
        return Apply(block, area, blockBytes);
    }

    std::uint32_t Transact(std::uint32_t handle, std::uint32_t command, std::uint32_t paramSize,
                           const void *param, std::uint32_t replySize, void *reply) override
    {
        const auto *p = static_cast<const std::uint8_t *>(param);
        std::string line = "Transact " + std::to_string(handle) + " " + std::to_string(command) + " [";
        for (std::uint32_t i = 0; i < paramSize; ++i) {
            line += (i == 0 ? "" : " ") + std::to_string(p[i]);
        }
        log.push_back(line + "] " + std::to_string(replySize));
        if (command == 29) {
            byteCountParameters.emplace_back(p, p + paramSize);
        }
        std::vector<Answer> &answers = transact[command];
        if (answers.empty()) {
            return 0x2005;
        }
        const std::size_t call = calls_[command]++;
        return Apply(answers[call < answers.size() ? call : answers.size() - 1], reply, replySize);
    }

    std::uint32_t GetTableSize(std::uint32_t handle, std::uint32_t *count) override
    {
        log.push_back("GetTableSize " + std::to_string(handle));
        if (tableSize.throws || tableSize.bytes.empty()) {
            return Apply(tableSize, count, 4);
        }
        if (tableSize.bytes.size() != 4) {
            throw std::logic_error("a table size is one 32-bit count");
        }
        std::uint32_t value = 0;
        for (unsigned i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(tableSize.bytes[i]) << (8 * i);
        }
        *count = value;
        return tableSize.result;
    }

private:
    static std::uint32_t Apply(const Answer &answer, void *area, std::size_t room)
    {
        if (answer.throws) {
            throw std::runtime_error("connection lost");
        }
        if (answer.bytes.size() > room) {
            throw std::logic_error("the test's answer does not fit the library's area");
        }
        if (!answer.bytes.empty()) {
            std::memcpy(area, answer.bytes.data(), answer.bytes.size());
        }
        return answer.result;
    }

    std::map<std::uint32_t, std::size_t> calls_;
};

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_CONNECTION_SCRIPTED_CONNECTION_H
