/*
 * Checks the bytes of the storage and object datasets in both directions: the builders against
 * expected bytes put together by hand, and the object parser against built datasets and damaged
 * ones. Each test fills a struct of fields, leaving unset ones to their defaults, which come out
 * as zeros and empty strings. Numbers are little-endian and come first, followed by strings that
 * each start with a one-byte count of UTF-16 units. The round trip alone would miss a mistake that
 * builder and parser share, so the expected bytes are what fixes the layout. The tests share no
 * state.
 */
#include "ptpcam/storage/datasets.h"

#include <gtest/gtest.h>

#include "golden_bytes.h"

namespace camdata {
namespace ptpcam {
namespace {

using namespace golden;

TEST(Datasets, StorageInfoGoldenBytes)
{
    StorageInfoFields card;
    card.storage_type = kStorageRemovableRam;
    card.filesystem_type = kFilesystemDcf;
    card.access_capability = kAccessReadWrite;
    card.max_capacity = 0x0000000110000000ull;  // above 4 GiB: both halves show
    // The top bit of the low half is set, so a sign extension from 32 bits would turn the four
    // high bytes, expected to be zero, into 0xFF.
    card.free_space_in_bytes = 0x00000000FFFF0000ull;
    card.free_space_in_images = 42;
    card.storage_description = "camdata memory card";
    // Its expected bytes are spelled out below instead of coming from Str: the count 8 is seven
    // letters plus the terminating zero unit.
    card.volume_label = "CAMDATA";

    // Only the three codes are set; capacity, free space and both texts test the defaults.
    StorageInfoFields folder;
    folder.storage_type = kStorageFixedRam;
    folder.filesystem_type = kFilesystemGenericHierarchical;
    folder.access_capability = kAccessReadOnlyWithDeletion;

    const struct {
        StorageInfoFields fields;
        Bytes expected;
    } cases[] = {
        {card, Join({{0x04, 0x00, 0x03, 0x00, 0x00, 0x00},
                    {0x00, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x00},
                    {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00},
                    {0x2A, 0x00, 0x00, 0x00},
                    Str("camdata memory card"),
                    {0x08, 'C', 0, 'A', 0, 'M', 0, 'D', 0, 'A', 0, 'T', 0, 'A', 0, 0, 0}})},
        {folder, Join({{0x03, 0x00, 0x02, 0x00, 0x02, 0x00}, U64(0), U64(0), U32(0), {0x00}, {0x00}})},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BuildStorageInfo(c.fields), c.expected);
    }
    // Three 16-bit codes, two 64-bit sizes and a 32-bit count make 6 + 16 + 4 = 26 bytes. Each
    // empty string adds a single zero byte, with no terminator.
    EXPECT_EQ(BuildStorageInfo(folder).size(), 28u);
}

TEST(Datasets, ObjectInfoGoldenBytes)
{
    ObjectInfoFields image;
    image.storage_id = 0x00010001;
    image.object_format = 0x3801;
    // 166153 is 0x00028909, so its bytes run 09 89 02 00.
    image.object_compressed_size = 166153;
    image.thumb_format = 0x3808;
    image.thumb_compressed_size = 3723;
    image.thumb_pix_width = 160;
    image.thumb_pix_height = 120;
    image.image_pix_width = 3072;
    image.image_pix_height = 2048;
    image.image_bit_depth = 24;
    image.parent_object = 2;
    image.filename = "IMG_0001.JPG";
    image.capture_date = "20261231T235959";
    image.modification_date = "20261231T235959";

    // The association type is the one number set here but not in the image. It takes 16 bits,
    // between the parent and the association description.
    ObjectInfoFields folder;
    folder.storage_id = 0x00010001;
    folder.object_format = 0x3001;
    folder.association_type = 0x0001;
    folder.filename = "DCIM";

    const struct {
        ObjectInfoFields fields;
        Bytes expected;
    } cases[] = {
        {image, Join({{0x01, 0x00, 0x01, 0x00}, {0x01, 0x38}, {0x00, 0x00},
                     {0x09, 0x89, 0x02, 0x00},  // 166153
                     {0x08, 0x38}, U32(3723), U32(160), U32(120), U32(3072), U32(2048), U32(24),
                     U32(2), U16(0), U32(0), U32(0), Str("IMG_0001.JPG"),
                     Str("20261231T235959"), Str("20261231T235959"), Str("")})},
        {folder, Join({U32(0x00010001), U16(0x3001), U16(0), U32(0), U16(0), U32(0), U32(0), U32(0),
                      U32(0), U32(0), U32(0), U32(0), {0x01, 0x00}, U32(0), U32(0), Str("DCIM"),
                      Str(""), Str(""), Str("")})},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BuildObjectInfo(c.fields), c.expected);
    }
    // 52 bytes of numbers, then the four strings.
    EXPECT_EQ(BuildObjectInfo(ObjectInfoFields()).size(), 52u + 4u);
}

TEST(Datasets, TextsAreUtf16)
{
    ObjectInfoFields info;
    info.filename = "\xC3\xA9t\xC3\xA9.jpg";  // "été.jpg" in UTF-8
    const Bytes bytes = BuildObjectInfo(info);
    // The count is in UTF-16 units, not UTF-8 bytes: the nine bytes of the name become seven
    // units, and the terminator makes eight.
    const Bytes name = {8, 0xE9, 0, 't', 0, 0xE9, 0, '.', 0, 'j', 0, 'p', 0, 'g', 0, 0, 0};
    // Stops the test before the iterators below could run past the end of a short dataset.
    ASSERT_GE(bytes.size(), 52u + name.size());
    EXPECT_EQ(Bytes(bytes.begin() + 52, bytes.begin() + 52 + static_cast<long>(name.size())), name);
}

TEST(Datasets, ReadsBackTheObjectInfoItWrites)
{
    // Every number differs from the others, so a parser that swapped two fields would change the
    // rebuilt bytes.
    ObjectInfoFields sent;
    sent.storage_id = 0x00020001;
    sent.object_format = 0x3801;
    sent.protection_status = 1;
    sent.object_compressed_size = 0x01020304;
    sent.thumb_format = 0x3808;
    sent.thumb_compressed_size = 5;
    sent.thumb_pix_width = 6;
    sent.thumb_pix_height = 7;
    sent.image_pix_width = 8;
    sent.image_pix_height = 9;
    sent.image_bit_depth = 24;
    sent.parent_object = 11;
    sent.association_type = 12;
    sent.association_desc = 13;
    sent.sequence_number = 14;
    // The last character before the dot is four bytes in UTF-8 and two units, 0xD83D and 0xDCF7,
    // in UTF-16.
    sent.filename = "\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\xB7.jpg";  // a pair of surrogates too
    sent.capture_date = "20261231T235959";
    sent.modification_date = "20270101T000000";
    sent.keywords = "k";
    ObjectInfoFields read;
    ASSERT_TRUE(ParseObjectInfo(BuildObjectInfo(sent), &read));
    // Comparing the rebuilt bytes covers every field at once.
    EXPECT_EQ(BuildObjectInfo(read), BuildObjectInfo(sent));
    EXPECT_EQ(read.filename, sent.filename);
    EXPECT_EQ(read.keywords, "k");
}

TEST(Datasets, RefusesAnObjectInfoThatIsNotExactlyOne)
{
    ObjectInfoFields named;
    named.filename = "A.JPG";
    const Bytes whole = BuildObjectInfo(named);
    const Bytes numbers(whole.begin(), whole.begin() + 52);
    // The three strings after the filename, all valid, so that in the cases using them only the
    // filename is at fault.
    const Bytes rest = Join({Str(""), Str(""), Str("")});
    // Cutting four bytes removes the three empty strings and half of the filename's terminator.
    // The count 0x20 promises 64 bytes where 7 remain. A count that fits is not enough either: its
    // last unit must be zero, no earlier one may be, and surrogates must come in pairs.
    const struct {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"the numbers only", numbers},
        {"cut in a string", Bytes(whole.begin(), whole.end() - 4)},
        {"a byte after it", Join({whole, {0}})},
        {"a count past the end", Join({numbers, {0x20, 'A', 0, 0, 0}, rest})},
        {"no terminator", Join({numbers, {0x02, 'A', 0, 'B', 0}, rest})},
        {"a zero unit before the end", Join({numbers, {0x03, 'A', 0, 0, 0, 0, 0}, rest})},
        {"an unpaired high surrogate", Join({numbers, {0x03, 0x3D, 0xD8, 'A', 0, 0, 0}, rest})},
        {"a lone low surrogate", Join({numbers, {0x02, 0x37, 0xDC, 0, 0}, rest})},
    };
    for (const auto &c : cases) {
        ObjectInfoFields read;
        // A marker showing that a failed parse leaves the caller's filename alone, even when the
        // numbers before it were readable.
        read.filename = "untouched";
        EXPECT_FALSE(ParseObjectInfo(c.bytes, &read)) << c.what;
        EXPECT_EQ(read.filename, "untouched") << c.what;
    }
    // The longest dataset fits the bound the camera takes it up to.
    ObjectInfoFields longest;
    // 300 characters exceed what a one-byte count can express, so the builder shortens each text
    // to 255 units, or 511 bytes with the count. Four of them after the 52 bytes of numbers give
    // 2096.
    longest.filename = longest.capture_date = longest.modification_date = longest.keywords =
        std::string(300, 'x');
    EXPECT_EQ(BuildObjectInfo(longest).size(), 52u + 4u * (1 + 255 * 2));
    // Equality keeps the bound exact: a change to the layout has to change the constant too.
    EXPECT_EQ(BuildObjectInfo(longest).size(), kMaxObjectInfoBytes);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
