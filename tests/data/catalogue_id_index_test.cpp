// The catalogue's id index answers as the search from the first row does:
// the first row with the id, or none.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "camdata/camdata.h"
#include "catalogue/catalogue_lookup.h"
#include "data/catalogue_id_index.h"
#include "data/model_catalogue.h"

namespace camdata {
namespace {

const CamData *SearchInOrder(const CamData *const *rows, std::uint32_t id)
{
    for (; *rows != nullptr; ++rows) {
        if ((*rows)->modelId == id) {
            return *rows;
        }
    }
    return nullptr;
}

// Every id of the shipped rows, its neighbours, and ids no row has.
TEST(CatalogueIdIndex, AnswersAsTheSearchFromTheFirstRow)
{
    std::vector<std::uint32_t> ids = {0u, 1u, 0xFFu, 0x100u, 0x10000u, 0x7FFFFFFFu, 0xFFFFFFFFu};
    for (std::size_t row = 0; row < CatalogueSize(); ++row) {
        const std::uint32_t id = CatalogueRow(row)->modelId;
        ids.insert(ids.end(), {id - 1, id, id + 1, id ^ 0x80000000u, id << 8});
    }
    std::size_t found = 0;
    for (const std::uint32_t id : ids) {
        SCOPED_TRACE(id);
        const CamData *expected = SearchInOrder(kModelCatalogue, id);
        EXPECT_EQ(FindRowById(id), expected);
        found += expected != nullptr ? 1 : 0;
    }
    EXPECT_GE(found, CatalogueSize());
}

// A small catalogue of its own: an id held by two rows answers the first;
// 0x101, 0x106 and 0x11d share their first slot in a table of 16 and 0x10b
// takes the next, so each is found past the others; an id no row has is
// not, 0x134 (the same first slot) included.
constexpr CamData FixtureRow(std::uint32_t id)
{
    CamData row{};
    row.modelId = id;
    return row;
}

constexpr CamData kRows[] = {FixtureRow(0x101), FixtureRow(0x102), FixtureRow(0x101),
                             FixtureRow(0x0),   FixtureRow(0x106), FixtureRow(0x11d),
                             FixtureRow(0xFFFFFFFF), FixtureRow(0x10b)};
constexpr const CamData *kFixture[] = {&kRows[0], &kRows[1], &kRows[2], &kRows[3], &kRows[4],
                                       &kRows[5], &kRows[6], &kRows[7], nullptr};
constexpr std::size_t kNone = 99;
constexpr auto kFixtureIndex = IndexCatalogueIds<16>(kFixture);

TEST(CatalogueIdIndex, FirstRowWithTheIdWinsInASmallCatalogue)
{
    const struct {
        std::uint32_t id;
        std::size_t row;  // kNone: none
    } cases[] = {
        {0x101, 0},  // row 2 has it too
        {0x102, 1},     {0x0, 3},     {0x106, 4},     {0x11d, 5}, {0xFFFFFFFF, 6}, {0x10b, 7},
        {0x134, kNone}, {0x103, kNone}, {0x1, kNone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(FindIdRow(kFixtureIndex, c.id, kNone), c.row);
        const CamData *searched = SearchInOrder(kFixture, c.id);
        EXPECT_EQ(searched, c.row == kNone ? nullptr : kFixture[c.row]);
    }
}

}  // namespace
}  // namespace camdata
