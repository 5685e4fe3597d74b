// The DeviceInfoBlock that a camera fills for data code 9: 656 + 4n bytes,
// little-endian and packed, where n is the room for CapabilityTable entries.
//
//   offset 2    model id (32-bit)
//   offset 6    model name, 32-byte text field
//   offset 38   number of image-size entries (at most 16 are read)
//   offset 42   16 DeviceImageSizeEntry of 32 bytes: a 20-byte text
//               ("Large:J"), height at 20, width at 24
//   offset 554  thumbnail area: bottom, left, right, top (32-bit each)
//   offset 652  CapabilityTable: 16-bit count, then 32-bit entries
#ifndef CAMDATA_CONNECTION_DEVICE_INFO_BLOCK_H
#define CAMDATA_CONNECTION_DEVICE_INFO_BLOCK_H

#include <cstddef>
#include <cstdint>

#include "connection/camera_bytes.h"
#include "connection/capability_lookup.h"
#include "base/record.h"

namespace camdata {

// The room of a camera that is not asked for its table size.
constexpr std::uint32_t kDefaultCapabilityRoom = 44;
// The largest room the library makes: the table's own count is 16-bit, so
// a camera cannot use more, and 656 + 4n can neither overflow nor grow
// past about 256 KiB whatever GetTableSize stores.
constexpr std::uint32_t kMaxCapabilityRoom = 0xFFFF;

constexpr std::size_t kModelNameField = 32;
constexpr std::size_t kImageSizeTextField = 20;
constexpr std::uint32_t kMaxDeviceImageSizes = 16;

// The room for a count that GetTableSize stored: capped at
// kMaxCapabilityRoom.
std::uint32_t CapabilityRoom(std::uint32_t reportedCount);

// The block's size in bytes for a room of `room` entries: 656 + 4 room.
std::size_t DeviceInfoBlockBytes(std::uint32_t room);

// One DeviceImageSizeEntry as the block holds it.
struct DeviceImageSize {
    CameraBytes text;  // the 20-byte text field
    std::uint32_t width;
    std::uint32_t height;
};

// Reads a filled block; every read stays within the block.
class DeviceInfoBlock {
public:
    DeviceInfoBlock(const CameraBytes &bytes, std::uint32_t room) : bytes_(bytes), room_(room) {}

    std::uint32_t ModelId() const;
    // The 32-byte model-name field.
    CameraBytes ModelNameField() const;
    // The number of entries at offset 38, capped at the 16 the block holds.
    std::uint32_t ImageSizeCount() const;
    DeviceImageSize ImageSize(std::uint32_t index) const;
    // In the record's order: left, right, top, bottom.
    ThumbnailArea Thumbnail() const;
    CapabilityTable Capabilities() const;

private:
    CameraBytes bytes_;
    std::uint32_t room_;
};

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_DEVICE_INFO_BLOCK_H
