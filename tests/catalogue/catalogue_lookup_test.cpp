// Enumerating the catalogue and making records from it by id and by name,
// through the exported functions only, as a host calls them.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camdata/camdata.h"
#include "item_bytes.h"
#include "owned_record.h"

namespace camdata::test {
namespace {

constexpr uint32_t kCatalogueRows = 41;

std::string ModelName(CamData *record)
{
    const Bytes name = ReadItem(record, 2);
    return name.empty() ? std::string() : std::string(name.begin(), name.end() - 1);
}

uint32_t ModelId(CamData *record)
{
    const Bytes id = ReadItem(record, 1);
    return id.size() == 4 ? uint32_t{id[0]} | uint32_t{id[1]} << 8 | uint32_t{id[2]} << 16 |
                                uint32_t{id[3]} << 24
                          : 0;
}

std::vector<uint32_t> EnumeratedIds()
{
    std::vector<uint32_t> ids;
    uint32_t id = 0;
    for (uint32_t index = 0; QsEnumCamModelID(index, &id) == RESULT_OK && index < 1000; ++index) {
        ids.push_back(id);
    }
    return ids;
}

TEST(QsEnumCamModelID, ListsFortyOneDistinctIdsInCatalogueOrder)
{
    const std::vector<uint32_t> ids = EnumeratedIds();
    ASSERT_EQ(ids.size(), kCatalogueRows);
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), kCatalogueRows);
    OwnedRecord first = RecordWithId(ids.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ModelName(first.get()), "Model K10");
}

TEST(QsEnumCamModelID, PastTheEndLeavesTheIdSlot)
{
    for (uint32_t index : {kCatalogueRows, kCatalogueRows + 1, 1000u, 0xFFFFFFFFu}) {
        uint32_t id = 0xDEADBEEF;
        EXPECT_EQ(QsEnumCamModelID(index, &id), RESULT_NO_MORE_ITEMS) << index;
        EXPECT_EQ(id, 0xDEADBEEFu) << index;
    }
}

TEST(QsCamDataResetByID, EveryEnumeratedIdGivesARecordWithThatId)
{
    for (uint32_t id : EnumeratedIds()) {
        OwnedRecord record = RecordWithId(id);
        ASSERT_NE(record, nullptr) << id;
        EXPECT_EQ(ModelId(record.get()), id);
    }
}

// A refused call leaves the out slot holding what it held.
TEST(QsCamDataResetByID, UnknownIdLeavesTheOutSlot)
{
    OwnedRecord held = RecordNamed("Model K10");
    ASSERT_NE(held, nullptr);
    for (uint32_t id : {0u, 0x100u, 0x112u, 0x20Bu, 0xFFFFFFFFu}) {
        CamData *slot = held.get();
        EXPECT_EQ(QsCamDataResetByID(id, &slot), RESULT_INVALID_PARAMETER) << id;
        EXPECT_EQ(slot, held.get()) << id;
    }
}

// Which row answers which name: the first row that answers wins; a row with
// an alias list answers the names in it (the first occurrence of the name
// must run to a comma or to the end), one without answers its exact name.
TEST(QsCamDataResetByModelName, NamesFindTheRowsThatAnswerThem)
{
    const struct {
        const char *requested;
        const char *recordName;
    } cases[] = {
        {"Model K10", "Model K10"},
        {"Model P61", "Model R6, Model P6, Model Q6"},  // runs to the next comma
        {"Model Q61", "Model R6, Model P6, Model Q6"},  // runs to the end
        {"61", "Model R6, Model P6, Model Q6"},         // the tail of an item
        {"1", "Model R6, Model P6, Model Q6"},
        {"Model R72", "Model R7, Model P7, Model Q7"},
        {"Model C40, Model C41", "Model C40, Model C41"},
        {"Model C51E", "Model C50, Model C51"},
        {"Model C60", "Model C60, Model C61"},
        {"Model S20, Model S21", "Model S20, Model S21"},
    };
    for (const auto &c : cases) {
        OwnedRecord record = RecordNamed(c.requested);
        ASSERT_NE(record, nullptr) << c.requested;
        EXPECT_EQ(ModelName(record.get()), c.recordName) << c.requested;
    }
}

TEST(QsCamDataResetByModelName, NamesNoRowAnswersLeaveTheOutSlot)
{
    const std::string names[] = {
        "",
        "model K10",                     // case
        "MODEL K10",
        "Model K10 ",                    // trailing blank
        " Model K10",
        "Model K1",                      // prefix
        "Model K100",
        "Model R6",                      // the head of "Model R61"
        "Model R6, Model P6, Model Q6",  // a row with an alias list is not asked its name
        "Model R6,Model P6,Model Q6",
        "Model P61,Model Q61",           // the text up to the comma is "Model P61"
        "Model C40",                     // the camcorder row answers only its whole name
        "Model C60, Model C61",
        "Model S20",
        "Model K40",
        std::string(300, 'M'),
        std::string("Model K10") + std::string(291, ' '),
    };
    OwnedRecord held = RecordNamed("Model K10");
    ASSERT_NE(held, nullptr);
    for (const std::string &name : names) {
        CamData *slot = held.get();
        EXPECT_EQ(QsCamDataResetByModelName(name.c_str(), &slot), RESULT_INVALID_PARAMETER)
            << '"' << name << '"';
        EXPECT_EQ(slot, held.get()) << '"' << name << '"';
    }
}

TEST(QsCamDataResetByID, TwoCallsGiveIndependentRecords)
{
    uint32_t id = 0;
    ASSERT_EQ(QsEnumCamModelID(1, &id), RESULT_OK);
    CamData *first = nullptr;
    CamData *second = nullptr;
    ASSERT_EQ(QsCamDataResetByID(id, &first), RESULT_OK);
    ASSERT_EQ(QsCamDataResetByID(id, &second), RESULT_OK);
    EXPECT_NE(first, second);
    EXPECT_EQ(QsCamDataRelease(first), RESULT_OK);
    EXPECT_EQ(ModelName(second), "Model R6, Model P6, Model Q6");
    EXPECT_EQ(ReadItem(second, 3), Text("Model R61,Model P61,Model Q61"));
    EXPECT_EQ(QsCamDataRelease(second), RESULT_OK);
}

// The slot is overwritten, not released: the earlier record stays usable.
TEST(QsCamDataResetByModelName, ASuccessOverwritesTheSlotWithoutReleasingIt)
{
    CamData *slot = nullptr;
    ASSERT_EQ(QsCamDataResetByModelName("Model K10", &slot), RESULT_OK);
    CamData *earlier = slot;
    ASSERT_EQ(QsCamDataResetByModelName("Model W10", &slot), RESULT_OK);
    EXPECT_NE(slot, earlier);
    EXPECT_EQ(ModelName(earlier), "Model K10");
    EXPECT_EQ(ModelName(slot), "Model W10");
    EXPECT_EQ(QsCamDataRelease(earlier), RESULT_OK);
    EXPECT_EQ(QsCamDataRelease(slot), RESULT_OK);
}

TEST(QsCamDataRelease, NullRecordIsAccepted)
{
    EXPECT_EQ(QsCamDataRelease(nullptr), RESULT_OK);
}

}  // namespace
}  // namespace camdata::test
