// The one reader for what the library writes into the inspector's buffers:
// little-endian loads that never go past the end. A read past the end fails,
// yields zero, and leaves the reader failed, so a decoder may read a whole
// layout and check ok() once.
#ifndef CAMDATA_TOOLS_ANSWERS_BYTE_READER_H
#define CAMDATA_TOOLS_ANSWERS_BYTE_READER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace camdata::tool {

class ByteReader {
public:
    ByteReader(const std::uint8_t *bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Load(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Load(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Load(4)); }
    std::uint64_t U64() { return Load(8); }

    // `width` bytes (1 to 8) as an unsigned little-endian number.
    std::uint64_t Load(std::size_t width)
    {
        if (!Take(width)) {
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = width; i > 0; --i) {
            value = (value << 8) | bytes_[position_ - width + i - 1];
        }
        return value;
    }

    // A field of `width` bytes holding a NUL-terminated text; the text runs
    // to the first NUL, or through the whole field when it has none
    // (*terminated tells which).
    std::string Text(std::size_t width, bool *terminated)
    {
        *terminated = false;
        if (!Take(width)) {
            return std::string();
        }
        const std::uint8_t *field = bytes_ + position_ - width;
        std::size_t length = 0;
        while (length < width && field[length] != 0) {
            ++length;
        }
        *terminated = length < width;
        return std::string(reinterpret_cast<const char *>(field), length);
    }

    void Skip(std::size_t width) { Take(width); }

    bool ok() const { return ok_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return ok_ ? size_ - position_ : 0; }

private:
    bool Take(std::size_t width)
    {
        if (!ok_ || width > size_ - position_) {
            ok_ = false;
            return false;
        }
        position_ += width;
        return true;
    }

    const std::uint8_t *bytes_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_BYTE_READER_H
