#include "ptpcam/images/model_sizes.h"

#include <string>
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

// Item 8 as a connected camera may give it: a size of 0 by 0 (a
// placeholder), one with a single side 0, and an order that is not largest
// first.
TEST(ModelSizes, Item8WithEmptySizesAndAnotherOrder)
{
    auto record = [](const char *label, std::uint32_t width, std::uint32_t height) {
        std::vector<std::uint8_t> bytes(72, 0);
        for (std::size_t i = 0; label[i] != '\0'; ++i) {
            bytes[i] = static_cast<std::uint8_t>(label[i]);
        }
        for (int k = 0; k < 4; ++k) {
            bytes[64 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(width >> (8 * k));
            bytes[68 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(height >> (8 * k));
        }
        return bytes;
    };
    std::vector<std::uint8_t> item8;
    for (const auto &r : {record("Small", 640, 480), record("KVX", 0, 0), record("Large", 2048, 1536),
                          record("Odd", 0, 480), record("Medium1", 1600, 1200),
                          record("Also small", 480, 640)}) {
        item8.insert(item8.end(), r.begin(), r.end());
    }
    item8.resize(item8.size() + 71, 0xEE);  // a record cut short ends the list
    const std::vector<ImageSize> sizes = ImageSizesFromItem8(item8);
    std::vector<std::string> labels;
    for (const ImageSize &size : sizes) {
        labels.push_back(size.label + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
    }
    // Largest first; sizes of the same area keep their order.
    EXPECT_EQ(labels, (std::vector<std::string>{"Large 2048x1536", "Medium1 1600x1200",
                                                "Small 640x480", "Also small 480x640"}));
    EXPECT_TRUE(ImageSizesFromItem8({}).empty());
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
