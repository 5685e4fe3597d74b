// A camera that throws at each call a record's life makes, driven through
// the library's public interface as a host drives it. Natively the camera
// throws an ordinary C++ exception; on 32-bit Windows it raises the form a
// Microsoft-ABI host throws, and camdata.dll, which carries its own runtime,
// stops it with its frame-based handler. Either way the call that met the
// exception returns RESULT_INVALID_PARAMETER, leaves its out slot or buffer
// as it was and frees what it made, and the next call works.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <malloc.h>
#endif

#include "camdata/camdata.h"
#include "camdata/sim.h"
#include "sim_samples.h"

namespace camdata::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The blocks in use on the C runtime's heap, which the DLL shares on
// Windows; -1 where it cannot be walked (natively, AddressSanitizer and
// valgrind find leaks instead).
long BlocksInUse()
{
#if defined(_WIN32)
    _HEAPINFO info = {};
    long used = 0;
    while (_heapwalk(&info) == _HEAPOK) {
        used += info._useflag == _USEDENTRY ? 1 : 0;
    }
    return used;
#else
    return -1;
#endif
}

// The calls of a record's life, in order: the build, item 18 with a
// buffer, the size query of item 19, item 19 with a buffer.
enum class Step { Build, Item18, Item19Size, Item19 };

struct Position {
    const char *operation;
    int call;  // of that operation, from 1
    Step step;
};

// sim/samples/model_k40.camera: version 0x0600, five quality entries.
const Position kPositions[] = {
    {"GetIdentity", 1, Step::Build},   {"GetDeviceData", 1, Step::Build},
    {"GetTableSize", 1, Step::Build},  {"GetDeviceData", 2, Step::Build},
    {"Transact", 1, Step::Item18},     {"Transact", 2, Step::Item18},
    {"Transact", 3, Step::Item19Size}, {"Transact", 4, Step::Item19},
    {"Transact", 5, Step::Item19},     {"Transact", 6, Step::Item19},
    {"Transact", 7, Step::Item19},     {"Transact", 8, Step::Item19},
    {"Transact", 9, Step::Item19},     {"Transact", 10, Step::Item19},
};

CamData *const kEarlier = reinterpret_cast<CamData *>(static_cast<std::uintptr_t>(0x5A5A5A5A));

// What one life with a throwing camera came to; no test macro runs while
// it lasts, so the heap holds only what the library and the camera made.
struct Life {
    std::uint32_t thrownAt = RESULT_OK;   // the step's result
    bool untouched = false;               // its out slot or buffer
    std::uint32_t retried = ~0u;          // the same step, asked again
    std::string lastCall;                 // the camera's call that threw
    long blocksBefore = 0;
    long blocksAfter = 0;
};

// A whole life, every step in order; the step that meets the exception is
// asked once more at once.
void Live(const camdata::sim::CameraDescription &description, Step throwing, Life *life)
{
    life->lastCall.reserve(256);  // so that keeping it allocates nothing
    life->blocksBefore = BlocksInUse();
    {
        camdata::sim::SimulatedCamera camera(description);
        const auto noteThrow = [&](std::uint32_t result, bool untouched) {
            life->thrownAt = result;
            life->untouched = untouched;
            life->lastCall = camdata::sim::FormatCall(camera.calls().back());
        };
        CamData *record = kEarlier;
        std::uint32_t result = QsCamDataResetByConnection(&camera, 1, &record);
        if (throwing == Step::Build) {
            noteThrow(result, record == kEarlier);
            record = nullptr;
            life->retried = QsCamDataResetByConnection(&camera, 1, &record);
        }
        Bytes buffer(64, 0xAA);
        std::uint32_t size = 0;
        for (const Step step : {Step::Item18, Step::Item19Size, Step::Item19}) {
            const std::uint32_t item = step == Step::Item18 ? 18 : 19;
            void *target = step == Step::Item19Size ? nullptr : buffer.data();
            buffer.assign(buffer.size(), 0xAA);
            result = QsGetCamData(record, item, &size, target);
            if (step == throwing) {
                noteThrow(result, buffer == Bytes(64, 0xAA));
                life->retried = QsGetCamData(record, item, &size, target);
            }
        }
        QsCamDataRelease(record);
    }
    life->blocksAfter = BlocksInUse();
}

class ThrowingCamera : public ::testing::TestWithParam<Position> {};

TEST_P(ThrowingCamera, StopsInTheLibrary)
{
    const Position &position = GetParam();
    camdata::sim::CameraDescription description;
    std::string error;
    ASSERT_TRUE(camdata::sim::ParseCameraDescription(
        std::string(kSample_model_k40) + "fail " + position.operation + " " +
            std::to_string(position.call) + " throw\n",
        &description, &error))
        << error;
    Life warmUp;
    Live(description, position.step, &warmUp);  // the runtimes' first-use blocks
    Life life;
    Live(description, position.step, &life);
    EXPECT_EQ(life.thrownAt, RESULT_INVALID_PARAMETER);
    EXPECT_TRUE(life.untouched);
    EXPECT_EQ(life.lastCall.rfind(position.operation, 0), 0u) << life.lastCall;
    EXPECT_NE(life.lastCall.find("-> throws"), std::string::npos) << life.lastCall;
    EXPECT_EQ(life.retried, RESULT_OK);
    EXPECT_EQ(life.blocksAfter, life.blocksBefore);
}

INSTANTIATE_TEST_SUITE_P(EachCall, ThrowingCamera, ::testing::ValuesIn(kPositions),
                         [](const ::testing::TestParamInfo<Position> &param_info) {
                             return std::string(param_info.param.operation) +
                                    std::to_string(param_info.param.call);
                         });

}  // namespace
}  // namespace camdata::test
