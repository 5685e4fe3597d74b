// Records in tests: made through the exported functions, released when the
// holder goes, and read item by item with the size query first.
#ifndef CAMDATA_TESTS_OWNED_RECORD_H
#define CAMDATA_TESTS_OWNED_RECORD_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "camdata/camdata.h"

namespace camdata::test {

struct ReleaseRecord {
    void operator()(CamData *record) const { QsCamDataRelease(record); }
};
using OwnedRecord = std::unique_ptr<CamData, ReleaseRecord>;

inline OwnedRecord RecordNamed(const char *name)
{
    CamData *record = nullptr;
    if (QsCamDataResetByModelName(name, &record) != RESULT_OK) {
        return nullptr;
    }
    return OwnedRecord(record);
}

inline OwnedRecord RecordWithId(uint32_t id)
{
    CamData *record = nullptr;
    if (QsCamDataResetByID(id, &record) != RESULT_OK) {
        return nullptr;
    }
    return OwnedRecord(record);
}

// Bytes past the reported size that a fill must leave alone.
constexpr std::size_t kGuardBytes = 16;
constexpr uint8_t kUntouched = 0xA5;

// One item, as a host reads it: a size query, then a buffer of exactly that
// size (plus guard bytes that must stay as they were). Records a failure
// when either call is refused, the two sizes differ, or the fill writes
// past the size.
inline std::vector<uint8_t> ReadItem(CamData *record, uint32_t item)
{
    uint32_t size = 0xFFFFFFFFu;
    EXPECT_EQ(QsGetCamData(record, item, &size, nullptr), RESULT_OK) << "size query of item " << item;
    if (size == 0xFFFFFFFFu) {
        return {};
    }
    std::vector<uint8_t> buffer(size + kGuardBytes, kUntouched);
    uint32_t filled = 0xFFFFFFFFu;
    EXPECT_EQ(QsGetCamData(record, item, &filled, buffer.data()), RESULT_OK) << "fill of item " << item;
    EXPECT_EQ(filled, size) << "item " << item;
    for (std::size_t i = size; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], kUntouched) << "item " << item << " wrote byte " << i << " past its size";
    }
    buffer.resize(size);
    return buffer;
}

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_OWNED_RECORD_H
