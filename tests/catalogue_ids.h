// The model ids of the catalogue, in its order, as a host learns them
// through QsEnumCamModelID: for tests and benchmarks that go over every
// model.
#ifndef CAMDATA_TESTS_CATALOGUE_IDS_H
#define CAMDATA_TESTS_CATALOGUE_IDS_H

#include <cstdint>
#include <vector>

#include "camdata/camdata.h"

namespace camdata::test {

inline std::vector<std::uint32_t> CatalogueIds()
{
    std::vector<std::uint32_t> ids;
    std::uint32_t id = 0;
    for (std::uint32_t index = 0; QsEnumCamModelID(index, &id) == RESULT_OK; ++index) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_CATALOGUE_IDS_H
