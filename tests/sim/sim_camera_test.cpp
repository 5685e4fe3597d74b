// The library driven by the simulated camera, through the public interface
// only: the sample cameras read back item by item, the calls the camera
// received, and failures injected by the description.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "camdata/sim.h"
#include "sim_samples.h"

namespace camdata::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;
using camdata::sim::CameraDescription;
using camdata::sim::SimulatedCamera;

// Builds a simulated camera from a text description, opens a record on it through the public
// calls, and compares each item's bytes with expected values. The camera logs the calls it
// receives, so the tests also show which items are answered from the record and which go back to
// the camera. Small helpers build the expected little-endian integers, text and size records.
// Failure cases add a line to the description that makes a chosen call return a given result.
CameraDescription Parse(const std::string &text)
{
    CameraDescription description;
    std::string error;
    EXPECT_TRUE(camdata::sim::ParseCameraDescription(text, &description, &error)) << error;
    return description;
}

Lines CallLines(const SimulatedCamera &camera)
{
    Lines lines;
    // Each call becomes one line of text with its handle, arguments and result, so a whole
    // sequence can be compared at once and a mismatch can be read in the test output.
    for (const camdata::sim::Call &call : camera.calls()) {
        lines.push_back(camdata::sim::FormatCall(call));
    }
    return lines;
}

// A record of the camera, released at the end of the test.
struct Record {
    CamData *record = nullptr;
    ~Record() { QsCamDataRelease(record); }
};

// The item's bytes: a size query, then a buffer of exactly that size.
Bytes Item(CamData *record, std::uint32_t item)
{
    std::uint32_t size = 0;
    EXPECT_EQ(QsGetCamData(record, item, &size, nullptr), RESULT_OK) << item;
    Bytes bytes(size);
    std::uint32_t filled = 0;
    // The fill call reports its size into a fresh variable, so a stale value cannot hide a missing
    // write. For an empty item the data pointer may be null, which makes this a second size query;
    // both then report 0.
    EXPECT_EQ(QsGetCamData(record, item, &filled, bytes.data()), RESULT_OK) << item;
    EXPECT_EQ(filled, size) << item;
    return bytes;
}

