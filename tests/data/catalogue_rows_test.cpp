// The rows that the library's own examples use, value for value, and the
// facts about names that the lookups and the property tables rely on.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/catalogue_lookup.h"
#include "data/model_catalogue.h"

namespace camdata {
namespace {

// The row whose model name is exactly `name`, or null.
const CamData *RowNamed(const char *name)
{
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        if (std::strcmp((*row)->modelName, name) == 0) {
            return *row;
        }
    }
    return nullptr;
}

std::size_t IndexOf(const CamData *row)
{
    std::size_t index = 0;
    while (kModelCatalogue[index] != nullptr && kModelCatalogue[index] != row) {
        ++index;
    }
    return index;
}

struct Size {
    const char *label;
    std::uint32_t width;
    std::uint32_t height;
};

struct Entry {
    int quality;
    int kind;
    int sizeCode;
    std::uint32_t bytes;  // 0: not given
};

struct ExampleRow {
    const char *name;
    const char *code;  // null: any three digits
    const char *alias;
    std::uint32_t item4, item9, item5, item6;
    std::uint32_t item10, item12, item13;
    std::uint32_t item14, item15, item17, item20;
    std::vector<Size> sizes;  // empty label: any label
    std::vector<Entry> entries;
    ThumbnailArea area;
};

const std::vector<Size> kStillSizes = {{"Large", 1600, 1200}, {"Middle", 1024, 768}, {"Small", 640, 480}};
const std::vector<Entry> kStillEntries = {
    {5, 1, 0, 979968}, {3, 1, 0, 625664}, {2, 1, 0, 309248},
    {5, 1, 1, 460800}, {3, 1, 1, 301056}, {2, 1, 1, 158720},
    {5, 1, 2, 212992}, {3, 1, 2, 144384}, {2, 1, 2, 80896},
};

const std::vector<ExampleRow> &Examples()
{
    static const std::vector<ExampleRow> examples = {
        {"Model K10", "905", "", 2, 1, 0, 1, 0x1F00, 0x3, 0, 110, 0, 0, 1, kStillSizes,
         kStillEntries, {0, 0, 0, 0}},
        {"Model R6, Model P6, Model Q6", "905R", "Model R61,Model P61,Model Q61", 2, 1, 0, 1,
         0x1F00, 0x7, 0, 110, 0, 1, 1, kStillSizes, kStillEntries, {0, 0, 0, 0}},
        {"Model C40, Model C41", "D95 NTSC", "", 2, 0, 0, 1, 0x1F00, 0, 0, 110, 0, 0, 1,
         {{"640X480", 640, 480}}, {{3, 1, 0, 51200}}, {0, 0, 0, 0}},
        // The row with item 15 set: its flags, area and the shape of its
        // entries; its code is some three digits, its two sizes and its
        // byte counts are its own.
        {"Model W10", nullptr, "", 2, 0, 0, 0, 0x1F00, 0, 0x10020, 0, 1, 0, 0,
         {{"", 0, 0}, {"", 0, 0}}, {{3, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 2, 0}, {0, 2, 0, 0}},
         {0, 159, 7, 112}},
    };
    return examples;
}

TEST(CatalogueRows, ExampleRowsHoldTheirValues)
{
    for (const ExampleRow &example : Examples()) {
        SCOPED_TRACE(example.name);
        const CamData *row = RowNamed(example.name);
        ASSERT_NE(row, nullptr);
        if (example.code != nullptr) {
            EXPECT_STREQ(row->modelCode, example.code);
        } else {
            EXPECT_EQ(std::strlen(row->modelCode), 3u);
            EXPECT_EQ(std::strspn(row->modelCode, "0123456789"), 3u);
        }
        EXPECT_STREQ(row->aliasList, example.alias);
        EXPECT_EQ(row->reservedWord, 0u);
        EXPECT_EQ(row->item4Code, example.item4);
        EXPECT_EQ(row->item9Flag, example.item9);
        EXPECT_EQ(row->item5Flag, example.item5);
        EXPECT_EQ(row->item6Flag, example.item6);
        EXPECT_STREQ(row->reservedText1, "dummy");
        EXPECT_STREQ(row->reservedText2, "dummy");
        EXPECT_EQ(row->item10Mask, example.item10);
        EXPECT_EQ(row->item12Flags, example.item12);
        EXPECT_EQ(row->item13Flags, example.item13);
        EXPECT_EQ(row->item14Level, example.item14);
        EXPECT_EQ(row->item15Flag, example.item15);
        EXPECT_EQ(row->item17Flag, example.item17);
        EXPECT_EQ(row->item20Flag, example.item20);
        ASSERT_EQ(row->imageSizeCount, example.sizes.size());
        for (std::size_t i = 0; i < example.sizes.size(); ++i) {
            if (example.sizes[i].label[0] != '\0') {
                EXPECT_STREQ(row->imageSizes[i].name, example.sizes[i].label);
                EXPECT_EQ(row->imageSizes[i].width, example.sizes[i].width);
                EXPECT_EQ(row->imageSizes[i].height, example.sizes[i].height);
            }
        }
        ASSERT_EQ(row->qualityEntryCount, example.entries.size());
        for (std::size_t i = 0; i < example.entries.size(); ++i) {
            const QualitySizeEntry &entry = row->qualityEntries[i];
            const Entry &expected = example.entries[i];
            EXPECT_EQ(entry.quality, expected.quality) << "entry " << i;
            EXPECT_EQ(entry.kind, expected.kind) << "entry " << i;
            EXPECT_EQ(entry.sizeCode, expected.sizeCode) << "entry " << i;
            if (expected.bytes != 0) {
                EXPECT_EQ(entry.byteCount, expected.bytes) << "entry " << i;
            }
        }
        EXPECT_EQ(row->thumbnailArea.left, example.area.left);
        EXPECT_EQ(row->thumbnailArea.right, example.area.right);
        EXPECT_EQ(row->thumbnailArea.top, example.area.top);
        EXPECT_EQ(row->thumbnailArea.bottom, example.area.bottom);
    }
}

TEST(CatalogueRows, TheItem15RowIsTheWideThumbnailModel)
{
    const CamData *row = RowNamed("Model W10");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->modelId, kWideThumbnailModelId);
}

