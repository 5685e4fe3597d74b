// QsCamDataResetByConnection and the live items 18 and 19, with the
// simulated camera. The camera's own work is not the library's: the limit
// makes the very calls that the library made (recorded by the camera at
// setup) straight on the camera, each into a cleared area, and adds what
// the library itself must do: the reported name looked up in a prepared
// hash of the catalogue's names, and one block of the record's bytes taken,
// filled and freed (or, for a live item, its bytes copied).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "against_limit.h"
#include "bench_registry.h"
#include "camdata/camdata.h"
#include "camdata/sim.h"
#include "known_names.h"

namespace camdata::bench {

namespace {

using camdata::sim::Call;
using camdata::sim::CameraDescription;
using camdata::sim::Operation;
using camdata::sim::SimulatedCamera;

constexpr std::size_t kIdentityBytes = 68;
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kBlockFixedBytes = 656;
constexpr std::uint32_t kDefaultTableRoom = 44;
// Room for the largest code 9 block that Replay clears: it caps the table at 65535 entries, so 656
// + 4 * 65535 = 262,796 bytes. Raise the cap there and this must grow with it.
constexpr std::size_t kLargestArea = kBlockFixedBytes + 4 * 65535;
constexpr std::uint32_t kHandle = 1;

// A sample that does not load ends the whole process with status 1, so callers use the result
// unchecked.
CameraDescription LoadSample(const char *file)
{
    CameraDescription description;
    std::string error;
    const std::string path = std::string(CAMDATA_BENCH_SAMPLES_DIR) + "/" + file;
    if (!camdata::sim::LoadCameraDescription(path, &description, &error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(1);
    }
    return description;
}

// The calls the library made, made again on the camera, each into a
// cleared area as the library hands them out.
void Replay(SimulatedCamera &camera, const std::vector<Call> &calls, unsigned char *area)
{
    // Carried from one call to the next: a code 9 request clears as many table entries as the last
    // GetTableSize reported. With none before it the default holds, 656 + 4 * 44 = 832 bytes.
    std::uint32_t room = kDefaultTableRoom;
    for (const Call &call : calls) {
        switch (call.operation) {
        case Operation::GetIdentity:
            std::memset(area, 0, kIdentityBytes);
            camera.GetIdentity(call.handle, area);
            break;
        case Operation::GetDeviceData:
            // Only code 9 has the table behind its fixed part; for the other codes 4 bytes are
            // cleared.
            std::memset(area, 0, call.code == 9 ? kBlockFixedBytes + 4 * std::size_t{room} : 4);
            camera.GetDeviceData(call.handle, call.code, area);
            break;
        case Operation::GetTableSize:
            // Set back before the query, so that a call that leaves it unwritten means 44 entries
            // and not the size from an earlier query.
            room = kDefaultTableRoom;
            camera.GetTableSize(call.handle, &room);
            // Keeps the next code 9 clear within kLargestArea.
            room = room > 65535 ? 65535 : room;
            break;
        case Operation::Transact:
            std::memset(area, 0, call.replySize);
            camera.Transact(call.handle, call.code,
                            static_cast<std::uint32_t>(call.parameter.size()),
                            call.parameter.data(), call.replySize, area);
            break;
        }
        Keep(area);
    }
}

// The bytes of a record's stored items (all but the live 18 and 19 of a
// record made from a camera).
std::size_t StoredBytes(CamData *record, bool live)
{
    // Adds up size queries alone, with no buffer, so no item's bytes are copied here.
    std::size_t bytes = 0;
    for (std::uint32_t item = 1; item <= 20; ++item) {
        if (live && (item == 18 || item == 19)) {
            continue;
        }
        std::uint32_t size = 0;
        QsGetCamData(record, item, &size, nullptr);
        bytes += size;
    }
    return bytes;
}

// The set holds views, not copies, so the strings in `held` must neither move nor change once it
// is filled; both last until the process ends. A name enters only if the library makes a record
// for it. The first call does all this work, so it belongs in setup, before any timed block.
std::unordered_set<std::string_view> &CatalogueNames()
{
    static auto *names = [] {
        static std::vector<std::string> held = KnownNames();
        auto *set = new std::unordered_set<std::string_view>;
        for (const std::string &name : held) {
            CamData *record = nullptr;
            if (QsCamDataResetByModelName(name.c_str(), &record) == RESULT_OK) {
                set->insert(name);
                QsCamDataRelease(record);
            }
        }
        return set;
    }();
    return *names;
}

// `fromCatalogue` says which kind of record the sample leads to, and so whether items 18 and 19
// count towards the limit's block. `sample` is captured as a bare pointer and read only when the
// benchmark runs, so it must outlive registration, as a string literal does.
void RegisterBuild(const std::string &name, const char *sample, bool fromCatalogue)
{
    Register(name, [sample, fromCatalogue](benchmark::State &state) {
        SimulatedCamera camera(LoadSample(sample));
        CamData *record = nullptr;
        if (QsCamDataResetByConnection(&camera, kHandle, &record) != RESULT_OK) {
            state.SkipWithError("the simulated camera gave no record");
            return;
        }
        // Copied before StoredBytes queries the record, so that the list holds just the calls that
        // building it took, and stays intact when the camera's own log is cleared.
        const std::vector<Call> calls = camera.calls();
        const std::size_t bytes = StoredBytes(record, !fromCatalogue);
        QsCamDataRelease(record);
        camera.ClearCalls();
        // The limit needs the right number of bytes, not the right content, so a filler value
        // does.
        std::vector<unsigned char> prepared(bytes, 0x5A);
        std::vector<unsigned char> area(kLargestArea);
        const std::unordered_set<std::string_view> &catalogue = CatalogueNames();
        // A pass is two calls, the reset and the release, so the time per call is the mean of
        // both.
        RunAgainstLimit(
            state, 2, kGoalThreeTimes,
            [&] {
                CamData *made = nullptr;
                benchmark::DoNotOptimize(QsCamDataResetByConnection(&camera, kHandle, &made));
                QsCamDataRelease(made);
                // Without this the camera's log would grow with every pass. The limit clears it
                // too, so both sides bear the same cost.
                camera.ClearCalls();
            },
            [&] {
                Replay(camera, calls, area.data());
                const char *reported = reinterpret_cast<const char *>(&area[kNameOffset]);
                benchmark::DoNotOptimize(catalogue.find(std::string_view(reported)));
                void *block = std::malloc(bytes);
                std::memcpy(block, prepared.data(), bytes);
                // Makes the block's content count as used before it is freed; otherwise the
                // compiler could drop the malloc, the copy and the free together.
                Keep(block);
                std::free(block);
                camera.ClearCalls();
            });
    });
}

void RegisterLiveItem(std::uint32_t item)
{
    char name[64];
    std::snprintf(name, sizeof name, "QsGetCamData/live item%u (sim)", static_cast<unsigned>(item));
    Register(name, [item](benchmark::State &state) {
        SimulatedCamera camera(LoadSample("model_k40.camera"));
        CamData *record = nullptr;
        if (QsCamDataResetByConnection(&camera, kHandle, &record) != RESULT_OK) {
            state.SkipWithError("the simulated camera gave no record");
            return;
        }
        unsigned char *buffer = ResultBuffer();
        // Drops the calls that building the record made, so that the replay list covers only the
        // size query and the fill below.
        camera.ClearCalls();
        std::uint32_t size = 0;
        QsGetCamData(record, item, &size, nullptr);
        QsGetCamData(record, item, &size, buffer);
        const std::vector<Call> calls = camera.calls();
        const std::vector<unsigned char> answer(buffer, buffer + size);
        camera.ClearCalls();
        std::vector<unsigned char> area(kLargestArea);
        // With no goal the ratio is only reported. The two calls are the size query and the fill.
        RunAgainstLimit(
            state, 2, kNoGoal,
            [&] {
                std::uint32_t got = 0;
                benchmark::DoNotOptimize(QsGetCamData(record, item, &got, nullptr));
                benchmark::DoNotOptimize(QsGetCamData(record, item, &got, buffer));
                camera.ClearCalls();
            },
            [&] {
                Replay(camera, calls, area.data());
                std::memcpy(buffer, answer.data(), answer.size());
                Keep(buffer);
                camera.ClearCalls();
            });
        // Every timed pass reads through this one record, so it is released only after the run,
        // while the camera it was made from still exists.
        QsCamDataRelease(record);
    });
}

}  // namespace

// Registering loads no sample; each file is read when its benchmark runs, so one that is filtered
// out does not need its file.
void RegisterConnectionBenchmarks()
{
    RegisterBuild("QsCamDataResetByConnection+Release/built (sim)", "model_k40.camera", false);
    RegisterBuild("QsCamDataResetByConnection+Release/catalogue (sim)", "model_k10.camera", true);
    RegisterLiveItem(18);
    RegisterLiveItem(19);
}

}  // namespace camdata::bench
