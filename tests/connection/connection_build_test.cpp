// QsCamDataResetByConnection driven by a scripted connection: the order of
// the calls, what is read from the camera's records, and what happens when
// the camera, the memory or the connection object fail.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/allocation_seam.h"
#include "camdata/camdata.h"
#include "base/record.h"
#include "connection/device_block.h"
#include "connection/item_word.h"
#include "connection/scripted_connection.h"

namespace camdata::test {
namespace {

using Log = std::vector<std::string>;

CamData *const kEarlier = reinterpret_cast<CamData *>(0x1234);

struct Built {
    std::uint32_t result = 0;
    CamData *record = kEarlier;
    ~Built()
    {
        if (record != kEarlier) {
            QsCamDataRelease(record);
        }
    }
};

void Build(ScriptedConnection &camera, Built &built, std::uint32_t handle = 7)
{
    built.result = QsCamDataResetByConnection(&camera, handle, &built.record);
}

// "Model K40", a camera the catalogue does not know: version 0x0600, 60
// table entries.
DeviceBlock K40Block()
{
    DeviceBlock block(60);
    block.ModelId(0x12)
        .ModelName("Model K40")
        .ImageSizeCount(3)
        .ImageSize(0, "Large:J", 1600, 1200)
        .ImageSize(1, "KVX:J", 0, 0)
        .ImageSize(2, "Medium 1:J", 800, 600)
        .Thumbnail(119, 0, 159, 0)
        .CapabilityCount(52)
        .Capability(1, 0xC0000000)
        .Capability(40, 0xA0000000);
    return block;
}

ScriptedConnection K40Camera()
{
    ScriptedConnection camera;
    camera.tableSize = Word32(60);
    camera.block = K40Block().answer();
    return camera;
}

TEST(ConnectionBuild, ModelK40FieldByField)
{
    ScriptedConnection camera = K40Camera();
    Built built;
    Build(camera, built, 0xCAFE);
    ASSERT_EQ(built.result, RESULT_OK);
    EXPECT_EQ(camera.log, (Log{"GetIdentity 51966", "GetDeviceData 51966 7", "GetTableSize 51966",
                               "GetDeviceData 51966 9"}));
    const CamData &r = *built.record;
    EXPECT_EQ(r.modelCode, nullptr);
    EXPECT_STREQ(r.modelName, "Model K40");
    EXPECT_EQ(r.modelId, 0x12u);
    EXPECT_EQ(r.reservedWord, 0u);
    EXPECT_STREQ(r.reservedText1, "dummy");
    EXPECT_STREQ(r.reservedText2, "dummy");
    EXPECT_STREQ(r.aliasList, "");
    ASSERT_EQ(r.imageSizeCount, 2u);
    EXPECT_STREQ(r.imageSizes[0].name, "Large");
    EXPECT_EQ(r.imageSizes[0].width, 1600u);
    EXPECT_EQ(r.imageSizes[0].height, 1200u);
    EXPECT_STREQ(r.imageSizes[1].name, "Medium1");
    EXPECT_EQ(r.imageSizes[1].width, 800u);
    EXPECT_EQ(r.imageSizes[1].height, 600u);
    EXPECT_EQ(r.thumbnailArea.left, 0u);
    EXPECT_EQ(r.thumbnailArea.right, 159u);
    EXPECT_EQ(r.thumbnailArea.top, 0u);
    EXPECT_EQ(r.thumbnailArea.bottom, 119u);
    EXPECT_EQ(r.item10Mask, 0x1F00u);
    EXPECT_EQ(r.item6Flag, 1u);
    EXPECT_EQ(r.item5Flag, 1u);
    EXPECT_EQ(r.item17Flag, 1u);
    EXPECT_EQ(r.item12Flags, 0u);
    EXPECT_EQ(r.item13Flags, 0x11111u);
    EXPECT_EQ(r.item14Level, 0u);
    EXPECT_EQ(r.item15Flag, 0u);
    EXPECT_EQ(r.item20Flag, 0u);
    EXPECT_EQ(r.item4Code, 2u);
    EXPECT_EQ(r.item9Flag, 1u);
    EXPECT_EQ(r.qualityEntryCount, 0u);
    EXPECT_EQ(r.qualityEntries, nullptr);
    EXPECT_EQ(r.connection, &camera);
    EXPECT_EQ(r.deviceHandle, 0xCAFEu);
}

// The version word and the table size decide the calls and the room of the
// block; the block is zero-filled when the camera gets it.
struct RoomCase {
    const char *name;
    Answer version;
    Answer tableSize;
    bool asksTableSize;
    std::size_t blockBytes;
};

TEST(ConnectionBuild, VersionAndTableSizeGiveTheRoom)
{
    const RoomCase cases[] = {
        {"below 0x600", Word32(0x05FF), Word32(60), false, 832},
        {"0x600", Word32(0x0600), Word32(60), true, 896},
        {"upper half ignored", Word32(0x12340600), Word32(60), true, 896},
        {"upper half only", Word32(0x06000000), Word32(60), false, 832},
        {"version call fails", Word32(0x0700, 0x2002), Word32(60), true, 896},
        {"version call fails, writes nothing", Fails(0x2002), Word32(60), false, 832},
        {"table size fails, writes nothing", Word32(0x0600), Fails(0x2002), true, 832},
        {"table size fails, stores 60", Word32(0x0600), Word32(60, 0x2002), true, 896},
        {"table size 0", Word32(0x0600), Word32(0), true, 656},
        {"table size capped", Word32(0x0600), Word32(0xFFFFFFFF), true, 656 + 4 * 0xFFFF},
        // 0x10000 is also 0x0100 stored in the other byte order: more room,
        // never less, as for 60 so stored.
        {"table size 0x10000", Word32(0x0600), Word32(0x10000), true, 656 + 4 * 0xFFFF},
        {"60 byte-swapped", Word32(0x0600), Word32(0x3C000000), true, 656 + 4 * 0xFFFF},
    };
    for (const RoomCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedConnection camera;
        camera.version = c.version;
        camera.tableSize = c.tableSize;
        Built built;
        Build(camera, built);
        ASSERT_EQ(built.result, RESULT_OK);
        const Log expected = c.asksTableSize
                                 ? Log{"GetIdentity 7", "GetDeviceData 7 7", "GetTableSize 7",
                                       "GetDeviceData 7 9"}
                                 : Log{"GetIdentity 7", "GetDeviceData 7 7", "GetDeviceData 7 9"};
        EXPECT_EQ(camera.log, expected);
        EXPECT_GE(camera.blockBytes, c.blockBytes);
        // The allocator may round up: to its granule, or to a page for a
        // block it maps.
        EXPECT_LT(camera.blockBytes, c.blockBytes + (c.blockBytes > 65536 ? 4096 : 32));
        EXPECT_TRUE(camera.blockWasZero);
    }
}

// The version word is camera bytes, little-endian on every host: the
// bytes 00 06 00 00 are version 0x0600 and ask for the table size, also on
// a big-endian host, where reading the area as a native integer gave
// 0x00060000 (version 0), the room of 44 and, from a camera with 60 entries,
// item 20 cleared. The bytes 00 00 06 00 (a big-endian 0x0600) are
// version 0 everywhere.
TEST(ConnectionBuild, VersionWordIsLittleEndianOnEveryHost)
{
    const struct {
        const char *name;
        std::vector<std::uint8_t> versionBytes;
        bool asksTableSize;
        std::uint32_t item20Flag;
    } cases[] = {
        {"little-endian 0x0600", {0x00, 0x06, 0x00, 0x00}, true, 1},
        {"little-endian 0x0601, upper half set", {0x01, 0x06, 0x34, 0x12}, true, 1},
        {"big-endian 0x0600", {0x00, 0x00, 0x06, 0x00}, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedConnection camera;
        camera.version.bytes = c.versionBytes;
        camera.tableSize = Word32(60);
        DeviceBlock block(60);
        block.ModelName("Model K40").CapabilityCount(52).Capability(51, 0x80000000);
        camera.block = block.answer();
        if (!c.asksTableSize) {
            camera.block.bytes.resize(656 + 4 * 44);  // what fits the older camera's room
        }
        Built built;
        Build(camera, built);
        ASSERT_EQ(built.result, RESULT_OK);
        EXPECT_EQ(camera.blockBytes >= 896, c.asksTableSize) << camera.blockBytes;
        EXPECT_EQ(built.record->item20Flag, c.item20Flag);
        std::uint32_t size = 0;
        ItemWord item20;
        ASSERT_EQ(QsGetCamData(built.record, 20, &size, item20.bytes), RESULT_OK);
        EXPECT_EQ(size, 2u);
        EXPECT_EQ(item20.bytes[0], c.item20Flag);
        EXPECT_EQ(item20.bytes[1], 0u);
    }
}

TEST(ConnectionBuild, IdentityFailureEndsTheCall)
{
    ScriptedConnection camera;
    camera.identity = Fails(5);
    Built built;
    Build(camera, built);
    EXPECT_EQ(built.result, 5u);
    EXPECT_EQ(built.record, kEarlier);
    EXPECT_EQ(camera.log, Log{"GetIdentity 7"});
}

TEST(ConnectionBuild, CatalogueNameGivesTheCatalogueCopy)
{
    ScriptedConnection camera;
    camera.identity = Identity("Model K10");
    Built built;
    Build(camera, built);
    ASSERT_EQ(built.result, RESULT_OK);
    EXPECT_EQ(camera.log, Log{"GetIdentity 7"});
    EXPECT_STREQ(built.record->modelName, "Model K10");
    EXPECT_STREQ(built.record->modelCode, "905");
    EXPECT_EQ(built.record->connection, nullptr);
    EXPECT_EQ(built.record->deviceHandle, 0u);
    // Items 18 and 19 answer from the catalogue data, not the camera.
    std::uint32_t size = 0;
    ItemWord count;
    ASSERT_EQ(QsGetCamData(built.record, 18, &size, count.bytes), RESULT_OK);
    EXPECT_EQ(count.value(), 9u);
    EXPECT_EQ(camera.log, Log{"GetIdentity 7"});
}

// Only the name up to its NUL counts; a camera that writes nothing at all
// reads as an empty name, which no catalogue row answers to.
TEST(ConnectionBuild, IdentityNameIsReadWithinItsField)
{
    struct Case {
        const char *name;
        Answer identity;
        bool catalogue;
    };
    Answer trailing = Identity("Model K10");
    trailing.bytes.resize(68, 'Z');  // bytes after the NUL are not part of the name
    Answer unterminated;
    unterminated.bytes.assign(4, 0);
    unterminated.bytes.resize(68, 'A');  // no NUL within the field
    Answer nothing;                     // writes nothing, succeeds
    const Case cases[] = {
        {"bytes after the NUL", trailing, true},
        {"no NUL within 64 bytes", unterminated, false},
        {"nothing written", nothing, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedConnection camera;
        camera.identity = c.identity;
        Built built;
        Build(camera, built);
        ASSERT_EQ(built.result, RESULT_OK);
        EXPECT_EQ(built.record->connection == nullptr, c.catalogue);
    }
}

// Image-size entries in, (name, width, height) out. DeviceBlock::ImageSizes
// gives entry i width 100 + i and height 200 + i.
struct TokenCase {
    const char *name;
    std::vector<std::string> texts;
    std::vector<std::string> names;
    std::vector<std::uint32_t> widths;
};

TEST(ConnectionBuild, ImageSizeTokens)
{
    const TokenCase cases[] = {
        {"first of equal tokens wins", {"Large:J", "Small:J", "Large:K"}, {"Large", "Small"}, {100, 101}},
        {"dropped entries", {"KVX:J", "KVX", ":J", "Small"}, {}, {}},
        {"KVX is tested before blanks go", {"K VX:J"}, {"KVX"}, {100}},
        {"blanks removed anywhere", {" Medium 1 :J"}, {"Medium1"}, {100}},
        {"cut at the first colon", {"A:B:C"}, {"A"}, {100}},
        {"case counts", {"kvx:J", "Large:J", "large:J"}, {"kvx", "Large", "large"}, {100, 101, 102}},
        {"blanks only: empty name, slot stays empty", {"  :J", "A:J", "  :K", "A:K"}, {"", "A", ""}, {100, 101, 102}},
        {"a fifth name has no room", {"A:1", "B:1", "C:1", "D:1", "E:1"}, {"A", "B", "C", "D"}, {100, 101, 102, 103}},
        {"five empty names: four kept", {" :1", " :2", " :3", " :4", " :5"}, {"", "", "", ""}, {100, 101, 102, 103}},
        {"19 bytes without a colon", {"ABCDEFGHIJKLMNOPQRS:"}, {}, {}},
        {"20 bytes, colon within 19", {"Large:JJJJJJJJJJJJJJ"}, {"Large"}, {100}},
    };
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedConnection camera;
        camera.version = Word32(0x0500);
        camera.block = DeviceBlock().ImageSizes(c.texts).answer();
        Built built;
        Build(camera, built);
        ASSERT_EQ(built.result, RESULT_OK);
        ASSERT_EQ(built.record->imageSizeCount, c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_STREQ(built.record->imageSizes[i].name, c.names[i].c_str());
            EXPECT_EQ(built.record->imageSizes[i].width, c.widths[i]);
            EXPECT_EQ(built.record->imageSizes[i].height, c.widths[i] + 100);
        }
    }
}

// The count at offset 38 is read up to the 16 entries that the block holds:
// bytes past them (the thumbnail words here) are never taken as an entry.
TEST(ConnectionBuild, AtMostSixteenImageSizeEntries)
{
    DeviceBlock block;
    for (std::size_t i = 0; i < 16; ++i) {
        block.ImageSize(i, "KVX:J", 1, 1);
    }
    block.ImageSizeCount(0xFFFFFFFF);
    block.Byte(554, 'Z').Byte(555, ':').Byte(556, 'J');  // where a 17th entry would start
    ScriptedConnection camera;
    camera.version = Word32(0x0500);
    camera.block = block.answer();
    Built built;
    Build(camera, built);
    ASSERT_EQ(built.result, RESULT_OK);
    EXPECT_EQ(built.record->imageSizeCount, 0u);
}

TEST(ConnectionBuild, ModelNameIsReadWithinItsField)
{
    ScriptedConnection camera;
    camera.version = Word32(0x0500);
    camera.block = DeviceBlock().ModelName(std::string(32, 'N')).ModelId(0xFFFFFFFF).answer();
    Built built;
    Build(camera, built);
    ASSERT_EQ(built.result, RESULT_OK);
    EXPECT_EQ(std::string(built.record->modelName), std::string(31, 'N'));
    EXPECT_EQ(built.record->modelId, 0xFFFFFFFFu);
}

// A camera that writes nothing into the block: every field from it is 0
// and the fixed fields hold their values.
TEST(ConnectionBuild, EmptyBlockGivesZerosAndFixedFields)
{
    ScriptedConnection camera;
    Built built;
    Build(camera, built);
    ASSERT_EQ(built.result, RESULT_OK);
    const CamData &r = *built.record;
    EXPECT_STREQ(r.modelName, "");
    EXPECT_EQ(r.modelId, 0u);
    EXPECT_EQ(r.imageSizeCount, 0u);
    EXPECT_EQ(r.item5Flag + r.item17Flag + r.item10Mask + r.item6Flag + r.item12Flags +
                  r.item14Level + r.item15Flag + r.item20Flag,
              0u);
    EXPECT_EQ(r.item13Flags, 0x11111u);
    EXPECT_EQ(r.item4Code, 2u);
    EXPECT_EQ(r.item9Flag, 1u);
    EXPECT_EQ(r.thumbnailArea.left + r.thumbnailArea.right + r.thumbnailArea.top +
                  r.thumbnailArea.bottom,
              0u);
}

TEST(ConnectionBuild, ThumbnailWordsInBlockOrder)
{
    ScriptedConnection camera;
    camera.version = Word32(0x0500);
    camera.block = DeviceBlock().Thumbnail(4, 1, 2, 3).answer();
    Built built;
    Build(camera, built);
    ASSERT_EQ(built.result, RESULT_OK);
    EXPECT_EQ(built.record->thumbnailArea.left, 1u);
    EXPECT_EQ(built.record->thumbnailArea.right, 2u);
    EXPECT_EQ(built.record->thumbnailArea.top, 3u);
    EXPECT_EQ(built.record->thumbnailArea.bottom, 4u);
}

// Capability entries in, capability-derived fields out.
struct CapabilityCase {
    const char *name;
    std::uint16_t count;
    std::vector<std::pair<std::size_t, std::uint32_t>> entries;
    std::uint32_t item5, item17, item10, item6, item12, item14, item15, item20;
};

TEST(ConnectionBuild, CapabilityDerivedFields)
{
    const CapabilityCase cases[] = {
        {"count 0", 0, {{1, 0xC0000000}, {40, 0xE0000000}}, 0, 0, 0, 0, 0, 0, 0, 0},
        {"51 present with value 0", 52, {{51, 0x80000000}}, 0, 0, 0, 0, 0, 0, 0, 1},
        {"51 with bit 31 clear", 52, {{51, 0x7FFFFFFF}}, 0, 0, 0, 0, 0, 0, 0, 0},
        {"51 beyond the count", 51, {{51, 0x80000000}}, 0, 0, 0, 0, 0, 0, 0, 0},
        {"41 bits 30 and 29", 52, {{41, 0xE0000000}}, 0, 0, 0, 0, 0, 100, 0, 0},
        {"41 bit 29", 52, {{41, 0xA0000000}}, 0, 0, 0, 0, 0, 110, 0, 0},
        {"26 all three bits", 52, {{26, 0xF0000000}}, 0, 0, 0, 0, 7, 0, 0, 0},
        {"26 bit 29 only", 52, {{26, 0xA0000000}}, 0, 0, 0, 0, 2, 0, 0, 0},
        {"1 and 33 bit 27", 52, {{1, 0x80000000}, {33, 0x88000000}}, 0, 0, 0xF00, 0, 0, 0, 1, 0},
        {"1 and 33 bit 30", 52, {{1, 0x80000000}, {33, 0xC0000000}}, 0, 0, 0xF00, 1, 0, 0, 0, 0},
        {"1 alone", 52, {{1, 0xC0000000}}, 0, 0, 0x1F00, 1, 0, 0, 0, 0},
        {"33 without 1", 52, {{33, 0xD0000000}}, 0, 0, 0, 0, 0, 0, 1, 0},
        {"40 bit 30", 52, {{40, 0xC0000000}}, 1, 0, 0, 0, 0, 0, 0, 0},
        {"40 bit 29", 52, {{40, 0xA0000000}}, 1, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const CapabilityCase &c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBlock block(60);
        block.CapabilityCount(c.count);
        for (const auto &entry : c.entries) {
            block.Capability(entry.first, entry.second);
        }
        ScriptedConnection camera;
        camera.tableSize = Word32(60);
        camera.block = block.answer();
        Built built;
        Build(camera, built);
        ASSERT_EQ(built.result, RESULT_OK);
        const CamData &r = *built.record;
        EXPECT_EQ(r.item5Flag, c.item5);
        EXPECT_EQ(r.item17Flag, c.item17);
        EXPECT_EQ(r.item10Mask, c.item10);
        EXPECT_EQ(r.item6Flag, c.item6);
        EXPECT_EQ(r.item12Flags, c.item12);
        EXPECT_EQ(r.item14Level, c.item14);
        EXPECT_EQ(r.item15Flag, c.item15);
        EXPECT_EQ(r.item20Flag, c.item20);
    }
}

// A count above the room is read as the room: with room for 52 entries a
// stated count of 65535 still finds entry 51, with room for 51 it cannot
// (entry 51 lies past the block).
TEST(ConnectionBuild, CapabilityCountIsCappedByTheRoom)
{
    for (const std::uint32_t room : {52u, 51u}) {
        SCOPED_TRACE(room);
        DeviceBlock block(room);
        block.CapabilityCount(0xFFFF).Capability(1, 0xC0000000);
        // The last four bytes of the block: entry room - 1 and the 2 bytes
        // after the table.
        block.Capability(room - 1, 0x80000000);
        ScriptedConnection camera;
        camera.tableSize = Word32(room);
        camera.block = block.answer();
        Built built;
        Build(camera, built);
        ASSERT_EQ(built.result, RESULT_OK);
        EXPECT_EQ(built.record->item10Mask, 0x1F00u);
        EXPECT_EQ(built.record->item20Flag, room == 52 ? 1u : 0u);
    }
}

// The block's own failure: its result comes back unchanged, the half-made
// record is freed and the out slot keeps what it held.
TEST(ConnectionBuild, BlockFailureHandsOutNothing)
{
    const long before = camdata::seam::Outstanding();
    ScriptedConnection camera = K40Camera();
    camera.block = K40Block().answer(0x2019);
    Built built;
    Build(camera, built);
    EXPECT_EQ(built.result, 0x2019u);
    EXPECT_EQ(built.record, kEarlier);
    EXPECT_EQ(camdata::seam::Outstanding(), before);
}

// An exception from the caller's connection at any of its calls stops in
// the library: RESULT_INVALID_PARAMETER, nothing left allocated, the out
// slot as it was.
TEST(ConnectionBuild, ConnectionExceptionsStopInTheLibrary)
{
    enum Where { kIdentity, kVersion, kTableSize, kBlock };
    for (const Where where : {kIdentity, kVersion, kTableSize, kBlock}) {
        SCOPED_TRACE(where);
        ScriptedConnection camera = K40Camera();
        (where == kIdentity   ? camera.identity
         : where == kVersion  ? camera.version
         : where == kTableSize ? camera.tableSize
                               : camera.block) = Throws();
        const long before = camdata::seam::Outstanding();
        Built built;
        Build(camera, built);
        EXPECT_EQ(built.result, RESULT_INVALID_PARAMETER);
        EXPECT_EQ(built.record, kEarlier);
        EXPECT_EQ(camdata::seam::Outstanding(), before);
        EXPECT_EQ(camera.log.size(), static_cast<std::size_t>(where) + 1);
    }
}

// Allocation N fails, for N from 1 until the build succeeds: every refused
// build leaves nothing allocated and the out slot as it was.
void FailEachAllocation(ScriptedConnection &camera, std::size_t *allocations)
{
    for (std::size_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 100u);
        camera.log.clear();
        const long before = camdata::seam::Outstanding();
        camdata::seam::FailAllocationNumber(n);
        CamData *out = kEarlier;
        const std::uint32_t result = QsCamDataResetByConnection(&camera, 7, &out);
        camdata::seam::FailAllocationNumber(0);
        if (result == RESULT_OK) {
            ASSERT_NE(out, kEarlier);
            QsCamDataRelease(out);
            EXPECT_EQ(camdata::seam::Outstanding(), before);
            *allocations = n - 1;
            return;
        }
        EXPECT_EQ(result, RESULT_INVALID_PARAMETER);
        EXPECT_EQ(out, kEarlier);
        EXPECT_EQ(camdata::seam::Outstanding(), before);
    }
}

TEST(ConnectionBuild, ExhaustedMemoryOnTheDevicePath)
{
    ScriptedConnection camera = K40Camera();
    std::size_t allocations = 0;
    FailEachAllocation(camera, &allocations);
    // The record (with its texts in its own block) and the DeviceInfoBlock.
    EXPECT_EQ(allocations, 2u);
}

// A catalogue row that answers but cannot be copied is exhausted memory:
// the camera is then asked nothing more.
TEST(ConnectionBuild, ExhaustedMemoryOnTheCataloguePath)
{
    ScriptedConnection camera;
    camera.identity = Identity("Model K10");
    std::size_t allocations = 0;
    FailEachAllocation(camera, &allocations);
    EXPECT_GT(allocations, 0u);
    camdata::seam::FailAllocationNumber(1);
    camera.log.clear();
    CamData *out = kEarlier;
    EXPECT_EQ(QsCamDataResetByConnection(&camera, 7, &out), RESULT_INVALID_PARAMETER);
    camdata::seam::FailAllocationNumber(0);
    EXPECT_EQ(camera.log, Log{"GetIdentity 7"});
}

}  // namespace
}  // namespace camdata::test
