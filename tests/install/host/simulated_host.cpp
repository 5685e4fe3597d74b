// A host's test against the installed simulated camera: describe a camera
// the catalogue does not know, make its record through the library, read
// the items that the camera answered (1, 2) and the live ones that go to
// it on every read (18, 19), and check them against the description.
// Then the same through the installed RecordingConnection: the recording,
// replayed by the simulated camera, gives the same items and calls.
// Prints one line, "simulated camera: 0x00000042 "Host Test Camera", 2
// quality entries, N calls, recorded and replayed alike"; exits 1 on any
// mismatch or refusal.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "camdata/recording_connection.h"
#include "camdata/result_name.h"
#include "camdata/sim.h"

namespace {

const char kDescription[] = R"camera(
identity    "Host Test Camera"
version     0x0600
table-size  44
model-id    0x42
image-size  "Large:J" 1600 1200
quality     5 1 0 979968
quality     3 1 0 625664
)camera";

int Refused(const char *call, std::uint32_t result) {
    const char *name = CamdataResultName(result);
    std::fprintf(stderr, "simulated_host: %s: %s (0x%lX)\n", call,
                 name != nullptr ? name : "connection result", static_cast<unsigned long>(result));
    return 1;
}

int Mismatch(const char *what) {
    std::fprintf(stderr, "simulated_host: %s\n", what);
    return 1;
}

// The size query, then the item into a buffer of that size.
std::uint32_t ReadItem(CamData *record, std::uint32_t item, std::vector<unsigned char> *bytes) {
    std::uint32_t size = 0;
    std::uint32_t result = QsGetCamData(record, item, &size, nullptr);
    if (result != RESULT_OK) return result;
    bytes->assign(size, 0);
    return QsGetCamData(record, item, &size, bytes->data());
}

std::uint32_t LittleEndian32(const std::vector<unsigned char> &bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Items 1 to 20 of a record made through `connection`, each read twice.
bool ReadAll(DeviceConnection *connection, std::vector<std::vector<unsigned char>> *items) {
    CamData *record = nullptr;
    if (QsCamDataResetByConnection(connection, 1, &record) != RESULT_OK) return false;
    bool read = true;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t item = 1; item <= 20; ++item) {
            std::vector<unsigned char> bytes;
            read = ReadItem(record, item, &bytes) == RESULT_OK && read;
            items->push_back(bytes);
        }
    }
    QsCamDataRelease(record);
    return read;
}

std::vector<std::string> CallLog(const camdata::sim::SimulatedCamera &camera) {
    std::vector<std::string> log;
    for (const camdata::sim::Call &call : camera.calls()) log.push_back(camdata::sim::FormatCall(call));
    return log;
}

int RecordAndReplay(const camdata::sim::CameraDescription &description) {
    camdata::sim::SimulatedCamera camera(description);
    camdata::RecordingConnection recorder(camera);
    std::vector<std::vector<unsigned char>> original, replayed;
    if (!ReadAll(&recorder, &original)) return Mismatch("no record through the recorder");
    camdata::sim::CameraDescription recording;
    std::string error;
    if (!camdata::sim::ParseCameraDescription(recorder.Description(), &recording, &error))
        return Mismatch(error.c_str());
    camdata::sim::SimulatedCamera replay(recording);
    if (!ReadAll(&replay, &replayed)) return Mismatch("no record from the replay");
    if (replayed != original) return Mismatch("the replay's items differ from the camera's");
    if (CallLog(replay) != CallLog(camera)) return Mismatch("the replay's calls differ");
    return 0;
}

int Run(CamData *record, const camdata::sim::SimulatedCamera &camera) {
    std::vector<unsigned char> id, name, count, entries;
    std::uint32_t result;
    if ((result = ReadItem(record, 1, &id)) != RESULT_OK) return Refused("item 1", result);
    if ((result = ReadItem(record, 2, &name)) != RESULT_OK) return Refused("item 2", result);
    if ((result = ReadItem(record, 18, &count)) != RESULT_OK) return Refused("item 18", result);
    if ((result = ReadItem(record, 19, &entries)) != RESULT_OK) return Refused("item 19", result);

    if (id.size() != 4 || LittleEndian32(id, 0) != 0x42) return Mismatch("item 1 is not 0x42");
    if (name.empty() || std::string(reinterpret_cast<const char *>(name.data())) != "Host Test Camera")
        return Mismatch("item 2 is not \"Host Test Camera\"");
    if (count.size() != 4 || LittleEndian32(count, 0) != 2) return Mismatch("item 18 is not 2");
    // Each entry: quality, kind, size code, 32-bit byte count.
    const unsigned char expected[] = {5, 1, 0, 0x00, 0xF4, 0x0E, 0x00,
                                      3, 1, 0, 0x00, 0x8C, 0x09, 0x00};
    if (entries != std::vector<unsigned char>(expected, expected + sizeof expected))
        return Mismatch("item 19 differs from the camera's quality table");

    if (RecordAndReplay(camera.description()) != 0) return 1;
    std::printf("simulated camera: 0x%08lX \"%s\", %lu quality entries, %lu calls, "
                "recorded and replayed alike\n",
                static_cast<unsigned long>(LittleEndian32(id, 0)),
                reinterpret_cast<const char *>(name.data()),
                static_cast<unsigned long>(LittleEndian32(count, 0)),
                static_cast<unsigned long>(camera.calls().size()));
    return 0;
}

}  // namespace

int main() {
    camdata::sim::CameraDescription description;
    std::string error;
    if (!camdata::sim::ParseCameraDescription(kDescription, &description, &error))
        return Mismatch(error.c_str());
    camdata::sim::SimulatedCamera camera(description);

    CamData *record = nullptr;
    std::uint32_t result = QsCamDataResetByConnection(&camera, 1, &record);
    if (result != RESULT_OK) return Refused("QsCamDataResetByConnection", result);
    int status = Run(record, camera);
    QsCamDataRelease(record);
    return status;
}
