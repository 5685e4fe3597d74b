// Texts on the wire: 8-bit texts to UTF-16, PTP strings, and the library's
// own string form turned into a PTP string.
#include <gtest/gtest.h>

#include <string>

#include "../fake_property_source.h"
#include "ptpcam/ptp/ptp_string.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::LibraryString;

Bytes Written(const std::u16string &units)
{
    Bytes out(600, 0xCC);
    WireWriter writer(out.data(), out.size());
    WritePtpString(writer, units);
    out.resize(writer.size());
    return out;
}

TEST(TextToUtf16, ReadsUtf8AndFallsBackToOneCharacterPerByte)
{
    struct Case {
        std::string text;
        std::u16string units;
    };
    const Case cases[] = {
        {"Model K10", u"Model K10"},
        {"", u""},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},        // two-byte UTF-8
        {"\xE2\x82\xAC", u"\u20AC"},                    // three-byte UTF-8
        {"\xF0\x9F\x93\xB7", u"\U0001F4F7"},            // four-byte: a surrogate pair
        {"caf\xE9", u"caf\u00E9"},                      // not UTF-8: Latin-1
        {"\xC0\xAF", u"\u00C0\u00AF"},                  // overlong form: not UTF-8
        {"\xED\xA0\x80", u"\u00ED\u00A0\u0080"},        // encoded surrogate: not UTF-8
        {"\xE2\x82", u"\u00E2\u0082"},                  // cut short: not UTF-8
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextToUtf16(c.text), c.units) << c.text;
    }
}

TEST(TextToUtf16, CutsAtTheLongestPtpStringWithoutSplittingAPair)
{
    EXPECT_EQ(TextToUtf16(std::string(259, 'x')).size(), kMaxPtpStringUnits);
    // 253 ASCII characters and a pair that would need units 254 and 255.
    const std::u16string cut = TextToUtf16(std::string(253, 'x') + "\xF0\x9F\x93\xB7");
    EXPECT_EQ(cut, std::u16string(253, u'x'));
}

TEST(WritePtpString, CountsUnitsWithTheTerminator)
{
    EXPECT_EQ(Written(u""), (Bytes{0x00}));
    EXPECT_EQ(Written(u"AB"), (Bytes{0x03, 'A', 0, 'B', 0, 0, 0}));
    const Bytes longest = Written(std::u16string(300, u'y'));
    ASSERT_EQ(longest.size(), 1u + 2u * 255u);
    EXPECT_EQ(longest[0], 255);
    EXPECT_EQ(longest[longest.size() - 2], 0);
    EXPECT_EQ(longest[longest.size() - 1], 0);
}

TEST(ConvertLibraryString, GivesTheTextBeforeTheNulAsAPtpString)
{
    const Bytes field = LibraryString("Model K10");
    WireReader reader(field.data(), field.size());
    Bytes out(64, 0);
    WireWriter writer(out.data(), out.size());
    ASSERT_TRUE(ConvertLibraryString(reader, writer));
    EXPECT_TRUE(reader.at_end());
    out.resize(writer.size());
    Bytes expected = {10};
    for (char c : std::string("Model K10")) {
        expected.push_back(static_cast<std::uint8_t>(c));
        expected.push_back(0);
    }
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(out, expected);
}

TEST(ConvertLibraryString, RefusesAShortValueOrAFieldWithoutNul)
{
    Bytes short_value = LibraryString("abc");
    short_value.pop_back();
    Bytes no_nul(261, 'z');
    for (const Bytes &value : {short_value, no_nul}) {
        WireReader reader(value.data(), value.size());
        WireWriter counter;
        EXPECT_FALSE(ConvertLibraryString(reader, counter));
    }
    // The longest text the field holds: 259 characters, cut to 254 on the wire.
    Bytes longest(261, 'w');
    longest[260] = 0;
    WireReader reader(longest.data(), longest.size());
    WireWriter counter;
    EXPECT_TRUE(ConvertLibraryString(reader, counter));
    EXPECT_EQ(counter.size(), 1u + 2u * 255u);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
