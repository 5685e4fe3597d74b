// The model names that the emulated device properties enumerate.
// Which models these names stand for is in README.md beside this file.
// Every list ends with a null reference.
#include "data/name_index.h"
#include "data/property_tables.h"

namespace camdata {

// ModelNameList: the single names that ZvEnumCamModelName lists and that
// 0xD032 accepts, in the order of enumeration. First the single catalogue
// names in catalogue order (not Model T10), then the full regional names
// and the single names of the catalogue's comma lists.
constexpr const char *const kModelNameList[] = {
    "Model K10",
    "Model K20",
    "Model K30",
    "Model K19",
    "Model R5",
    "Model K90",
    "Model W10",
    "Model W20",
    "Model W30",
    "Model K50",
    "Model K60",
    "Model K70",
    "Model K80",
    "Model K85",
    "Model A10",
    "Model A20",
    "Model A30",
    "Model A40",
    "Model A50",
    "Model B10",
    "Model B20",
    "Model B30",
    "Model B40",
    "Model B50",
    "Model B60",
    "Model B70",
    "Model B80",
    "Model C10",
    "Model C11",
    "Model C20",
    "Model C21",
    "Model C30",
    "Model C31",
    "Model C70 Pro Zoom",
    "Model P61",
    "Model Q61",
    "Model R61",
    "Model P72",
    "Model Q72",
    "Model R72",
    "Model S20",
    "Model S21",
    "Model C40",
    "Model C41",
    nullptr,
};
constexpr NameIndex kIndexModelNameList = IndexList(kModelNameList);

}  // namespace camdata
