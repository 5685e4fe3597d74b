// `camdata serve` as the inspector runs it: the program's name in its hints
// and the library's model names in its suggestions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "tools/commands/cmd_serve.h"

namespace camdata::tool {
namespace {

using test::CommandLine;

TEST(ServeCommand, NamesTheProgramAndTheModelsMeant)
{
    struct Case {
        const char *program;
        std::vector<std::string> words;
        const char *error;
    };
    const Case cases[] = {
        {"scripts/run.sh", {"serve", "--modle", "Model K10"},
         "camdata serve: unknown option '--modle' (did you mean '--model'?); try 'scripts/run.sh "
         "serve --help'\n"},
        {"", {"serve"}, "camdata serve: --model NAME is required; try 'camdata serve --help'\n"},
        // A name that would not show as it is in a hint.
        {"it's", {"serve"}, "camdata serve: --model NAME is required; try 'camdata serve --help'\n"},
        {"camdata", {"serve", "--model", "Model K1", "--listen", "127.0.0.1:0"},
         "camdata serve: model \"Model K1\" answers no property code; did you mean \"Model K10\" "
         "or \"Model K19\"?\n"},
    };
    for (const Case &c : cases) {
        CommandLine line(c.program, c.words);
        int status = -1;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(RunServeCommand(line.argc(), line.argv(), &status));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error);
        EXPECT_NE(status, 0);
    }
}

TEST(ServeCommand, AnswersHelpServeAndLeavesEveryOtherLine)
{
    CommandLine help("camdata", {"help", "serve"});
    int status = -1;
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(RunServeCommand(help.argc(), help.argv(), &status));
    EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("usage: camdata serve --model", 0), 0u);
    EXPECT_EQ(status, 0);

    const std::vector<std::vector<std::string>> others = {
        {}, {"show", "serve"}, {"help"}, {"help", "serve", "extra"}, {"help", "show"}};
    for (const auto &words : others) {
        CommandLine line("camdata", words);
        status = -1;
        EXPECT_FALSE(RunServeCommand(line.argc(), line.argv(), &status));
        EXPECT_EQ(status, -1);
    }
}

}  // namespace
}  // namespace camdata::tool
