// The Zv functions, each call as a host makes it (a size query, then the
// fill), over every name that each code answers. Their limit: the same
// name looked up in a prepared hash (std::unordered_map from the names of
// the code's table to the answer, made at setup), the size stored, and the
// same result bytes copied from the prepared answer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "against_limit.h"
#include "bench_registry.h"
#include "camdata/camdata.h"
#include "known_names.h"

namespace camdata::bench {

namespace {

constexpr std::uint32_t kDescCodes[] = {
    0x0001, 0x0002, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD00A, 0xD00C, 0xD00D,
    0xD010, 0xD011, 0xD012, 0xD013, 0xD01C, 0xD01D, 0xD01E, 0xD01F, 0xD02C,
    0xD02D, 0xD032, 0xD040, 0xD041, 0xD046, 0xD047, 0xD048, 0xD049,
};
constexpr std::uint32_t kValueCodes[] = {
    0x0001, 0x0002, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD049,
    0xD046, 0xD047, 0xD02C, 0xD02D, 0xD048, 0xD032,
};

struct Context {
    bool present;
    std::uint32_t value;
    const std::uint32_t *pointer() const { return present ? &value : nullptr; }
};

// The contexts under which a code is asked: the ones that choose its rows.
std::vector<Context> ContextsFor(std::uint32_t code)
{
    switch (code) {
    case 0xD00A:
    case 0xD01C: return {{false, 0}, {true, 4}};
    case 0xD01E: return {{true, 0x7FFF}, {true, 0x7FFE}};
    case 0xD040: return {{true, 1}, {true, 4}};
    default: return {{false, 0}};
    }
}

using Answers = std::unordered_map<std::string_view, std::vector<std::uint8_t>>;

// One call that the library answers, with the hash that holds its answer
// for the limit.
struct PropCall {
    const char *name;
    std::uint32_t code;
    Context context;
    const Answers *answers;
};

// Everything gathered at setup; the names and hashes stay where they are.
struct PropertyData {
    std::vector<std::string> names = KnownNames();
    std::vector<std::unique_ptr<Answers>> answers;
    std::vector<PropCall> descCalls;
    std::vector<PropCall> valueCalls;
};

// The answer of a size query and a fill, or nothing when either is refused
// or they disagree.
template <typename Call>
bool Answer(Call call, std::vector<std::uint8_t> *bytes)
{
    std::uint32_t size = 0;
    if (call(&size, nullptr) != RESULT_OK) {
        return false;
    }
    bytes->assign(size, 0);
    std::uint32_t filled = 0;
    return call(&filled, bytes->data()) == RESULT_OK && filled == size;
}

PropertyData &Data()
{
    static PropertyData *data = [] {
        auto *made = new PropertyData;
        for (const std::uint32_t code : kDescCodes) {
            for (const Context &context : ContextsFor(code)) {
                made->answers.push_back(std::make_unique<Answers>());
                Answers &answers = *made->answers.back();
                for (const std::string &name : made->names) {
                    std::vector<std::uint8_t> bytes;
                    if (Answer(
                            [&](std::uint32_t *size, void *buffer) {
                                return ZvGetDevicePropDesc(name.c_str(), code, size, buffer,
                                                           context.pointer());
                            },
                            &bytes)) {
                        answers.emplace(name, bytes);
                        made->descCalls.push_back({name.c_str(), code, context, &answers});
                    }
                }
            }
        }
        for (const std::uint32_t code : kValueCodes) {
            made->answers.push_back(std::make_unique<Answers>());
            Answers &answers = *made->answers.back();
            for (const std::string &name : made->names) {
                std::vector<std::uint8_t> bytes;
                if (Answer(
                        [&](std::uint32_t *size, void *buffer) {
                            return ZvGetDevicePropValue(name.c_str(), code, size, buffer, 0);
                        },
                        &bytes)) {
                    answers.emplace(name, bytes);
                    made->valueCalls.push_back({name.c_str(), code, {false, 0}, &answers});
                }
            }
        }
        return made;
    }();
    return *data;
}

std::vector<PropCall> CallsOf(const std::vector<PropCall> &calls, std::uint32_t code)
{
    std::vector<PropCall> chosen;
    for (const PropCall &call : calls) {
        if (call.code == code) {
            chosen.push_back(call);
        }
    }
    return chosen;
}

// The limit of one call: the name looked up, the size stored, and with a
// buffer the answer copied.
void LimitCall(const PropCall &call, std::uint32_t *size, unsigned char *buffer)
{
    const auto found = call.answers->find(std::string_view(call.name));
    *size = static_cast<std::uint32_t>(found->second.size());
    if (buffer != nullptr) {
        std::memcpy(buffer, found->second.data(), found->second.size());
    }
    Keep(size);
}

void RegisterCalls(const std::string &name, std::vector<PropCall> calls, bool desc)
{
    if (calls.empty()) {
        std::fprintf(stderr, "bench: %s answers no known name\n", name.c_str());
        return;
    }
    Register(name, [calls, desc](benchmark::State &state) {
        unsigned char *buffer = ResultBuffer();
        RunAgainstLimit(
            state, 2 * calls.size(), kGoalThreeTimes,
            [&] {
                for (const PropCall &call : calls) {
                    std::uint32_t size = 0;
                    if (desc) {
                        const std::uint32_t *context = call.context.pointer();
                        benchmark::DoNotOptimize(
                            ZvGetDevicePropDesc(call.name, call.code, &size, nullptr, context));
                        benchmark::DoNotOptimize(
                            ZvGetDevicePropDesc(call.name, call.code, &size, buffer, context));
                    } else {
                        benchmark::DoNotOptimize(
                            ZvGetDevicePropValue(call.name, call.code, &size, nullptr, 0));
                        benchmark::DoNotOptimize(
                            ZvGetDevicePropValue(call.name, call.code, &size, buffer, 0));
                    }
                }
            },
            [&] {
                for (const PropCall &call : calls) {
                    std::uint32_t size = 0;
                    LimitCall(call, &size, nullptr);
                    LimitCall(call, &size, buffer);
                }
            });
    });
}

std::string CodeName(const char *function, std::uint32_t code)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s/0x%04X", function, static_cast<unsigned>(code));
    return text;
}

// ZvEnumCamModelName as a host calls it: the count, then the names. Its
// limit copies the same bytes (the count, and each name with its NUL into
// its slot) from a prepared copy.
void RegisterNameEnumeration()
{
    std::uint32_t count = 0;
    ZvEnumCamModelName(&count, nullptr);
    const std::size_t bytes = 4 + std::size_t{CAMDATA_MODEL_NAME_SLOT_BYTES} * count;
    std::vector<unsigned char> prepared(bytes, 0);
    ZvEnumCamModelName(&count, prepared.data());
    struct Piece {
        std::size_t offset;
        std::size_t length;
    };
    std::vector<Piece> pieces{{0, 4}};
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t offset = 4 + std::size_t{CAMDATA_MODEL_NAME_SLOT_BYTES} * i;
        pieces.push_back(
            {offset, std::strlen(reinterpret_cast<const char *>(&prepared[offset])) + 1});
    }
    Register("ZvEnumCamModelName", [count, prepared, pieces](benchmark::State &state) {
        unsigned char *buffer = ResultBuffer();
        RunAgainstLimit(
            state, 2, kGoalThreeTimes,
            [&] {
                std::uint32_t slots = 0;
                benchmark::DoNotOptimize(ZvEnumCamModelName(&slots, nullptr));
                benchmark::DoNotOptimize(ZvEnumCamModelName(&slots, buffer));
            },
            [&] {
                std::uint32_t slots = count;
                Keep(slots);
                for (const Piece &piece : pieces) {
                    std::memcpy(buffer + piece.offset, &prepared[piece.offset], piece.length);
                }
                slots = count;
                Keep(slots);
            });
    });
}

}  // namespace

void RegisterPropertyBenchmarks()
{
    const PropertyData &data = Data();
    RegisterCalls("ZvGetDevicePropDesc/all", data.descCalls, true);
    for (const std::uint32_t code : kDescCodes) {
        RegisterCalls(CodeName("ZvGetDevicePropDesc", code), CallsOf(data.descCalls, code), true);
    }
    RegisterCalls("ZvGetDevicePropValue/all", data.valueCalls, false);
    for (const std::uint32_t code : kValueCodes) {
        RegisterCalls(CodeName("ZvGetDevicePropValue", code), CallsOf(data.valueCalls, code),
                      false);
    }
    RegisterNameEnumeration();
}

}  // namespace camdata::bench
