// camdata_sim: a simulated camera for tests of hosts and of the library.
//
// A SimulatedCamera is a DeviceConnection that answers the four operations
// the library calls from a CameraDescription, a small text description of
// one camera (its format is in sim/README.md). It records every call it
// receives, so a test can check their order and arguments, and it can be
// told to fail a given call of an operation with a given result, or to
// throw. It also replays a recording of a real camera (`answer` lines, as
// camdata/recording_connection.h writes them): each call gets the recorded
// bytes and result of the same call.
//
//   camdata::sim::CameraDescription description;
//   std::string error;
//   if (!camdata::sim::ParseCameraDescription(text, &description, &error))
//       ...;  // error: "line 3: version: expected a number, got \"x\""
//   camdata::sim::SimulatedCamera camera(description);
//   CamData *record = nullptr;
//   QsCamDataResetByConnection(&camera, 1, &record);
//
// The camera never writes past the areas that the library's calls hand it:
// the block of data code 9 gets at most the fixed part and the capability
// entries that the camera itself told the library to make room for.
// Needs only the C++ standard library; not thread-safe.
#ifndef CAMDATA_SIM_H
#define CAMDATA_SIM_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "camdata/camdata.h"

namespace camdata {
namespace sim {

enum class Operation { GetIdentity, GetDeviceData, Transact, GetTableSize };

// "GetIdentity", "GetDeviceData", "Transact", "GetTableSize".
const char *OperationName(Operation operation);

// One DeviceImageSizeEntry: its text ("Large:J", at most 20 bytes; 20
// bytes leave no NUL in the field), width and height.
struct ImageSize {
    std::string text;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One CapabilityTable entry as the camera sends it: bit 31 set means the
// capability is present.
struct Capability {
    std::uint16_t index = 0;
    std::uint32_t entry = 0;
};

// One entry of the camera's quality table, with the byte count that
// command 29 answers for it.
struct Quality {
    std::uint8_t quality = 0;
    std::uint8_t kind = 0;
    std::uint8_t sizeCode = 0;
    std::uint32_t byteCount = 0;
};

// Call `call` (from 1; 0 means every call) of `operation` fails: it writes
// nothing and returns `result`, or throws SimulatedFailure when `throws`.
struct Failure {
    Operation operation = Operation::GetIdentity;
    std::uint32_t call = 0;
    std::uint32_t result = 0;
    bool throws = false;
};

// One answer of a recording (an `answer` line): the call it answers, in
// the order of the calls with the same operation and argument, and what the
// camera returned and wrote there. The bytes are written from the area's
// first byte, as bytes; the rest of the area keeps what the library put in.
struct RecordedAnswer {
    Operation operation = Operation::GetIdentity;
    std::uint32_t code = 0;              // GetDeviceData's data code, Transact's command
    std::vector<std::uint8_t> parameter; // Transact's parameter bytes
    std::uint32_t result = 0;
    bool throws = false;
    std::vector<std::uint8_t> bytes;
    std::size_t line = 0;                // its line in the description
};

struct CameraDescription {
    std::string identityName;           // GetIdentity, from byte 4 (at most 64 bytes)
    std::uint32_t versionWord = 0;      // data code 7
    std::uint32_t tableSize = 44;       // GetTableSize
    std::uint32_t modelId = 0;          // block offset 2
    bool hasModelName = false;          // else the identity name is used
    std::string modelName;              // block offset 6 (at most 32 bytes)
    std::vector<ImageSize> imageSizes;  // at most 16
    bool hasImageSizeCount = false;     // else the number of image sizes
    std::uint32_t imageSizeCount = 0;   // block offset 38, as stated
    // Block offsets 554 to 569, in the block's order: bottom, left, right,
    // top.
    std::uint32_t thumbnailWords[4] = {0, 0, 0, 0};
    bool hasCapabilityCount = false;    // else the highest index + 1
    std::uint16_t capabilityCount = 0;  // block offset 652, as stated
    std::vector<Capability> capabilities;
    std::vector<Quality> qualities;
    bool hasQualityTableLength = false; // else 8 + 6 per quality entry
    std::uint16_t qualityTableLength = 0;
    std::vector<Failure> failures;
    // A recording: the answers, in order, and whether its closing
    // end-of-recording line was read.
    std::vector<RecordedAnswer> answers;
    bool recordingEnded = false;
};

// Parses a description. On a bad line returns false, leaves *description
// as it was and stores a one-line message "line N: reason" in *error.
bool ParseCameraDescription(const std::string &text, CameraDescription *description,
                            std::string *error);

// The largest description file that LoadCameraDescription reads: 1 MiB,
// some thousand times a real one.
constexpr std::size_t kMaxDescriptionBytes = 1024 * 1024;

// Reads and parses the description in file `path`. A file that cannot be
// read gives "PATH: cannot be read: REASON", REASON in the system's words
// (strerror); a file of more than kMaxDescriptionBytes is refused before it
// is read further ("PATH: larger than 1048576 bytes, ...").
bool LoadCameraDescription(const std::string &path, CameraDescription *description,
                           std::string *error);

// What SimulatedCamera throws for a failure with `throws`.
class SimulatedFailure : public std::runtime_error {
public:
    SimulatedFailure() : std::runtime_error("simulated camera failure") {}
};

// One call the camera received. `code` is the data code of GetDeviceData
// and the command code of Transact; `parameter` and `replySize` belong to
// Transact. `result` is what the camera returned (0 when it threw).
struct Call {
    Operation operation = Operation::GetIdentity;
    std::uint32_t handle = 0;
    std::uint32_t code = 0;
    std::vector<std::uint8_t> parameter;
    std::uint32_t replySize = 0;
    std::uint32_t result = 0;
    bool threw = false;
    // What a replay says of the call: "not recorded, answered from the
    // description", or that a recorded answer did not fit its area.
    std::string note;
};

// "GetDeviceData(handle 1, code 9) -> 0",
// "Transact(handle 1, command 27, parameter 27 00 00 00, reply 2) -> 0",
// then " [NOTE]" when the call has a note.
std::string FormatCall(const Call &call);

class SimulatedCamera final : public DeviceConnection {
public:
    explicit SimulatedCamera(const CameraDescription &description);
    ~SimulatedCamera() = default;
    SimulatedCamera(const SimulatedCamera &) = delete;
    SimulatedCamera &operator=(const SimulatedCamera &) = delete;

