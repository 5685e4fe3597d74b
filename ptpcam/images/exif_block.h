// EXIF through libexif: the block of a made image (the APP1 payload, an
// "Exif" header and a little-endian TIFF structure, that goes after SOI),
// and the thumbnail that a file's EXIF carries.
#ifndef CAMDATA_PTPCAM_IMAGES_EXIF_BLOCK_H
#define CAMDATA_PTPCAM_IMAGES_EXIF_BLOCK_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/images/capture_time.h"
#include "ptpcam/images/exposure.h"

namespace camdata {
namespace ptpcam {

struct ExifFields {
    std::string make;
    std::string model;
    CaptureTime time;            // DateTime, DateTimeOriginal, DateTimeDigitized
    std::uint32_t width = 0;     // PixelXDimension
    std::uint32_t height = 0;    // PixelYDimension
    // When known: IFD0 Orientation; in the EXIF IFD ExposureTime and
    // FNumber (RATIONAL), ExposureProgram, ISOSpeedRatings, WhiteBalance.
    Exposure exposure;
    // The IFD1 thumbnail (a JPEG without APP segments); none when empty.
    std::vector<std::uint8_t> thumbnail;
};

// IFD0: Make, Model, XResolution and YResolution (72 per inch),
// ResolutionUnit, DateTime, YCbCrPositioning (centred); the EXIF IFD:
// ExifVersion 0220, DateTimeOriginal, DateTimeDigitized,
// ComponentsConfiguration (Y Cb Cr), FlashpixVersion 0100, ColorSpace sRGB,
// PixelXDimension and PixelYDimension (LONG); IFD1, with a thumbnail:
// Compression 6 (JPEG), the resolutions and the thumbnail's offset and
// length. Throws std::bad_alloc.
std::vector<std::uint8_t> BuildExifBlock(const ExifFields &fields);

// The IFD1 thumbnail of the EXIF block in `jpeg` (a JPEG file or its
// beginning, up to the end of its APP1 segment); empty when there is none.
std::vector<std::uint8_t> ReadExifThumbnail(const std::uint8_t *jpeg, std::size_t size);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_IMAGES_EXIF_BLOCK_H
