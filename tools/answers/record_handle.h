// A camera data record that the inspector owns: released once, when the
// handle goes, and read item by item with the size query first.
#ifndef CAMDATA_TOOLS_ANSWERS_RECORD_HANDLE_H
#define CAMDATA_TOOLS_ANSWERS_RECORD_HANDLE_H

#include <cstdint>
#include <vector>

#include "camdata/camdata.h"

namespace camdata::tool {

class RecordHandle {
public:
    RecordHandle() = default;
    ~RecordHandle() { QsCamDataRelease(record_); }
    RecordHandle(const RecordHandle &) = delete;
    RecordHandle &operator=(const RecordHandle &) = delete;

    // The out slot for a QsCamDataReset function; only for an empty handle.
    CamData **slot() { return &record_; }
    CamData *get() const { return record_; }

private:
    CamData *record_ = nullptr;
};

// Reads item `item` of `record`: a size query, then a buffer of that size.
// On RESULT_OK *bytes holds exactly the item; otherwise it is left alone.
std::uint32_t ReadItem(CamData *record, std::uint32_t item, std::vector<std::uint8_t> *bytes);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_RECORD_HANDLE_H
