// Items 18 and 19 of a record built from a camera: commands 27, 28 and 29
// through Transact, on every call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/allocation_seam.h"
#include "camdata/camdata.h"
#include "base/record.h"
#include "connection/item_word.h"
#include "connection/scripted_connection.h"

namespace camdata::test {
namespace {

using Log = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

const std::string kCommand27 = "Transact 7 27 [39 0 0 0] 2";

std::string Command28(std::uint32_t replySize)
{
    return "Transact 7 28 [39 0 0 0] " + std::to_string(replySize);
}

std::string Command29(int sizeCode, int kind, int quality)
{
    return "Transact 7 29 [" + std::to_string(sizeCode) + " " + std::to_string(kind) + " " +
           std::to_string(quality) + "] 4";
}

// The camera's quality table of command 28: an 8-byte head, then kind,
// size code, quality code and three unread bytes per entry.
Answer QualityTable(const std::vector<std::vector<std::uint8_t>> &entries)
{
    Answer answer;
    answer.bytes.assign(8, 0xEE);
    for (const auto &entry : entries) {
        answer.bytes.insert(answer.bytes.end(), {entry[0], entry[1], entry[2], 0xDD, 0xDD, 0xDD});
    }
    return answer;
}

// A record linked to `camera`, built from a camera that writes no block.
class LiveItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QsCamDataResetByConnection(&camera, 7, &record), RESULT_OK);
        ASSERT_EQ(record->connection, &camera);
        Arm();
    }
    // Three entries: (kind, size, quality) = (1, 0, 5), (1, 2, 3), (2, 0, 0).
    void Arm()
    {
        camera.log.clear();
        camera.transact[27] = {Word16(8 + 3 * 6)};
        camera.transact[28] = {QualityTable({{1, 0, 5}, {1, 2, 3}, {2, 0, 0}})};
        camera.transact[29] = {Word32(1000), Word32(2000), Word32(0x01020304)};
    }
    void TearDown() override { QsCamDataRelease(record); }

    ScriptedConnection camera;
    CamData *record = nullptr;
};

