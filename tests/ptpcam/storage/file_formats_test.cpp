/*
 * Checks the format code chosen for a file name, which depends on the text after its last dot and
 * not on letter case.
 */
#include "ptpcam/storage/file_formats.h"

#include <gtest/gtest.h>

namespace camdata {
namespace ptpcam {
namespace {

TEST(FileFormats, ByExtensionWhateverItsCase)
{
    // Names with no usable extension fall back to 0x3000: no dot ("jpg"), nothing after it
    // ("trailing.") or an unlisted ending (".bak" after ".JPG").
    const struct {
        const char *name;
        std::uint16_t format;
    } cases[] = {
        {"IMG_0001.JPG", 0x3801}, {"photo.jpeg", 0x3801}, {"a.JpE", 0x3801},
        {"scan.tif", 0x380D},     {"scan.TIFF", 0x380D},  {"icon.png", 0x380B},
        {"notes.txt", 0x3004},    {"AUTPRINT.MRK", 0x3006}, {"clip.AVI", 0x300A},
        {"sound.wav", 0x3008},    {"index.html", 0x3005},
        {"README", 0x3000},       {"archive.tar.gz", 0x3000}, {"jpg", 0x3000},
        {"trailing.", 0x3000},    {".jpg", 0x3801},       {"IMG_0001.JPG.bak", 0x3000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormatOfFileName(c.name), c.format) << c.name;
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