    uint32_t GetIdentity(uint32_t handle, void *identity) override;
    uint32_t GetDeviceData(uint32_t handle, uint32_t code, void *area) override;
    uint32_t Transact(uint32_t handle, uint32_t command, uint32_t param_size, const void *param,
                      uint32_t reply_size, void *reply) override;
    uint32_t GetTableSize(uint32_t handle, uint32_t *count) override;

    const CameraDescription &description() const { return description_; }
    // Every call so far, in order.
    const std::vector<Call> &calls() const { return calls_; }
    // Forgets the calls, restarts the count of calls per operation and
    // plays a recording again from its first answer.
    void ClearCalls();

    // The result the camera gives to what it does not know (a data code,
    // a command, a selector, a quality combination of command 29).
    static constexpr std::uint32_t kNotSupported = 0x2005;

private:
    // Records the call and says what to do with it: answer it, fail it
    // (*result is then set) or throw.
    // Replay: answer from replaying_, a recorded answer.
    enum class Outcome { Answer, Fail, Throw, Replay };
    Outcome Begin(Call call, std::uint32_t *result, const std::uint8_t *parameter = nullptr,
                  std::uint32_t parameterSize = 0);
    std::uint32_t Finish(std::uint32_t result);
    // Writes replaying_'s bytes into an area of `size` bytes; returns its result.
    std::uint32_t Replay(void *area, std::size_t size);

    CameraDescription description_;
    std::vector<Call> calls_;
    std::uint32_t callsPerOperation_[4] = {0, 0, 0, 0};
    // The capability room the library makes: 44 unless GetTableSize
    // answered since the last version query.
    std::uint32_t room_ = 44;
    // The recorded answers already given, and the one being given.
    std::vector<bool> replayed_;
    const RecordedAnswer *replaying_ = nullptr;
};

}  // namespace sim
}  // namespace camdata

#endif  // CAMDATA_SIM_H