TEST_F(LiveItems, CountAsksCommands27And28)
{
    std::uint32_t size = 0;
    ASSERT_EQ(QsGetCamData(record, 18, &size, nullptr), RESULT_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_TRUE(camera.log.empty());

    ItemWord count(0xAAAAAAAA);
    size = 0;
    ASSERT_EQ(QsGetCamData(record, 18, &size, count.bytes), RESULT_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(count.value(), 3u);
    EXPECT_EQ(camera.log, (Log{kCommand27, Command28(26)}));
}

// n = (L - 8) / 6, the remainder dropped; a length below the 8-byte head
// gives 0 (and command 28 still gets its 8-byte area).
TEST_F(LiveItems, CountFromTheTableLength)
{
    const struct {
        std::uint16_t length;
        std::uint32_t count;
    } cases[] = {{62, 9}, {63, 9}, {67, 9}, {68, 10}, {8, 0}, {7, 0}, {0, 0}, {0xFFFF, 10921}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        camera.log.clear();
        camera.transact[27] = {Word16(c.length)};
        camera.transact[28] = {Answer()};
        ItemWord count(0xAAAAAAAA);
        std::uint32_t size = 0;
        ASSERT_EQ(QsGetCamData(record, 18, &size, count.bytes), RESULT_OK);
        EXPECT_EQ(count.value(), c.count);
        EXPECT_EQ(camera.log, (Log{kCommand27, Command28(6 * c.count + 8)}));
    }
}

TEST_F(LiveItems, CountFailures)
{
    // Command 27 fails: its result, the size slot written, the buffer not.
    camera.transact[27] = {Fails(0x2002)};
    ItemWord count(0xAAAAAAAA);
    std::uint32_t size = 0;
    EXPECT_EQ(QsGetCamData(record, 18, &size, count.bytes), 0x2002u);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(count.value(), 0xAAAAAAAAu);
    EXPECT_EQ(camera.log, Log{kCommand27});

    // Command 28 fails: its result, and the count is already written.
    camera.transact[27] = {Word16(20)};
    camera.transact[28] = {Fails(0x2003)};
    EXPECT_EQ(QsGetCamData(record, 18, &size, count.bytes), 0x2003u);
    EXPECT_EQ(count.value(), 2u);
}

TEST_F(LiveItems, EntriesAskEachByteCount)
{
    std::uint32_t size = 0;
    ASSERT_EQ(QsGetCamData(record, 19, &size, nullptr), RESULT_OK);
    EXPECT_EQ(size, 21u);
    EXPECT_EQ(camera.log, Log{kCommand27});

    camera.log.clear();
    Bytes buffer(21, 0xAA);
    size = 0;
    ASSERT_EQ(QsGetCamData(record, 19, &size, buffer.data()), RESULT_OK);
    EXPECT_EQ(size, 21u);
    EXPECT_EQ(camera.log, (Log{kCommand27, Command28(26), Command29(0, 1, 5), Command29(2, 1, 3),
                               Command29(0, 2, 0)}));
    // Quality, kind, size code, byte count (little-endian).
    EXPECT_EQ(buffer, (Bytes{5, 1, 0, 0xE8, 0x03, 0, 0,  //
                             3, 1, 2, 0xD0, 0x07, 0, 0,  //
                             0, 2, 0, 0x04, 0x03, 0x02, 0x01}));
}

TEST_F(LiveItems, EntriesFailures)
{
    Bytes buffer(21, 0xAA);
    const Bytes untouched = buffer;

    // Command 27: nothing written, not even the size slot.
    camera.transact[27] = {Fails(0x2002)};
    std::uint32_t size = 0x55555555;
    EXPECT_EQ(QsGetCamData(record, 19, &size, buffer.data()), 0x2002u);
    EXPECT_EQ(size, 0x55555555u);

    // Command 28: the size slot, not the buffer.
    camera.transact[27] = {Word16(26)};
    camera.transact[28] = {Fails(0x2003)};
    EXPECT_EQ(QsGetCamData(record, 19, &size, buffer.data()), 0x2003u);
    EXPECT_EQ(size, 21u);
    EXPECT_EQ(buffer, untouched);

    // Command 29 fails for the third entry: the calls stop there.
    camera.log.clear();
    camera.transact[28] = {QualityTable({{1, 0, 5}, {1, 2, 3}, {2, 0, 0}})};
    camera.transact[29] = {Word32(1), Word32(2), Fails(0x2004), Word32(4)};
    size = 0;
    EXPECT_EQ(QsGetCamData(record, 19, &size, buffer.data()), 0x2004u);
    EXPECT_EQ(size, 21u);
    EXPECT_EQ(buffer, untouched);
    EXPECT_EQ(camera.log.size(), 5u);
}

// Nothing is cached: every call asks the camera anew.
TEST_F(LiveItems, EveryCallAsksAgain)
{
    std::uint32_t size = 0;
    ItemWord count;
    ASSERT_EQ(QsGetCamData(record, 18, &size, count.bytes), RESULT_OK);
    EXPECT_EQ(count.value(), 3u);
    camera.transact[27] = {Word16(8 + 6)};
    camera.transact[28] = {QualityTable({{1, 0, 5}})};
    ASSERT_EQ(QsGetCamData(record, 18, &size, count.bytes), RESULT_OK);
    EXPECT_EQ(count.value(), 1u);
    ASSERT_EQ(QsGetCamData(record, 19, &size, nullptr), RESULT_OK);
    EXPECT_EQ(size, 7u);
}

// A table length of 0xFFFF: every one of the 10921 entries is asked for.
TEST_F(LiveItems, LargestTable)
{
    camera.transact[27] = {Word16(0xFFFF)};
    camera.transact[28] = {Answer()};
    camera.transact[29] = {Word32(9)};
    std::uint32_t size = 0;
    ASSERT_EQ(QsGetCamData(record, 19, &size, nullptr), RESULT_OK);
    ASSERT_EQ(size, 7u * 10921u);
    Bytes buffer(size + 8, 0xAA);
    ASSERT_EQ(QsGetCamData(record, 19, &size, buffer.data()), RESULT_OK);
    EXPECT_EQ(camera.byteCountParameters.size(), 10921u);
    EXPECT_EQ(Bytes(buffer.end() - 15, buffer.end()),
              (Bytes{0, 0, 0, 9, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
}

TEST_F(LiveItems, ExceptionsStopInTheLibrary)
{
    for (const std::uint32_t command : {27u, 28u, 29u}) {
        SCOPED_TRACE(command);
        Arm();
        camera.transact[command] = {Throws()};
        const long before = camdata::seam::Outstanding();
        Bytes buffer(21, 0xAA);
        std::uint32_t size = 0;
        EXPECT_EQ(QsGetCamData(record, 19, &size, buffer.data()), RESULT_INVALID_PARAMETER);
        EXPECT_EQ(buffer, Bytes(21, 0xAA));
        EXPECT_EQ(camdata::seam::Outstanding(), before);
    }
}

// Item 18 writes its count only once command 28 has returned, so an
// exception in either command leaves its buffer as it was; so does one in
// the command 27 of item 19's size query, which has no buffer.
TEST_F(LiveItems, ExceptionsLeaveTheBufferOfItem18)
{
    struct Case {
        std::uint32_t item;
        std::uint32_t command;
        bool withBuffer;
    };
    for (const Case c : {Case{18, 27, true}, Case{18, 28, true}, Case{19, 27, false}}) {
        SCOPED_TRACE(std::to_string(c.item) + " " + std::to_string(c.command));
        Arm();
        camera.transact[c.command] = {Throws()};
        const long before = camdata::seam::Outstanding();
        Bytes buffer(8, 0xAA);
        std::uint32_t size = 0;
        EXPECT_EQ(QsGetCamData(record, c.item, &size, c.withBuffer ? buffer.data() : nullptr),
                  RESULT_INVALID_PARAMETER);
        EXPECT_EQ(buffer, Bytes(8, 0xAA));
        EXPECT_EQ(camdata::seam::Outstanding(), before);
        EXPECT_EQ(camera.log.back().rfind("Transact 7 " + std::to_string(c.command), 0), 0u);
    }
}

// Scratch areas that cannot be made: RESULT_INVALID_PARAMETER, the buffer
// as it was, nothing left allocated.
TEST_F(LiveItems, ExhaustedMemory)
{
    for (const std::uint32_t item : {18u, 19u}) {
        for (std::size_t n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(item) + " " + std::to_string(n));
            ASSERT_LT(n, 10u);
            Bytes buffer(21, 0xAA);
            std::uint32_t size = 0;
            const long before = camdata::seam::Outstanding();
            camdata::seam::FailAllocationNumber(n);
            const std::uint32_t result = QsGetCamData(record, item, &size, buffer.data());
            camdata::seam::FailAllocationNumber(0);
            EXPECT_EQ(camdata::seam::Outstanding(), before);
            if (result == RESULT_OK) {
                break;
            }
            EXPECT_EQ(result, RESULT_INVALID_PARAMETER);
            EXPECT_EQ(buffer, Bytes(21, 0xAA));
        }
    }
}

TEST_F(LiveItems, UnservedItemCodes)
{
    for (const std::uint32_t item : {0u, 21u, 0xFFFFFFFFu}) {
        std::uint32_t size = 0x55555555;
        std::uint32_t buffer = 0xAAAAAAAA;
        EXPECT_EQ(QsGetCamData(record, item, &size, &buffer), RESULT_INVALID_PARAMETER);
        EXPECT_EQ(size, 0x55555555u);
        EXPECT_EQ(buffer, 0xAAAAAAAAu);
    }
    EXPECT_TRUE(camera.log.empty());
}

}  // namespace
}  // namespace camdata::test
