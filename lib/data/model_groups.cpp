// The model groups that codes 0xD00A, 0xD01C and 0xD01E test a caller's
// name against before they search.
// Which models these names stand for is in README.md beside this file.
// Every list ends with a null reference.
#include "data/name_index.h"
#include "data/property_tables.h"

namespace camdata {

// The groups are built one from another: each holds the one before it and
// the names after it. The names are written once, here.
#define CAMDATA_MODEL_GROUP_D01E      \
    "Model R6, Model P6, Model Q6",   \
    "Model R61",                      \
    "Model P61",                      \
    "Model Q61",                      \
    "Model R6",                       \
    "Model P6",                       \
    "Model Q6",                       \
                                      \
    "Model R7, Model P7, Model Q7",   \
    "Model R72",                      \
    "Model P72",                      \
    "Model Q72",                      \
    "Model R7",                       \
    "Model P7",                       \
    "Model Q7"
#define CAMDATA_MODEL_GROUP_D00A      \
    CAMDATA_MODEL_GROUP_D01E,         \
    "Model K10",                      \
    "Model K20"
#define CAMDATA_MODEL_GROUP_D01C      \
    CAMDATA_MODEL_GROUP_D00A,         \
    "Model K30"

// ModelGroupD01E: the seven forms of each of the two regional families.
constexpr const char *const kModelGroupD01E[] = {CAMDATA_MODEL_GROUP_D01E, nullptr};
constexpr NameIndex kIndexGroupD01E = IndexList(kModelGroupD01E);

// ModelGroupD00A: ModelGroupD01E and two single-name models.
constexpr const char *const kModelGroupD00A[] = {CAMDATA_MODEL_GROUP_D00A, nullptr};
constexpr NameIndex kIndexGroupD00A = IndexList(kModelGroupD00A);

// ModelGroupD01C: ModelGroupD00A and one more single-name model.
constexpr const char *const kModelGroupD01C[] = {CAMDATA_MODEL_GROUP_D01C, nullptr};
constexpr NameIndex kIndexGroupD01C = IndexList(kModelGroupD01C);

#undef CAMDATA_MODEL_GROUP_D01C
#undef CAMDATA_MODEL_GROUP_D00A
#undef CAMDATA_MODEL_GROUP_D01E

}  // namespace camdata
