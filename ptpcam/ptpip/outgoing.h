// What a connection sends next: after `delay`, its pieces in order (bytes
// of its own, and slices of shared bytes sent without a copy), then what
// becomes of the connection.
#ifndef CAMDATA_PTPCAM_PTPIP_OUTGOING_H
#define CAMDATA_PTPCAM_PTPIP_OUTGOING_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ptpcam/ptp/client_session.h"

namespace camdata {
namespace ptpcam {

struct Outgoing {
    enum class After {
        kGoOn,
        kClose,          // close the connection once the pieces are sent
        kStopAnswering,  // keep the connection open and answer nothing more
    };
    struct Piece {
        std::vector<std::uint8_t> own;  // sent first
        SharedSlice shared;             // then these
    };

    std::chrono::milliseconds delay{0};
    std::vector<Piece> pieces;
    After after = After::kGoOn;

    // Bytes of its own, after what is there (appends to the last piece
    // while it has no shared slice).
    std::vector<std::uint8_t> *Own();
    void Share(const SharedSlice &slice);
    bool empty() const;
    std::size_t size() const;
    // Every byte, in order (for tests and the fuzzer).
    void AppendTo(std::vector<std::uint8_t> *out) const;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTPIP_OUTGOING_H
