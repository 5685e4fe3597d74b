// ByteWriter::Field: a text in a fixed-width field, cut to leave room for
// its NUL and zero-padded to the width; counting takes the width alone.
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

}  // namespace
}  // namespace camdata
