// The one reader for bytes that a camera sent: the identity record, the
// device information block and the replies of Transact. Every read is
// bounded by the area the library handed the camera; a read past its end
// gives zeros, so no count or offset that a camera reports can take a read
// outside that area.
#ifndef CAMDATA_CONNECTION_CAMERA_BYTES_H
#define CAMDATA_CONNECTION_CAMERA_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace camdata {

class CameraBytes {
public:
    CameraBytes() = default;
    CameraBytes(const void *data, std::size_t size)
        : data_(static_cast<const std::uint8_t *>(data)), size_(data == nullptr ? 0 : size)
    {
    }

    std::size_t size() const { return size_; }

    // Little-endian, unaligned; bytes past the end read as 0.
    std::uint8_t U8(std::size_t offset) const { return offset < size_ ? data_[offset] : 0; }
    std::uint16_t U16(std::size_t offset) const
    {
        return static_cast<std::uint16_t>(U8(offset) | U8(offset + 1) << 8);
    }
    std::uint32_t U32(std::size_t offset) const
    {
        return static_cast<std::uint32_t>(U8(offset)) |
               static_cast<std::uint32_t>(U8(offset + 1)) << 8 |
               static_cast<std::uint32_t>(U8(offset + 2)) << 16 |
               static_cast<std::uint32_t>(U8(offset + 3)) << 24;
    }

    // The `count` bytes from `offset` on, as a smaller area (cut at the end).
    CameraBytes Slice(std::size_t offset, std::size_t count) const
    {
        if (offset >= size_) {
            return CameraBytes();
        }
        const std::size_t left = size_ - offset;
        return CameraBytes(data_ + offset, count < left ? count : left);
    }

    // A text field of `width` bytes at `offset`: the length of the text up
    // to its NUL. A field with no NUL within its width reads as its first
    // width - 1 bytes, so that the text and its NUL always fit the field.
    std::size_t TextLength(std::size_t offset, std::size_t width) const
    {
        std::size_t length = 0;
        while (length + 1 < width && U8(offset + length) != 0) {
            ++length;
        }
        return length;
    }

    // Copies `count` bytes from `offset` to `out` (zeros past the end).
    void Copy(std::size_t offset, std::size_t count, void *out) const
    {
        if (offset <= size_ && count <= size_ - offset) {
            std::memcpy(out, data_ + offset, count);
            return;
        }
        auto *bytes = static_cast<std::uint8_t *>(out);
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = U8(offset + i);
        }
    }

private:
    const std::uint8_t *data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_CAMERA_BYTES_H
