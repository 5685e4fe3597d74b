/*
 * Draws test pictures of many sizes row by row and checks single pixels: colour bars on top, a
 * grey ramp below them, then a band that carries the text. The text checks compare two strings of
 * '#' and '.': ReadBack samples the drawn rows, Expected builds the same string from the glyph
 * table, and both go glyph row by glyph row across the whole line. That shared order is what makes
 * them comparable, so a change to one loop needs the same change in the other.
 */
#include "ptpcam/images/test_pattern.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ptpcam/images/glyphs.h"

namespace camdata {
namespace ptpcam {
namespace {

// The buffer is exactly three bytes per column. A byte that Row leaves unwritten keeps 0xAA, which
// matches none of the 0 and 255 levels expected of the bars.
std::vector<std::uint8_t> RowOf(const TestPattern &pattern, std::uint32_t y)
{
    std::vector<std::uint8_t> row(std::size_t{pattern.width()} * 3, 0xAA);
    pattern.Row(y, row.data());
    return row;
}

bool Inked(const std::vector<std::uint8_t> &row, std::size_t x)
{
    return row[3 * x] == kInkLevel && row[3 * x + 1] == kInkLevel && row[3 * x + 2] == kInkLevel;
}

// Every glyph pixel of `line` at the pattern's scale, read back from the rows.
std::string ReadBack(const TestPattern &pattern, std::size_t line, std::size_t characters)
{
    std::string ink;
    const std::uint32_t s = pattern.scale();
    for (int gy = 0; gy < kGlyphHeight; ++gy) {
        const std::uint32_t y = pattern.text_top() +
                                static_cast<std::uint32_t>(line * kGlyphCellHeight + static_cast<std::size_t>(gy)) * s + s / 2;
        const std::vector<std::uint8_t> row = RowOf(pattern, y);
        for (std::size_t c = 0; c < characters; ++c) {
            for (int gx = 0; gx < kGlyphWidth; ++gx) {
                const std::size_t x = pattern.text_left() +
                                      (c * kGlyphCellWidth + static_cast<std::size_t>(gx)) * s + s / 2;
                ink.push_back(Inked(row, x) ? '#' : '.');
            }
        }
    }
    return ink;
}

std::string Expected(const std::string &text)
{
    std::string ink;
    // Takes row gy of every character before moving on to row gy + 1, as ReadBack does.
    for (int gy = 0; gy < kGlyphHeight; ++gy) {
        for (char c : text) {
            ink += GlyphFor(c).rows[gy];
        }
    }
    return ink;
}

TEST(TestPattern, BarsThenRampThenBand)
{
    const TestPattern pattern(800, 600, {"Model K10", "No. 0001"});
    const std::vector<std::uint8_t> bars = RowOf(pattern, 0);
    const std::uint8_t expected[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                         {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    for (std::size_t bar = 0; bar < 8; ++bar) {
        // Eight bars over 800 columns are 100 wide each, so the first and the last column of a bar
        // pin both of its edges. Bar 3 is read at 300 and 399.
        for (std::size_t x : {bar * 100, bar * 100 + 99}) {
            EXPECT_EQ(bars[3 * x], expected[bar][0]) << x;
            EXPECT_EQ(bars[3 * x + 1], expected[bar][1]) << x;
            EXPECT_EQ(bars[3 * x + 2], expected[bar][2]) << x;
        }
    }
    EXPECT_EQ(RowOf(pattern, 359), bars);  // three fifths of 600
    const std::vector<std::uint8_t> ramp = RowOf(pattern, 360);
    EXPECT_EQ(ramp[0], 0);
    // The three ramp checks agree with 255 * x / 799 rounded down: column 400 gives 127.66, so
    // 127, and column 799 gives 255. Dividing by the width of 800 would end the ramp at 254.
    EXPECT_EQ(ramp[3 * 400], 127);
    EXPECT_EQ(ramp[3 * 799 + 2], 255);
    EXPECT_EQ(RowOf(pattern, 479), ramp);
    EXPECT_EQ(pattern.band_top(), 480u);
    EXPECT_EQ(RowOf(pattern, 480), std::vector<std::uint8_t>(800 * 3, kBandLevel));
}

TEST(TestPattern, WritesEachLineInTheFont)
{
    struct Case {
        std::uint32_t width, height;
        std::vector<std::string> lines;
    };
    // The two 640x480 cases together hold every printable ASCII character from '!' to '~'. The
    // space is covered by the model names.
    const Case cases[] = {
        {3072, 2048, {"Model K10", "No. 0001"}},
        {160, 120, {"Model W10", "No. 0042"}},
        {1600, 1200, {"Model C70 Pro Zoom", "No. 12345"}},
        {640, 480, {"!\"#$%&'()*+,-./0123456789:;<=>?@", "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"}},
        {640, 480, {"abcdefghijklmnopqrstuvwxyz{|}~", "No. 9999"}},
    };
    for (const Case &c : cases) {
        const TestPattern pattern(c.width, c.height, c.lines);
        // At scale 0 ReadBack would sample the same pixel again and again, so its result would
        // mean nothing.
        ASSERT_GE(pattern.scale(), 1u);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(ReadBack(pattern, i, c.lines[i].size()), Expected(c.lines[i]))
                << c.width << "x" << c.height << " line " << i;
        }
    }
}

// Three cells of 8 rows need 24 rows per unit of scale: 17 * 24 is 408 and fits into 410, while 18
// * 24 is 432 and does not.
TEST(TestPattern, ScaleFollowsTheBandAndTheLongestLine)
{
    // A band of 410 rows holds three cells of 8 at scale 17; the width
    // allows more.
    EXPECT_EQ(TestPattern(3072, 2048, {"Model K10", "No. 0001"}).scale(), 17u);
    // A long name makes the glyphs smaller so that it fits the width.
    const std::string long_name(200, 'W');
    // 200 characters in 3072 columns leave 15 whole columns for each, so here the width and not
    // the band sets the scale.
    const TestPattern narrow(3072, 2048, {long_name, "No. 0001"});
    EXPECT_EQ(narrow.scale(), 2u);
    EXPECT_LE(narrow.text_left() + long_name.size() * kGlyphCellWidth * narrow.scale(), 3072u);
    EXPECT_EQ(ReadBack(narrow, 0, long_name.size()), Expected(long_name));
}

TEST(TestPattern, NonAsciiDrawsOneBoxPerCharacter)
{
    // "Caméra" in UTF-8: the é is two bytes and one box.
    const TestPattern pattern(640, 480, {"Cam\xC3\xA9ra", "x\xFFy"});
    // Expected spells the box with code 0x7F. The text is 7 bytes but 6 characters, so 'r' has to
    // follow directly after a single box.
    EXPECT_EQ(ReadBack(pattern, 0, 6), Expected("Cam\x7Fra"));
    // The byte 0xFF cannot occur in UTF-8. It still takes one box, and the 'y' after it is drawn
    // as usual.
    EXPECT_EQ(ReadBack(pattern, 1, 3), Expected("x\x7Fy"));
}

TEST(TestPattern, TinyAndClippedPicturesStayInTheirRows)
{
    // The row buffer is exactly the width: a text that does not fit is cut,
    // never written past the row (the sanitizers and the sentinel check it).
    for (std::uint32_t width : {1u, 2u, 7u, 31u}) {
        for (std::uint32_t height : {1u, 2u, 5u, 9u, 40u}) {
            const TestPattern pattern(width, height, {"Model K10 with a long name", "No. 0001"});
            // One byte more than the row needs: for width 1 that is 4 bytes, and index 3 must
            // still hold 0x5A after every call of Row.
            std::vector<std::uint8_t> row(std::size_t{width} * 3 + 1, 0x5A);
            for (std::uint32_t y = 0; y < height; ++y) {
                pattern.Row(y, row.data());
                ASSERT_EQ(row.back(), 0x5A) << width << "x" << height << " row " << y;
            }
        }
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
