/*
 * Checks AddStartImages, which fills a store with a given number of images before a camera is
 * used. It makes them in the model's sizes by turns, one second apart from a given start time, and
 * hands back the store's refusal if one does not fit. The tests read the result through the
 * store's own queries, with ListOf picking the size, name and dates out of an object's dataset.
 */
#include "ptpcam/storage/start_images.h"

#include <gtest/gtest.h>

#include "golden_bytes.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/wire_reader.h"
#include "../ptp_text.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::ReadPtpText;

struct Listed {
    std::uint32_t width = 0, height = 0;
    std::string name_and_dates;  // file name, capture date, modification date
};

// ImagePixWidth and ImagePixHeight, and the texts after the numbers.
Listed ListOf(const ObjectStore &store, ObjectHandle handle)
{
    std::vector<std::uint8_t> info;
    EXPECT_EQ(store.Info(handle, &info), kRcOk);
    Listed listed;
    WireReader r(info.data(), info.size());
    // The 26 bytes skipped first run from the storage id to the thumbnail's height
    // (4+2+2+4+2+4+4+4); the 18 after the image's size cover bit depth, parent, association fields
    // and sequence number (4+4+2+4+4).
    EXPECT_TRUE(r.Skip(26) && r.U32(&listed.width) && r.U32(&listed.height) && r.Skip(18));
    for (int i = 0; i < 3; ++i) {
        // Each text is followed by a space, the last one too, so the expected strings end in one.
        listed.name_and_dates += ReadPtpText(r) + " ";
    }
    EXPECT_EQ(ReadPtpText(r), "");  // Keywords
    EXPECT_TRUE(r.at_end());
    return listed;
}

TEST(StartImages, TheModelsSizesInTurnLargestFirst)
{
    ObjectStore store;
    ModelSizes sizes;
    sizes.sizes = {{"Large", 320, 240}, {"Middle", 160, 120}, {"Small", 80, 60}};
    sizes.thumb_width = 40;
    sizes.thumb_height = 30;
    ASSERT_EQ(AddStartImages(store, ImageMaker(), "Model K10", sizes, 4, 1798761596), kRcOk);
    std::vector<ObjectHandle> images;
    ASSERT_EQ(store.Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &images), kRcOk);
    ASSERT_EQ(images, (std::vector<ObjectHandle>{3, 4, 5, 6}));
    const struct {
        std::uint32_t width, height;
        const char *name_and_dates;
    } expected[] = {
        {320, 240, "IMG_0001.JPG 20261231T235956 20261231T235956 "},
        {160, 120, "IMG_0002.JPG 20261231T235957 20261231T235957 "},
        {80, 60, "IMG_0003.JPG 20261231T235958 20261231T235958 "},
        {320, 240, "IMG_0004.JPG 20261231T235959 20261231T235959 "},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const Listed got = ListOf(store, images[i]);
        EXPECT_EQ(got.width, expected[i].width) << i;
        EXPECT_EQ(got.height, expected[i].height) << i;
        EXPECT_EQ(got.name_and_dates, expected[i].name_and_dates) << i;
    }
    EXPECT_EQ(store.NextImageNumber(), 5u);
}

TEST(StartImages, StopsAtTheFirstRefusal)
{
    ModelSizes sizes;
    sizes.sizes = {{"Small", 64, 48}};
    ImageRequest first;
    first.model_name = "Model K10";
    first.width = 64;
    first.height = 48;
    first.image_number = 1;
    first.capture_time = CaptureTimeFromUnix(0);
    StoreOptions options;
    // Room for two images and a half.
    options.capacity_bytes = ImageMaker().Make(first).jpeg.size() * 5 / 2;
    ObjectStore store(options);
    EXPECT_EQ(AddStartImages(store, ImageMaker(), "Model K10", sizes, 5, 0), kRcStoreFull);
    std::vector<ObjectHandle> images;
    ASSERT_EQ(store.Handles(kAllStorages, kFormatExifJpeg, kAnyParent, &images), kRcOk);
    // The images added before the refusal stay on the card.
    EXPECT_EQ(images, (std::vector<ObjectHandle>{3, 4}));
    EXPECT_EQ(store.NextImageNumber(), 3u);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
