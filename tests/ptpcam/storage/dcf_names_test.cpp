/*
 * Checks how an image number maps to a folder and a file name where one folder ends and the next
 * begins, and that a number outside the range is refused with the output left untouched.
 */
#include "ptpcam/storage/dcf_names.h"

#include <gtest/gtest.h>

namespace camdata {
namespace ptpcam {
namespace {

TEST(DcfNames, FoldersOf9999Files)
{
    // With 9999 files to a folder, 10000 is one past the first folder and restarts at file 1,
    // while 19998 = 2 * 9999 is the second folder's last.
    const struct {
        std::uint32_t number;
        const char *folder;
        const char *file;
    } cases[] = {
        {1, "100CAMDT", "IMG_0001.JPG"},
        {42, "100CAMDT", "IMG_0042.JPG"},
        {9999, "100CAMDT", "IMG_9999.JPG"},
        {10000, "101CAMDT", "IMG_0001.JPG"},
        {19998, "101CAMDT", "IMG_9999.JPG"},
        {kDcfLastImage, "999CAMDT", "IMG_9999.JPG"},
    };
    for (const auto &c : cases) {
        DcfPlace place;
        ASSERT_TRUE(DcfPlaceOf(c.number, &place)) << c.number;
        EXPECT_EQ(place.folder, c.folder) << c.number;
        EXPECT_EQ(place.file, c.file) << c.number;
    }
}

TEST(DcfNames, NoPlaceBeforeTheFirstOrAfterTheLast)
{
    DcfPlace place{"kept", "kept"};
    EXPECT_FALSE(DcfPlaceOf(0, &place));
    EXPECT_FALSE(DcfPlaceOf(kDcfLastImage + 1, &place));
    EXPECT_FALSE(DcfPlaceOf(0xFFFFFFFF, &place));
    EXPECT_EQ(place.folder, "kept");
    EXPECT_EQ(place.file, "kept");
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
