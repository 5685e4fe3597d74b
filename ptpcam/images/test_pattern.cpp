/*
 * Lays out the picture once and then composes single rows on request. The constructor picks the
 * text scale and position and stores one finished row for the bars, the ramp and the empty band.
 * Row copies the stored row that y falls in and, inside the text block, paints glyph pixels over
 * it. Row changes no member, so rows may be asked for in any order and repeatedly; the caller's
 * buffer must hold width * 3 bytes.
 */
#include "ptpcam/images/test_pattern.h"

#include <algorithm>
#include <cstring>

#include "ptpcam/images/glyphs.h"

namespace camdata {
namespace ptpcam {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kBars[8] = {
    {255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
    {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0},
};

// One character per glyph: printable ASCII as it is, anything else (a
// whole UTF-8 sequence, or a stray byte) as one byte that draws a box.
std::string GlyphText(const std::string &text)
{
    // The two bytes 0xC3 0xA9 give one '\x7F': the lead byte maps to it and the continuation is
    // skipped.
    std::string out;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x80 && code < 0xC0) {
            continue;  // a UTF-8 continuation: part of the box already drawn
        }
        out.push_back(code >= 0x20 && code < 0x7F ? c : '\x7F');
    }
    return out;
}

void Fill(std::uint8_t *rgb, std::uint32_t count, std::uint8_t level)
{
    std::memset(rgb, level, std::size_t{count} * 3);
}

}  // namespace

TestPattern::TestPattern(std::uint32_t width, std::uint32_t height,
                         const std::vector<std::string> &lines)
    : width_(width), height_(height), bars_bottom_(height * 3 / 5), band_top_(height * 4 / 5)
{
    std::size_t longest = 1;
    for (const std::string &line : lines) {
        lines_.push_back(GlyphText(line));
        longest = std::max(longest, lines_.back().size());
    }
    // The band holds the lines with half a line's room above and below;
    // the longest line fits the width with two cells' margin.
    const std::uint32_t band = height_ - band_top_;
    // For a height of 1200 the band is 1200 - 960 = 240 rows; two lines of 8-row cells need 24, so
    // by_height is 10.
    const std::size_t rows_needed = (lines_.size() + 1) * kGlyphCellHeight;
    const std::size_t by_height = band / rows_needed;
    const std::size_t by_width = width_ / ((longest + 2) * kGlyphCellWidth);
    // At least 1, since Row divides by the scale. On a tiny image the text may then not fit, and
    // Row clips it.
    scale_ = static_cast<std::uint32_t>(std::max<std::size_t>(1, std::min(by_height, by_width)));
    text_left_ = scale_ * kGlyphCellWidth;
    const std::size_t block = lines_.size() * kGlyphCellHeight * scale_;
    // The comparison guards an unsigned subtraction that would wrap when the text is taller than
    // the band.
    text_top_ = band_top_ + (band > block ? static_cast<std::uint32_t>((band - block) / 2) : 0);

    const std::size_t bytes = std::size_t{width_} * 3;
    bar_row_.resize(bytes);
    ramp_row_.resize(bytes);
    band_row_.assign(bytes, kBandLevel);
    for (std::uint32_t x = 0; x < width_; ++x) {
        // x stays below width_, so the index is at most 7. At a width of 1600 a bar is 200 pixels
        // wide.
        const Rgb bar = kBars[std::size_t{x} * 8 / width_];
        bar_row_[3 * std::size_t{x}] = bar.r;
        bar_row_[3 * std::size_t{x} + 1] = bar.g;
        bar_row_[3 * std::size_t{x} + 2] = bar.b;
        // Dividing by width_ - 1 lets the last column reach 255; a width of 1 would divide by
        // zero.
        const auto grey =
            static_cast<std::uint8_t>(width_ > 1 ? std::size_t{x} * 255 / (width_ - 1) : 0);
        std::memset(&ramp_row_[3 * std::size_t{x}], grey, 3);
    }
}

void TestPattern::Row(std::uint32_t y, std::uint8_t *rgb) const
{
    if (y < bars_bottom_) {
        std::memcpy(rgb, bar_row_.data(), bar_row_.size());
        return;
    }
    if (y < band_top_) {
        std::memcpy(rgb, ramp_row_.data(), ramp_row_.size());
        return;
    }
    std::memcpy(rgb, band_row_.data(), band_row_.size());
    if (y < text_top_) {
        return;
    }
    const std::uint32_t cell_height = kGlyphCellHeight * scale_;
    const std::size_t line = (y - text_top_) / cell_height;
    const std::uint32_t glyph_row = (y - text_top_) % cell_height / scale_;
    // Rows below the last line, and the spacing rows under a glyph, stay plain band.
    if (line >= lines_.size() || glyph_row >= static_cast<std::uint32_t>(kGlyphHeight)) {
        return;
    }
    std::size_t x = text_left_;
    for (char c : lines_[line]) {
        const char *ink = GlyphFor(c).rows[glyph_row];
        for (int column = 0; column < kGlyphCellWidth; ++column, x += scale_) {
            if (x >= width_) {
                return;
            }
            if (column < kGlyphWidth && ink[column] == '#') {
                // A glyph pixel that straddles the right edge is cut there; the full scale would
                // write past the row.
                Fill(rgb + 3 * x, static_cast<std::uint32_t>(std::min<std::size_t>(scale_, width_ - x)),
                     kInkLevel);
            }
        }
    }
}

}  // namespace ptpcam
}  // namespace camdata
