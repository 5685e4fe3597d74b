// Expected item bytes, spelled out: little-endian numbers, texts with their
// NUL, the 72-byte image-size record and the 7-byte quality entry.
#ifndef CAMDATA_TESTS_ITEM_BYTES_H
#define CAMDATA_TESTS_ITEM_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace camdata::test {

using Bytes = std::vector<uint8_t>;

inline Bytes U16(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

inline Bytes U32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

inline Bytes Text(const char *text)
{
    return Bytes(text, text + std::strlen(text) + 1);
}

// Label NUL-padded to 64 bytes, then width and height.
inline Bytes ImageSizeRecord(const char *label, uint32_t width, uint32_t height)
{
    Bytes record(64, 0);
    std::memcpy(record.data(), label, std::strlen(label));
    for (const Bytes &number : {U32(width), U32(height)}) {
        record.insert(record.end(), number.begin(), number.end());
    }
    return record;
}

// Quality, kind, size code, then the byte count in four bytes.
inline Bytes QualityEntry(uint8_t quality, uint8_t kind, uint8_t sizeCode, uint32_t byteCount)
{
    Bytes entry = {quality, kind, sizeCode};
    const Bytes count = U32(byteCount);
    entry.insert(entry.end(), count.begin(), count.end());
    return entry;
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes &part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_ITEM_BYTES_H
