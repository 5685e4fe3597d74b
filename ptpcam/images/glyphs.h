// The bitmap font that writes the model name and the image number on a test
// picture: printable ASCII, each glyph 5 pixels wide and 7 high, drawn in a
// cell of 6 by 8 (one blank column and row between glyphs).
#ifndef CAMDATA_PTPCAM_IMAGES_GLYPHS_H
#define CAMDATA_PTPCAM_IMAGES_GLYPHS_H

#include <cstddef>

namespace camdata {
namespace ptpcam {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphCellWidth = kGlyphWidth + 1;
constexpr int kGlyphCellHeight = kGlyphHeight + 1;

struct Glyph {
    char character;
    // kGlyphHeight rows, top first, of kGlyphWidth characters: '#' ink, '.' none.
    const char *rows[kGlyphHeight];
};

// ' ' to '~', in order.
extern const Glyph kGlyphs[];
extern const std::size_t kGlyphCount;

// The glyph of `character`; a solid box for one outside ' ' to '~'.
const Glyph &GlyphFor(char character);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_IMAGES_GLYPHS_H
