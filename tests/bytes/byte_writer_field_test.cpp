// ByteWriter::Field: a text in a fixed-width field, cut to leave room for
// its NUL and zero-padded to the width; counting takes the width alone.
// ByteWriter::Records: a run of fixed-width records, each written through
// a writer of its own; a record written short or long is reported.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bytes/byte_writer.h"

namespace camdata {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

TEST(ByteWriterField, CutsAndPadsTheText)
{
    const struct {
        const char *text;
        std::size_t width;
        std::string expected;
    } cases[] = {
        {"Large", 8, std::string("Large\0\0\0", 8)},
        {"abcdefg", 8, std::string("abcdefg\0", 8)},      // just fits with its NUL
        {"abcdefgh", 8, std::string("abcdefg\0", 8)},     // one too many: cut
        {"abcdefghijkl", 8, std::string("abcdefg\0", 8)},
        {"", 4, std::string(4, '\0')},
        {"x", 1, std::string(1, '\0')},                   // room for the NUL only
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ByteWriter counter;
        counter.Field(c.text, c.width);
        EXPECT_EQ(counter.size(), c.width);

        Bytes area(c.width + 2, 0xEE);
        ByteWriter out(area.data(), c.width);
        out.Field(c.text, c.width);
        EXPECT_FALSE(out.overflowed());
        EXPECT_EQ(out.size(), c.width);
        Bytes expected = Of(c.expected);
        expected.push_back(0xEE);
        expected.push_back(0xEE);
        EXPECT_EQ(area, expected);
    }
}

// Counting reads no text: a one-byte text without its NUL counts as well
// as any (reading it would run past it, which AddressSanitizer and
// valgrind report).
TEST(ByteWriterField, CountingReadsNoText)
{
    const char *unterminated = new char('x');
    ByteWriter counter;
    counter.U8(1);
    counter.Field(unterminated, 64);
    EXPECT_EQ(counter.size(), 65u);
    delete unterminated;
}

// A field that does not fit writes nothing and marks the writer.
TEST(ByteWriterField, AFieldPastTheCapacityWritesNothing)
{
    Bytes area(8, 0xEE);
    ByteWriter out(area.data(), 6);
    out.U8(7);
    out.Field("Large", 8);
    EXPECT_TRUE(out.overflowed());
    EXPECT_EQ(area, (Bytes{7, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(ByteWriterRecords, WritesEachRecordInItsPlace)
{
    const std::uint8_t values[] = {1, 2, 3};
    ByteWriter counter;
    counter.Records<3>(3, [](std::size_t, ByteWriter &) {});  // counting never fills
    EXPECT_EQ(counter.size(), 9u);
    EXPECT_FALSE(counter.overflowed());

    Bytes area(10, 0xEE);
    ByteWriter out(area.data(), 9);
    out.Records<3>(3, [&values](std::size_t i, ByteWriter &record) {
        record.U8(values[i]);
        record.U16(static_cast<std::uint16_t>(0x100 * values[i] + 0xAA));
    });
    EXPECT_FALSE(out.overflowed());
    EXPECT_EQ(out.size(), 9u);
    EXPECT_EQ(area, (Bytes{1, 0xAA, 1, 2, 0xAA, 2, 3, 0xAA, 3, 0xEE}));
}

TEST(ByteWriterRecords, ARecordWrittenShortOrLongIsReported)
{
    for (const std::size_t written : {std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(written);
        Bytes area(6, 0xEE);
        ByteWriter out(area.data(), 4);
        out.Records<2>(2, [written](std::size_t, ByteWriter &record) {
            for (std::size_t i = 0; i < written; ++i) {
                record.U8(7);
            }
        });
        EXPECT_TRUE(out.overflowed());
        // Nothing lands outside the records' run.
        EXPECT_EQ(area[4], 0xEE);
        EXPECT_EQ(area[5], 0xEE);
    }
}

}  // namespace
}  // namespace camdata
