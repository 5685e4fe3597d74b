// Bytes a reply sends from somewhere other than the camera's memory (a file
// on disk). The transport reads them a packet at a time, as the connection
// drains, so that a transfer holds at most one packet's bytes however large
// its object, and other clients are answered between its packets.
#ifndef CAMDATA_PTPCAM_PTP_DATA_SOURCE_H
#define CAMDATA_PTPCAM_PTP_DATA_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <memory>

namespace camdata {
namespace ptpcam {

class DataSource {
public:
    virtual ~DataSource() = default;
    // Reads exactly `count` bytes from `offset` into `into`; false when they
    // cannot all be read (the file has changed since the reply was made).
    virtual bool Read(std::uint64_t offset, std::size_t count, std::uint8_t *into) = 0;
};

// `length` bytes of `source` from `offset`.
struct SourceSlice {
    std::shared_ptr<DataSource> source;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTP_DATA_SOURCE_H
