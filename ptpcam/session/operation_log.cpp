#include "ptpcam/session/operation_log.h"

#include <algorithm>

namespace camdata {
namespace ptpcam {

void OperationLog::Add(OperationRecord record)
{
    record.number = next_++;
    if (kept_.size() == kOperationsKept) {
        kept_.pop_front();
    }
    kept_.push_back(record);
}

std::vector<OperationRecord> OperationLog::Since(std::uint64_t since) const
{
    const auto first = std::find_if(kept_.begin(), kept_.end(), [since](const OperationRecord &r) {
        return r.number > since;
    });
    return std::vector<OperationRecord>(first, kept_.end());
}

}  // namespace ptpcam
}  // namespace camdata
