// The built-in model catalogue. Which models these are, and under which
// names the property tables know them, is in README.md beside this file.
#include "data/model_catalogue.h"

namespace camdata {
namespace {

// Quality entries: quality code, kind code, size code, expected bytes.
constexpr QualitySizeEntry kK10Quality[] = {
    {5, 1, 0, 979968}, {3, 1, 0, 625664}, {2, 1, 0, 309248},
    {5, 1, 1, 460800}, {3, 1, 1, 301056}, {2, 1, 1, 158720},
    {5, 1, 2, 212992}, {3, 1, 2, 144384}, {2, 1, 2, 80896},
};

constexpr char kDummy[] = "dummy";

// Fields in record order: code, name, id, reserved, item4, item9, item5, item6,
// reserved texts, item10, item12, item13, item14, item15, quality count and
// entries, image-size count and sizes, thumbnail (left, right, top, bottom),
// alias list, item17, item20.
constexpr CamData kK10 = {"905", "Model K10", 0x00000101, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x3, 0, 110, 0, 9, kK10Quality, 3, {{"Large", 1600, 1200}, {"Middle", 1024, 768}, {"Small", 640, 480}, {nullptr, 0, 0}}, {0, 0, 0, 0}, "", 0, 1, nullptr, 0};

}  // namespace

const CamData *const kModelCatalogue[] = {
    &kK10,
    nullptr,
};

}  // namespace camdata
