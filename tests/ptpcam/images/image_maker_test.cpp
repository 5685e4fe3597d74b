/*
 * Makes pictures with ImageMaker and judges them by reading them back: a JPEG decoder gives sizes
 * and pixels, libexif gives the tags and the embedded thumbnail. Tests start from Request, change
 * the fields they are about and pass it to Make. ReadExif then owns the parsed tags, and Text,
 * Number and Ratio pull out single values, each with a marker for a missing entry that no expected
 * value equals. The picture test builds a TestPattern of its own to learn where the text lies, so
 * it follows the layout code and not fixed positions.
 */
#include "ptpcam/images/image_maker.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include "decoded_jpeg.h"
#include "ptpcam/images/glyphs.h"
#include "ptpcam/images/test_pattern.h"

namespace camdata {
namespace ptpcam {
namespace {

// The Exif test expects this model and time as text, and the sameness test changes the second, 59
// here, to 58 to get another picture.
ImageRequest Request(std::uint32_t width, std::uint32_t height, std::uint32_t number = 1)
{
    ImageRequest wanted;
    wanted.model_name = "Model K10";
    wanted.width = width;
    wanted.height = height;
    wanted.image_number = number;
    wanted.thumb_width = 160;
    wanted.thumb_height = 120;
    wanted.capture_time = CaptureTimeFromUnix(1798761599);  // 2026-12-31 23:59:59
    return wanted;
}

struct ExifRelease {
    void operator()(ExifData *data) const { exif_data_unref(data); }
};
using Exif = std::unique_ptr<ExifData, ExifRelease>;

Exif ReadExif(const std::vector<std::uint8_t> &jpeg)
{
    return Exif(exif_data_new_from_data(jpeg.data(), static_cast<unsigned int>(jpeg.size())));
}

// Gives a marker in place of an error, so a tag that is missing, empty or of another format shows
// up as a readable mismatch.
std::string Text(ExifData *data, ExifIfd ifd, ExifTag tag)
{
    ExifEntry *entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->size == 0) {
        return "(missing)";
    }
    // An Exif ASCII value counts its closing NUL, which is cut here: "Model K10" is stored as 10
    // bytes and read as 9 characters. The check for size 0 above keeps the subtraction from
    // wrapping round.
    return std::string(reinterpret_cast<const char *>(entry->data), entry->size - 1);
}

// Takes any format but LONG for a two-byte SHORT, so it must only be asked for tags of these two
// formats.
std::uint32_t Number(ExifData *data, ExifIfd ifd, ExifTag tag)
{
    ExifEntry *entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (entry == nullptr) {
        return 0xDEADBEEF;
    }
    const ExifByteOrder order = exif_data_get_byte_order(data);
    return entry->format == EXIF_FORMAT_LONG ? exif_get_long(entry->data, order)
                                             : exif_get_short(entry->data, order);
}

TEST(ImageMaker, DecodesAtTheStatedSizes)
{
    const ImageMaker maker;
    struct Size {
        std::uint32_t width, height, thumb_width, thumb_height;
    };
    const Size sizes[] = {
        {3072, 2048, 160, 120},  // the catalogue's largest
        {1488, 1128, 160, 120},
        {1536, 1024, 168, 112},  // the wide thumbnail
        {640, 480, 0, 0},        // 0: the default thumbnail
        {100, 50, 160, 120},     // a thumbnail is never larger than its image
        {1, 1, 1, 1},
    };
    for (const Size &s : sizes) {
        ImageRequest wanted = Request(s.width, s.height);
        wanted.thumb_width = s.thumb_width;
        wanted.thumb_height = s.thumb_height;
        const MadeImage made = maker.Make(wanted);
        // The expected thumbnail: 0 becomes 160 or 120, then the image's own side is the ceiling.
        // 160 by 120 asked of a 100 by 50 image gives 100 by 50. Each side is clamped by itself,
        // without keeping the proportions.
        const std::uint32_t tw = std::min(s.thumb_width ? s.thumb_width : 160u, s.width);
        const std::uint32_t th = std::min(s.thumb_height ? s.thumb_height : 120u, s.height);
        EXPECT_EQ(made.width, s.width);
        EXPECT_EQ(made.height, s.height);
        EXPECT_EQ(made.thumb_width, tw);
        EXPECT_EQ(made.thumb_height, th);

        const DecodedJpeg image = Decode(made.jpeg);
        ASSERT_TRUE(image.ok) << s.width << "x" << s.height;
        EXPECT_EQ(image.width, static_cast<int>(s.width));
        EXPECT_EQ(image.height, static_cast<int>(s.height));
        const DecodedJpeg thumb = Decode(made.thumb_jpeg);
        ASSERT_TRUE(thumb.ok);
        EXPECT_EQ(thumb.width, static_cast<int>(tw));
        EXPECT_EQ(thumb.height, static_cast<int>(th));
    }
}

TEST(ImageMaker, ExifNamesTheModelAndTheCapture)
{
    const MadeImage made = ImageMaker().Make(Request(2048, 1536));
    // An EXIF file: APP1 right after SOI, no JFIF segment.
    ASSERT_GT(made.jpeg.size(), 12u);
    // After the two bytes of SOI come the marker at 2, the segment length at 4 and the identifier
    // at 6 to 11, so the size check above covers every byte read here.
    EXPECT_EQ(made.jpeg[2], 0xFF);
    EXPECT_EQ(made.jpeg[3], 0xE1);
    EXPECT_EQ(std::memcmp(&made.jpeg[6], "Exif\0\0", 6), 0);

    const Exif exif = ReadExif(made.jpeg);
    ASSERT_TRUE(exif);
    EXPECT_EQ(Text(exif.get(), EXIF_IFD_0, EXIF_TAG_MAKE), "camdata");
    EXPECT_EQ(Text(exif.get(), EXIF_IFD_0, EXIF_TAG_MODEL), "Model K10");
    EXPECT_EQ(Text(exif.get(), EXIF_IFD_0, EXIF_TAG_DATE_TIME), "2026:12:31 23:59:59");
    EXPECT_EQ(Text(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL), "2026:12:31 23:59:59");
    EXPECT_EQ(Number(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 2048u);
    EXPECT_EQ(Number(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), 1536u);
    EXPECT_EQ(Number(exif.get(), EXIF_IFD_1, EXIF_TAG_COMPRESSION), 6u);

    // The embedded thumbnail decodes at the thumbnail size, and shows the
    // same picture as the separate one.
    ASSERT_NE(exif->data, nullptr);
    const std::vector<std::uint8_t> embedded(exif->data, exif->data + exif->size);
    const DecodedJpeg inside = Decode(embedded);
    const DecodedJpeg outside = Decode(made.thumb_jpeg);
    ASSERT_TRUE(inside.ok);
    ASSERT_TRUE(outside.ok);
    EXPECT_EQ(inside.width, 160);
    EXPECT_EQ(inside.height, 120);
    // Decoded pixels must match exactly, with no tolerance for loss, so encoding one of the two at
    // another quality would fail here.
    EXPECT_EQ(inside.rgb, outside.rgb);
    // The separate thumbnail is a JFIF file.
    EXPECT_EQ(made.thumb_jpeg[3], 0xE0);
    EXPECT_EQ(std::memcmp(&made.thumb_jpeg[6], "JFIF\0", 5), 0);
}

// A rational entry as numerator and denominator; {0, 0} when missing.
std::pair<std::uint32_t, std::uint32_t> Ratio(ExifData *data, ExifIfd ifd, ExifTag tag)
{
    ExifEntry *entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (entry == nullptr || entry->format != EXIF_FORMAT_RATIONAL) {
        return {0, 0};
    }
    const ExifRational r = exif_get_rational(entry->data, exif_data_get_byte_order(data));
    return {r.numerator, r.denominator};
}

TEST(ImageMaker, ExifCarriesTheExposureOfACaptureOnly)
{
    ImageRequest capture = Request(64, 48);
    // The second request leaves this flag at its default and must get none of the tags.
    capture.exposure.known = true;
    capture.exposure.time_units = 167;   // 1/60 s
    capture.exposure.f_number = 800;     // f/8
    capture.exposure.iso = 1600;
    capture.exposure.white_balance = 1;  // manual
    capture.exposure.program = 3;        // aperture priority
    const Exif exif = ReadExif(ImageMaker().Make(capture).jpeg);
    ASSERT_TRUE(exif);
    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    // The units become the denominators: 167 ten-thousandths of a second is 0.0167 s, close to
    // 1/60, and 800 hundredths is f/8. The values go in unreduced, so 800/100 must not turn into
    // 8/1.
    EXPECT_EQ(Ratio(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME), (Pair{167, 10000}));
    EXPECT_EQ(Ratio(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_FNUMBER), (Pair{800, 100}));
    EXPECT_EQ(Number(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS), 1600u);
    EXPECT_EQ(Number(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_WHITE_BALANCE), 1u);
    EXPECT_EQ(Number(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_PROGRAM), 3u);
    EXPECT_EQ(Number(exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1u);

    // An image a card starts with says nothing of an exposure.
    const Exif plain = ReadExif(ImageMaker().Make(Request(64, 48)).jpeg);
    ASSERT_TRUE(plain);
    for (const ExifTag tag : {EXIF_TAG_EXPOSURE_TIME, EXIF_TAG_FNUMBER, EXIF_TAG_ISO_SPEED_RATINGS,
                              EXIF_TAG_WHITE_BALANCE, EXIF_TAG_EXPOSURE_PROGRAM}) {
        EXPECT_EQ(exif_content_get_entry(plain->ifd[EXIF_IFD_EXIF], tag), nullptr) << tag;
    }
    // Orientation sits in IFD 0 and not in the Exif IFD, so the loop can't cover it.
    EXPECT_EQ(exif_content_get_entry(plain->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION), nullptr);
}

TEST(ImageMaker, ShowsThePatternAndTheText)
{
    const ImageRequest wanted = Request(3072, 2048, 7);
    const DecodedJpeg image = Decode(ImageMaker().Make(wanted).jpeg);
    ASSERT_TRUE(image.ok);
    // The bars, each checked at its centre.
    const int bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    for (int bar = 0; bar < 8; ++bar) {
        // Eight bars over 3072 pixels are 384 wide each, so bar 0 is read at x = 192 and bar 7 at
        // 2880, far from the edges where JPEG blurs neighbouring colours.
        const std::uint8_t *p = image.At(bar * 384 + 192, 600);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(p[c], bars[bar][c], 12) << "bar " << bar;
        }
    }
    // The glyphs of "Model K10" and "No. 0007", pixel by pixel at their
    // centres, where the picture the maker drew says they are.
    const TestPattern layout(3072, 2048, {"Model K10", "No. 0007"});
    const std::string lines[2] = {"Model K10", "No. 0007"};
    const std::uint32_t s = layout.scale();
    int mismatches = 0;
    for (std::size_t line = 0; line < 2; ++line) {
        for (std::size_t c = 0; c < lines[line].size(); ++c) {
            for (int gy = 0; gy < 7; ++gy) {
                for (int gx = 0; gx < 5; ++gx) {
                    const bool ink = GlyphFor(lines[line][c]).rows[gy][gx] == '#';
                    const auto x = static_cast<int>(layout.text_left() + (c * 6 + static_cast<std::size_t>(gx)) * s + s / 2);
                    const auto y = static_cast<int>(layout.text_top() + (line * 8 + static_cast<std::size_t>(gy)) * s + s / 2);
                    const int level = image.At(x, y)[1];
                    // Ink must be bright and the rest dark in the green channel; a level from 61
                    // to 199 is wrong for both. The misses are added up over all 595 dots, so a
                    // shifted text gives one failure with a count.
                    mismatches += ink ? level < 200 : level > 60;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ImageMaker, SameRequestSameBytes)
{
    // One maker serves all the calls, so this also shows that an earlier Make leaves nothing
    // behind that changes a later one.
    const ImageMaker maker;
    const MadeImage first = maker.Make(Request(1600, 1200, 3));
    const MadeImage again = maker.Make(Request(1600, 1200, 3));
    EXPECT_EQ(first.jpeg, again.jpeg);
    EXPECT_EQ(first.thumb_jpeg, again.thumb_jpeg);
    // Each input shows.
    EXPECT_NE(maker.Make(Request(1600, 1200, 4)).jpeg, first.jpeg);
    ImageRequest later = Request(1600, 1200, 3);
    later.capture_time.second = 58;
    EXPECT_NE(maker.Make(later).jpeg, first.jpeg);
    ImageRequest other = Request(1600, 1200, 3);
    other.model_name = "Model K20";
    EXPECT_NE(maker.Make(other).jpeg, first.jpeg);
}

TEST(ImageMaker, RefusesSidesOutsideItsRange)
{
    const ImageMaker maker;
    EXPECT_THROW(maker.Make(Request(0, 1200)), std::invalid_argument);
    EXPECT_THROW(maker.Make(Request(1600, 0)), std::invalid_argument);
    EXPECT_THROW(maker.Make(Request(kMaxImageSide + 1, 16)), std::invalid_argument);
    EXPECT_EQ(maker.Make(Request(kMaxImageSide, 16)).width, kMaxImageSide);
}

TEST(ImageMaker, ATooLargeThumbnailStaysOutOfTheExif)
{
    // 2000 by 1500 of noise-free bars still takes more than one APP1
    // segment at quality 100: the image goes without an embedded thumbnail.
    ImageRequest wanted = Request(4000, 3000);
    wanted.thumb_width = 4000;
    wanted.thumb_height = 3000;
    const MadeImage made = ImageMaker(100).Make(wanted);
    // A JPEG segment length has 16 bits and counts its own two bytes, which leaves 65535 - 2 =
    // 65533 bytes of content. Above that the thumbnail can't fit in APP1, whatever else is in
    // there.
    ASSERT_GT(made.thumb_jpeg.size(), 65533u);
    const Exif exif = ReadExif(made.jpeg);
    ASSERT_TRUE(exif);
    // Only the thumbnail is left out: the model tag stays and the image still decodes.
    EXPECT_EQ(exif->data, nullptr);
    EXPECT_EQ(Text(exif.get(), EXIF_IFD_0, EXIF_TAG_MODEL), "Model K10");
    EXPECT_TRUE(Decode(made.jpeg).ok);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
