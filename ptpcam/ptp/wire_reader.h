// The one bounded reader for what a client sends and for the datasets the
// server converts. Every read checks the bytes left first; a read that does
// not fit fails, stores nothing and leaves the reader where it was.
#ifndef CAMDATA_PTPCAM_PTP_WIRE_READER_H
#define CAMDATA_PTPCAM_PTP_WIRE_READER_H

#include <cstddef>
#include <cstdint>

namespace camdata {
namespace ptpcam {

class WireReader {
public:
    WireReader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool U8(std::uint8_t *value)
    {
        if (left() < 1) {
            return false;
        }
        *value = data_[position_];
        position_ += 1;
        return true;
    }
    bool U16(std::uint16_t *value)
    {
        if (left() < 2) {
            return false;
        }
        *value = static_cast<std::uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
        position_ += 2;
        return true;
    }
    bool U32(std::uint32_t *value)
    {
        if (left() < 4) {
            return false;
        }
        std::uint32_t v = 0;
        for (std::size_t i = 4; i-- > 0;) {
            v = (v << 8) | data_[position_ + i];
        }
        *value = v;
        position_ += 4;
        return true;
    }
    bool U64(std::uint64_t *value)
    {
        if (left() < 8) {
            return false;
        }
        std::uint64_t v = 0;
        for (std::size_t i = 8; i-- > 0;) {
            v = (v << 8) | data_[position_ + i];
        }
        *value = v;
        position_ += 8;
        return true;
    }
    // Hands out the next `count` bytes in place.
    bool Take(std::size_t count, const std::uint8_t **bytes)
    {
        if (left() < count) {
            return false;
        }
        *bytes = data_ + position_;
        position_ += count;
        return true;
    }
    bool Skip(std::size_t count)
    {
        const std::uint8_t *ignored = nullptr;
        return Take(count, &ignored);
    }

    std::size_t left() const { return size_ - position_; }
    std::size_t position() const { return position_; }
    bool at_end() const { return position_ == size_; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTP_WIRE_READER_H
