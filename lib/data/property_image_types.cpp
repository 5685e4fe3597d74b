// The property table of 0xD02C: the image types (height, width, kind
// code) that each model records.
// Which models and names these rows stand for is in README.md beside this
// file. Every table ends with a row whose name is empty.
#include "data/name_index.h"
#include "data/property_tables.h"

namespace camdata {

namespace {

// Image types: height, width, kind code.

// K10 and the two regional families.
constexpr ImageTypeEntry kImagesThreeSizes[] = {
    {1200, 1600,     5},
    {1200, 1600,     3},
    {1200, 1600,     2},
    { 768, 1024,     5},
    { 768, 1024,     3},
    { 768, 1024,     2},
    { 480,  640,     5},
    { 480,  640,     3},
    { 480,  640,     2},
};

// K20, K30.
constexpr ImageTypeEntry kImagesK20[] = {
    {1536, 2048,     5},
    {1536, 2048,     3},
    {1536, 2048,     2},
    {1200, 1600,     5},
    {1200, 1600,     3},
    {1200, 1600,     2},
    { 480,  640,     5},
    { 480,  640,     3},
    { 480,  640,     2},
};

// K19.
constexpr ImageTypeEntry kImagesK19[] = {
    {1536, 2048,     5},
    {1536, 2048,     3},
    {1536, 2048,     2},
    {1200, 1600,     5},
    {1200, 1600,     3},
    {1200, 1600,     2},
    { 768, 1024,     5},
    { 768, 1024,     3},
    { 768, 1024,     2},
    {1536, 2048,     1},
};

// R5: SpecialModelD02C, whose last entry pairs with the first three.
constexpr ImageTypeEntry kImagesR5[] = {
    {1200, 1600,     5},
    {1200, 1600,     3},
    { 768, 1024,     5},
    { 768, 1024,     3},
    {1536, 2048,    16},
};

// K90.
constexpr ImageTypeEntry kImagesK90[] = {
    {1536, 2048,     5},
    {1536, 2048,     3},
    {1536, 2048,     2},
    { 768, 1024,     5},
    { 768, 1024,     3},
    { 768, 1024,     4},
};

// the S20 family.
constexpr ImageTypeEntry kImagesS20[] = {
    {1200, 1600,     5},
    {1200, 1600,     3},
    {1200, 1600,     2},
    { 480,  640,     5},
    { 480,  640,     3},
    { 480,  640,     6},
    { 480,  640,     7},
};

// W10.
constexpr ImageTypeEntry kImagesW10[] = {
    {1200, 1600,     3},
    {1200, 1600,     2},
    { 384,  512,     9},
};

// W20, W30.
constexpr ImageTypeEntry kImagesW20[] = {
    {1536, 2048,     3},
    {1536, 2048,     2},
    { 384,  512,     8},
};

// K50, K60, K70.
constexpr ImageTypeEntry kImagesK50[] = {
    {2048, 3072,     5},
    {2048, 3072,     3},
    {2048, 3072,     2},
    {1536, 2048,     5},
    {1536, 2048,     3},
    {1536, 2048,     2},
    {1200, 1600,     5},
    {1200, 1600,     3},
    {1200, 1600,     2},
    { 768, 1024,     5},
    { 768, 1024,     3},
    { 768, 1024,     2},
    {2048, 3072,    10},
};

// K80.
constexpr ImageTypeEntry kImagesK80[] = {
    {2048, 3072,     5},
    {2048, 3072,     3},
    {2048, 3072,     2},
    {1536, 2048,     5},
    {1536, 2048,     3},
    {1536, 2048,     2},
    { 768, 1024,     5},
    { 768, 1024,     3},
    { 768, 1024,     2},
    {2048, 3072,    11},
};

// K85.
constexpr ImageTypeEntry kImagesK85[] = {
    {2048, 3072,     5},
    {2048, 3072,     3},
    {2048, 3072,     2},
    {1536, 2048,     5},
    {1536, 2048,     3},
    {1536, 2048,     2},
    { 768, 1024,     5},
    { 768, 1024,     3},
    { 768, 1024,     2},
    {2048, 3072,    12},
};

// A10 to A50.
constexpr ImageTypeEntry kImagesA[] = {
    {1200, 1600,     5},
    {1200, 1600,     3},
    { 480,  640,     5},
    { 480,  640,     3},
    { 480,  640,    13},
};

// B10 to B60.
constexpr ImageTypeEntry kImagesB[] = {
    { 768, 1024,     5},
    { 768, 1024,     3},
    { 480,  640,    14},
};

// B70, B80.
constexpr ImageTypeEntry kImagesB70[] = {
    { 768, 1024,     5},
    { 480,  640,    14},
};

// T10.
constexpr ImageTypeEntry kImagesT10[] = {
    {1536, 2048,     5},
    {1536, 2048,     3},
    {1536, 2048,     2},
    { 768, 1024,     5},
    { 768, 1024,     3},
    { 768, 1024,    15},
};

// NTSC camcorders.
constexpr ImageTypeEntry kImagesNtsc[] = {
    { 480,  640, 0x106},
};

// the C50 family.
constexpr ImageTypeEntry kImagesNtscTwo[] = {
    { 480,  640, 0x106},
    { 384,  512, 0x106},
};

// PAL camcorders.
constexpr ImageTypeEntry kImagesPal[] = {
    { 576,  768, 0x10A},
};

}  // namespace

// 0xD02C: the image types of each model.
constexpr ModelTripleRow kTableD02C[] = {
    // Still cameras
    {"Model K10",                    kImagesThreeSizes, CountOf(kImagesThreeSizes)},

    {"Model R6, Model P6, Model Q6", kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model R61",                    kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model P61",                    kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model Q61",                    kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model R6",                     kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model P6",                     kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model Q6",                     kImagesThreeSizes, CountOf(kImagesThreeSizes)},

    {"Model R7, Model P7, Model Q7", kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model R72",                    kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model P72",                    kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model Q72",                    kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model R7",                     kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model P7",                     kImagesThreeSizes, CountOf(kImagesThreeSizes)},
    {"Model Q7",                     kImagesThreeSizes, CountOf(kImagesThreeSizes)},

    {"Model K20",                    kImagesK20,        CountOf(kImagesK20)},
    {"Model K30",                    kImagesK20,        CountOf(kImagesK20)},
    {"Model K19",                    kImagesK19,        CountOf(kImagesK19)},
    {"Model R5",                     kImagesR5,         CountOf(kImagesR5)},
    {"Model K90",                    kImagesK90,        CountOf(kImagesK90)},

    {"Model S20, Model S21",         kImagesS20,        CountOf(kImagesS20)},
    {"Model S20",                    kImagesS20,        CountOf(kImagesS20)},
    {"Model S21",                    kImagesS20,        CountOf(kImagesS20)},

    {"Model W10",                    kImagesW10,        CountOf(kImagesW10)},
    {"Model W20",                    kImagesW20,        CountOf(kImagesW20)},
    {"Model W30",                    kImagesW20,        CountOf(kImagesW20)},
    {"Model K50",                    kImagesK50,        CountOf(kImagesK50)},
    {"Model K60",                    kImagesK50,        CountOf(kImagesK50)},
    {"Model K70",                    kImagesK50,        CountOf(kImagesK50)},
    {"Model K80",                    kImagesK80,        CountOf(kImagesK80)},
    {"Model K85",                    kImagesK85,        CountOf(kImagesK85)},
    {"Model A10",                    kImagesA,          CountOf(kImagesA)},
    {"Model A20",                    kImagesA,          CountOf(kImagesA)},
    {"Model A30",                    kImagesA,          CountOf(kImagesA)},
    {"Model A40",                    kImagesA,          CountOf(kImagesA)},
    {"Model A50",                    kImagesA,          CountOf(kImagesA)},
    {"Model B10",                    kImagesB,          CountOf(kImagesB)},
    {"Model B20",                    kImagesB,          CountOf(kImagesB)},
    {"Model B30",                    kImagesB,          CountOf(kImagesB)},
    {"Model B40",                    kImagesB,          CountOf(kImagesB)},
    {"Model B50",                    kImagesB,          CountOf(kImagesB)},
    {"Model B60",                    kImagesB,          CountOf(kImagesB)},
    {"Model B70",                    kImagesB70,        CountOf(kImagesB70)},
    {"Model B80",                    kImagesB70,        CountOf(kImagesB70)},
    {"Model T10",                    kImagesT10,        CountOf(kImagesT10)},

    // Camcorders
    {"Model C40, Model C41",         kImagesNtsc,       CountOf(kImagesNtsc)},
    {"Model C40",                    kImagesNtsc,       CountOf(kImagesNtsc)},
    {"Model C41",                    kImagesNtsc,       CountOf(kImagesNtsc)},

    {"Model C50, Model C51",         kImagesNtscTwo,    CountOf(kImagesNtscTwo)},
    {"Model C50",                    kImagesNtscTwo,    CountOf(kImagesNtscTwo)},
    {"Model C51",                    kImagesNtscTwo,    CountOf(kImagesNtscTwo)},
    {"Model C50E",                   kImagesNtscTwo,    CountOf(kImagesNtscTwo)},
    {"Model C51E",                   kImagesNtscTwo,    CountOf(kImagesNtscTwo)},

    {"Model C60, Model C61",         kImagesPal,        CountOf(kImagesPal)},
    {"Model C60",                    kImagesPal,        CountOf(kImagesPal)},
    {"Model C61",                    kImagesPal,        CountOf(kImagesPal)},

    {"Model C10",                    kImagesNtsc,       CountOf(kImagesNtsc)},
    {"Model C11",                    kImagesPal,        CountOf(kImagesPal)},
    {"Model C20",                    kImagesNtsc,       CountOf(kImagesNtsc)},
    {"Model C21",                    kImagesPal,        CountOf(kImagesPal)},
    {"Model C30",                    kImagesNtsc,       CountOf(kImagesNtsc)},
    {"Model C31",                    kImagesPal,        CountOf(kImagesPal)},
    {"Model C70 Pro Zoom",           kImagesNtsc,       CountOf(kImagesNtsc)},

    {"",                             nullptr,           0},
};
constexpr NameIndex kIndexD02C = IndexRows(kTableD02C);

}  // namespace camdata
