#include "connection/device_info_block.h"

namespace camdata {
namespace {

constexpr std::size_t kFixedBytes = 656;
constexpr std::size_t kCapabilityEntryBytes = 4;

constexpr std::size_t kModelIdOffset = 2;
constexpr std::size_t kModelNameOffset = 6;
constexpr std::size_t kImageSizeCountOffset = 38;
constexpr std::size_t kImageSizesOffset = 42;
constexpr std::size_t kImageSizeEntryBytes = 32;
constexpr std::size_t kEntryHeightOffset = 20;
constexpr std::size_t kEntryWidthOffset = 24;
constexpr std::size_t kThumbnailBottomOffset = 554;
constexpr std::size_t kThumbnailLeftOffset = 558;
constexpr std::size_t kThumbnailRightOffset = 562;
constexpr std::size_t kThumbnailTopOffset = 566;
constexpr std::size_t kCapabilityTableOffset = 652;

}  // namespace

std::uint32_t CapabilityRoom(std::uint32_t reportedCount)
{
    return reportedCount < kMaxCapabilityRoom ? reportedCount : kMaxCapabilityRoom;
}

std::size_t DeviceInfoBlockBytes(std::uint32_t room)
{
    return kFixedBytes + kCapabilityEntryBytes * std::size_t{CapabilityRoom(room)};
}

std::uint32_t DeviceInfoBlock::ModelId() const
{
    return bytes_.U32(kModelIdOffset);
}

CameraBytes DeviceInfoBlock::ModelNameField() const
{
    return bytes_.Slice(kModelNameOffset, kModelNameField);
}

std::uint32_t DeviceInfoBlock::ImageSizeCount() const
{
    const std::uint32_t stated = bytes_.U32(kImageSizeCountOffset);
    return stated < kMaxDeviceImageSizes ? stated : kMaxDeviceImageSizes;
}

DeviceImageSize DeviceInfoBlock::ImageSize(std::uint32_t index) const
{
    const CameraBytes entry =
        bytes_.Slice(kImageSizesOffset + kImageSizeEntryBytes * index, kImageSizeEntryBytes);
    return DeviceImageSize{entry.Slice(0, kImageSizeTextField), entry.U32(kEntryWidthOffset),
                           entry.U32(kEntryHeightOffset)};
}

ThumbnailArea DeviceInfoBlock::Thumbnail() const
{
    return ThumbnailArea{bytes_.U32(kThumbnailLeftOffset), bytes_.U32(kThumbnailRightOffset),
                         bytes_.U32(kThumbnailTopOffset), bytes_.U32(kThumbnailBottomOffset)};
}

CapabilityTable DeviceInfoBlock::Capabilities() const
{
    return CapabilityTable(bytes_.Slice(kCapabilityTableOffset, bytes_.size()), room_);
}

}  // namespace camdata
