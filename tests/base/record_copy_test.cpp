// Records copied from the catalogue, seen from inside: every item of every
// row reads as the row says, a copy owns its own data and has no device
// link, and item 11 normalises the copy's thumbnail area, never the row's.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camdata/camdata.h"
#include "base/record.h"
#include "data/model_catalogue.h"
#include "item_bytes.h"
#include "owned_record.h"

namespace camdata::test {
namespace {

using camdata::kModelCatalogue;
using camdata::ThumbnailArea;

// What item `item` of a copy of `row` must hold, built from the row's
// fields alone.
Bytes ExpectedItem(const CamData &row, uint32_t item)
{
    switch (item) {
    case 1: return U32(row.modelId);
    case 2: return Text(row.modelName);
    case 3: return Text(row.aliasList);
    case 4: return U16(row.item4Code);
    case 5: return U16(row.item5Flag);
    case 6: return U16(row.item6Flag);
    case 7: return U32(row.imageSizeCount);
    case 8: {
        Bytes sizes;
        for (uint32_t i = 0; i < row.imageSizeCount; ++i) {
            const camdata::ImageSizeEntry &size = row.imageSizes[i];
            sizes = Join({sizes, ImageSizeRecord(size.name, size.width, size.height)});
        }
        return sizes;
    }
    case 9: return U16(row.item9Flag);
    case 10: return U32(row.item10Mask);
    // Catalogue areas are already normal: reported as stored.
    case 11:
        return Join({U32(row.thumbnailArea.left), U32(row.thumbnailArea.right),
                     U32(row.thumbnailArea.top), U32(row.thumbnailArea.bottom)});
    case 12: return U32(row.item12Flags);
    case 13: return U32(row.item13Flags);
    case 14: return U32(row.item14Level);
    case 15: return U32(row.item15Flag);
    case 16:
        return row.modelId == camdata::kWideThumbnailModelId ? Join({U32(168), U32(112)})
                                                             : Join({U32(160), U32(120)});
    case 17: return U32(row.item17Flag);
    case 18: return U32(row.qualityEntryCount);
    case 19: {
        Bytes entries;
        for (uint32_t i = 0; i < row.qualityEntryCount; ++i) {
            const camdata::QualitySizeEntry &e = row.qualityEntries[i];
            entries = Join({entries, QualityEntry(e.quality, e.kind, e.sizeCode, e.byteCount)});
        }
        return entries;
    }
    case 20: return U16(row.item20Flag);
    default: return {};
    }
}

TEST(CatalogueCopy, EveryItemOfEveryRowReadsAsTheRowSays)
{
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        SCOPED_TRACE((*row)->modelName);
        OwnedRecord record = RecordWithId((*row)->modelId);
        ASSERT_NE(record, nullptr);
        for (uint32_t item = 1; item <= 20; ++item) {
            EXPECT_EQ(ReadItem(record.get(), item), ExpectedItem(**row, item)) << "item " << item;
        }
    }
}

// The copy holds its own texts and arrays, equal to the row's, and no link.
TEST(CatalogueCopy, OwnsItsDataAndHasNoDeviceLink)
{
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        SCOPED_TRACE((*row)->modelName);
        OwnedRecord record = RecordWithId((*row)->modelId);
        ASSERT_NE(record, nullptr);
        const CamData &copy = *record;
        EXPECT_EQ(copy.connection, nullptr);
        EXPECT_EQ(copy.deviceHandle, 0u);
        EXPECT_STREQ(copy.modelCode, (*row)->modelCode);
        EXPECT_STREQ(copy.reservedText1, "dummy");
        EXPECT_STREQ(copy.reservedText2, "dummy");
        const void *rowTexts[] = {(*row)->modelCode, (*row)->modelName, (*row)->reservedText1,
                                  (*row)->reservedText2, (*row)->aliasList, (*row)->qualityEntries};
        const void *copyTexts[] = {copy.modelCode, copy.modelName, copy.reservedText1,
                                   copy.reservedText2, copy.aliasList, copy.qualityEntries};
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_NE(copyTexts[i], nullptr) << i;
            EXPECT_NE(copyTexts[i], rowTexts[i]) << i;
        }
        for (uint32_t i = 0; i < copy.imageSizeCount; ++i) {
            EXPECT_NE(copy.imageSizes[i].name, (*row)->imageSizes[i].name);
        }
    }
}

