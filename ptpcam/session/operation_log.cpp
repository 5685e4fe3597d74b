#include "ptpcam/session/operation_log.h"

#include <algorithm>

namespace camdata {
namespace ptpcam {

OperationRecord RecordOf(std::uint32_t client, const OperationRequest &request,
                         std::uint64_t bytes_in, const Reply &reply)
{
    OperationRecord record;
    record.client = client;
    record.code = request.code;
    record.param_count =
        static_cast<std::uint8_t>(std::min(request.param_count, record.params.size()));
    for (std::size_t i = 0; i < record.param_count; ++i) {
        record.params[i] = request.params[i];
    }
    record.response = reply.response;
    record.bytes_in = bytes_in;
    if (reply.has_data) {
        record.bytes_out = !reply.data.empty()       ? reply.data.size()
                           : reply.shared.length != 0 ? reply.shared.length
                                                      : reply.source.length;
    }
    return record;
}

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

void PerformedOperations::Note(OperationRecord record, std::uint64_t ms)
{
    ++counts_[record.code];
    record.ms = ms;
    log_.Add(record);
    if (watcher_) {
        watcher_(record.code, record.response);
    }
}

std::uint64_t PerformedOperations::Count(std::uint16_t code) const
{
    const auto found = counts_.find(code);
    return found == counts_.end() ? 0 : found->second;
}

}  // namespace ptpcam
}  // namespace camdata
