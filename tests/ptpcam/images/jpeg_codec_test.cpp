/*
 * Encodes synthetic pictures with EncodeJpeg and checks them at three levels: the pixels as
 * stb_image decodes them, the order of the header segments, and the size ReadJpegSize finds in
 * those headers. The encoder asks for its rows through a callback, so one Gradient fills a row and
 * the other wraps the whole call.
 */
#include "ptpcam/images/jpeg_codec.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "decoded_jpeg.h"

namespace camdata {
namespace ptpcam {
namespace {

// A diagonal gradient, red rising with x and green with y.
void Gradient(const void *context, std::uint32_t y, std::uint8_t *rgb)
{
    // The context is the address of the wrapper's own width parameter, valid only while EncodeJpeg
    // runs.
    const auto width = *static_cast<const std::uint32_t *>(context);
    for (std::uint32_t x = 0; x < width; ++x) {
        // Red goes from 0 in the first column to 255 in the last; at width 256 it equals x. A
        // width of 1 divides by 1 to avoid a division by zero.
        rgb[3 * x] = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
        rgb[3 * x + 1] = static_cast<std::uint8_t>(y);
        rgb[3 * x + 2] = 128;
    }
}

std::vector<std::uint8_t> Gradient(std::uint32_t width, std::uint32_t height, const JpegOptions &options = {})
{
    return EncodeJpeg(width, height, Gradient, &width, options);
}

TEST(JpegCodec, EncodesBaselineThatAnotherDecoderReadsAtItsSize)
{
    // 1, 17 and 9 are not multiples of JPEG's 8-pixel blocks, so the encoder has to fill up
    // partial ones; 256 and 200 are multiples.
    for (std::uint32_t width : {1u, 17u, 256u}) {
        for (std::uint32_t height : {1u, 9u, 200u}) {
            const std::vector<std::uint8_t> jpeg = Gradient(width, height);
            const DecodedJpeg decoded = Decode(jpeg);
            ASSERT_TRUE(decoded.ok) << width << "x" << height;
            EXPECT_EQ(decoded.width, static_cast<int>(width));
            EXPECT_EQ(decoded.height, static_cast<int>(height));
            std::uint32_t w = 0, h = 0;
            EXPECT_TRUE(ReadJpegSize(jpeg.data(), jpeg.size(), &w, &h));
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
        }
    }
    const DecodedJpeg decoded = Decode(Gradient(256, 200));
    // At this width red equals x and green equals y, so the expected levels are the coordinates
    // themselves, give or take 8 for the loss.
    EXPECT_NEAR(decoded.At(255, 100)[0], 255, 8);
    EXPECT_NEAR(decoded.At(0, 100)[0], 0, 8);
    EXPECT_NEAR(decoded.At(128, 150)[1], 150, 8);
}

// The markers of a JPEG up to its first scan, in order.
std::vector<std::uint8_t> Markers(const std::vector<std::uint8_t> &jpeg)
{
    std::vector<std::uint8_t> markers;
    // Skips the two bytes of SOI, which has no length field.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        markers.push_back(jpeg[at + 1]);
        // Coded image data follows the scan header, and it cannot be walked by segment lengths.
        if (jpeg[at + 1] == 0xDA) {
            break;
        }
        // The length counts its own two bytes but not the marker's. A JFIF segment of length 16 at
        // offset 2 leads to offset 2 + 2 + 16 = 20.
        at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    }
    return markers;
}

TEST(JpegCodec, HeaderSegmentsAsAsked)
{
    const std::vector<std::uint8_t> app1 = {'E', 'x', 'i', 'f', 0, 0, 1, 2, 3};
    JpegOptions plain;
    plain.jfif_header = false;
    JpegOptions with_app1 = plain;
    with_app1.app1 = &app1;
    const std::vector<std::uint8_t> jfif = Gradient(16, 16);
    ASSERT_GE(jfif.size(), 2u);
    EXPECT_EQ(jfif[0], 0xFF);
    EXPECT_EQ(jfif[1], 0xD8);
    // JFIF: APP0 first; every frame baseline (SOF0), never progressive.
    EXPECT_EQ(Markers(jfif), (std::vector<std::uint8_t>{0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA}));
    EXPECT_EQ(Markers(Gradient(16, 16, plain)),
              (std::vector<std::uint8_t>{0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA}));
    const std::vector<std::uint8_t> exif = Gradient(16, 16, with_app1);
    EXPECT_EQ(Markers(exif), (std::vector<std::uint8_t>{0xE1, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA}));
    // SOI, the marker and the length take two bytes each, so the nine payload bytes are 6 to 14.
    EXPECT_EQ(std::vector<std::uint8_t>(exif.begin() + 6, exif.begin() + 15), app1);
    EXPECT_EQ(exif[4], 0x00);  // the segment's length: the payload and itself
    EXPECT_EQ(exif[5], app1.size() + 2);
}

TEST(JpegCodec, SameRowsSameBytes)
{
    EXPECT_EQ(Gradient(300, 200), Gradient(300, 200));
    JpegOptions low;
    low.quality = 10;
    EXPECT_NE(Gradient(300, 200), Gradient(300, 200, low));
}

TEST(JpegCodec, RefusesWhatAJpegCannotHold)
{
    EXPECT_THROW(Gradient(0, 10), std::invalid_argument);
    EXPECT_THROW(Gradient(10, 0), std::invalid_argument);
    EXPECT_THROW(Gradient(65501, 1), std::invalid_argument);
    const std::vector<std::uint8_t> too_big(kMaxMarkerPayload + 1, 0);
    JpegOptions options;
    options.app1 = &too_big;
    EXPECT_THROW(Gradient(8, 8, options), std::invalid_argument);
    const std::vector<std::uint8_t> just_fits(kMaxMarkerPayload, 0);
    options.app1 = &just_fits;
    EXPECT_TRUE(Decode(Gradient(8, 8, options)).ok);
}

TEST(JpegCodec, SizeFromHeadersOnlyWhenTheyAreThere)
{
    const std::vector<std::uint8_t> jpeg = Gradient(320, 240);
    std::uint32_t w = 7, h = 7;
    // Up to the first scan is enough.
    std::size_t sos = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            sos = i;
            break;
        }
    }
    ASSERT_NE(sos, 0u);
    // The scan header of three components takes 14 bytes with its marker, so hardly any image data
    // is passed.
    EXPECT_TRUE(ReadJpegSize(jpeg.data(), sos + 16, &w, &h));
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 240u);
    // Cut before the frame header, or not a JPEG at all: false, nothing stored.
    w = h = 7;
    const std::uint8_t text[] = "not a JPEG file at all";
    const std::uint8_t soi_only[] = {0xFF, 0xD8, 0xFF, 0xD9};
    // SOI and the JFIF segment end at byte 20 and the first quantisation table runs to byte 89, so
    // a cut at 40 comes well before the frame header.
    EXPECT_FALSE(ReadJpegSize(jpeg.data(), 40, &w, &h));
    EXPECT_FALSE(ReadJpegSize(jpeg.data(), 0, &w, &h));
    EXPECT_FALSE(ReadJpegSize(text, sizeof text, &w, &h));
    // SOI followed at once by EOI: well-formed markers, but no frame header to take a size from.
    EXPECT_FALSE(ReadJpegSize(soi_only, sizeof soi_only, &w, &h));
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 7u);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
