// What the hosts did: every operation a session performed, with its
// client, parameters, response and the bytes each way, the last
// kOperationsKept of them (the oldest go first). A test reads it back
// through the control channel's `operations`.
#ifndef CAMDATA_PTPCAM_SESSION_OPERATION_LOG_H
#define CAMDATA_PTPCAM_SESSION_OPERATION_LOG_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {

constexpr std::size_t kOperationsKept = 4096;

struct OperationRecord {
    std::uint64_t number = 0;  // 1 for the run's first operation, and on
    std::uint32_t client = 0;  // the client's connection number (0: none)
    std::uint16_t code = 0;
    std::array<std::uint32_t, 5> params{};
    std::uint8_t param_count = 0;
    std::uint16_t response = 0;
    std::uint64_t bytes_in = 0;   // the data-out phase the host sent
    std::uint64_t bytes_out = 0;  // the data-in phase the camera answered with
    std::uint64_t ms = 0;         // the camera clock's milliseconds since start
};

// The record of `request` (whose data-out phase brought `bytes_in` bytes)
// answered with `reply`, for client `client`; its number and time are
// the log's to fill in.
OperationRecord RecordOf(std::uint32_t client, const OperationRequest &request,
                         std::uint64_t bytes_in, const Reply &reply);

class OperationLog {
public:
    // Keeps `record`, numbered after the one before.
    void Add(OperationRecord record);
    // What is kept, oldest first, from the one numbered `since` + 1 on.
    std::vector<OperationRecord> Since(std::uint64_t since = 0) const;
    // The number of the last one kept (0: none yet).
    std::uint64_t last() const { return next_ - 1; }

private:
    std::uint64_t next_ = 1;
    std::deque<OperationRecord> kept_;
};

// What a camera's hosts performed in the run: the log of the latest
// operations, how many times each code was performed, and the watcher told
// of each as it comes. The model's state and a replay keep one each.
class PerformedOperations {
public:
    using Watcher = std::function<void(std::uint16_t code, std::uint16_t response)>;

    // Counts `record`, keeps it in the log at `ms` since start (its number
    // filled in there) and tells the watcher, if one is set.
    void Note(OperationRecord record, std::uint64_t ms);
    const OperationLog &log() const { return log_; }
    // How many times `code` was performed; every code's count, by code.
    std::uint64_t Count(std::uint16_t code) const;
    const std::map<std::uint16_t, std::uint64_t> &counts() const { return counts_; }
    // Null: none.
    void set_watcher(Watcher watcher) { watcher_ = std::move(watcher); }

private:
    OperationLog log_;
    std::map<std::uint16_t, std::uint64_t> counts_;
    Watcher watcher_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_SESSION_OPERATION_LOG_H
