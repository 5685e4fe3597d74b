// The tests' JSON reader takes exactly the well-formed documents, so that
// an inspector document it reads back is one any JSON reader takes.
#include "tools/json_value.h"

#include <gtest/gtest.h>

#include <string>

namespace camdata::test {
namespace {

TEST(JsonValue, ReadsWellFormedDocumentsOnly)
{
    const struct {
        std::string text;
        bool well_formed;
    } cases[] = {
        {"{\"a\": [1, 2, {\"b\": null}], \"c\": \"\\u00e9\"}", true},
        {" 0 ", true},
        {"\"caf\xc3\xa9\"", true},
        {"-1.5e3", true},
        {"", false},
        {"[1, 2,]", false},               // trailing comma
        {"{\"a\": 1,}", false},
        {"01", false},                    // leading zero
        {"[1] [2]", false},               // two documents
        {"{\"a\": 1, \"a\": 2}", false},  // a key twice
        {"{\"a\": {\"b\": 1}, \"b\": 2}", true},  // the same key in two objects
        {"\"\xff\"", false},              // not UTF-8
        {"\"\\ud800\"", false},           // a lone surrogate
        {"\"tab\there\"", false},         // a raw control character
        {"// no\n1", false},              // comments
        {"[true, false, nul]", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        JsonValue value;
        std::string problem;
        EXPECT_EQ(ParseJson(c.text, &value, &problem), c.well_formed) << problem;
        EXPECT_EQ(problem.empty(), c.well_formed);
    }
}

TEST(JsonValue, LooksUpMembersItemsAndNumbers)
{
    JsonValue value;
    std::string problem;
    ASSERT_TRUE(ParseJson("{\"id\": 257, \"neg\": -1, \"list\": [\"x\", true], \"none\": null}",
                          &value, &problem))
        << problem;
    EXPECT_EQ(value.type(), JsonValue::Type::kObject);
    EXPECT_EQ(value.size(), 4u);
    EXPECT_TRUE(value["id"].IsUnsigned());
    EXPECT_EQ(value["id"].AsUnsigned(), 257u);
    EXPECT_FALSE(value["neg"].IsUnsigned());
    EXPECT_EQ(value["list"][0].AsString(), "x");
    EXPECT_TRUE(value["list"][1].AsBool());
    EXPECT_TRUE(value["list"][2].IsNull());
    EXPECT_TRUE(value.Has("none"));
    EXPECT_TRUE(value["none"].IsNull());
    EXPECT_FALSE(value.Has("missing"));
    EXPECT_TRUE(value["missing"].IsNull());
}

}  // namespace
}  // namespace camdata::test
