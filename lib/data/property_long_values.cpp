// The property tables of one 32-bit value per model: 0x0001 to 0x0004,
// 0x5A01, 0x5A02 and 0xD049.
// Which models and names these rows stand for is in README.md beside this
// file. Every table ends with a row whose name is empty.
#include "data/name_index.h"
#include "data/property_tables.h"

namespace camdata {

// 0x0001: the item-13 flags of the catalogue row under its catalogue name;
// 0 under a further form. "Model C61" has no row.
constexpr ModelU32Row kTable0001[] = {
    // Still cameras
    {"Model K10",                    0x00000000},

    {"Model R6, Model P6, Model Q6", 0x00000000},
    {"Model R61",                    0x00000000},
    {"Model P61",                    0x00000000},
    {"Model Q61",                    0x00000000},
    {"Model R6",                     0x00000000},
    {"Model P6",                     0x00000000},
    {"Model Q6",                     0x00000000},

    {"Model R7, Model P7, Model Q7", 0x00000000},
    {"Model R72",                    0x00000000},
    {"Model P72",                    0x00000000},
    {"Model Q72",                    0x00000000},
    {"Model R7",                     0x00000000},
    {"Model P7",                     0x00000000},
    {"Model Q7",                     0x00000000},

    {"Model K20",                    0x00000000},
    {"Model K30",                    0x00000000},
    {"Model K19",                    0x00000000},
    {"Model R5",                     0x00000000},
    {"Model K90",                    0x00000000},

    {"Model S20, Model S21",         0x00000000},
    {"Model S20",                    0x00000000},
    {"Model S21",                    0x00000000},

    {"Model W10",                    0x00010020},
    {"Model W20",                    0x00000011},
    {"Model W30",                    0x00000011},
    {"Model K50",                    0x00011111},
    {"Model K60",                    0x00011111},
    {"Model K70",                    0x00011111},
    {"Model K80",                    0x00011011},
    {"Model K85",                    0x00011041},
    {"Model A10",                    0x00000000},
    {"Model A20",                    0x00000000},
    {"Model A30",                    0x00000000},
    {"Model A40",                    0x00000000},
    {"Model A50",                    0x00000000},
    {"Model B10",                    0x00000000},
    {"Model B20",                    0x00000000},
    {"Model B30",                    0x00000000},
    {"Model B40",                    0x00000000},
    {"Model B50",                    0x00000000},
    {"Model B60",                    0x00000000},
    {"Model B70",                    0x00000000},
    {"Model B80",                    0x00000000},
    {"Model T10",                    0x00000000},

    // Camcorders
    {"Model C40, Model C41",         0x00000000},
    {"Model C40",                    0x00000000},
    {"Model C41",                    0x00000000},

    {"Model C50, Model C51",         0x00000000},
    {"Model C50",                    0x00000000},
    {"Model C51",                    0x00000000},
    {"Model C50E",                   0x00000000},
    {"Model C51E",                   0x00000000},

    {"Model C60, Model C61",         0x00000000},
    {"Model C60",                    0x00000000},

    {"Model C10",                    0x00000000},
    {"Model C11",                    0x00000000},
    {"Model C20",                    0x00000000},
    {"Model C21",                    0x00000000},
    {"Model C30",                    0x00000000},
    {"Model C31",                    0x00000000},
    {"Model C70 Pro Zoom",           0x00000000},

    {"",                             0},
};
constexpr NameIndex kIndex0001 = IndexRows(kTable0001);

// 0x0002: three models outside the catalogue and every other table.
constexpr ModelU32Row kTable0002[] = {
    {"Model X1",                     1},
    {"Model X2",                     1},

    {"Model X31",                    1},
    {"Model Y31",                    1},
    {"Model Z31",                    1},
    {"Model X3, Model Y3, Model Z3", 1},

    {"",                             0},
};
constexpr NameIndex kIndex0002 = IndexRows(kTable0002);

// 0x0003 and 0x0004: the members of ModelGroupD01E.
constexpr ModelU32Row kTable0003[] = {
    {"Model R6, Model P6, Model Q6", 0},
    {"Model R61",                    0},
    {"Model P61",                    0},
    {"Model Q61",                    0},
    {"Model R6",                     0},
    {"Model P6",                     0},
    {"Model Q6",                     0},

    {"Model R7, Model P7, Model Q7", 0},
    {"Model R72",                    0},
    {"Model P72",                    0},
    {"Model Q72",                    0},
    {"Model R7",                     0},
    {"Model P7",                     0},
    {"Model Q7",                     0},

    {"",                             0},
};
constexpr NameIndex kIndex0003 = IndexRows(kTable0003);

constexpr ModelU32Row kTable0004[] = {
    {"Model R6, Model P6, Model Q6", 1},
    {"Model R61",                    1},
    {"Model P61",                    1},
    {"Model Q61",                    1},
    {"Model R6",                     1},
    {"Model P6",                     1},
    {"Model Q6",                     1},

    {"Model R7, Model P7, Model Q7", 1},
    {"Model R72",                    1},
    {"Model P72",                    1},
    {"Model Q72",                    1},
    {"Model R7",                     1},
    {"Model P7",                     1},
    {"Model Q7",                     1},

    {"",                             0},
};
constexpr NameIndex kIndex0004 = IndexRows(kTable0004);

// 0x5A01: 0xF exactly for the members of ModelGroupD01E.
constexpr ModelU32Row kTable5A01[] = {
    // Still cameras
    {"Model K10",                    0x00000003},

    {"Model R6, Model P6, Model Q6", 0x0000000F},
    {"Model R61",                    0x0000000F},
    {"Model P61",                    0x0000000F},
    {"Model Q61",                    0x0000000F},
    {"Model R6",                     0x0000000F},
    {"Model P6",                     0x0000000F},
    {"Model Q6",                     0x0000000F},

    {"Model R7, Model P7, Model Q7", 0x0000000F},
    {"Model R72",                    0x0000000F},
    {"Model P72",                    0x0000000F},
    {"Model Q72",                    0x0000000F},
    {"Model R7",                     0x0000000F},
    {"Model P7",                     0x0000000F},
    {"Model Q7",                     0x0000000F},

    {"Model K20",                    0x00000003},
    {"Model K30",                    0x00000003},
    {"Model K19",                    0x00000003},
    {"Model R5",                     0x00000003},
    {"Model K90",                    0x00000003},

    {"Model S20, Model S21",         0x00000000},
    {"Model S20",                    0x00000000},
    {"Model S21",                    0x00000000},

    {"Model W10",                    0x80000000},
    {"Model W20",                    0x80000000},
    {"Model W30",                    0x80000000},
    {"Model K50",                    0x00000007},
    {"Model K60",                    0x00000007},
    {"Model K70",                    0x00000007},
    {"Model K80",                    0x00000003},
    {"Model K85",                    0x00000003},
    {"Model A10",                    0x00000003},
    {"Model A20",                    0x00000003},
    {"Model A30",                    0x00000003},
    {"Model A40",                    0x00000003},
    {"Model A50",                    0x00000003},
    {"Model B10",                    0x00000000},
    {"Model B20",                    0x00000000},
    {"Model B30",                    0x00000000},
    {"Model B40",                    0x00000000},
    {"Model B50",                    0x00000000},
    {"Model B60",                    0x00000000},
    {"Model B70",                    0x00000000},
    {"Model B80",                    0x00000000},
    {"Model T10",                    0x00000003},

    // Camcorders
    {"Model C40, Model C41",         0x00000000},
    {"Model C40",                    0x00000000},
    {"Model C41",                    0x00000000},

    {"Model C50, Model C51",         0x00000000},
    {"Model C50",                    0x00000000},
    {"Model C51",                    0x00000000},
    {"Model C50E",                   0x00000000},
    {"Model C51E",                   0x00000000},

    {"Model C60, Model C61",         0x00000000},
    {"Model C60",                    0x00000000},
    {"Model C61",                    0x00000000},

    {"Model C10",                    0x00000000},
    {"Model C11",                    0x00000000},
    {"Model C20",                    0x00000000},
    {"Model C21",                    0x00000000},
    {"Model C30",                    0x00000000},
    {"Model C31",                    0x00000000},
    {"Model C70 Pro Zoom",           0x00000000},

    {"",                             0},
};
constexpr NameIndex kIndex5A01 = IndexRows(kTable5A01);

// 0x5A02: 1 for Model W10 only.
constexpr ModelU32Row kTable5A02[] = {
    // Still cameras
    {"Model K10",                    0},

    {"Model R6, Model P6, Model Q6", 0},
    {"Model R61",                    0},
    {"Model P61",                    0},
    {"Model Q61",                    0},
    {"Model R6",                     0},
    {"Model P6",                     0},
    {"Model Q6",                     0},

    {"Model R7, Model P7, Model Q7", 0},
    {"Model R72",                    0},
    {"Model P72",                    0},
    {"Model Q72",                    0},
    {"Model R7",                     0},
    {"Model P7",                     0},
    {"Model Q7",                     0},

    {"Model K20",                    0},
    {"Model K30",                    0},
    {"Model K19",                    0},
    {"Model R5",                     0},
    {"Model K90",                    0},

    {"Model S20, Model S21",         0},
    {"Model S20",                    0},
    {"Model S21",                    0},

    {"Model W10",                    1},
    {"Model W20",                    0},
    {"Model W30",                    0},
    {"Model K50",                    0},
    {"Model K60",                    0},
    {"Model K70",                    0},
    {"Model K80",                    0},
    {"Model K85",                    0},
    {"Model A10",                    0},
    {"Model A20",                    0},
    {"Model A30",                    0},
    {"Model A40",                    0},
    {"Model A50",                    0},
    {"Model B10",                    0},
    {"Model B20",                    0},
    {"Model B30",                    0},
    {"Model B40",                    0},
    {"Model B50",                    0},
    {"Model B60",                    0},
    {"Model B70",                    0},
    {"Model B80",                    0},
    {"Model T10",                    0},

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
constexpr NameIndex kIndex5A02 = IndexRows(kTable5A02);

// 0xD049: the model id of the catalogue row; every form of a model holds it.
constexpr ModelU32Row kTableD049[] = {
    // Still cameras
    {"Model K10",                    0x00000101},

    {"Model R6, Model P6, Model Q6", 0x00000102},
    {"Model R61",                    0x00000102},
    {"Model P61",                    0x00000102},
    {"Model Q61",                    0x00000102},
    {"Model R6",                     0x00000102},
    {"Model P6",                     0x00000102},
    {"Model Q6",                     0x00000102},

    {"Model R7, Model P7, Model Q7", 0x00000103},
    {"Model R72",                    0x00000103},
    {"Model P72",                    0x00000103},
    {"Model Q72",                    0x00000103},
    {"Model R7",                     0x00000103},
    {"Model P7",                     0x00000103},
    {"Model Q7",                     0x00000103},

    {"Model K20",                    0x00000104},
    {"Model K30",                    0x00000105},
    {"Model K19",                    0x00000106},
    {"Model R5",                     0x00000107},
    {"Model K90",                    0x00000108},

    {"Model S20, Model S21",         0x00000109},
    {"Model S20",                    0x00000109},
    {"Model S21",                    0x00000109},

    {"Model W10",                    0x0000010A},
    {"Model W20",                    0x0000010B},
    {"Model W30",                    0x0000010C},
    {"Model K50",                    0x0000010D},
    {"Model K60",                    0x0000010E},
    {"Model K70",                    0x0000010F},
    {"Model K80",                    0x00000110},
    {"Model K85",                    0x00000111},
    {"Model A10",                    0x00000113},
    {"Model A20",                    0x00000114},
    {"Model A30",                    0x00000115},
    {"Model A40",                    0x00000116},
    {"Model A50",                    0x00000117},
    {"Model B10",                    0x00000118},
    {"Model B20",                    0x00000119},
    {"Model B30",                    0x0000011A},
    {"Model B40",                    0x0000011B},
    {"Model B50",                    0x0000011C},
    {"Model B60",                    0x0000011D},
    {"Model B70",                    0x0000011E},
    {"Model B80",                    0x0000011F},
    {"Model T10",                    0x00000120},

    // Camcorders
    {"Model C40, Model C41",         0x00000201},
    {"Model C40",                    0x00000201},
    {"Model C41",                    0x00000201},

    {"Model C50, Model C51",         0x00000202},
    {"Model C50",                    0x00000202},
    {"Model C51",                    0x00000202},
    {"Model C50E",                   0x00000202},
    {"Model C51E",                   0x00000202},

    {"Model C60, Model C61",         0x00000203},
    {"Model C60",                    0x00000203},
    {"Model C61",                    0x00000203},

    {"Model C10",                    0x00000204},
    {"Model C11",                    0x00000205},
    {"Model C20",                    0x00000206},
    {"Model C21",                    0x00000207},
    {"Model C30",                    0x00000208},
    {"Model C31",                    0x00000209},
    {"Model C70 Pro Zoom",           0x0000020A},

    {"",                             0},
};
constexpr NameIndex kIndexD049 = IndexRows(kTableD049);

}  // namespace camdata
