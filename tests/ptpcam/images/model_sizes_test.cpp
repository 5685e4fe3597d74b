#include "ptpcam/images/model_sizes.h"

#include <vector>

#include <gtest/gtest.h>

#include "camdata/camdata.h"

namespace camdata {
namespace ptpcam {
namespace {

struct Expected {
    const char *model;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    std::uint32_t thumb_width, thumb_height;
    bool from_catalogue;
};

TEST(ModelSizes, FromTheCatalogueLargestFirst)
{
    const Expected cases[] = {
        {"Model K10", {{1600, 1200}, {1024, 768}, {640, 480}}, 160, 120, true},
        {"Model K50", {{2048, 1536}, {1600, 1200}, {1280, 960}, {640, 480}}, 160, 120, true},
        {"Model K90", {{3072, 2048}, {2048, 1360}, {1536, 1024}}, 160, 120, true},
        {"Model W10", {{1536, 1024}, {768, 512}}, 168, 112, true},  // the wide thumbnail
        {"Model C40, Model C41", {{640, 480}}, 160, 120, true},
        {"Model P61", {{1600, 1200}, {1024, 768}, {640, 480}}, 160, 120, true},  // an alias
        {"No Such Model", {{1600, 1200}}, 160, 120, false},  // the defaults
        {"", {{1600, 1200}}, 160, 120, false},
    };
    for (const Expected &c : cases) {
        const ModelSizes got = ReadModelSizes(c.model);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
        for (const ImageSize &size : got.sizes) {
            sizes.emplace_back(size.width, size.height);
        }
        EXPECT_EQ(sizes, c.sizes) << c.model;
        EXPECT_EQ(got.thumb_width, c.thumb_width) << c.model;
        EXPECT_EQ(got.thumb_height, c.thumb_height) << c.model;
        EXPECT_EQ(got.from_catalogue, c.from_catalogue) << c.model;
    }
    EXPECT_EQ(ReadModelSizes("Model K50").sizes[1].label, "Medium1");
    EXPECT_EQ(ReadModelSizes("No Such Model").sizes[0].label, "Default");
}

// Every model of the catalogue, by its own name: at least one size, none
// of them empty, largest first, none above the largest catalogue size. A
// row with an alias list answers to its aliases only, so by its own name it
// gets the defaults.
TEST(ModelSizes, EveryCatalogueModelHasUsableSizes)
{
    std::uint32_t id = 0;
    int models = 0;
    for (std::uint32_t index = 0; QsEnumCamModelID(index, &id) == RESULT_OK; ++index) {
        CamData *record = nullptr;
        ASSERT_EQ(QsCamDataResetByID(id, &record), RESULT_OK);
        std::uint32_t size = 0;
        ASSERT_EQ(QsGetCamData(record, 2, &size, nullptr), RESULT_OK);
        std::vector<char> name(size);
        ASSERT_EQ(QsGetCamData(record, 2, &size, name.data()), RESULT_OK);
        std::uint32_t aliases = 0;
        ASSERT_EQ(QsGetCamData(record, 3, &aliases, nullptr), RESULT_OK);
        QsCamDataRelease(record);

        const ModelSizes got = ReadModelSizes(name.data());
        EXPECT_EQ(got.from_catalogue, aliases == 1) << name.data();
        ASSERT_FALSE(got.sizes.empty());
        for (std::size_t i = 0; i < got.sizes.size(); ++i) {
            EXPECT_NE(got.sizes[i].width, 0u);
            EXPECT_NE(got.sizes[i].height, 0u);
            EXPECT_LE(got.sizes[i].width, 3072u);
            if (i > 0) {
                EXPECT_GE(std::uint64_t{got.sizes[i - 1].width} * got.sizes[i - 1].height,
                          std::uint64_t{got.sizes[i].width} * got.sizes[i].height);
            }
        }
        ++models;
    }
    EXPECT_GT(models, 30);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
