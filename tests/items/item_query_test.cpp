// QsGetCamData on records copied from the catalogue: the bytes of every item
// as golden vectors, the size query, and the item codes that are refused.
// Through the exported functions only.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camdata/camdata.h"
#include "item_bytes.h"
#include "owned_record.h"

namespace camdata::test {
namespace {

struct Golden {
    const char *model;  // the name the record is made from
    uint32_t item;
    Bytes bytes;
};

const std::vector<Golden> &GoldenItems()
{
    static const std::vector<Golden> golden = {
        // The still-camera row, every item.
        {"Model K10", 1, {0x01, 0x01, 0x00, 0x00}},
        {"Model K10", 2, Text("Model K10")},
        {"Model K10", 3, {0x00}},
        {"Model K10", 4, {0x02, 0x00}},
        {"Model K10", 5, {0x00, 0x00}},
        {"Model K10", 6, {0x01, 0x00}},
        {"Model K10", 7, {0x03, 0x00, 0x00, 0x00}},
        {"Model K10", 8,
         Join({ImageSizeRecord("Large", 1600, 1200), ImageSizeRecord("Middle", 1024, 768),
               ImageSizeRecord("Small", 640, 480)})},
        {"Model K10", 9, {0x01, 0x00}},
        {"Model K10", 10, {0x00, 0x1F, 0x00, 0x00}},
        {"Model K10", 11, Bytes(16, 0)},
        {"Model K10", 12, {0x03, 0x00, 0x00, 0x00}},
        {"Model K10", 13, {0x00, 0x00, 0x00, 0x00}},
        {"Model K10", 14, {0x6E, 0x00, 0x00, 0x00}},
        {"Model K10", 15, {0x00, 0x00, 0x00, 0x00}},
        {"Model K10", 16, {0xA0, 0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0x00}},
        {"Model K10", 17, {0x00, 0x00, 0x00, 0x00}},
        {"Model K10", 18, {0x09, 0x00, 0x00, 0x00}},
        {"Model K10", 19,
         Join({QualityEntry(5, 1, 0, 979968), QualityEntry(3, 1, 0, 625664),
               QualityEntry(2, 1, 0, 309248), QualityEntry(5, 1, 1, 460800),
               QualityEntry(3, 1, 1, 301056), QualityEntry(2, 1, 1, 158720),
               QualityEntry(5, 1, 2, 212992), QualityEntry(3, 1, 2, 144384),
               QualityEntry(2, 1, 2, 80896)})},
        {"Model K10", 20, {0x01, 0x00}},
        // The regional row, found by an alias.
        {"Model P61", 2, Text("Model R6, Model P6, Model Q6")},
        {"Model P61", 3, Text("Model R61,Model P61,Model Q61")},
        {"Model P61", 12, {0x07, 0x00, 0x00, 0x00}},
        {"Model P61", 17, {0x01, 0x00, 0x00, 0x00}},
        // The camcorder row: one size, one entry.
        {"Model C40, Model C41", 7, {0x01, 0x00, 0x00, 0x00}},
        {"Model C40, Model C41", 8, ImageSizeRecord("640X480", 640, 480)},
        {"Model C40, Model C41", 9, {0x00, 0x00}},
        {"Model C40, Model C41", 18, {0x01, 0x00, 0x00, 0x00}},
        {"Model C40, Model C41", 19, {0x03, 0x01, 0x00, 0x00, 0xC8, 0x00, 0x00}},
        // The row with item 15 set: the wide thumbnail and the band area,
        // which 159 - 0 keeps from being the whole thumbnail.
        {"Model W10", 6, {0x00, 0x00}},
        {"Model W10", 11,
         {0x00, 0x00, 0x00, 0x00, 0x9F, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00}},
        {"Model W10", 13, {0x20, 0x00, 0x01, 0x00}},
        {"Model W10", 14, {0x00, 0x00, 0x00, 0x00}},
        {"Model W10", 15, {0x01, 0x00, 0x00, 0x00}},
        {"Model W10", 16, {0xA8, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00}},
        {"Model W10", 18, {0x04, 0x00, 0x00, 0x00}},
        {"Model W10", 20, {0x00, 0x00}},
        // Bits 0 and 31, and a row with four sizes.
        {"Model K80", 12, {0x01, 0x00, 0x00, 0x80}},
        {"Model K50", 7, {0x04, 0x00, 0x00, 0x00}},
        {"Model K50", 13, {0x11, 0x11, 0x01, 0x00}},
    };
    return golden;
}

TEST(QsGetCamData, ItemsHaveTheirGoldenBytes)
{
    for (const Golden &golden : GoldenItems()) {
        SCOPED_TRACE(std::string(golden.model) + ", item " + std::to_string(golden.item));
        OwnedRecord record = RecordNamed(golden.model);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(ReadItem(record.get(), golden.item), golden.bytes);
    }
}

// Reading an item twice gives the same bytes; item 11 of a catalogue area
// is already normal, so the rewrite it makes changes nothing.
TEST(QsGetCamData, ReadingAgainGivesTheSameBytes)
{
    OwnedRecord record = RecordNamed("Model W10");
    ASSERT_NE(record, nullptr);
    for (uint32_t item = 1; item <= 20; ++item) {
        const Bytes first = ReadItem(record.get(), item);
        EXPECT_EQ(ReadItem(record.get(), item), first) << "item " << item;
    }
}

// A size query writes the size and nothing else: the buffer argument is
// null, so only the record could change, and item 11 then leaves it alone.
TEST(QsGetCamData, SizeQueryStoresTheSizeOnly)
{
    OwnedRecord record = RecordNamed("Model K10");
    ASSERT_NE(record, nullptr);
    const uint32_t sizes[] = {0, 4, 10, 1, 2, 2, 2, 4, 216, 2, 4, 16, 4, 4, 4, 4, 8, 4, 4, 63, 2};
    for (uint32_t item = 1; item <= 20; ++item) {
        uint32_t size = 0xDEADBEEF;
        EXPECT_EQ(QsGetCamData(record.get(), item, &size, nullptr), RESULT_OK) << item;
        EXPECT_EQ(size, sizes[item]) << "item " << item;
    }
}

TEST(QsGetCamData, UnknownItemsWriteNothing)
{
    OwnedRecord record = RecordNamed("Model K10");
    ASSERT_NE(record, nullptr);
    for (uint32_t item : {0u, 21u, 22u, 0x100u, 0x80000001u, 0xFFFFFFFFu}) {
        uint32_t size = 0xDEADBEEF;
        EXPECT_EQ(QsGetCamData(record.get(), item, &size, nullptr), RESULT_INVALID_PARAMETER) << item;
        EXPECT_EQ(size, 0xDEADBEEFu) << item;
        Bytes buffer(300, kUntouched);
        EXPECT_EQ(QsGetCamData(record.get(), item, &size, buffer.data()), RESULT_INVALID_PARAMETER)
            << item;
        EXPECT_EQ(size, 0xDEADBEEFu) << item;
        EXPECT_EQ(buffer, Bytes(300, kUntouched)) << item;
    }
}

// Items 18 and 19 of a catalogue copy come from the record's own entries:
// without a device link no camera is asked, and each item reads alike
// whichever way the record was made.
TEST(QsGetCamData, QualityItemsOfACatalogueCopyNeedNoCamera)
{
    OwnedRecord byName = RecordNamed("Model K10");
    ASSERT_NE(byName, nullptr);
    OwnedRecord byId = RecordWithId(0x00000101);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(ReadItem(byName.get(), 18), U32(9));
    EXPECT_EQ(ReadItem(byName.get(), 19).size(), 63u);
    for (uint32_t item = 1; item <= 20; ++item) {
        EXPECT_EQ(ReadItem(byName.get(), item), ReadItem(byId.get(), item)) << "item " << item;
    }
}

}  // namespace
}  // namespace camdata::test
