// The property tables that list supported values: 0xD00A to 0xD013,
// 0xD01C to 0xD01F, 0xD040 and 0xD041. Rows with the same list share one
// array.
// Which models and names these rows stand for is in README.md beside this
// file. Every table ends with a row whose name is empty.
#include "data/name_index.h"
#include "data/property_tables.h"
#include "data/property_keys.h"

namespace camdata {

namespace {

// 0xD00A: the 18 names and the five.
constexpr std::uint16_t kD00AModes[] = {0, 1, 2, 5, 6};

// 0xD00A: the eight.
constexpr std::uint16_t kD00AModesBasic[] = {0, 1, 2, 5};

// 0xD00A: the "ShootingModeM" row.
constexpr std::uint16_t kD00AModesM[] = {0, 2, 6};

// 0xD00C (8-bit elements): the members of ModelGroupD00A.
constexpr std::uint8_t kD00CValues[] = {0x00, 0x01, 0x04};

// 0xD00C: Model K30 and Model K19.
constexpr std::uint8_t kD00CValuesSingle[] = {0x00};

// 0xD00D: never read; the rows only tell which models have the property.
constexpr std::uint16_t kD00DPresent[] = {0};

// 0xD010.
constexpr std::uint16_t kD010Values[] = {1, 3};

// 0xD011.
constexpr std::uint16_t kD011Values[] = {1, 3};

// 0xD012.
constexpr std::uint16_t kD012Values[] = {0x3001, 0x3003};

// 0xD013: the 18 names.
constexpr std::uint16_t kD013Values[] = {0, 1, 2, 3, 4, 0x0E};

// 0xD013: Model K90, Model A10, Model A20.
constexpr std::uint16_t kD013ValuesFiveE[] = {0, 1, 2, 3, 4, 5, 0x0E};

// 0xD013: Model A30, Model A40.
constexpr std::uint16_t kD013ValuesFive[] = {0, 1, 2, 3, 4, 5};

// 0xD013: the eight.
constexpr std::uint16_t kD013ValuesEight[] = {0, 1, 2, 3, 4};

// 0xD01C: the members of ModelGroupD01C.
constexpr std::uint16_t kD01CNot907[] = {0, 64, 72, 80, 88};

// 0xD01C: the members of ModelGroupD01C, context 4.
constexpr std::uint16_t kD01CNot907Exp[] = {64, 72, 80, 88};

// 0xD01C: the special model, context 4.
constexpr std::uint16_t kD01C907Exp[] = {67, 72, 80, 88};

// 0xD01C: the special model.
constexpr std::uint16_t kD01C907[] = {0, 67, 72, 80, 88};

// 0xD01D: the two context values that select the rows of 0xD01E.
constexpr std::uint16_t kD01DValues[] = {0x7FFF, 0x7FFE};

// 0xD01E: "Open" lists all 45 values, "Max" the first 43 (24 to 136):
// 8k, 8k + 3 and 8k + 5 for k = 3 to 16, then 136, 139, 140.
constexpr std::uint16_t kD01EValues[] = {
     24,  27,  29,  32,  35,  37,  40,  43,  45,
     48,  51,  53,  56,  59,  61,  64,  67,  69,
     72,  75,  77,  80,  83,  85,  88,  91,  93,
     96,  99, 101, 104, 107, 109, 112, 115, 117,
    120, 123, 125, 128, 131, 133, 136, 139, 140,
};
constexpr std::uint16_t kD01EMaxCount = 43;

// 0xD01F.
constexpr std::uint16_t kD01FValues[] = {
    8, 11, 12, 13, 16, 19, 20, 21, 24, 27, 28, 29, 32, 35, 36, 37, 40,
};

// 0xD040.
constexpr std::uint16_t kD040Values[] = {0, 1, 2, 3, 4, 5};

// 0xD041.
constexpr std::uint16_t kD041Values[] = {0, 1};

}  // namespace

// 0xD00A. Beside the model rows, the "ShootingModeM" row serves the members
// of ModelGroupD00A at context 4.
constexpr ModelList16Row kTableD00A[] = {
    // The 18 names
    {"Model K10",                    kD00AModes,      CountOf(kD00AModes)},

    {"Model R6, Model P6, Model Q6", kD00AModes,      CountOf(kD00AModes)},
    {"Model R61",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model P61",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model Q61",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model R6",                     kD00AModes,      CountOf(kD00AModes)},
    {"Model P6",                     kD00AModes,      CountOf(kD00AModes)},
    {"Model Q6",                     kD00AModes,      CountOf(kD00AModes)},

    {"Model R7, Model P7, Model Q7", kD00AModes,      CountOf(kD00AModes)},
    {"Model R72",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model P72",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model Q72",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model R7",                     kD00AModes,      CountOf(kD00AModes)},
    {"Model P7",                     kD00AModes,      CountOf(kD00AModes)},
    {"Model Q7",                     kD00AModes,      CountOf(kD00AModes)},

    {"Model K20",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model K30",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model K19",                    kD00AModes,      CountOf(kD00AModes)},

    // The five
    {"Model K90",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model A10",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model A20",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model A30",                    kD00AModes,      CountOf(kD00AModes)},
    {"Model A40",                    kD00AModes,      CountOf(kD00AModes)},

    // The eight
    {"Model B10",                    kD00AModesBasic, CountOf(kD00AModesBasic)},
    {"Model B20",                    kD00AModesBasic, CountOf(kD00AModesBasic)},
    {"Model B30",                    kD00AModesBasic, CountOf(kD00AModesBasic)},
    {"Model B40",                    kD00AModesBasic, CountOf(kD00AModesBasic)},
    {"Model B50",                    kD00AModesBasic, CountOf(kD00AModesBasic)},
    {"Model B60",                    kD00AModesBasic, CountOf(kD00AModesBasic)},
    {"Model B70",                    kD00AModesBasic, CountOf(kD00AModesBasic)},
    {"Model B80",                    kD00AModesBasic, CountOf(kD00AModesBasic)},

    // Substitute key
    {kKeyShootingModeM,              kD00AModesM,     CountOf(kD00AModesM)},

    {"",                             nullptr,         0},
};
constexpr NameIndex kIndexD00A = IndexRows(kTableD00A);

// 0xD00C: the 18 names; the one list table of 8-bit elements.
constexpr ModelList8Row kTableD00C[] = {
    // The 18 names
    {"Model K10",                    kD00CValues,       CountOf(kD00CValues)},

    {"Model R6, Model P6, Model Q6", kD00CValues,       CountOf(kD00CValues)},
    {"Model R61",                    kD00CValues,       CountOf(kD00CValues)},
    {"Model P61",                    kD00CValues,       CountOf(kD00CValues)},
    {"Model Q61",                    kD00CValues,       CountOf(kD00CValues)},
    {"Model R6",                     kD00CValues,       CountOf(kD00CValues)},
    {"Model P6",                     kD00CValues,       CountOf(kD00CValues)},
    {"Model Q6",                     kD00CValues,       CountOf(kD00CValues)},

    {"Model R7, Model P7, Model Q7", kD00CValues,       CountOf(kD00CValues)},
    {"Model R72",                    kD00CValues,       CountOf(kD00CValues)},
    {"Model P72",                    kD00CValues,       CountOf(kD00CValues)},
    {"Model Q72",                    kD00CValues,       CountOf(kD00CValues)},
    {"Model R7",                     kD00CValues,       CountOf(kD00CValues)},
    {"Model P7",                     kD00CValues,       CountOf(kD00CValues)},
    {"Model Q7",                     kD00CValues,       CountOf(kD00CValues)},

    {"Model K20",                    kD00CValues,       CountOf(kD00CValues)},
    {"Model K30",                    kD00CValuesSingle, CountOf(kD00CValuesSingle)},
    {"Model K19",                    kD00CValuesSingle, CountOf(kD00CValuesSingle)},

    {"",                             nullptr,           0},
};
constexpr NameIndex kIndexD00C = IndexRows(kTableD00C);

// 0xD00D: the 18 names.
constexpr ModelList16Row kTableD00D[] = {
    // The 18 names
    {"Model K10",                    kD00DPresent, CountOf(kD00DPresent)},

    {"Model R6, Model P6, Model Q6", kD00DPresent, CountOf(kD00DPresent)},
    {"Model R61",                    kD00DPresent, CountOf(kD00DPresent)},
    {"Model P61",                    kD00DPresent, CountOf(kD00DPresent)},
    {"Model Q61",                    kD00DPresent, CountOf(kD00DPresent)},
    {"Model R6",                     kD00DPresent, CountOf(kD00DPresent)},
    {"Model P6",                     kD00DPresent, CountOf(kD00DPresent)},
    {"Model Q6",                     kD00DPresent, CountOf(kD00DPresent)},

    {"Model R7, Model P7, Model Q7", kD00DPresent, CountOf(kD00DPresent)},
    {"Model R72",                    kD00DPresent, CountOf(kD00DPresent)},
    {"Model P72",                    kD00DPresent, CountOf(kD00DPresent)},
    {"Model Q72",                    kD00DPresent, CountOf(kD00DPresent)},
    {"Model R7",                     kD00DPresent, CountOf(kD00DPresent)},
    {"Model P7",                     kD00DPresent, CountOf(kD00DPresent)},
    {"Model Q7",                     kD00DPresent, CountOf(kD00DPresent)},

    {"Model K20",                    kD00DPresent, CountOf(kD00DPresent)},
    {"Model K30",                    kD00DPresent, CountOf(kD00DPresent)},
    {"Model K19",                    kD00DPresent, CountOf(kD00DPresent)},

    {"",                             nullptr,      0},
};
constexpr NameIndex kIndexD00D = IndexRows(kTableD00D);

// 0xD010: the members of ModelGroupD00A.
constexpr ModelList16Row kTableD010[] = {
    // The members of ModelGroupD00A
    {"Model K10",                    kD010Values, CountOf(kD010Values)},

    {"Model R6, Model P6, Model Q6", kD010Values, CountOf(kD010Values)},
    {"Model R61",                    kD010Values, CountOf(kD010Values)},
    {"Model P61",                    kD010Values, CountOf(kD010Values)},
    {"Model Q61",                    kD010Values, CountOf(kD010Values)},
    {"Model R6",                     kD010Values, CountOf(kD010Values)},
    {"Model P6",                     kD010Values, CountOf(kD010Values)},
    {"Model Q6",                     kD010Values, CountOf(kD010Values)},

    {"Model R7, Model P7, Model Q7", kD010Values, CountOf(kD010Values)},
    {"Model R72",                    kD010Values, CountOf(kD010Values)},
    {"Model P72",                    kD010Values, CountOf(kD010Values)},
    {"Model Q72",                    kD010Values, CountOf(kD010Values)},
    {"Model R7",                     kD010Values, CountOf(kD010Values)},
    {"Model P7",                     kD010Values, CountOf(kD010Values)},
    {"Model Q7",                     kD010Values, CountOf(kD010Values)},

    {"Model K20",                    kD010Values, CountOf(kD010Values)},

    {"",                             nullptr,     0},
};
constexpr NameIndex kIndexD010 = IndexRows(kTableD010);

// 0xD011: the 18 names, the five without Model A40, and the eight.
constexpr ModelList16Row kTableD011[] = {
    // The 18 names
    {"Model K10",                    kD011Values, CountOf(kD011Values)},

    {"Model R6, Model P6, Model Q6", kD011Values, CountOf(kD011Values)},
    {"Model R61",                    kD011Values, CountOf(kD011Values)},
    {"Model P61",                    kD011Values, CountOf(kD011Values)},
    {"Model Q61",                    kD011Values, CountOf(kD011Values)},
    {"Model R6",                     kD011Values, CountOf(kD011Values)},
    {"Model P6",                     kD011Values, CountOf(kD011Values)},
    {"Model Q6",                     kD011Values, CountOf(kD011Values)},

    {"Model R7, Model P7, Model Q7", kD011Values, CountOf(kD011Values)},
    {"Model R72",                    kD011Values, CountOf(kD011Values)},
    {"Model P72",                    kD011Values, CountOf(kD011Values)},
    {"Model Q72",                    kD011Values, CountOf(kD011Values)},
    {"Model R7",                     kD011Values, CountOf(kD011Values)},
    {"Model P7",                     kD011Values, CountOf(kD011Values)},
    {"Model Q7",                     kD011Values, CountOf(kD011Values)},

    {"Model K20",                    kD011Values, CountOf(kD011Values)},
    {"Model K30",                    kD011Values, CountOf(kD011Values)},
    {"Model K19",                    kD011Values, CountOf(kD011Values)},

    // Four of the five
    {"Model K90",                    kD011Values, CountOf(kD011Values)},
    {"Model A10",                    kD011Values, CountOf(kD011Values)},
    {"Model A20",                    kD011Values, CountOf(kD011Values)},
    {"Model A30",                    kD011Values, CountOf(kD011Values)},

    // The eight
    {"Model B10",                    kD011Values, CountOf(kD011Values)},
    {"Model B20",                    kD011Values, CountOf(kD011Values)},
    {"Model B30",                    kD011Values, CountOf(kD011Values)},
    {"Model B40",                    kD011Values, CountOf(kD011Values)},
    {"Model B50",                    kD011Values, CountOf(kD011Values)},
    {"Model B60",                    kD011Values, CountOf(kD011Values)},
    {"Model B70",                    kD011Values, CountOf(kD011Values)},
    {"Model B80",                    kD011Values, CountOf(kD011Values)},

    {"",                             nullptr,     0},
};
constexpr NameIndex kIndexD011 = IndexRows(kTableD011);

// 0xD012: the 18 names.
constexpr ModelList16Row kTableD012[] = {
    // The 18 names
    {"Model K10",                    kD012Values, CountOf(kD012Values)},

    {"Model R6, Model P6, Model Q6", kD012Values, CountOf(kD012Values)},
    {"Model R61",                    kD012Values, CountOf(kD012Values)},
    {"Model P61",                    kD012Values, CountOf(kD012Values)},
    {"Model Q61",                    kD012Values, CountOf(kD012Values)},
    {"Model R6",                     kD012Values, CountOf(kD012Values)},
    {"Model P6",                     kD012Values, CountOf(kD012Values)},
    {"Model Q6",                     kD012Values, CountOf(kD012Values)},

    {"Model R7, Model P7, Model Q7", kD012Values, CountOf(kD012Values)},
    {"Model R72",                    kD012Values, CountOf(kD012Values)},
    {"Model P72",                    kD012Values, CountOf(kD012Values)},
    {"Model Q72",                    kD012Values, CountOf(kD012Values)},
    {"Model R7",                     kD012Values, CountOf(kD012Values)},
    {"Model P7",                     kD012Values, CountOf(kD012Values)},
    {"Model Q7",                     kD012Values, CountOf(kD012Values)},

    {"Model K20",                    kD012Values, CountOf(kD012Values)},
    {"Model K30",                    kD012Values, CountOf(kD012Values)},
    {"Model K19",                    kD012Values, CountOf(kD012Values)},

    {"",                             nullptr,     0},
};
constexpr NameIndex kIndexD012 = IndexRows(kTableD012);

// 0xD013: the 18 names, the five and the eight.
constexpr ModelList16Row kTableD013[] = {
    // The 18 names
    {"Model K10",                    kD013Values,      CountOf(kD013Values)},

    {"Model R6, Model P6, Model Q6", kD013Values,      CountOf(kD013Values)},
    {"Model R61",                    kD013Values,      CountOf(kD013Values)},
    {"Model P61",                    kD013Values,      CountOf(kD013Values)},
    {"Model Q61",                    kD013Values,      CountOf(kD013Values)},
    {"Model R6",                     kD013Values,      CountOf(kD013Values)},
    {"Model P6",                     kD013Values,      CountOf(kD013Values)},
    {"Model Q6",                     kD013Values,      CountOf(kD013Values)},

    {"Model R7, Model P7, Model Q7", kD013Values,      CountOf(kD013Values)},
    {"Model R72",                    kD013Values,      CountOf(kD013Values)},
    {"Model P72",                    kD013Values,      CountOf(kD013Values)},
    {"Model Q72",                    kD013Values,      CountOf(kD013Values)},
    {"Model R7",                     kD013Values,      CountOf(kD013Values)},
    {"Model P7",                     kD013Values,      CountOf(kD013Values)},
    {"Model Q7",                     kD013Values,      CountOf(kD013Values)},

    {"Model K20",                    kD013Values,      CountOf(kD013Values)},
    {"Model K30",                    kD013Values,      CountOf(kD013Values)},
    {"Model K19",                    kD013Values,      CountOf(kD013Values)},

    // The five
    {"Model K90",                    kD013ValuesFiveE, CountOf(kD013ValuesFiveE)},
    {"Model A10",                    kD013ValuesFiveE, CountOf(kD013ValuesFiveE)},
    {"Model A20",                    kD013ValuesFiveE, CountOf(kD013ValuesFiveE)},
    {"Model A30",                    kD013ValuesFive,  CountOf(kD013ValuesFive)},
    {"Model A40",                    kD013ValuesFive,  CountOf(kD013ValuesFive)},

    // The eight
    {"Model B10",                    kD013ValuesEight, CountOf(kD013ValuesEight)},
    {"Model B20",                    kD013ValuesEight, CountOf(kD013ValuesEight)},
    {"Model B30",                    kD013ValuesEight, CountOf(kD013ValuesEight)},
    {"Model B40",                    kD013ValuesEight, CountOf(kD013ValuesEight)},
    {"Model B50",                    kD013ValuesEight, CountOf(kD013ValuesEight)},
    {"Model B60",                    kD013ValuesEight, CountOf(kD013ValuesEight)},
    {"Model B70",                    kD013ValuesEight, CountOf(kD013ValuesEight)},
    {"Model B80",                    kD013ValuesEight, CountOf(kD013ValuesEight)},

    {"",                             nullptr,          0},
};
constexpr NameIndex kIndexD013 = IndexRows(kTableD013);

// 0xD01C: keyed by the substitute keys and by the special model itself.
constexpr ModelList16Row kTableD01C[] = {
    {kKeyNot907,        kD01CNot907,    CountOf(kD01CNot907)},
    {kKeyNot907Exp,     kD01CNot907Exp, CountOf(kD01CNot907Exp)},
    {kKey907Exp,        kD01C907Exp,    CountOf(kD01C907Exp)},
    {kSpecialModelD01C, kD01C907,       CountOf(kD01C907)},

    {"",                nullptr,        0},
};
constexpr NameIndex kIndexD01C = IndexRows(kTableD01C);

// 0xD01D: the members of ModelGroupD01E.
constexpr ModelList16Row kTableD01D[] = {
    // The members of ModelGroupD01E
    {"Model R6, Model P6, Model Q6", kD01DValues, CountOf(kD01DValues)},
    {"Model R61",                    kD01DValues, CountOf(kD01DValues)},
    {"Model P61",                    kD01DValues, CountOf(kD01DValues)},
    {"Model Q61",                    kD01DValues, CountOf(kD01DValues)},
    {"Model R6",                     kD01DValues, CountOf(kD01DValues)},
    {"Model P6",                     kD01DValues, CountOf(kD01DValues)},
    {"Model Q6",                     kD01DValues, CountOf(kD01DValues)},

    {"Model R7, Model P7, Model Q7", kD01DValues, CountOf(kD01DValues)},
    {"Model R72",                    kD01DValues, CountOf(kD01DValues)},
    {"Model P72",                    kD01DValues, CountOf(kD01DValues)},
    {"Model Q72",                    kD01DValues, CountOf(kD01DValues)},
    {"Model R7",                     kD01DValues, CountOf(kD01DValues)},
    {"Model P7",                     kD01DValues, CountOf(kD01DValues)},
    {"Model Q7",                     kD01DValues, CountOf(kD01DValues)},

    {"",                             nullptr,     0},
};
constexpr NameIndex kIndexD01D = IndexRows(kTableD01D);

// 0xD01E: keyed "Open" and "Max" only.
constexpr ModelList16Row kTableD01E[] = {
    {kKeyOpen, kD01EValues, CountOf(kD01EValues)},
    {kKeyMax,  kD01EValues, kD01EMaxCount},

    {"",       nullptr,     0},
};
constexpr NameIndex kIndexD01E = IndexRows(kTableD01E);

// 0xD01F: the 18 names, the five and the eight.
constexpr ModelList16Row kTableD01F[] = {
    // The 18 names
    {"Model K10",                    kD01FValues, CountOf(kD01FValues)},

    {"Model R6, Model P6, Model Q6", kD01FValues, CountOf(kD01FValues)},
    {"Model R61",                    kD01FValues, CountOf(kD01FValues)},
    {"Model P61",                    kD01FValues, CountOf(kD01FValues)},
    {"Model Q61",                    kD01FValues, CountOf(kD01FValues)},
    {"Model R6",                     kD01FValues, CountOf(kD01FValues)},
    {"Model P6",                     kD01FValues, CountOf(kD01FValues)},
    {"Model Q6",                     kD01FValues, CountOf(kD01FValues)},

    {"Model R7, Model P7, Model Q7", kD01FValues, CountOf(kD01FValues)},
    {"Model R72",                    kD01FValues, CountOf(kD01FValues)},
    {"Model P72",                    kD01FValues, CountOf(kD01FValues)},
    {"Model Q72",                    kD01FValues, CountOf(kD01FValues)},
    {"Model R7",                     kD01FValues, CountOf(kD01FValues)},
    {"Model P7",                     kD01FValues, CountOf(kD01FValues)},
    {"Model Q7",                     kD01FValues, CountOf(kD01FValues)},

    {"Model K20",                    kD01FValues, CountOf(kD01FValues)},
    {"Model K30",                    kD01FValues, CountOf(kD01FValues)},
    {"Model K19",                    kD01FValues, CountOf(kD01FValues)},

    // The five
    {"Model K90",                    kD01FValues, CountOf(kD01FValues)},
    {"Model A10",                    kD01FValues, CountOf(kD01FValues)},
    {"Model A20",                    kD01FValues, CountOf(kD01FValues)},
    {"Model A30",                    kD01FValues, CountOf(kD01FValues)},
    {"Model A40",                    kD01FValues, CountOf(kD01FValues)},

    // The eight
    {"Model B10",                    kD01FValues, CountOf(kD01FValues)},
    {"Model B20",                    kD01FValues, CountOf(kD01FValues)},
    {"Model B30",                    kD01FValues, CountOf(kD01FValues)},
    {"Model B40",                    kD01FValues, CountOf(kD01FValues)},
    {"Model B50",                    kD01FValues, CountOf(kD01FValues)},
    {"Model B60",                    kD01FValues, CountOf(kD01FValues)},
    {"Model B70",                    kD01FValues, CountOf(kD01FValues)},
    {"Model B80",                    kD01FValues, CountOf(kD01FValues)},

    {"",                             nullptr,     0},
};
constexpr NameIndex kIndexD01F = IndexRows(kTableD01F);

// 0xD040: the 18 names.
constexpr ModelList16Row kTableD040[] = {
    // The 18 names
    {"Model K10",                    kD040Values, CountOf(kD040Values)},

    {"Model R6, Model P6, Model Q6", kD040Values, CountOf(kD040Values)},
    {"Model R61",                    kD040Values, CountOf(kD040Values)},
    {"Model P61",                    kD040Values, CountOf(kD040Values)},
    {"Model Q61",                    kD040Values, CountOf(kD040Values)},
    {"Model R6",                     kD040Values, CountOf(kD040Values)},
    {"Model P6",                     kD040Values, CountOf(kD040Values)},
    {"Model Q6",                     kD040Values, CountOf(kD040Values)},

    {"Model R7, Model P7, Model Q7", kD040Values, CountOf(kD040Values)},
    {"Model R72",                    kD040Values, CountOf(kD040Values)},
    {"Model P72",                    kD040Values, CountOf(kD040Values)},
    {"Model Q72",                    kD040Values, CountOf(kD040Values)},
    {"Model R7",                     kD040Values, CountOf(kD040Values)},
    {"Model P7",                     kD040Values, CountOf(kD040Values)},
    {"Model Q7",                     kD040Values, CountOf(kD040Values)},

    {"Model K20",                    kD040Values, CountOf(kD040Values)},
    {"Model K30",                    kD040Values, CountOf(kD040Values)},
    {"Model K19",                    kD040Values, CountOf(kD040Values)},

    {"",                             nullptr,     0},
};
constexpr NameIndex kIndexD040 = IndexRows(kTableD040);

// 0xD041: the 18 names.
constexpr ModelList16Row kTableD041[] = {
    // The 18 names
    {"Model K10",                    kD041Values, CountOf(kD041Values)},

    {"Model R6, Model P6, Model Q6", kD041Values, CountOf(kD041Values)},
    {"Model R61",                    kD041Values, CountOf(kD041Values)},
    {"Model P61",                    kD041Values, CountOf(kD041Values)},
    {"Model Q61",                    kD041Values, CountOf(kD041Values)},
    {"Model R6",                     kD041Values, CountOf(kD041Values)},
    {"Model P6",                     kD041Values, CountOf(kD041Values)},
    {"Model Q6",                     kD041Values, CountOf(kD041Values)},

    {"Model R7, Model P7, Model Q7", kD041Values, CountOf(kD041Values)},
    {"Model R72",                    kD041Values, CountOf(kD041Values)},
    {"Model P72",                    kD041Values, CountOf(kD041Values)},
    {"Model Q72",                    kD041Values, CountOf(kD041Values)},
    {"Model R7",                     kD041Values, CountOf(kD041Values)},
    {"Model P7",                     kD041Values, CountOf(kD041Values)},
    {"Model Q7",                     kD041Values, CountOf(kD041Values)},

    {"Model K20",                    kD041Values, CountOf(kD041Values)},
    {"Model K30",                    kD041Values, CountOf(kD041Values)},
    {"Model K19",                    kD041Values, CountOf(kD041Values)},

    {"",                             nullptr,     0},
};
constexpr NameIndex kIndexD041 = IndexRows(kTableD041);

}  // namespace camdata
