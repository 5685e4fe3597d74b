// The property tables of one 16-bit value per model: 0xD046 and 0xD047.
// Which models and names these rows stand for is in README.md beside this
// file. Every table ends with a row whose name is empty.
#include "data/name_index.h"
#include "data/property_tables.h"

namespace camdata {

// 0xD046.
constexpr ModelU16Row kTableD046[] = {
    // Still cameras
    {"Model K10",                    0x0101},

    {"Model R6, Model P6, Model Q6", 0x0101},
    {"Model R61",                    0x0101},
    {"Model P61",                    0x0101},
    {"Model Q61",                    0x0101},
    {"Model R6",                     0x0101},
    {"Model P6",                     0x0101},
    {"Model Q6",                     0x0101},

    {"Model R7, Model P7, Model Q7", 0x0101},
    {"Model R72",                    0x0101},
    {"Model P72",                    0x0101},
    {"Model Q72",                    0x0101},
    {"Model R7",                     0x0101},
    {"Model P7",                     0x0101},
    {"Model Q7",                     0x0101},

    {"Model K20",                    0x0101},
    {"Model K30",                    0x0101},
    {"Model K19",                    0x0101},
    {"Model R5",                     0x0100},
    {"Model K90",                    0x0100},

    {"Model S20, Model S21",         0x0100},
    {"Model S20",                    0x0100},
    {"Model S21",                    0x0100},

    {"Model W10",                    0x0100},
    {"Model W20",                    0x0100},
    {"Model W30",                    0x0100},
    {"Model K50",                    0x0101},
    {"Model K60",                    0x0101},
    {"Model K70",                    0x0101},
    {"Model K80",                    0x0101},
    {"Model K85",                    0x0101},
    {"Model A10",                    0x0100},
    {"Model A20",                    0x0100},
    {"Model A30",                    0x0100},
    {"Model A40",                    0x0100},
    {"Model A50",                    0x0100},
    {"Model B10",                    0x0100},
    {"Model B20",                    0x0100},
    {"Model B30",                    0x0100},
    {"Model B40",                    0x0100},
    {"Model B50",                    0x0100},
    {"Model B60",                    0x0100},
    {"Model B70",                    0x0100},
    {"Model B80",                    0x0100},
    {"Model T10",                    0x0100},

    // Camcorders
    {"Model C40, Model C41",         0x0000},
    {"Model C40",                    0x0000},
    {"Model C41",                    0x0000},

    {"Model C50, Model C51",         0x0000},
    {"Model C50",                    0x0000},
    {"Model C51",                    0x0000},
    {"Model C50E",                   0x0000},
    {"Model C51E",                   0x0000},

    {"Model C60, Model C61",         0x0000},
    {"Model C60",                    0x0000},
    {"Model C61",                    0x0000},

    {"Model C10",                    0x0000},
    {"Model C11",                    0x0000},
    {"Model C20",                    0x0000},
    {"Model C21",                    0x0000},
    {"Model C30",                    0x0000},
    {"Model C31",                    0x0000},
    {"Model C70 Pro Zoom",           0x0000},

    {"",                             0},
};
constexpr NameIndex kIndexD046 = IndexRows(kTableD046);

// 0xD047.
constexpr ModelU16Row kTableD047[] = {
    // Still cameras
    {"Model K10",                    2},

    {"Model R6, Model P6, Model Q6", 2},
    {"Model R61",                    2},
    {"Model P61",                    2},
    {"Model Q61",                    2},
    {"Model R6",                     2},
    {"Model P6",                     2},
    {"Model Q6",                     2},

    {"Model R7, Model P7, Model Q7", 2},
    {"Model R72",                    2},
    {"Model P72",                    2},
    {"Model Q72",                    2},
    {"Model R7",                     2},
    {"Model P7",                     2},
    {"Model Q7",                     2},

    {"Model K20",                    2},
    {"Model K30",                    2},
    {"Model K19",                    2},
    {"Model R5",                     2},
    {"Model K90",                    1},

    {"Model S20, Model S21",         1},
    {"Model S20",                    1},
    {"Model S21",                    1},

    {"Model W10",                    1},
    {"Model W20",                    1},
    {"Model W30",                    1},
    {"Model K50",                    1},
    {"Model K60",                    1},
    {"Model K70",                    1},
    {"Model K80",                    1},
    {"Model K85",                    1},
    {"Model A10",                    1},
    {"Model A20",                    1},
    {"Model A30",                    1},
    {"Model A40",                    1},
    {"Model A50",                    1},
    {"Model B10",                    1},
    {"Model B20",                    1},
    {"Model B30",                    1},
    {"Model B40",                    1},
    {"Model B50",                    1},
    {"Model B60",                    1},
    {"Model B70",                    1},
    {"Model B80",                    1},
    {"Model T10",                    1},

    // Camcorders
    {"Model C40, Model C41",         0},
    {"Model C40",                    0},
    {"Model C41",                    0},

    {"Model C50, Model C51",         0},
    {"Model C50",                    0},
    {"Model C51",                    0},
    {"Model C50E",                   0},
    {"Model C51E",                   0},

    {"Model C60, Model C61",         0},
    {"Model C60",                    0},
    {"Model C61",                    0},

    {"Model C10",                    0},
    {"Model C11",                    0},
    {"Model C20",                    0},
    {"Model C21",                    0},
    {"Model C30",                    0},
    {"Model C31",                    0},
    {"Model C70 Pro Zoom",           0},

    {"",                             0},
};
constexpr NameIndex kIndexD047 = IndexRows(kTableD047);

}  // namespace camdata
