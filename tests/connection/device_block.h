// Builds the bytes of a DeviceInfoBlock as a camera fills it, for tests.
#ifndef CAMDATA_TESTS_CONNECTION_DEVICE_BLOCK_H
#define CAMDATA_TESTS_CONNECTION_DEVICE_BLOCK_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "connection/scripted_connection.h"

namespace camdata::test {

class DeviceBlock {
public:
    // A block with room for `room` capability entries: 656 + 4 room bytes.
    explicit DeviceBlock(std::uint32_t room = 44) : bytes_(656 + 4 * std::size_t{room}, 0) {}

    DeviceBlock &ModelId(std::uint32_t id) { return U32(2, id); }
    // The name's bytes, and a NUL when shorter than the 32-byte field.
    DeviceBlock &ModelName(const std::string &name) { return Text(6, 32, name); }
    DeviceBlock &ImageSizeCount(std::uint32_t count) { return U32(38, count); }
    // Entry `index` (0 to 15): its text, then height at 20 and width at 24.
    DeviceBlock &ImageSize(std::size_t index, const std::string &text, std::uint32_t width,
                           std::uint32_t height)
    {
        const std::size_t at = 42 + 32 * index;
        Text(at, 20, text);
        U32(at + 20, height);
        return U32(at + 24, width);
    }
    // The entries in order, and their number at offset 38.
    DeviceBlock &ImageSizes(const std::vector<std::string> &texts)
    {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ImageSize(i, texts[i], 100 + static_cast<std::uint32_t>(i),
                      200 + static_cast<std::uint32_t>(i));
        }
        return ImageSizeCount(static_cast<std::uint32_t>(texts.size()));
    }
    // In the block's order: bottom, left, right, top.
    DeviceBlock &Thumbnail(std::uint32_t bottom, std::uint32_t left, std::uint32_t right,
                           std::uint32_t top)
    {
        U32(554, bottom);
        U32(558, left);
        U32(562, right);
        return U32(566, top);
    }
    DeviceBlock &CapabilityCount(std::uint16_t count)
    {
        bytes_[652] = static_cast<std::uint8_t>(count);
        bytes_[653] = static_cast<std::uint8_t>(count >> 8);
        return *this;
    }
    DeviceBlock &Capability(std::size_t index, std::uint32_t entry)
    {
        return U32(654 + 4 * index, entry);
    }
    DeviceBlock &Byte(std::size_t at, std::uint8_t value)
    {
        bytes_.at(at) = value;
        return *this;
    }

    Answer answer(std::uint32_t result = 0) const
    {
        Answer a;
        a.result = result;
        a.bytes = bytes_;
        return a;
    }

private:
    DeviceBlock &U32(std::size_t at, std::uint32_t value)
    {
        for (unsigned i = 0; i < 4; ++i) {
            bytes_.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return *this;
    }
    DeviceBlock &Text(std::size_t at, std::size_t width, const std::string &text)
    {
        for (std::size_t i = 0; i < width; ++i) {
            bytes_.at(at + i) = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
        }
        return *this;
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_CONNECTION_DEVICE_BLOCK_H