// Models that the property tables name as single-name catalogue models, and
// the three whose area is the band of rows 7 to 112, which have no further
// name forms.
TEST(CatalogueRows, NamedModelsAreSingleNameRows)
{
    const struct {
        const char *name;
        const char *code;  // null: not fixed
    } models[] = {
        {"Model K10", "905"}, {"Model K19", "907"}, {"Model K20", nullptr}, {"Model K30", nullptr},
        {"Model R5", nullptr}, {"Model K90", nullptr}, {"Model W10", nullptr},
        {"Model W20", nullptr}, {"Model W30", nullptr},
    };
    for (const auto &model : models) {
        SCOPED_TRACE(model.name);
        const CamData *row = RowNamed(model.name);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->aliasList, "");
        if (model.code != nullptr) {
            EXPECT_STREQ(row->modelCode, model.code);
        }
    }
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        if ((*row)->thumbnailArea.right != 0) {
            EXPECT_EQ(std::strchr((*row)->modelName, ','), nullptr) << (*row)->modelName;
            EXPECT_STREQ((*row)->aliasList, "") << (*row)->modelName;
        }
    }
}

// The camera of the connection example is in no row, under no name.
TEST(CatalogueRows, ModelK40IsUnknown)
{
    EXPECT_EQ(FindRowByName("Model K40"), nullptr);
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        EXPECT_EQ(std::strstr((*row)->modelName, "Model K40"), nullptr);
        EXPECT_EQ(std::strstr((*row)->aliasList, "Model K40"), nullptr);
    }
}

// Every name example of the lookup holds against the shipped catalogue,
// which means no earlier row answers first.
TEST(CatalogueRows, NameExamplesFindTheirRows)
{
    const struct {
        const char *requested;
        const char *answeringRow;  // null: none
    } cases[] = {
        {"Model K10", "Model K10"},
        {"model K10", nullptr},
        {"Model K1", nullptr},
        {"Model K10 ", nullptr},
        {"Model P61", "Model R6, Model P6, Model Q6"},
        {"Model Q61", "Model R6, Model P6, Model Q6"},
        {"Model R61", "Model R6, Model P6, Model Q6"},
        {"61", "Model R6, Model P6, Model Q6"},
        {"Model R6", nullptr},
        {"Model R6, Model P6, Model Q6", nullptr},
        {"Model P72", "Model R7, Model P7, Model Q7"},
        {"Model C40", nullptr},
        {"Model C40, Model C41", "Model C40, Model C41"},
        {"Model C50E", "Model C50, Model C51"},
        {"Model C61", "Model C60, Model C61"},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.requested);
        const CamData *found = FindRowByName(c.requested);
        if (c.answeringRow == nullptr) {
            EXPECT_EQ(found, nullptr) << found->modelName;
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->modelName, c.answeringRow);
        }
    }
}

// "61" answers the first regional row, and no row before it has an alias
// list that it could have run into.
TEST(CatalogueRows, NoEarlierAliasListAnswersTheRegionalTail)
{
    const CamData *regional = RowNamed("Model R6, Model P6, Model Q6");
    ASSERT_NE(regional, nullptr);
    for (std::size_t i = 0; i < IndexOf(regional); ++i) {
        EXPECT_FALSE(MatchModelName(*kModelCatalogue[i], "61")) << kModelCatalogue[i]->modelName;
    }
    EXPECT_TRUE(MatchModelName(*regional, "61"));
}

// Each further form that names a camera (an alias) answers its own row, so
// that a connected camera reporting it is served from the catalogue.
TEST(CatalogueRows, EveryAliasAnswersItsOwnRow)
{
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        std::string list = (*row)->aliasList;
        std::size_t start = 0;
        while (!list.empty() && start <= list.size()) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            const std::string alias = list.substr(start, comma - start);
            EXPECT_EQ(FindRowByName(alias.c_str()), *row) << alias;
            start = comma + 1;
        }
    }
}

}  // namespace
}  // namespace camdata
