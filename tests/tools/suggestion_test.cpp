// "Did you mean": which known words are close to a misspelt one, and which
// are not.
#include "tools/text/suggestion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace camdata::tool {
namespace {

const std::vector<std::string> kCommands = {"models", "show",  "names",   "prop", "props",
                                            "value",  "connect", "serve", "help", "version"};
const std::vector<std::string> kNames = {"Model K10", "Model K19", "Model R61", "Model C40, Model C41"};

TEST(ClosestWords, FindsSlipsAndNothingElse)
{
    struct Case {
        const char *word;
        const std::vector<std::string> &known;
        std::vector<std::string> closest;
    };
    const Case cases[] = {
        {"modles", kCommands, {"models"}},       // two letters swapped
        {"model", kCommands, {"models"}},        // one missing
        {"modelss", kCommands, {"models"}},      // one extra
        {"mdoelz", kCommands, {"models"}},       // two slips
        {"MODELS", kCommands, {"models"}},       // case
        {"shw", kCommands, {"show"}},            // short words take one slip
        {"shxx", kCommands, {}},                 // and not two
        {"prp", kCommands, {"prop"}},
        {"propz", kCommands, {"prop", "props"}},  // ties, in the order known
        {"x", kCommands, {}},                    // too short to tell
        {"xyzzy", kCommands, {}},
        {"models", kCommands, {}},               // known as it is
        {"model k10", kNames, {"Model K10"}},
        {"ModelK10", kNames, {"Model K10"}},     // blanks do not count
        {"Model_K10", kNames, {"Model K10"}},
        {"Model K10 ", kNames, {"Model K10"}},
        {"Model K1O", kNames, {"Model K10", "Model K19"}},
        {"Model C4", kNames, {}},                // far from the whole comma list
        {"Camera 5", kNames, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ClosestWords(c.word, c.known), c.closest);
    }
}

TEST(ClosestWords, GivesAtMostThree)
{
    EXPECT_EQ(ClosestWords("ab", {"aa", "bb", "ac", "cb", "ad"}),
              (std::vector<std::string>{"aa", "bb", "ac"}));
}

TEST(DidYouMean, QuotesArgumentsAndNamesTheirOwnWay)
{
    EXPECT_EQ(DidYouMeanArgument("modles", kCommands), " (did you mean 'models'?)");
    EXPECT_EQ(DidYouMeanArgument("propz", kCommands), " (did you mean 'prop' or 'props'?)");
    EXPECT_EQ(DidYouMeanArgument("xyzzy", kCommands), "");
    EXPECT_EQ(DidYouMeanName("Model K1O", kNames),
              "; did you mean \"Model K10\" or \"Model K19\"?");
    EXPECT_EQ(DidYouMeanName("Model \xff", kNames), "");
}

}  // namespace
}  // namespace camdata::tool
