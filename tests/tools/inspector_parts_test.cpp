// The inspector's parts that need no library answer: number parsing, the
// argument parser, the JSON writer, the table formatter, and the decoder of
// DevicePropDesc datasets fed with known bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/commands/arguments.h"
#include "tools/json_value.h"
#include "tools/text/json_writer.h"
#include "tools/text/number.h"
#include "tools/answers/property_desc.h"
#include "tools/text/table.h"
#include "tools/text/text_quote.h"

namespace camdata::test {
namespace {

using camdata::tool::DecodePropDesc;
using camdata::tool::PropDesc;
using camdata::tool::PtpValue;

TEST(InspectorNumber, AcceptsDecimalAndHexUpTo32Bits)
{
    const struct {
        const char *text;
        std::uint32_t value;
    } cases[] = {
        {"0", 0},
        {"257", 257},
        {"007", 7},
        {"0x101", 0x101},
        {"0X1f", 0x1F},
        {"0xd00a", 0xD00A},
        {"4294967295", 0xFFFFFFFFu},
        {"0xFFFFFFFF", 0xFFFFFFFFu},
        {"0x00000000FF", 0xFF},
    };
    for (const auto &c : cases) {
        std::uint32_t value = 12345;
        std::string problem;
        EXPECT_TRUE(camdata::tool::ParseU32(c.text, &value, &problem)) << c.text << ": " << problem;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(InspectorNumber, RejectsMalformedNumbersAndLeavesTheValue)
{
    for (const char *text :
         {"", "0x", "0X", "12abc", "4294967296", "0x100000000", "99999999999999999999", "-1", "+1",
          " 1", "1 ", "0x-1", "0xg", "1e3", "0b101", "0x 1"}) {
        std::uint32_t value = 12345;
        std::string problem;
        EXPECT_FALSE(camdata::tool::ParseU32(text, &value, &problem)) << "'" << text << "'";
        EXPECT_EQ(value, 12345u) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
}

TEST(InspectorArguments, TakesOptionsAnywhereAndStopsAtDoubleDash)
{
    const std::vector<camdata::tool::OptionRow> options = {
        {"context", true}, {"json", false}, {"help", false}};
    camdata::tool::ParsedArguments parsed;
    std::string problem;
    ASSERT_TRUE(camdata::tool::ParseArguments(
        {"--json", "Model K10", "--context=4", "0xD00A", "--", "--help", "-"}, options, &parsed,
        &problem))
        << problem;
    EXPECT_TRUE(parsed.Has("json"));
    EXPECT_FALSE(parsed.Has("help"));
    ASSERT_NE(parsed.Value("context"), nullptr);
    EXPECT_EQ(*parsed.Value("context"), "4");
    EXPECT_EQ(parsed.Positionals(),
              (std::vector<std::string>{"Model K10", "0xD00A", "--help", "-"}));

    ASSERT_TRUE(
        camdata::tool::ParseArguments({"-h", "--context", "", "x"}, options, &parsed, &problem));
    EXPECT_TRUE(parsed.Has("help"));
    EXPECT_EQ(*parsed.Value("context"), "");
    EXPECT_EQ(parsed.Value("json"), nullptr);
}

TEST(InspectorArguments, NamesEachProblem)
{
    const std::vector<camdata::tool::OptionRow> options = {{"context", true}, {"json", false}};
    const struct {
        std::vector<std::string> arguments;
        const char *problem;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--"}, ""},
        {{"--context"}, "option --context needs a value"},
        {{"--json=1"}, "option --json takes no value"},
        {{"--json", "--json"}, "option --json given twice"},
        {{"-7"}, "'-7': numbers are unsigned"},
    };
    for (const auto &c : cases) {
        camdata::tool::ParsedArguments parsed;
        std::string problem;
        const bool ok = camdata::tool::ParseArguments(c.arguments, options, &parsed, &problem);
        EXPECT_EQ(ok, std::string(c.problem).empty()) << c.arguments[0];
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(InspectorJsonWriter, EscapesEveryStringIntoValidJson)
{
    const struct {
        std::string text;
        const char *quoted;
    } cases[] = {
        {"Model K10", "\"Model K10\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\tnl\n", "\"tab\\tnl\\n\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},             // UTF-8 passes through
        {"caf\xe9", "\"caf\\u00e9\""},                  // a lone 8-bit byte is escaped
        {"\xc3", "\"\\u00c3\""},                        // a truncated sequence
        {"\xc0\x80", "\"\\u00c0\\u0080\""},             // an overlong NUL
        {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},  // a surrogate
    };
    for (const auto &c : cases) {
        EXPECT_EQ(camdata::tool::JsonQuote(c.text), c.quoted);
        JsonValue parsed;
        std::string problem;
        EXPECT_TRUE(ParseJson(camdata::tool::JsonQuote(c.text), &parsed, &problem)) << problem;
    }
}

// Text output escapes every byte outside printable ASCII as \xHH, the same
// way for a control byte and for an 8-bit one, in library texts and in
// echoed arguments alike.
TEST(InspectorTextQuote, EscapesEveryByteOutsidePrintableAscii)
{
    const struct {
        std::string text;
        const char *quoted;
        const char *argument;
    } cases[] = {
        {"Model K10", "\"Model K10\"", "'Model K10'"},
        {"", "\"\"", "''"},
        {"tab\there", "\"tab\\x09here\"", "'tab\\x09here'"},
        {std::string("nul\0x", 5), "\"nul\\x00x\"", "'nul\\x00x'"},
        {"\x1f\x7f", "\"\\x1F\\x7F\"", "'\\x1F\\x7F'"},
        {"caf\xe9 \xff", "\"caf\\xE9 \\xFF\"", "'caf\\xE9 \\xFF'"},
        {"caf\xc3\xa9", "\"caf\\xC3\\xA9\"", "'caf\\xC3\\xA9'"},
        {"a\"b'c\\d", "\"a\\\"b'c\\\\d\"", "'a\"b\\'c\\\\d'"},
        {" ~", "\" ~\"", "' ~'"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(camdata::tool::Quoted(c.text), c.quoted);
        EXPECT_EQ(camdata::tool::ArgumentQuoted(c.text), c.argument);
    }
}

TEST(InspectorJsonWriter, WritesNestedDocumentsAndNothingWhileOpen)
{
    camdata::tool::JsonWriter json;
    json.BeginObject();
    json.Member("name", "Model K10");
    json.Member("id", std::uint64_t{257});
    json.Key("values");
    json.BeginInlineArray();
    json.Number(1);
    json.SignedNumber(-2);
    json.EndArray();
    json.Key("empty");
    json.BeginArray();
    json.EndArray();
    json.Key("items");
    json.BeginArray();
    json.BeginObject();
    json.MemberBool("ok", true);
    json.MemberNull("none");
    json.EndObject();
    json.EndArray();
    EXPECT_EQ(json.Document(), "");
    json.EndObject();
    EXPECT_EQ(json.Document(),
              "{\n"
              "  \"name\": \"Model K10\",\n"
              "  \"id\": 257,\n"
              "  \"values\": [1, -2],\n"
              "  \"empty\": [],\n"
              "  \"items\": [\n"
              "    {\n"
              "      \"ok\": true,\n"
              "      \"none\": null\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

TEST(InspectorTable, AlignsColumnsWithoutTrailingBlanks)
{
    using camdata::tool::Align;
    camdata::tool::Table table({{"#", Align::kRight},
                               {"label", Align::kLeft},
                               {"width", Align::kRight},
                               {"note", Align::kLeft}});
    table.AddRow({"0", "Large", "1600"});
    table.AddRow({"10", "S", "640", "x"});
    EXPECT_EQ(table.Render("  "),
              "   #  label  width  note\n"
              "   0  Large   1600\n"
              "  10  S        640  x\n");
}

// Decodes `bytes`; the test fails when they do not decode.
PropDesc Decoded(const std::vector<std::uint8_t> &bytes)
{
    PropDesc desc;
    std::string problem;
    EXPECT_TRUE(DecodePropDesc(bytes.data(), bytes.size(), &desc, &problem)) << problem;
    return desc;
}

// Collects the raw numbers of a list of scalars. Texts and array elements are held in other fields
// of PtpValue and are not looked at.
std::vector<std::uint64_t> Values(const PropDesc &desc)
{
    std::vector<std::uint64_t> values;
    for (const PtpValue &value : desc.values) {
        values.push_back(value.bits);
    }
    return values;
}

// "0A D0 02" as bytes.
std::vector<std::uint8_t> Bytes(const std::string &hex)
{
    std::vector<std::uint8_t> bytes;
    // Each byte takes two digits and one blank, hence the step of 3. For "0A D0 02", which is 8
    // characters long, `i` is 0, 3 and 6. Exactly one blank must separate the bytes, or all later
    // pairs are read out of step.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

TEST(InspectorPropDesc, DecodesTheScalarAndListShapes)
{
    // Numbers are stored low byte first. The second row reads: code 0xD010, type 2 (one byte per
    // value), get_set 1, default 0xFF, current 0, form 2 for a list, count 2, then the values 1
    // and 3. Where the type is 4, default, current and list values take two bytes each.
    const struct {
        const char *bytes;
        std::uint16_t code, data_type;
        std::uint8_t get_set;
        std::uint64_t factory_default, current;
        std::uint8_t form_flag;
        std::vector<std::uint64_t> values;
    } cases[] = {
        // clang-format off
        // long scalar, byte list, word list, byte scalar, word scalar, empty word list
        {"02 00 06 00 00 01 00 00 00 01 00 00 00 00",       0x0002, 0x0006, 0, 1,      1, 0x00, {}},
        {"10 D0 02 00 01 FF 00 02 02 00 01 03",             0xD010, 0x0002, 1, 0xFF,   0, 0x02,
         {1, 3}},
        {"12 D0 04 00 01 FF FF 00 00 02 02 00 01 30 03 30", 0xD012, 0x0004, 1, 0xFFFF, 0, 0x02,
         {0x3001, 0x3003}},
        {"0D D0 02 00 00 FF 00 00",                         0xD00D, 0x0002, 0, 0xFF,   0, 0x00, {}},
        {"47 D0 04 00 00 02 00 02 00 00",                   0xD047, 0x0004, 0, 2,      2, 0x00, {}},
        {"41 D0 04 00 01 FF FF 00 00 02 00 00",             0xD041, 0x0004, 1, 0xFFFF, 0, 0x02, {}},
        // a range form (minimum 1, maximum 9, step 2), which the library itself does not write
        {"00 50 04 00 01 05 00 06 00 01 01 00 09 00 02 00", 0x5000, 0x0004, 1, 5,      6, 0x01, {}},
        // clang-format on
    };
    for (const auto &c : cases) {
        const PropDesc desc = Decoded(Bytes(c.bytes));
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(desc.code, c.code);
        EXPECT_EQ(desc.data_type, c.data_type);
        EXPECT_EQ(desc.get_set, c.get_set);
        EXPECT_EQ(desc.factory_default.bits, c.factory_default);
        EXPECT_EQ(desc.current.bits, c.current);
        EXPECT_EQ(desc.form_flag, c.form_flag);
        EXPECT_EQ(Values(desc), c.values);
    }
    // Index 6 is the range row in the table above; a row inserted before it shifts the index. A
    // range leaves `values` empty and fills these three fields.
    const PropDesc range = Decoded(Bytes(cases[6].bytes));
    EXPECT_EQ(range.minimum.bits, 1u);
    EXPECT_EQ(range.maximum.bits, 9u);
    EXPECT_EQ(range.step.bits, 2u);
}

// Splits a number into four bytes, lowest first: 480 is 0x1E0 and becomes E0 01 00 00.
std::vector<std::uint8_t> Le32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

void Append(std::vector<std::uint8_t> &bytes, const std::vector<std::uint8_t> &more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// An array list of one supported value (480, 640, 5, 0, 0, 0).
std::vector<std::uint8_t> ArrayListDataset()
{
    // Code 0xD02C, type 0x4006 and get_set 0. In PTP the 0x4000 bit marks an array, here of the
    // 32-bit type 0x0006.
    std::vector<std::uint8_t> bytes = {0x2C, 0xD0, 0x06, 0x40, 0x00};
    // Default and current value are each an array of six zeros: a 4-byte count of 6, then 24 zero
    // bytes.
    for (int field = 0; field < 2; ++field) {
        Append(bytes, Le32(6));
        bytes.insert(bytes.end(), 24, 0);
    }
    // Form 2 for a list, then a 2-byte count of 1. The single value that follows is an array
    // itself, so the leading 6 below is its element count and not an element.
    Append(bytes, {0x02, 0x01, 0x00});
    for (const std::uint32_t element : {6u, 480u, 640u, 5u, 0u, 0u, 0u}) {
        Append(bytes, Le32(element));
    }
    return bytes;
}

// The string shape of a 13-character name.
std::vector<std::uint8_t> StringDataset(const std::string &name)
{
    std::vector<std::uint8_t> bytes = {0x32, 0xD0, 0xFF, 0xFF, 0x00};
    // Writes default and current value alike: a count that includes the NUL, then the name padded
    // with zeros to 260 bytes. The field is 261 bytes and the dataset 528 whatever the length of
    // the name. A name may have at most 254 characters, because the count has to fit in one byte.
    for (int field = 0; field < 2; ++field) {
        bytes.push_back(static_cast<std::uint8_t>(name.size() + 1));
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.insert(bytes.end(), 260 - name.size(), 0);
    }
    bytes.push_back(0x00);
    return bytes;
}

TEST(InspectorPropDesc, DecodesArraysAndTheLibrarysStringForm)
{
    const std::vector<std::uint8_t> array_list = ArrayListDataset();
    // One list value takes 28 bytes, a 4-byte count and six 4-byte elements. The other 64 are 5
    // for the head, 28 each for default and current, and 3 for form flag and list count.
    ASSERT_EQ(array_list.size(), 28u * 1 + 64);
    const PropDesc arrays = Decoded(array_list);
    EXPECT_EQ(arrays.data_type, 0x4006);
    EXPECT_EQ(arrays.current.elements.size(), 6u);
    ASSERT_EQ(arrays.values.size(), 1u);
    ASSERT_EQ(arrays.values[0].elements.size(), 6u);
    EXPECT_EQ(arrays.values[0].elements[0].bits, 480u);
    EXPECT_EQ(arrays.values[0].elements[1].bits, 640u);
    EXPECT_EQ(arrays.values[0].elements[2].bits, 5u);

    const std::vector<std::uint8_t> string_shape = StringDataset("Model K10 Pro");
    ASSERT_EQ(string_shape.size(), 528u);
    const PropDesc text = Decoded(string_shape);
    EXPECT_EQ(text.data_type, 0xFFFF);
    // 13 characters and the NUL.
    EXPECT_EQ(text.current.count_byte, 14);
    EXPECT_EQ(text.current.text, "Model K10 Pro");
    EXPECT_TRUE(text.current.terminated);
    EXPECT_EQ(text.factory_default.text, "Model K10 Pro");
}

// Every dataset cut short fails, and so does one with a byte to spare.
TEST(InspectorPropDesc, RefusesDatasetsThatDoNotFitTheirLayout)
{
    const std::vector<std::vector<std::uint8_t>> datasets = {
        Bytes("10 D0 02 00 01 FF 00 02 02 00 01 03"),
        ArrayListDataset(),
        StringDataset("Model K10"),
    };
    for (const auto &dataset : datasets) {
        // Tries every length from 0 up to one byte short. The whole buffer stays in place and only
        // the size passed in shrinks, so the decoder has to go by that size.
        for (std::size_t size = 0; size < dataset.size(); ++size) {
            PropDesc desc;
            std::string problem;
            EXPECT_FALSE(DecodePropDesc(dataset.data(), size, &desc, &problem)) << size;
            EXPECT_FALSE(problem.empty());
        }
        // Bytes left over are an error as well, even a zero that could pass for padding; the
        // message gives their number.
        std::vector<std::uint8_t> longer = dataset;
        longer.push_back(0);
        PropDesc desc;
        std::string problem;
        EXPECT_FALSE(DecodePropDesc(longer.data(), longer.size(), &desc, &problem));
        EXPECT_EQ(problem, "the dataset has 1 bytes after its form");
    }

    // In the last row the head takes 5 bytes and the count 4, which leaves one byte for 4294967295
    // elements of 4 bytes each. The decoder must report that the data ends inside the first value,
    // naming the field it was reading.
    const struct {
        const char *bytes;
        const char *problem;
    } cases[] = {
        {"01 00 0B 00 00 00 00 00", "the dataset has the unknown DataType 0x000B"},
        {"01 00 02 00 00 FF 00 07", "the dataset has the unknown FormFlag 0x07"},
        // An array whose count claims more elements than there are bytes.
        {"01 00 06 40 00 FF FF FF FF 00",
         "the dataset of 10 bytes ends inside FactoryDefaultValue"},
    };
    for (const auto &c : cases) {
        const std::vector<std::uint8_t> bytes = Bytes(c.bytes);
        PropDesc desc;
        std::string problem;
        EXPECT_FALSE(DecodePropDesc(bytes.data(), bytes.size(), &desc, &problem));
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
}  // namespace camdata::test
