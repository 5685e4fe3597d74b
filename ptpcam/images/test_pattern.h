// The test picture, made a row at a time so that a large image never needs
// a whole frame in memory. From the top: eight colour bars (white, yellow,
// cyan, green, magenta, red, blue, black) over three fifths of the height,
// a grey ramp from black at the left to white at the right over one fifth,
// and a dark band over the last fifth with the text lines written in white,
// each glyph scaled to the band and to the longest line.
#ifndef CAMDATA_PTPCAM_IMAGES_TEST_PATTERN_H
#define CAMDATA_PTPCAM_IMAGES_TEST_PATTERN_H

#include <cstdint>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

constexpr std::uint8_t kBandLevel = 24;   // the band's grey
constexpr std::uint8_t kInkLevel = 255;   // the text's white

class TestPattern {
public:
    // width and height at least 1. A byte outside ' ' to '~' draws a box; a
    // UTF-8 sequence draws one.
    TestPattern(std::uint32_t width, std::uint32_t height, const std::vector<std::string> &lines);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    // Writes row `y` (0 at the top, below height()) as width() RGB triples.
    void Row(std::uint32_t y, std::uint8_t *rgb) const;

    // Where the text goes: each glyph pixel is scale() by scale() image
    // pixels; line i's cells start at text_left(), text_top() + i * 8 * scale().
    std::uint32_t band_top() const { return band_top_; }
    std::uint32_t scale() const { return scale_; }
    std::uint32_t text_left() const { return text_left_; }
    std::uint32_t text_top() const { return text_top_; }

private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::uint32_t bars_bottom_;
    std::uint32_t band_top_;
    std::uint32_t scale_ = 1;
    std::uint32_t text_left_ = 0;
    std::uint32_t text_top_ = 0;
    std::vector<std::string> lines_;  // one glyph per character, boxes for the others
    std::vector<std::uint8_t> bar_row_;
    std::vector<std::uint8_t> ramp_row_;
    std::vector<std::uint8_t> band_row_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_IMAGES_TEST_PATTERN_H
