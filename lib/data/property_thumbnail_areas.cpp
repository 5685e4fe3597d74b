// The property table of 0xD02D: the thumbnail area of each model.
// Which models and names these rows stand for is in README.md beside this
// file. Every table ends with a row whose name is empty.
#include "data/name_index.h"
#include "data/property_tables.h"

namespace camdata {

// 0xD02D: the thumbnail area as bottom, left, right, top, in the pixels of a
// 160 by 120 thumbnail (inclusive). A catalogue area of four zeros is the
// whole thumbnail, (0x77, 0, 0x9F, 0); the three wide-thumbnail models use
// rows 7 to 112.
constexpr ModelQuadRow kTableD02D[] = {
    // Still cameras
    {"Model K10",                    {0x77, 0, 0x9F, 0}},

    {"Model R6, Model P6, Model Q6", {0x77, 0, 0x9F, 0}},
    {"Model R61",                    {0x77, 0, 0x9F, 0}},
    {"Model P61",                    {0x77, 0, 0x9F, 0}},
    {"Model Q61",                    {0x77, 0, 0x9F, 0}},
    {"Model R6",                     {0x77, 0, 0x9F, 0}},
    {"Model P6",                     {0x77, 0, 0x9F, 0}},
    {"Model Q6",                     {0x77, 0, 0x9F, 0}},

    {"Model R7, Model P7, Model Q7", {0x77, 0, 0x9F, 0}},
    {"Model R72",                    {0x77, 0, 0x9F, 0}},
    {"Model P72",                    {0x77, 0, 0x9F, 0}},
    {"Model Q72",                    {0x77, 0, 0x9F, 0}},
    {"Model R7",                     {0x77, 0, 0x9F, 0}},
    {"Model P7",                     {0x77, 0, 0x9F, 0}},
    {"Model Q7",                     {0x77, 0, 0x9F, 0}},

    {"Model K20",                    {0x77, 0, 0x9F, 0}},
    {"Model K30",                    {0x77, 0, 0x9F, 0}},
    {"Model K19",                    {0x77, 0, 0x9F, 0}},
    {"Model R5",                     {0x77, 0, 0x9F, 0}},
    {"Model K90",                    {0x77, 0, 0x9F, 0}},

    {"Model S20, Model S21",         {0x77, 0, 0x9F, 0}},
    {"Model S20",                    {0x77, 0, 0x9F, 0}},
    {"Model S21",                    {0x77, 0, 0x9F, 0}},

    {"Model W10",                    {0x70, 0, 0x9F, 7}},
    {"Model W20",                    {0x70, 0, 0x9F, 7}},
    {"Model W30",                    {0x70, 0, 0x9F, 7}},
    {"Model K50",                    {0x77, 0, 0x9F, 0}},
    {"Model K60",                    {0x77, 0, 0x9F, 0}},
    {"Model K70",                    {0x77, 0, 0x9F, 0}},
    {"Model K80",                    {0x77, 0, 0x9F, 0}},
    {"Model K85",                    {0x77, 0, 0x9F, 0}},
    {"Model A10",                    {0x77, 0, 0x9F, 0}},
    {"Model A20",                    {0x77, 0, 0x9F, 0}},
    {"Model A30",                    {0x77, 0, 0x9F, 0}},
    {"Model A40",                    {0x77, 0, 0x9F, 0}},
    {"Model A50",                    {0x77, 0, 0x9F, 0}},
    {"Model B10",                    {0x77, 0, 0x9F, 0}},
    {"Model B20",                    {0x77, 0, 0x9F, 0}},
    {"Model B30",                    {0x77, 0, 0x9F, 0}},
    {"Model B40",                    {0x77, 0, 0x9F, 0}},
    {"Model B50",                    {0x77, 0, 0x9F, 0}},
    {"Model B60",                    {0x77, 0, 0x9F, 0}},
    {"Model B70",                    {0x77, 0, 0x9F, 0}},
    {"Model B80",                    {0x77, 0, 0x9F, 0}},
    {"Model T10",                    {0x77, 0, 0x9F, 0}},

    // Camcorders
    {"Model C40, Model C41",         {0x77, 0, 0x9F, 0}},
    {"Model C40",                    {0x77, 0, 0x9F, 0}},
    {"Model C41",                    {0x77, 0, 0x9F, 0}},

    {"Model C50, Model C51",         {0x77, 0, 0x9F, 0}},
    {"Model C50",                    {0x77, 0, 0x9F, 0}},
    {"Model C51",                    {0x77, 0, 0x9F, 0}},
    {"Model C50E",                   {0x77, 0, 0x9F, 0}},
    {"Model C51E",                   {0x77, 0, 0x9F, 0}},

    {"Model C60, Model C61",         {0x77, 0, 0x9F, 0}},
    {"Model C60",                    {0x77, 0, 0x9F, 0}},
    {"Model C61",                    {0x77, 0, 0x9F, 0}},

    {"Model C10",                    {0x77, 0, 0x9F, 0}},
    {"Model C11",                    {0x77, 0, 0x9F, 0}},
    {"Model C20",                    {0x77, 0, 0x9F, 0}},
    {"Model C21",                    {0x77, 0, 0x9F, 0}},
    {"Model C30",                    {0x77, 0, 0x9F, 0}},
    {"Model C31",                    {0x77, 0, 0x9F, 0}},
    {"Model C70 Pro Zoom",           {0x77, 0, 0x9F, 0}},

    {"",                             {0, 0, 0, 0}},
};
constexpr NameIndex kIndexD02D = IndexRows(kTableD02D);

}  // namespace camdata
