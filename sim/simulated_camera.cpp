#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "camdata/sim.h"
#include "failure_raise.h"

namespace camdata {
namespace sim {
namespace {

constexpr std::uint32_t kDataCodeVersion = 7;
constexpr std::uint32_t kDataCodeDeviceInfo = 9;
constexpr std::uint32_t kCommandTableLength = 27;
constexpr std::uint32_t kCommandTable = 28;
constexpr std::uint32_t kCommandByteCount = 29;
constexpr std::uint32_t kTableSelector = 39;
constexpr std::uint32_t kDefaultRoom = 44;
constexpr std::uint32_t kMaxRoom = 0xFFFF;
// At most this many parameter bytes are kept in the call record.
constexpr std::uint32_t kRecordedParameterBytes = 64;

constexpr std::size_t kIdentityBytes = 68;
constexpr std::size_t kIdentityNameOffset = 4;
constexpr std::size_t kBlockModelId = 2;
constexpr std::size_t kBlockModelName = 6;
constexpr std::size_t kBlockImageSizeCount = 38;
// Sixteen entries of 32 bytes starting here end at 42 + 512 = 554, just where the thumbnail words
// begin, so these offsets have to change together.
constexpr std::size_t kBlockImageSizes = 42;
constexpr std::size_t kBlockImageSizeBytes = 32;
constexpr std::size_t kBlockThumbnail = 554;
constexpr std::size_t kBlockCapabilityTable = 652;
constexpr std::size_t kTableHeadBytes = 8;
constexpr std::size_t kTableEntryBytes = 6;

// Little-endian stores into an area of known size.
class Area {
public:
    Area(void *data, std::size_t size) : data_(static_cast<std::uint8_t *>(data)), size_(size) {}
    // The other stores all end here, and a byte at or past size_ is dropped silently. A wider
    // value at the edge is therefore cut, not refused: U32 at offset 2 of a 4-byte area stores
    // only its two low bytes.
    void U8(std::size_t at, std::uint8_t value)
    {
        if (at < size_) {
            data_[at] = value;
        }
    }
    void U16(std::size_t at, std::uint16_t value)
    {
        U8(at, static_cast<std::uint8_t>(value));
        U8(at + 1, static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::size_t at, std::uint32_t value)
    {
        for (unsigned i = 0; i < 4; ++i) {
            U8(at + i, static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    // The text in a field of `width` bytes, with its NUL when it is
    // shorter than the field.
    void Text(std::size_t at, std::size_t width, const std::string &text)
    {
        for (std::size_t i = 0; i < text.size() && i < width; ++i) {
            U8(at + i, static_cast<std::uint8_t>(text[i]));
        }
        // Only one NUL is written, with no padding: "Large" in a 20-byte field sets bytes 0 to 5,
        // and the other 14 keep what the buffer held.
        if (text.size() < width) {
            U8(at + text.size(), 0);
        }
    }

private:
    std::uint8_t *data_;
    std::size_t size_;
};

// Needs four readable bytes, so callers check the size first. The casts come before the shifts
// because a byte of 0x80 or more, promoted to int, would not fit after a shift by 24.
std::uint32_t ReadU32(const std::uint8_t *bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The enumerator's value is the index into callsPerOperation_, so that array must have a slot for
// every Operation.
std::size_t OperationIndex(Operation operation)
{
    return static_cast<std::size_t>(operation);
}

}  // namespace

std::string FormatCall(const Call &call)
{
    std::string text = OperationName(call.operation);
    text += "(handle " + std::to_string(call.handle);
    if (call.operation == Operation::GetDeviceData) {
        text += ", code " + std::to_string(call.code);
    } else if (call.operation == Operation::Transact) {
        text += ", command " + std::to_string(call.code) + ", parameter";
        for (std::uint8_t byte : call.parameter) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", byte);
            text += hex;
        }
        text += ", reply " + std::to_string(call.replySize);
    }
    text += ") -> ";
    if (call.threw) {
        text += "throws";
    } else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(call.result));
        text += call.result == 0 ? std::string("0") : std::string(hex);
    }
    if (!call.note.empty()) {
        text += " [" + call.note + "]";
    }
    return text;
}

SimulatedCamera::SimulatedCamera(const CameraDescription &description)
    : description_(description), replayed_(description.answers.size(), false)
{
}

void SimulatedCamera::ClearCalls()
{
    calls_.clear();
    std::fill(replayed_.begin(), replayed_.end(), false);
    std::fill(std::begin(callsPerOperation_), std::end(callsPerOperation_), 0u);
}

SimulatedCamera::Outcome SimulatedCamera::Begin(Call call, std::uint32_t *result,
                                                const std::uint8_t *parameter,
                                                std::uint32_t parameterSize)
{
    const std::uint32_t number = ++callsPerOperation_[OperationIndex(call.operation)];
    calls_.push_back(std::move(call));
    for (const Failure &failure : description_.failures) {
        if (failure.operation != calls_.back().operation ||
            (failure.call != 0 && failure.call != number)) {
            continue;
        }
        if (failure.throws) {
            calls_.back().threw = true;
            return Outcome::Throw;
        }
        *result = failure.result;
        calls_.back().result = failure.result;
        return Outcome::Fail;
    }
    // A recording answers each call with the first answer not yet given of
    // the same operation and argument; when none is left the description's
    // keys answer, and the call says so.
    const std::vector<RecordedAnswer> &answers = description_.answers;
    if (answers.empty()) {
        return Outcome::Answer;
    }
    const Call &made = calls_.back();
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const RecordedAnswer &answer = answers[i];
        const bool sameArgument = (made.operation != Operation::GetDeviceData &&
                                   made.operation != Operation::Transact) ||
                                  answer.code == made.code;
        const bool sameParameter =
            made.operation != Operation::Transact ||
            (answer.parameter.size() == (parameter == nullptr ? 0u : parameterSize) &&
             (answer.parameter.empty() ||
              std::equal(answer.parameter.begin(), answer.parameter.end(), parameter)));
        if (replayed_[i] || answer.operation != made.operation || !sameArgument ||
            !sameParameter) {
            continue;
        }
        replayed_[i] = true;
        if (answer.throws) {
            calls_.back().threw = true;
            return Outcome::Throw;
        }
        replaying_ = &answer;
        *result = answer.result;
        return Outcome::Replay;
    }
    calls_.back().note = "not recorded, answered from the description";
    return Outcome::Answer;
}

std::uint32_t SimulatedCamera::Replay(void *area, std::size_t size)
{
    const RecordedAnswer &answer = *replaying_;
    replaying_ = nullptr;
    const std::size_t count = std::min(answer.bytes.size(), size);
    auto *bytes = static_cast<std::uint8_t *>(area);
    std::copy(answer.bytes.begin(), answer.bytes.begin() + static_cast<std::ptrdiff_t>(count),
              bytes);
    if (count < answer.bytes.size()) {
        calls_.back().note = "line " + std::to_string(answer.line) + ": " +
                             std::to_string(answer.bytes.size()) +
                             " bytes recorded, the area holds " + std::to_string(size) +
                             ": the rest not written";
    }
    return Finish(answer.result);
}

// Stores the result in the newest record, so it belongs after the Begin of the same call with no
// other Begin between them.
std::uint32_t SimulatedCamera::Finish(std::uint32_t result)
{
    calls_.back().result = result;
    return result;
}

uint32_t SimulatedCamera::GetIdentity(uint32_t handle, void *identity)
{
    std::uint32_t result = 0;
    Outcome outcome;
    {
        Call call;
        call.operation = Operation::GetIdentity;
        call.handle = handle;
        outcome = Begin(std::move(call), &result);
    }
    // The failure is raised with no object of this frame alive (see
    // failure_raise.h).
    if (outcome == Outcome::Throw) {
        RaiseSimulatedFailure();
    }
    if (outcome == Outcome::Fail) {
        return result;
    }
    if (outcome == Outcome::Replay) {
        return Replay(identity, kIdentityBytes);
    }
    Area area(identity, kIdentityBytes);
    area.Text(kIdentityNameOffset, kIdentityBytes - kIdentityNameOffset, description_.identityName);
    return Finish(0);
}

uint32_t SimulatedCamera::GetDeviceData(uint32_t handle, uint32_t code, void *data)
{
    if (code == kDataCodeVersion) {
        room_ = kDefaultRoom;  // a new build starts here
    }
    std::uint32_t result = 0;
    Outcome outcome;
    {
        Call call;
        call.operation = Operation::GetDeviceData;
        call.handle = handle;
        call.code = code;
        outcome = Begin(std::move(call), &result);
    }
    if (outcome == Outcome::Throw) {
        RaiseSimulatedFailure();
    }
    if (outcome == Outcome::Fail) {
        return result;
    }
    if (outcome == Outcome::Replay) {
        std::size_t size = 0;
        if (code == kDataCodeVersion) {
            size = 4;
        } else if (code == kDataCodeDeviceInfo) {
            size = kBlockCapabilityTable + 4 + 4 * std::size_t{std::min(room_, kMaxRoom)};
        }
        return Replay(data, size);
    }
    const CameraDescription &d = description_;
    if (code == kDataCodeVersion) {
        Area(data, 4).U32(0, d.versionWord);
        return Finish(0);
    }
    if (code != kDataCodeDeviceInfo) {
        return Finish(kNotSupported);
    }
    // The camera writes the fixed part and the capability entries up to
    // the highest one it has, within the room it asked the library for.
    std::uint32_t entries = 0;
    for (const Capability &capability : d.capabilities) {
        entries = std::max<std::uint32_t>(entries, capability.index + 1u);
    }
    const std::uint32_t written = std::min(entries, std::min(room_, kMaxRoom));
    Area block(data, kBlockCapabilityTable + 2 + 4 * std::size_t{written});
    block.U32(kBlockModelId, d.modelId);
    const std::string &name = d.hasModelName ? d.modelName : d.identityName;
    block.Text(kBlockModelName, 32, name);
    block.U32(kBlockImageSizeCount, d.hasImageSizeCount
                                        ? d.imageSizeCount
                                        : static_cast<std::uint32_t>(d.imageSizes.size()));
    for (std::size_t i = 0; i < d.imageSizes.size() && i < 16; ++i) {
        const std::size_t at = kBlockImageSizes + kBlockImageSizeBytes * i;
        block.Text(at, 20, d.imageSizes[i].text);
        block.U32(at + 20, d.imageSizes[i].height);
        block.U32(at + 24, d.imageSizes[i].width);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        block.U32(kBlockThumbnail + 4 * i, d.thumbnailWords[i]);
    }
    block.U16(kBlockCapabilityTable,
              d.hasCapabilityCount ? d.capabilityCount : static_cast<std::uint16_t>(entries));
    for (const Capability &capability : d.capabilities) {
        if (capability.index < written) {
            block.U32(kBlockCapabilityTable + 2 + 4 * std::size_t{capability.index},
                      capability.entry);
        }
    }
    return Finish(0);
}

uint32_t SimulatedCamera::GetTableSize(uint32_t handle, uint32_t *count)
{
    std::uint32_t result = 0;
    Outcome outcome;
    {
        Call call;
        call.operation = Operation::GetTableSize;
        call.handle = handle;
        outcome = Begin(std::move(call), &result);
    }
    if (outcome == Outcome::Throw) {
        RaiseSimulatedFailure();
    }
    if (outcome == Outcome::Fail) {
        return result;
    }
    if (outcome == Outcome::Replay) {
        // A recording keeps the count little-endian; the count is stored as
        // the host's own integer. Bytes the recording lacks keep the count's.
        std::uint8_t bytes[4];
        for (unsigned i = 0; i < 4; ++i) {
            bytes[i] = static_cast<std::uint8_t>(*count >> (8 * i));
        }
        result = Replay(bytes, sizeof bytes);
        *count = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                 static_cast<std::uint32_t>(bytes[2]) << 16 |
                 static_cast<std::uint32_t>(bytes[3]) << 24;
        room_ = *count;
        return result;
    }
    *count = description_.tableSize;
    room_ = description_.tableSize;
    return Finish(0);
}

uint32_t SimulatedCamera::Transact(uint32_t handle, uint32_t command, uint32_t param_size,
                                   const void *param, uint32_t reply_size, void *reply)
{
    const auto *parameter = static_cast<const std::uint8_t *>(param);
    std::uint32_t result = 0;
    Outcome outcome;
    {
        Call call;
        call.operation = Operation::Transact;
        call.handle = handle;
        call.code = command;
        call.replySize = reply_size;
        if (parameter != nullptr) {
            call.parameter.assign(parameter,
                                  parameter + std::min(param_size, kRecordedParameterBytes));
        }
        outcome = Begin(std::move(call), &result, parameter, param_size);
    }
    if (outcome == Outcome::Throw) {
        RaiseSimulatedFailure();
    }
    if (outcome == Outcome::Fail) {
        return result;
    }
    if (outcome == Outcome::Replay) {
        return Replay(reply, reply_size);
    }
    const CameraDescription &d = description_;
    Area out(reply, reply_size);
    if (command == kCommandTableLength || command == kCommandTable) {
        if (param_size != 4 || parameter == nullptr || ReadU32(parameter) != kTableSelector) {
            return Finish(kNotSupported);
        }
        const std::size_t tableBytes = kTableHeadBytes + kTableEntryBytes * d.qualities.size();
        if (command == kCommandTableLength) {
            out.U16(0, d.hasQualityTableLength ? d.qualityTableLength
                                               : static_cast<std::uint16_t>(tableBytes));
            return Finish(0);
        }
        out.U32(0, static_cast<std::uint32_t>(tableBytes));
        out.U32(4, static_cast<std::uint32_t>(d.qualities.size()));
        for (std::size_t i = 0; i < d.qualities.size(); ++i) {
            const std::size_t at = kTableHeadBytes + kTableEntryBytes * i;
            out.U8(at, d.qualities[i].kind);
            out.U8(at + 1, d.qualities[i].sizeCode);
            out.U8(at + 2, d.qualities[i].quality);
        }
        return Finish(0);
    }
    if (command == kCommandByteCount && param_size == 3 && parameter != nullptr) {
        for (const Quality &quality : d.qualities) {
            if (quality.sizeCode == parameter[0] && quality.kind == parameter[1] &&
                quality.quality == parameter[2]) {
                out.U32(0, quality.byteCount);
                return Finish(0);
            }
        }
    }
    return Finish(kNotSupported);
}

}  // namespace sim
}  // namespace camdata
