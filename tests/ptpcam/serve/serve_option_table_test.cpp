// The rows of serve's option table, each whole: a malformed row (a name
// twice, no help, no reader, a synopsis on no line or naming another
// option) fails here before it shows in the usage, the manual page or the
// completion.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "command_line.h"
#include "ptpcam/serve/serve_option_table.h"
#include "ptpcam/serve/serve_options.h"

namespace camdata::ptpcam::serve {
namespace {

bool Parse(std::vector<std::string> words, std::string *error)
{
    test::CommandLine line("serve", std::move(words));
    ServeOptions options;
    return ParseServeOptions(line.argc(), line.argv(), &options, error);
}

TEST(ServeOptionTable, EachRowHasAUniqueNameAReaderAndHelp)
{
    std::set<std::string> names;
    for (const ServeOption &row : ServeOptionTable()) {
        const std::string name = row.name;
        EXPECT_TRUE(names.insert(name).second) << "--" << name << " twice";
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos) << name;
        EXPECT_NE(name.front(), '-') << name;
        EXPECT_NE(row.read, nullptr) << name;
        ASSERT_NE(row.help, nullptr) << name;
        const std::string help = row.help;
        EXPECT_FALSE(help.empty()) << name;
        EXPECT_EQ(help.find("\n\n"), std::string::npos) << name << ": an empty help line";
        EXPECT_NE(help.back(), '\n') << name;
        if (row.value != nullptr) {
            const std::string value = row.value;
            EXPECT_FALSE(value.empty()) << name;
            EXPECT_EQ(value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ:|"), std::string::npos)
                << name << " " << value;
        }
    }
    EXPECT_EQ(names.count("model"), 1u);
    EXPECT_EQ(names.count("help"), 1u);
}

// Every option but --help stands on one of the first lines, which follow
// one another from the first; its words there name it.
TEST(ServeOptionTable, EachSynopsisNamesItsOptionOnALine)
{
    std::set<int> lines;
    for (const ServeOption &row : ServeOptionTable()) {
        const std::string name = row.name;
        ASSERT_NE(row.synopsis, nullptr) << name;
        const std::string synopsis = row.synopsis;
        EXPECT_EQ(synopsis.empty(), row.line == 0) << name;
        EXPECT_EQ(synopsis.empty(), name == "help") << name;
        if (row.line > 0) {
            lines.insert(row.line);
            const std::string words = "--" + name + (row.value != nullptr ? " " : "");
            EXPECT_NE(synopsis.find(words), std::string::npos) << name << ": " << synopsis;
        }
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(*lines.begin(), 1);
    EXPECT_EQ(static_cast<std::size_t>(*lines.rbegin()), lines.size()) << "a line with no option";
}

// The usage lists every row with its value, and the parser takes each as
// the table says: a value for the ones that name one, none for the flags.
TEST(ServeOptionTable, TheUsageAndTheParserFollowEachRow)
{
    const std::string &usage = ServeUsage();
    for (const ServeOption &row : ServeOptionTable()) {
        const std::string option = std::string("--") + row.name;
        const std::string listed =
            "\n  " + option + (row.value != nullptr ? std::string(" ") + row.value : "") + " ";
        EXPECT_NE(usage.find(listed), std::string::npos) << option;
        std::string error;
        if (row.value != nullptr) {
            EXPECT_FALSE(Parse({"--model", "M", option}, &error));
            EXPECT_EQ(error, "option " + option + " needs a value");
        } else {
            EXPECT_FALSE(Parse({"--model", "M", option + "=1"}, &error));
            EXPECT_EQ(error, "option " + option + " takes no value");
        }
    }
}

}  // namespace
}  // namespace camdata::ptpcam::serve
