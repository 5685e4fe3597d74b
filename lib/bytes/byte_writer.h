// The one writer for every byte layout that the library puts into a
// caller's buffer: explicit little-endian stores, never a cast struct.
//
// A writer made without a buffer only counts, so a layout's size and its
// bytes come from the same code: run the layout once without a buffer to
// learn the size, then once with a buffer of exactly that size. A writer
// never stores past the capacity it was given; a layout that tries is a
// bug that overflowed() reports.
#ifndef CAMDATA_BYTES_BYTE_WRITER_H
#define CAMDATA_BYTES_BYTE_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace camdata {

class ByteWriter {
public:
    // Counts only.
    ByteWriter() = default;
    // Writes into `buffer`, at most `capacity` bytes.
    ByteWriter(void *buffer, std::size_t capacity)
        : out_(static_cast<std::uint8_t *>(buffer)), capacity_(capacity)
    {
    }

    void U8(std::uint8_t value) { Put(&value, 1); }
    void U16(std::uint16_t value)
    {
        std::uint8_t bytes[2];
        Store(bytes, value);
        Put(bytes, 2);
    }
    void U32(std::uint32_t value)
    {
        std::uint8_t bytes[4];
        Store(bytes, value);
        Put(bytes, 4);
    }
    void Bytes(const void *data, std::size_t count) { Put(data, count); }
    // Runs of values, each stored as U16 or U32 would, with one capacity
    // check for the run, then a loop that compilers turn into a few wide
    // stores. LowBytes stores the low byte of each value.
    void U16s(const std::uint16_t *values, std::size_t count)
    {
        std::uint8_t *at = Run(count * 2);
        if (at == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            at[2 * i] = static_cast<std::uint8_t>(values[i]);
            at[2 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
        }
    }
    void U32s(const std::uint32_t *values, std::size_t count)
    {
        std::uint8_t *at = Run(count * 4);
        if (at == nullptr) {
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            at[4 * i] = static_cast<std::uint8_t>(values[i]);
            at[4 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
            at[4 * i + 2] = static_cast<std::uint8_t>(values[i] >> 16);
            at[4 * i + 3] = static_cast<std::uint8_t>(values[i] >> 24);
        }
    }
    // `count` records of `Width` bytes each, with one capacity check for the
    // run: `fill(i, record)` writes record i through `record`, a writer of
    // its own over the record's bytes. Counting only counts the run. A
    // record that `fill` writes short or long is a bug that overflowed()
    // reports (its extra bytes are not written).
    template <std::size_t Width, typename Fill>
    void Records(std::size_t count, Fill fill)
    {
        std::uint8_t *at = Run(count * Width);
        for (std::size_t i = 0; at != nullptr && i < count; ++i, at += Width) {
            ByteWriter record(at, Width);
            fill(i, record);
            if (record.overflowed() || record.size() != Width) {
                overflowed_ = true;
            }
        }
    }
    // `count` groups of Width 32-bit values, stored as U32 would; `fill(i,
    // values)` gives the values of group i.
    template <std::size_t Width, typename Fill>
    void U32Groups(std::size_t count, Fill fill)
    {
        std::uint8_t *at = Run(count * Width * 4);
        for (std::size_t i = 0; at != nullptr && i < count; ++i) {
            std::uint32_t values[Width] = {};
            fill(i, values);
            for (std::size_t k = 0; k < Width; ++k, at += 4) {
                Store(at, values[k]);
            }
        }
    }
    void LowBytes(const std::uint16_t *values, std::size_t count)
    {
        std::uint8_t *at = Run(count);
        for (std::size_t i = 0; at != nullptr && i < count; ++i) {
            at[i] = static_cast<std::uint8_t>(values[i] & 0xFFu);
        }
    }
    // A text field of `width` bytes: the text up to its NUL, cut to
    // `width - 1` characters, then zero bytes to the field's end (at least
    // one). Counting needs only the width, so the text is read only when
    // writing.
    void Field(const char *text, std::size_t width)
    {
        std::uint8_t *at = Run(width);
        if (at == nullptr || width == 0) {
            return;
        }
        if (width <= kShortField) {
            // A short field cleared at once (a few stores where the width is
            // a constant), then the text copied up to its NUL: no calls.
            std::memset(at, 0, width);
            for (std::size_t i = 0; i + 1 < width && text[i] != '\0'; ++i) {
                at[i] = static_cast<std::uint8_t>(text[i]);
            }
            return;
        }
        // std::memchr reads no further than the NUL it finds.
        const void *end = std::memchr(text, '\0', width - 1);
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(static_cast<const char *>(end) - text)
                           : width - 1;
        std::memcpy(at, text, length);
        std::memset(at + length, 0, width - length);
    }
    // `count` zero bytes.
    void Zeros(std::size_t count)
    {
        if (Fits(count) && out_ != nullptr) {
            std::memset(out_ + position_, 0, count);
        }
        Advance(count);
    }
    // Moves on by `count` bytes and leaves them as they were.
    void Skip(std::size_t count)
    {
        Fits(count);
        Advance(count);
    }

    // Bytes written (or counted) so far.
    std::size_t size() const { return position_; }
    bool overflowed() const { return overflowed_; }
    // Whether the writer only counts (it was made without a buffer).
    bool counting() const { return out_ == nullptr; }

private:
    // The widest field that Field clears whole before copying its text.
    static constexpr std::size_t kShortField = 64;

    // The little-endian bytes of a value, at `at`. The bytes are put in
    // order in a local array and copied at once: compilers make that one
    // store, where a run of stores byte by byte through `at` (which may
    // point anywhere) stays byte by byte inside a loop.
    static void Store(std::uint8_t *at, std::uint16_t value)
    {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                       static_cast<std::uint8_t>(value >> 8)};
        std::memcpy(at, bytes, sizeof bytes);
    }
    static void Store(std::uint8_t *at, std::uint32_t value)
    {
        const std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        std::memcpy(at, bytes, sizeof bytes);
    }
    bool Fits(std::size_t count)
    {
        if (out_ != nullptr && (position_ > capacity_ || count > capacity_ - position_)) {
            overflowed_ = true;
            return false;
        }
        return true;
    }
    void Put(const void *data, std::size_t count)
    {
        if (Fits(count) && out_ != nullptr && count != 0) {
            std::memcpy(out_ + position_, data, count);
        }
        Advance(count);
    }
    void Advance(std::size_t count) { position_ += count; }
    // Moves on by `count` bytes and returns where they go, or null when
    // only counting or when they do not fit.
    std::uint8_t *Run(std::size_t count)
    {
        std::uint8_t *at = Fits(count) && out_ != nullptr ? out_ + position_ : nullptr;
        Advance(count);
        return at;
    }

    std::uint8_t *out_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
    bool overflowed_ = false;
};

}  // namespace camdata

#endif  // CAMDATA_BYTES_BYTE_WRITER_H
