// The writer for every byte layout that the server puts on the wire:
// explicit little-endian stores, never a cast struct.
//
// A writer made without a buffer only counts, so a layout's size and its
// bytes come from the same code (BuildBytes runs a layout once to count and
// once to write). A writer never stores past the capacity it was given; a
// layout that tries is a bug that overflowed() reports.
#ifndef CAMDATA_PTPCAM_PTP_WIRE_WRITER_H
#define CAMDATA_PTPCAM_PTP_WIRE_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace camdata {
namespace ptpcam {

class WireWriter {
public:
    // Counts only.
    WireWriter() = default;
    // Writes into `buffer`, at most `capacity` bytes.
    WireWriter(std::uint8_t *buffer, std::size_t capacity) : out_(buffer), capacity_(capacity) {}

    void U8(std::uint8_t value) { Put(&value, 1); }
    void U16(std::uint16_t value)
    {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                       static_cast<std::uint8_t>(value >> 8)};
        Put(bytes, 2);
    }
    void U32(std::uint32_t value)
    {
        const std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        Put(bytes, 4);
    }
    void U64(std::uint64_t value)
    {
        U32(static_cast<std::uint32_t>(value));
        U32(static_cast<std::uint32_t>(value >> 32));
    }
    void Bytes(const void *data, std::size_t count) { Put(data, count); }

    // Bytes written (or counted) so far.
    std::size_t size() const { return position_; }
    bool overflowed() const { return overflowed_; }

private:
    void Put(const void *data, std::size_t count)
    {
        if (out_ != nullptr) {
            if (position_ > capacity_ || count > capacity_ - position_) {
                overflowed_ = true;
                return;
            }
            if (count != 0) {
                std::memcpy(out_ + position_, data, count);
            }
        }
        position_ += count;
    }

    std::uint8_t *out_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
    bool overflowed_ = false;
};

// Runs `layout(WireWriter&) -> bool` once to count and once to write into
// exactly that many bytes appended to *out. False (and *out as it was) when
// the layout refuses, or when the two runs disagree.
template <typename Layout>
bool BuildBytes(Layout &&layout, std::vector<std::uint8_t> *out)
{
    WireWriter counter;
    if (!layout(counter)) {
        return false;
    }
    const std::size_t start = out->size();
    out->resize(start + counter.size());
    WireWriter writer(out->data() + start, counter.size());
    if (!layout(writer) || writer.overflowed() || writer.size() != counter.size()) {
        out->resize(start);
        return false;
    }
    return true;
}

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTP_WIRE_WRITER_H
