/*
 * Checks the glyph table as data: one entry for each character from ' ' to '~' in code order,
 * drawn in rows of '#' and '.'. Picture joins the rows of a glyph into one string, so that whole
 * glyphs can be compared.
 */
#include "ptpcam/images/glyphs.h"

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace camdata {
namespace ptpcam {
namespace {

std::string Picture(const Glyph &glyph)
{
    std::string all;
    for (const char *row : glyph.rows) {
        all += row;
    }
    return all;
}

TEST(Glyphs, EveryPrintableCharacterInOrder)
{
    ASSERT_EQ(kGlyphCount, 95u);
    for (std::size_t i = 0; i < kGlyphCount; ++i) {
        EXPECT_EQ(kGlyphs[i].character, static_cast<char>(' ' + i)) << i;
        // Compares addresses, so the lookup must return the table's own entry and not an equal
        // copy.
        EXPECT_EQ(&GlyphFor(static_cast<char>(' ' + i)), &kGlyphs[i]);
    }
}

TEST(Glyphs, RowsAreFiveCellsOfInkOrNone)
{
    for (std::size_t i = 0; i < kGlyphCount; ++i) {
        for (const char *row : kGlyphs[i].rows) {
            ASSERT_NE(row, nullptr) << kGlyphs[i].character;
            EXPECT_EQ(std::strlen(row), static_cast<std::size_t>(kGlyphWidth)) << kGlyphs[i].character;
            EXPECT_EQ(std::strspn(row, "#."), std::strlen(row)) << kGlyphs[i].character;
        }
    }
}

TEST(Glyphs, NoTwoCharactersLookAlike)
{
    std::set<std::string> seen;
    for (std::size_t i = 0; i < kGlyphCount; ++i) {
        EXPECT_TRUE(seen.insert(Picture(kGlyphs[i])).second) << "'" << kGlyphs[i].character << "'";
    }
    // Only the space is blank.
    for (std::size_t i = 1; i < kGlyphCount; ++i) {
        EXPECT_NE(Picture(kGlyphs[i]).find('#'), std::string::npos) << kGlyphs[i].character;
    }
}

TEST(Glyphs, AnythingElseIsASolidBox)
{
    // Where char is signed the last two are negative and fall below ' ' instead of above '~'. The
    // expected 35 cells are 7 rows of 5.
    for (char c : {'\0', '\t', '\x7F', '\x80', '\xFF'}) {
        EXPECT_EQ(Picture(GlyphFor(c)), std::string(35, '#')) << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
