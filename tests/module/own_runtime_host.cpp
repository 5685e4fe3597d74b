// A host program whose DeviceConnection lets a C++ exception out of
// GetIdentity: built with the library's own compiler but as a program of
// its own, so that on Windows it carries its own static C++ runtime beside
// camdata.dll's. What becomes of the exception is the platform's part of
// the contract (camdata.h, "Exceptions"):
//   - Linux (the same libstdc++ in both) and 64-bit Windows (every runtime
//     unwinds through the system's tables): the library stops it, and this
//     prints "stopped: RESULT_INVALID_PARAMETER, out slot kept";
//   - 32-bit Windows: only the host's own runtime can unwind it, finds no
//     handler for the library's frames and ends the process ("terminate
//     called after throwing an instance of ...CameraGone", exit status 3).
// The test's expected output is chosen per platform (CMakeLists.txt).
#include <cstdio>
#include <stdexcept>

#include "camdata/camdata.h"
#include "camdata/result_name.h"

namespace {

class CameraGone : public std::runtime_error {
public:
    CameraGone() : std::runtime_error("camera gone") {}
};

class ThrowingCamera : public DeviceConnection {
public:
    uint32_t GetIdentity(uint32_t, void *) override { throw CameraGone(); }
    uint32_t GetDeviceData(uint32_t, uint32_t, void *) override { return 0; }
    uint32_t Transact(uint32_t, uint32_t, uint32_t, const void *, uint32_t, void *) override
    {
        return 0;
    }
    uint32_t GetTableSize(uint32_t, uint32_t *) override { return 0; }
};

}  // namespace

int main()
{
    ThrowingCamera camera;
    CamData *const earlier = nullptr;
    CamData *out = earlier;
    const uint32_t result = QsCamDataResetByConnection(&camera, 1, &out);
    const char *name = CamdataResultName(result);
    std::printf("stopped: %s, out slot %s\n", name != nullptr ? name : "?",
                out == earlier ? "kept" : "written");
    return result == RESULT_INVALID_PARAMETER && out == earlier ? 0 : 1;
}