Bytes Le32(std::initializer_list<std::uint32_t> values)
{
    Bytes bytes;
    for (std::uint32_t value : values) {
        // Shifting out the low byte first gives the same bytes on a host of either byte order.
        for (unsigned i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    return bytes;
}

Bytes Le16(std::uint16_t value)
{
    return Bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

Bytes Text(const std::string &text)
{
    Bytes bytes(text.begin(), text.end());
    // The terminating zero belongs to the item, so an empty text is one zero byte and not an empty
    // buffer.
    bytes.push_back(0);
    return bytes;
}

// One 72-byte record of item 8.
Bytes ImageSizeRecord(const std::string &label, std::uint32_t width, std::uint32_t height)
{
    Bytes bytes(label.begin(), label.end());
    // The label is padded with zeros to 64 bytes; the two 4-byte sizes bring the record to 72.
    bytes.resize(64, 0);
    const Bytes sizes = Le32({width, height});
    bytes.insert(bytes.end(), sizes.begin(), sizes.end());
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(SimulatedCamera, ModelK40ReadsBackItemByItem)
{
    SimulatedCamera camera(Parse(kSample_model_k40));
    // Declared after the camera and so destroyed before it: the record is released while its
    // connection still exists.
    Record r;
    ASSERT_EQ(QsCamDataResetByConnection(&camera, 1, &r.record), RESULT_OK);
    // Opening the record makes exactly these four calls, in this order.
    EXPECT_EQ(CallLines(camera),
              (Lines{"GetIdentity(handle 1) -> 0", "GetDeviceData(handle 1, code 7) -> 0",
                     "GetTableSize(handle 1) -> 0", "GetDeviceData(handle 1, code 9) -> 0"}));
    // Starting with an empty log lets the check after item 20 prove that none of the items between
    // reached the camera.
    camera.ClearCalls();

    EXPECT_EQ(Item(r.record, 1), Le32({0x12}));
    EXPECT_EQ(Item(r.record, 2), Text("Model K40"));
    EXPECT_EQ(Item(r.record, 3), Text(""));
    EXPECT_EQ(Item(r.record, 4), Le16(2));
    EXPECT_EQ(Item(r.record, 5), Le16(1));
    EXPECT_EQ(Item(r.record, 6), Le16(1));
    // Item 7 is the number of 72-byte records that item 8 holds.
    EXPECT_EQ(Item(r.record, 7), Le32({2}));
    EXPECT_EQ(Item(r.record, 8),
              Concat({ImageSizeRecord("Large", 1600, 1200), ImageSizeRecord("Medium1", 800, 600)}));
    EXPECT_EQ(Item(r.record, 9), Le16(1));
    EXPECT_EQ(Item(r.record, 10), Le32({0x1F00}));
    // The bounds are inclusive: 0 to 159 and 0 to 119 span the 160 by 120 that item 16 gives.
    EXPECT_EQ(Item(r.record, 11), Le32({0, 159, 0, 119}));
    EXPECT_EQ(Item(r.record, 12), Le32({0}));
    EXPECT_EQ(Item(r.record, 13), Le32({0x11111}));
    EXPECT_EQ(Item(r.record, 14), Le32({0}));
    EXPECT_EQ(Item(r.record, 15), Le32({0}));
    EXPECT_EQ(Item(r.record, 16), Le32({160, 120}));
    EXPECT_EQ(Item(r.record, 17), Le32({1}));
    EXPECT_EQ(Item(r.record, 20), Le16(0));
    EXPECT_TRUE(camera.calls().empty());

    // The live items ask the camera: 5 entries in its quality table.
    EXPECT_EQ(Item(r.record, 18), Le32({5}));
    // Item() asks twice, for the size and for the bytes, yet only one pair of commands is logged,
    // so one of the two calls is answered without the camera.
    EXPECT_EQ(CallLines(camera),
              (Lines{"Transact(handle 1, command 27, parameter 27 00 00 00, reply 2) -> 0",
                     "Transact(handle 1, command 28, parameter 27 00 00 00, reply 38) -> 0"}));
    camera.ClearCalls();
    // An entry takes 7 bytes: three single bytes and then a 32-bit little-endian number, so 00 F4
    // 0E 00 is 0x0EF400 = 979968.
    EXPECT_EQ(Item(r.record, 19),
              (Bytes{5, 1, 0, 0x00, 0xF4, 0x0E, 0x00,  // 979968
                     3, 1, 0, 0x00, 0x8C, 0x09, 0x00,  // 625664
                     5, 1, 1, 0x00, 0x08, 0x07, 0x00,  // 460800
                     3, 1, 1, 0x00, 0x98, 0x04, 0x00,  // 301056
                     0, 2, 0, 0x00, 0x00, 0x10, 0x00}));  // 1048576
    const Lines calls = CallLines(camera);
    ASSERT_EQ(calls.size(), 1u + 2u + 5u);  // size query: 27; fill: 27, 28, 29 x 5
    EXPECT_EQ(calls[2], "Transact(handle 1, command 28, parameter 27 00 00 00, reply 38) -> 0");
    // The parameter carries the entry's first three bytes in reverse: 5, 1, 0 in item 19 is asked
    // for as 00 01 05. Calls 3 to 7 are the five entries in table order.
    EXPECT_EQ(calls[3], "Transact(handle 1, command 29, parameter 00 01 05, reply 4) -> 0");
    EXPECT_EQ(calls[7], "Transact(handle 1, command 29, parameter 00 02 00, reply 4) -> 0");
}

TEST(SimulatedCamera, CatalogueModelAsksNothingMore)
{
    SimulatedCamera camera(Parse(kSample_model_k10));
    Record r;
    ASSERT_EQ(QsCamDataResetByConnection(&camera, 3, &r.record), RESULT_OK);
    EXPECT_EQ(Item(r.record, 2), Text("Model K10"));
    EXPECT_EQ(Item(r.record, 1), Le32({0x101}));
    EXPECT_EQ(Item(r.record, 18), Le32({9}));  // the catalogue's entries
    // Nine entries of 7 bytes each, in step with the count in item 18.
    EXPECT_EQ(Item(r.record, 19).size(), 63u);
    // The log was not cleared, so it covers the opening and the items read above: the identity
    // alone was asked for, under the handle 3 given at the start.
    EXPECT_EQ(CallLines(camera), Lines{"GetIdentity(handle 3) -> 0"});
}

TEST(SimulatedCamera, HostileCameraReadsSafely)
{
    SimulatedCamera camera(Parse(kSample_hostile));
    Record r;
    ASSERT_EQ(QsCamDataResetByConnection(&camera, 1, &r.record), RESULT_OK);
    EXPECT_EQ(camera.calls().size(), 4u);  // low 16 bits 0x0600: GetTableSize asked
    EXPECT_EQ(Item(r.record, 1), Le32({0xDEADBEEF}));
    // The expected text has 31 characters; with its terminating zero the item fills 32 bytes.
    EXPECT_EQ(Item(r.record, 2), Text("A model name of 32 bytes, no NU"));
    EXPECT_EQ(Item(r.record, 7), Le32({4}));
    // A record with an empty label and a size of 1 by 1 is passed on in its place, not skipped,
    // and item 7 counts it.
    EXPECT_EQ(Item(r.record, 8),
              Concat({ImageSizeRecord("Large", 1600, 1200), ImageSizeRecord("", 1, 1),
                      ImageSizeRecord("Medium1", 800, 600), ImageSizeRecord("Small", 640, 480)}));
    EXPECT_EQ(Item(r.record, 11), Le32({0, 0, 0, 0}));
    EXPECT_EQ(Item(r.record, 10), Le32({0xF00}));
    EXPECT_EQ(Item(r.record, 6), Le16(1));
    EXPECT_EQ(Item(r.record, 20), Le16(0));
    EXPECT_EQ(Item(r.record, 18), Le32({0}));  // a table length below 8
    // With no entries counted, item 19 succeeds with a size of 0.
    EXPECT_EQ(Item(r.record, 19), Bytes{});
}

TEST(SimulatedCamera, OlderCameraIsNotAskedForItsTableSize)
{
    // 0x05FF is one below the 0x0600 at which the table size is asked for. The description does
    // give a table size, so its absence from the log is the library's choice.
    SimulatedCamera camera(Parse("identity \"Model K40\"\nversion 0x05FF\ntable-size 60\n"));
    Record r;
    ASSERT_EQ(QsCamDataResetByConnection(&camera, 1, &r.record), RESULT_OK);
    EXPECT_EQ(CallLines(camera),
              (Lines{"GetIdentity(handle 1) -> 0", "GetDeviceData(handle 1, code 7) -> 0",
                     "GetDeviceData(handle 1, code 9) -> 0"}));
}

// Failures injected by the description: each result comes back unchanged.
TEST(SimulatedCamera, InjectedFailures)
{
    {
        // A fail line names the call, which occurrence of it fails, counted from 1, and the result
        // it returns.
        SimulatedCamera camera(Parse("identity \"Model K40\"\nfail GetIdentity 1 5\n"));
        CamData *out = nullptr;
        EXPECT_EQ(QsCamDataResetByConnection(&camera, 1, &out), 5u);
        EXPECT_EQ(out, nullptr);
        // The first failure ends the opening: no further call follows, and the caller's pointer
        // stays null.
        EXPECT_EQ(CallLines(camera), Lines{"GetIdentity(handle 1) -> 0x5"});
    }
    {
        // The block (the second GetDeviceData call) fails: nothing handed out.
        SimulatedCamera camera(Parse(std::string(kSample_model_k40) + "fail GetDeviceData 2 0x2019\n"));
        CamData *out = nullptr;
        EXPECT_EQ(QsCamDataResetByConnection(&camera, 1, &out), 0x2019u);
        EXPECT_EQ(out, nullptr);
    }
    {
        // The version word fails: not examined, so the build goes on with 44.
        SimulatedCamera camera(Parse(std::string(kSample_model_k40) + "fail GetDeviceData 1 0x2002\n"));
        Record r;
        EXPECT_EQ(QsCamDataResetByConnection(&camera, 1, &r.record), RESULT_OK);
        // One call fewer than the usual four: without a version word the table size is not asked
        // for.
        EXPECT_EQ(camera.calls().size(), 3u);
    }
    {
        // Command 29 for the third entry fails: item 19 returns its result
        // with the size slot written and the buffer untouched.
        SimulatedCamera camera(Parse(std::string(kSample_model_k40) + "fail Transact 5 0x2002\n"));
        Record r;
        ASSERT_EQ(QsCamDataResetByConnection(&camera, 1, &r.record), RESULT_OK);
        // Room for exactly five entries of 7 bytes. The 0xAA filling would show it if the two
        // entries fetched before the failure had been written early.
        Bytes buffer(35, 0xAA);
        std::uint32_t size = 0;
        // There is no size query here, so the fill's own commands are 27, 28 and then 29 per
        // entry, which makes the third 29 the fifth Transact.
        EXPECT_EQ(QsGetCamData(r.record, 19, &size, buffer.data()), 0x2002u);
        EXPECT_EQ(size, 35u);
        EXPECT_EQ(buffer, Bytes(35, 0xAA));
        // Four calls from the opening and five Transacts: the remaining two entries are not asked
        // for after the failure.
        EXPECT_EQ(camera.calls().size(), 4u + 5u);
    }
}

}  // namespace
}  // namespace camdata::test
