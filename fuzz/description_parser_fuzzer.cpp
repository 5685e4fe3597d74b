// Arbitrary text as a camera description. What the parser accepts then
// drives the library through the simulated camera, and the record is read
// item by item.
#include <cstddef>
#include <cstdint>
#include <string>

#include "camdata/camdata.h"
#include "camdata/sim.h"
#include "item_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    camdata::sim::CameraDescription description;
    std::string error;
    if (!camdata::sim::ParseCameraDescription(text, &description, &error)) {
        // One printable line, with its line number.
        if (error.compare(0, 5, "line ") != 0) {
            __builtin_trap();
        }
        for (const char c : error) {
            if (c < 0x20 || c > 0x7E) {
                __builtin_trap();
            }
        }
        return 0;
    }
    camdata::sim::SimulatedCamera camera(description);
    CamData *record = nullptr;
    if (QsCamDataResetByConnection(&camera, 1, &record) == RESULT_OK) {
        camdata::fuzz::ReadEveryItem(record);
        QsCamDataRelease(record);
    }
    return 0;
}