ThumbnailArea ReadArea(CamData *record)
{
    const Bytes bytes = ReadItem(record, 11);
    auto at = [&](std::size_t offset) {
        return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
               uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
    };
    return bytes.size() == 16 ? ThumbnailArea{at(0), at(4), at(8), at(12)} : ThumbnailArea{};
}

std::string AreaText(const ThumbnailArea &a)
{
    return "(" + std::to_string(a.left) + ", " + std::to_string(a.right) + ", " +
           std::to_string(a.top) + ", " + std::to_string(a.bottom) + ")";
}

// Item 11 swaps top and bottom when top is greater and clears an area of
// exactly 160 by 120; the change stays in the record (and in no other).
TEST(CatalogueCopy, Item11NormalisesTheCopysArea)
{
    const struct {
        ThumbnailArea stored;
        ThumbnailArea reported;
    } cases[] = {
        {{10, 170, 130, 10}, {0, 0, 0, 0}},       // swapped, then exactly 160 by 120
        {{0, 160, 0, 120}, {0, 0, 0, 0}},
        {{0, 159, 7, 112}, {0, 159, 7, 112}},     // 159 is not 160
        {{0, 159, 112, 7}, {0, 159, 7, 112}},
        {{170, 10, 5, 1}, {170, 10, 1, 5}},       // left and right as stored
        {{5, 165, 0xFFFFFFFF, 119}, {5, 165, 119, 0xFFFFFFFF}},
        {{0xFFFFFFF0, 144, 0, 120}, {0, 0, 0, 0}},  // unsigned differences
    };
    const ThumbnailArea rowArea = kModelCatalogue[0]->thumbnailArea;
    for (const auto &c : cases) {
        SCOPED_TRACE(AreaText(c.stored));
        OwnedRecord record = RecordWithId(kModelCatalogue[0]->modelId);
        OwnedRecord other = RecordWithId(kModelCatalogue[0]->modelId);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(other, nullptr);
        record->thumbnailArea = c.stored;
        other->thumbnailArea = c.stored;
        EXPECT_EQ(AreaText(ReadArea(record.get())), AreaText(c.reported));
        EXPECT_EQ(AreaText(record->thumbnailArea), AreaText(c.reported));
        EXPECT_EQ(AreaText(ReadArea(record.get())), AreaText(c.reported));
        EXPECT_EQ(AreaText(other->thumbnailArea), AreaText(c.stored));
        EXPECT_EQ(AreaText(kModelCatalogue[0]->thumbnailArea), AreaText(rowArea));
    }
}

TEST(CatalogueCopy, Item11SizeQueryLeavesTheArea)
{
    OwnedRecord record = RecordWithId(kModelCatalogue[0]->modelId);
    ASSERT_NE(record, nullptr);
    const ThumbnailArea stored = {10, 170, 130, 10};
    record->thumbnailArea = stored;
    uint32_t size = 0;
    EXPECT_EQ(QsGetCamData(record.get(), 11, &size, nullptr), RESULT_OK);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(AreaText(record->thumbnailArea), AreaText(stored));
}

// Item 16 looks at the model id alone.
TEST(CatalogueCopy, Item16FollowsTheModelId)
{
    OwnedRecord record = RecordWithId(kModelCatalogue[0]->modelId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ReadItem(record.get(), 16), Join({U32(160), U32(120)}));
    record->modelId = camdata::kWideThumbnailModelId;
    EXPECT_EQ(ReadItem(record.get(), 16), Join({U32(168), U32(112)}));
}

}  // namespace
}  // namespace camdata::test
