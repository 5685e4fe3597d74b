// The inspector's exit statuses: 0 on success, 1 when the library refuses
// (the message names the result code), 2 on a usage error (with a hint).
// A failed run prints one line on standard error and nothing on standard
// output, with --json as without.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/run_inspector.h"

#ifndef CAMDATA_VERSION_STRING
#error "the build defines CAMDATA_VERSION_STRING"
#endif
#ifndef CAMDATA_CAMERAS_DIR
#error "the build defines CAMDATA_CAMERAS_DIR as the folder of the test cameras"
#endif

namespace camdata::test {
namespace {

// The C runtime's own words for a folder opened as a file.
#if defined(_WIN32)
#define FOLDER_READ_ERROR "Permission denied"
#else
// Has to be a string literal: the case that opens CAMDATA_CAMERAS_DIR as a file joins it to its
// neighbours at compile time.
#define FOLDER_READ_ERROR "Is a directory"
#endif

struct FailureCase {
    // What follows the program name; empty stands for a run with no subcommand.
    std::vector<std::string> arguments;
    int status;
    // Sought anywhere in the line, so its punctuation can pin what stands next to it: "'--bogus';
    // try" matches only when no suggestion comes in between.
    const char *message;  // a part of the error line
    // What the error line names for status 1.
    const char *result = "RESULT_INVALID_PARAMETER (0x60)";
};

// Runs the inspector once and checks status, streams and wording. The arguments come apart from
// the case because the same expectations serve the command line with --json added. It must return
// void, as ASSERT_FALSE leaves with a bare return.
void ExpectFailure(const FailureCase &failure, const std::vector<std::string> &arguments)
{
    const InspectorRun run = RunInspector(arguments);
    SCOPED_TRACE(CommandLine(arguments));
    EXPECT_EQ(run.status, failure.status);
    EXPECT_EQ(run.out, "");
    // Stops here on an empty error: below, find would give npos and size() - 1 would wrap round to
    // the same value, so the check for one line would pass on no line at all.
    ASSERT_FALSE(run.error.empty());
    // The first newline has to be the last character. For "camdata: x" and a newline, 11
    // characters, both sides are 10; a second line makes find smaller, and a missing newline makes
    // it npos.
    EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "not one line: " << run.error;
    // rfind from position 0 can match only at the start. The colon is left out because a
    // subcommand may come before it, as in "camdata show: ".
    EXPECT_EQ(run.error.rfind("camdata", 0), 0u) << run.error;
    EXPECT_NE(run.error.find(failure.message), std::string::npos) << run.error;
    // Cases of status 2 hold the default result too without meaning it, so the result is looked
    // for on status 1 alone.
    if (failure.status == 1) {
        EXPECT_NE(run.error.find(failure.result), std::string::npos) << run.error;
    }
}

// GoogleTest finds this by argument-dependent lookup and prints a case as its command line instead
// of raw bytes; it has to stay in the namespace of FailureCase.
void PrintTo(const FailureCase &failure, std::ostream *out)
{
    *out << CommandLine(failure.arguments);
}

// Holds no state; it ties the one test body below to the three lists of cases. They have no name
// generator, so GoogleTest numbers the cases from 0, and one put in the middle shifts the numbers
// after it.
class InspectorFailure : public ::testing::TestWithParam<FailureCase> {};

// Runs each case twice, as given and with --json last, so a case's message has to fit both runs.
TEST_P(InspectorFailure, ExitsWithOneLineAndNoOutput)
{
    const FailureCase &failure = GetParam();
    ExpectFailure(failure, failure.arguments);
    // A copy, as the parameter is const. For the case with no arguments --json becomes the whole
    // command line, which is why its message is no more than "camdata: ".
    std::vector<std::string> with_json = failure.arguments;
    with_json.push_back("--json");
    ExpectFailure(failure, with_json);
}

// The case that uses it expects status 1, so length alone does not make a name a usage error: it
// is refused like another unknown name.
const std::string kLongName(300, 'A');

// Command lines or description files that are bad input, with status 2. show reads "12abc" and
// "-5" as ids, so they are bad numbers here and not unknown names. The limit is 32 bits:
// 4294967296 and 0x100000000 are both 2^32, one more than the largest id, while 0xFFFFFFFF is well
// formed and stands among the refusals below. FailureCase is spelled out in each row because
// Values deduces its types from its arguments, and a bare brace list has none.
INSTANTIATE_TEST_SUITE_P(
    UsageErrors, InspectorFailure,
    ::testing::Values(
        FailureCase{{}, 2, "camdata: "},  // "no subcommand given", "unknown option '--json'"
        FailureCase{{"bogus"}, 2, "unknown subcommand 'bogus'; try 'camdata --help'"},
        FailureCase{{"--bogus"}, 2, "unknown option '--bogus'"},
        FailureCase{{"--version", "x"}, 2, "--version takes no arguments"},
        FailureCase{{"help", "bogus"}, 2, "; try 'camdata --help'"},
        FailureCase{{"--help", "show", "x"}, 2, "takes at most the name of one subcommand"},
        FailureCase{
            {"models", "extra"}, 2, "unexpected argument 'extra'; try 'camdata models --help'"},
        FailureCase{{"models", "--bogus"}, 2, "unknown option '--bogus'"},
        FailureCase{{"names", "--json=yes"}, 2, "option --json takes no value"},
        FailureCase{{"show"}, 2, "missing NAME-OR-ID; try 'camdata show --help'"},
        FailureCase{{"show", "0x"}, 2, "model id '0x': hex digits must follow 0x"},
        FailureCase{{"show", "12abc"}, 2, "model id '12abc'"},
        FailureCase{{"show", "4294967296"}, 2, "larger than 32 bits"},
        FailureCase{{"show", "0x100000000"}, 2, "larger than 32 bits"},
        FailureCase{{"show", "-5"}, 2, "'-5': numbers are unsigned"},
        FailureCase{{"prop", "Model K10"}, 2, "missing CODE; try 'camdata prop --help'"},
        FailureCase{{"prop", "Model K10", "0x"}, 2, "property code '0x'"},
        FailureCase{{"prop", "Model K10", "12abc"}, 2, "property code '12abc'"},
        FailureCase{{"prop", "Model K10", "0x1FFFFFFFF"}, 2, "larger than 32 bits"},
        FailureCase{{"prop", "Model K10", "-1"}, 2, "numbers are unsigned"},
        FailureCase{{"prop", "Model K10", "0xD00A", "--context", "0x"}, 2, "context '0x'"},
        FailureCase{{"prop", "Model K10", "0xD00A", "--context", "-1"}, 2, "context '-1'"},
        FailureCase{
            {"prop", "Model K10", "0xD00A", "--context", "99999999999"}, 2, "larger than 32 bits"},
        FailureCase{{"prop", "Model K10", "0xD00A", "--context", "1", "--context", "2"},
                    2,
                    "option --context given twice"},
        FailureCase{{"prop", "Model K10", "0xD00A", "extra"}, 2, "unexpected argument 'extra'"},
        FailureCase{{"props", "Model K10", "--context", "12abc"}, 2, "context '12abc'"},
        FailureCase{{"props"}, 2, "missing NAME"},
        FailureCase{{"value", "Model K10"}, 2, "missing CODE"},
        FailureCase{
            {"value", "Model K10", "0xD049", "--context", "1"}, 2, "unknown option '--context'"},
        FailureCase{{"connect"}, 2, "camdata connect: missing FILE; try 'camdata connect --help'"},
        FailureCase{{"connect", "a.camera", "b.camera"}, 2, "unexpected argument 'b.camera'"},
        // A description that cannot be read or parsed is bad input, named
        // with its file (and line).
        FailureCase{{"connect", "/nonexistent/k40.camera"},
                    2,
                    "camdata connect: /nonexistent/k40.camera: cannot be read: No such file or "
                    "directory"},
        FailureCase{{"connect", CAMDATA_CAMERAS_DIR},
                    2,
                    CAMDATA_CAMERAS_DIR ": cannot be read: " FOLDER_READ_ERROR},
        // A file that never ends is refused after the loader's limit.
        FailureCase{{"connect", "/dev/zero"},
                    2,
                    "camdata connect: /dev/zero: larger than 1048576 bytes"},
        FailureCase{{"connect", CAMDATA_CAMERAS_DIR "/malformed.camera"},
                    2,
                    "malformed.camera: line 3: version: \"0x06OO\" is not a number"}));

// Command lines of good form that are refused with status 1, so the result is looked for as well.
// Numbers come back in a fixed form: the id 999 as 0x000003E7, eight digits, and the property code
// 5 as 0x0005, four. --name makes 257 a model name where it would otherwise be read as an id. In
// the escaped name the tab, byte 9, becomes \x09. The camera's code 0x2019 takes the place of
// RESULT_INVALID_PARAMETER in its case.
INSTANTIATE_TEST_SUITE_P(
    Refusals, InspectorFailure,
    ::testing::Values(
        // Every unknown name, id or code says which it is and which
        // subcommand lists the known ones.
        FailureCase{{"show", "Model k10"},
                    1,
                    "unknown model name \"Model k10\": no catalogue row answers to it; 'camdata "
                    "models' lists the names that each row answers to"},
        FailureCase{
            {"show", "Model K10 "}, 1, "unknown model name \"Model K10 \": no catalogue row"},
        FailureCase{{"show", "Model K1"}, 1, "no catalogue row answers"},
        FailureCase{{"show", ""}, 1, "unknown model name \"\": no catalogue row answers to it"},
        FailureCase{{"show", kLongName}, 1, "no catalogue row answers"},
        FailureCase{{"show", "--name", "257"}, 1, "unknown model name \"257\""},
        FailureCase{{"show", "999"},
                    1,
                    "unknown model id 0x000003E7: no catalogue row has it; 'camdata models' lists "
                    "the ids"},
        FailureCase{{"show", "0xFFFFFFFF"}, 1, "model id 0xFFFFFFFF"},
        // A name that a listed row carries without answering to it: the
        // row's own name, a name of its comma list, or a name in a row
        // without an alias list.
        FailureCase{{"show", "Model R6, Model P6, Model Q6"},
                    1,
                    "no catalogue row answers to it; row 1, \"Model R6, Model P6, Model Q6\", "
                    "answers only to \"Model R61\", \"Model P61\", \"Model Q61\"; the property "
                    "tables hold the name ('camdata props \"Model R6, Model P6, Model Q6\"')"},
        FailureCase{
            {"show", "Model P6"}, 1, "row 1, \"Model R6, Model P6, Model Q6\", answers only"},
        FailureCase{{"show", "Model C41"},
                    1,
                    "row 31, \"Model C40, Model C41\", answers only to \"Model C40, Model C41\""},
        // Bytes outside printable ASCII are escaped alike.
        FailureCase{{"show", "tab\there\xff"}, 1, "unknown model name \"tab\\x09here\\xFF\""},
        FailureCase{{"prop", "Nope", "0xD00A"},
                    1,
                    "unknown model name \"Nope\": no property table holds it; 'camdata names' "
                    "lists"},
        FailureCase{{"prop", "Model K10", "5"},
                    1,
                    "unknown property code 0x0005: the library serves 26 codes, not this one; "
                    "'camdata props \"Model K10\"' lists the codes it answers"},
        FailureCase{{"prop", "Model K10", "0x0002"},
                    1,
                    "property 0x0002 (ModelU32Table) holds no row for \"Model K10\" (held for "
                    "six names of models outside the catalogue only); 'camdata props"},
        FailureCase{{"value", "Model P6", "0xD032"},
                    1,
                    "holds no row for \"Model P6\" (the model name itself, for the names of "
                    "ZvEnumCamModelName only)"},
        FailureCase{{"prop", "Model K10", "0xD040", "--context", "2"},
                    1,
                    "property 0xD040 for \"Model K10\" refuses the context 2"},
        FailureCase{{"prop", "Model K10", "0xD040", "--context", "0"},
                    1,
                    "the size query answered 24 bytes, but the description itself was refused: "
                    "the size query answers context 0 (and none), the description only 1 and 4"},
        FailureCase{{"props", "Nope"},
                    1,
                    "unknown model name \"Nope\": no property code answers for it; 'camdata "
                    "names' lists"},
        FailureCase{
            {"props", "Nope", "--context", "4"}, 1, "no property code answers for it, context 4"},
        FailureCase{{"value", "Model K10", "0xD00A"},
                    1,
                    "property 0xD00A has no bare value, only a description: 'camdata prop "
                    "\"Model K10\" 0xD00A' shows it"},
        FailureCase{{"value", "Model K10", "0x1234"},
                    1,
                    "unknown property code 0x1234: the library serves 13 codes with a value"},
        FailureCase{
            {"value", "Nope", "0xD049"}, 1, "unknown model name \"Nope\": no property table"},
        // The camera's own result passes through; a camera that throws
        // gets RESULT_INVALID_PARAMETER. The camera's last call is named.
        FailureCase{{"connect", CAMDATA_CAMERAS_DIR "/identity_refused.camera"},
                    1,
                    "(its last call: GetIdentity(handle 1) -> 0x2019)",
                    "result 0x2019"},
        FailureCase{{"connect", CAMDATA_CAMERAS_DIR "/identity_throws.camera"},
                    1,
                    "(its last call: GetIdentity(handle 1) -> throws)"}));

// A misspelt subcommand, option or model name is answered with the close
// ones (case, blanks and one or two letters apart); a word close to none
// gets the hint alone.
INSTANTIATE_TEST_SUITE_P(
    Misspellings, InspectorFailure,
    ::testing::Values(
        FailureCase{{"modles"},
                    2,
                    "camdata: unknown subcommand 'modles' (did you mean 'models'?); try 'camdata "
                    "--help'"},
        FailureCase{{"Show", "Model K10"}, 2, "unknown subcommand 'Show' (did you mean 'show'?)"},
        FailureCase{{"prpos", "Model K10"}, 2, "(did you mean 'props'?); try"},
        FailureCase{{"conect"}, 2, "(did you mean 'connect'?)"},
        FailureCase{{"verison"}, 2, "(did you mean 'version'?)"},
        FailureCase{{"xyzzy"}, 2, "unknown subcommand 'xyzzy'; try 'camdata --help'"},
        FailureCase{{"--verison"}, 2, "unknown option '--verison' (did you mean '--version'?)"},
        FailureCase{{"models", "--jsno"},
                    2,
                    "unknown option '--jsno' (did you mean '--json'?); try 'camdata models "
                    "--help'"},
        FailureCase{{"prop", "Model K10", "0xD00A", "--contxt=4"},
                    2,
                    "unknown option '--contxt=4' (did you mean '--context'?)"},
        FailureCase{{"show", "Model K10", "--bogus"}, 2, "unknown option '--bogus'; try"},
        FailureCase{{"show", "Model k10"},
                    1,
                    "'camdata models' lists the names that each row answers to; did you mean "
                    "\"Model K10\"?"},
        FailureCase{{"show", "ModelK10"}, 1, "; did you mean \"Model K10\"?"},
        FailureCase{{"show", "Model  K10 "}, 1, "; did you mean \"Model K10\"?"},
        FailureCase{{"show", "Nope"}, 1, "answers to it; 'camdata models' lists the names that each "
                                         "row answers to\n"},
        FailureCase{{"props", "Model K1O"}, 1, "; did you mean \"Model K10\" or \"Model K19\"?"},
        FailureCase{{"prop", "model k10", "0xD049"}, 1, "; did you mean \"Model K10\"?"},
        FailureCase{{"value", "Model_K10", "0xD049"}, 1, "; did you mean \"Model K10\"?"}));

// Help on a misspelt word has to give the same line as running the word itself. The whole text is
// compared, newline included, so nothing may follow the hint; the cases above search for a part
// only.
TEST(InspectorHelp, HelpForAMisspeltSubcommandSuggestsTheRightOne)
{
    const InspectorRun run = RunInspector({"help", "modles"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.error,
              "camdata: unknown subcommand 'modles' (did you mean 'models'?); try 'camdata "
              "--help'\n");
}

// The hint names the program as it was run: through scripts/run.sh, from
// a build folder, or by a name that cannot be shown as it is.
TEST(InspectorHint, NamesTheProgramAsItWasRun)
{
    struct Case {
        // Shows up in the hint after "try" and nowhere else: the line opens with "camdata" under
        // each of these names.
        const char *program;
        std::vector<std::string> arguments;
        const char *error;
    };
    // The last two fall back to plain 'camdata': one name is empty, and the apostrophe in the
    // other would end the hint's single quotes too early. "--contxt" is quoted alone here, its
    // value being a separate argument, where "--contxt=4" above is quoted whole.
    const Case cases[] = {
        {"scripts/run.sh", {"modles"},
         "camdata: unknown subcommand 'modles' (did you mean 'models'?); try 'scripts/run.sh "
         "--help'\n"},
        {"./build/bin/camdata", {"show"},
         "camdata show: missing NAME-OR-ID; try './build/bin/camdata show --help'\n"},
        {"/opt/camdata/bin/camdata", {"prop", "Model K10", "0xD00A", "--contxt", "4"},
         "camdata prop: unknown option '--contxt' (did you mean '--context'?); try "
         "'/opt/camdata/bin/camdata prop --help'\n"},
        {"", {}, "camdata: no subcommand given; try 'camdata --help'\n"},
        {"it's", {"bogus"}, "camdata: unknown subcommand 'bogus'; try 'camdata --help'\n"},
    };
    // Status 2 is written in the loop and not in the cases, so a refusal with status 1 does not
    // belong in this list.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        const InspectorRun run = RunInspectorAs(c.program, c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.error, c.error);
    }
}

// The subcommands that run outside the inspector: the overview lists each,
// with its line or, in a build without the test camera, as absent.
const char *const kStandaloneCommands[] = {"serve", "record"};

#if defined(CAMDATA_TEST_HAVE_SERVE)
// Built only where CAMDATA_TEST_HAVE_SERVE is defined; the test after #else covers the other
// build. Both ways of asking for help have to print the same text, and the overview has to point
// to it.
TEST(InspectorServe, HelpOfEachStandaloneCommandIsItsOwnHelp)
{
    const InspectorRun overview = RunInspector({"--help"});
    for (const char *name : kStandaloneCommands) {
        SCOPED_TRACE(name);
        const InspectorRun run = RunInspector({"help", name});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, RunInspector({name, "--help"}).out);
        // For "serve" the output has to open with "usage: camdata serve --", so an option follows
        // the name directly.
        EXPECT_EQ(run.out.rfind(std::string("usage: camdata ") + name + " --", 0), 0u) << run.out;
        // The newline and two blanks pin the name to the start of an entry; a mention inside a
        // sentence does not count.
        EXPECT_NE(overview.out.find(std::string("\n  ") + name + "   "), std::string::npos);
        EXPECT_NE(overview.out.find(std::string("(camdata ") + name + " --help)\n"),
                  std::string::npos)
            << overview.out;
    }
}
#else
// A build without the test camera says so, for each subcommand and for its
// help, instead of taking it for a typo.
TEST(InspectorServe, ABuildWithoutTheTestCameraSaysSo)
{
    const InspectorRun overview = RunInspector({"--help"});
    for (const char *name : kStandaloneCommands) {
        EXPECT_NE(overview.out.find(std::string("(not in this build: 'camdata ") + name + "'"),
                  std::string::npos)
            << overview.out;
        // One ordinary use and one request for help, which must meet the same answer. The vector
        // type is written out because a range-based for cannot deduce an element type from nested
        // brace lists.
        for (const std::vector<std::string> &arguments :
             {std::vector<std::string>{name, "--model", "Model K10"},
              std::vector<std::string>{"help", name}}) {
            SCOPED_TRACE(CommandLine(arguments));
            const InspectorRun run = RunInspector(arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            // The quoted command stops at the name even when options were given: serve with
            // --model still gets 'camdata serve' and a blank.
            EXPECT_EQ(run.error.rfind(std::string("camdata: this build has no test camera: 'camdata ") +
                                          name + "' ",
                                      0),
                      0u)
                << run.error;
            EXPECT_NE(run.error.find("-DCAMDATA_BUILD_SERVE=ON"), std::string::npos) << run.error;
            // A mistyped subcommand is answered with "unknown subcommand", so that word must not
            // occur here.
            EXPECT_EQ(run.error.find("unknown"), std::string::npos) << run.error;
        }
    }
}
#endif

// The names are listed by hand, so a new subcommand is covered only once it is added to the loop;
// the standalone ones have their own test above.
TEST(InspectorHelp, EverySubcommandHasHelpAndTheOverviewListsIt)
{
    const InspectorRun overview = RunInspector({"--help"});
    // Stops the test if the overview failed, since each name would then be reported missing as
    // well.
    ASSERT_EQ(overview.status, 0);
    EXPECT_EQ(overview.error, "");
    for (const char *name : {"models", "show", "names", "prop", "props", "value", "connect"}) {
        SCOPED_TRACE(name);
        // The blank after the name matters: "prop " does not match the entry of props, so each of
        // the two needs its own line.
        EXPECT_NE(overview.out.find(std::string("\n  ") + name + " "), std::string::npos);
        for (const char *flag : {"--help", "-h"}) {
            const InspectorRun help = RunInspector({name, flag});
            EXPECT_EQ(help.status, 0);
            EXPECT_EQ(help.error, "");
            EXPECT_EQ(help.out.rfind(std::string("usage: camdata ") + name, 0), 0u) << help.out;
            EXPECT_NE(help.out.find("--json"), std::string::npos);
        }
        // The help subcommand is a third way in and must not drift from the flag's text.
        EXPECT_EQ(RunInspector({"help", name}).out, RunInspector({name, "--help"}).out);
    }
}

TEST(InspectorHelp, VersionIsTheProjectVersion)
{
    const InspectorRun run = RunInspector({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("camdata ") + CAMDATA_VERSION_STRING + "\n");
    for (const char *spelling : {"-V", "version"}) {
        SCOPED_TRACE(spelling);
        const InspectorRun same = RunInspector({spelling});
        EXPECT_EQ(same.status, 0);
        EXPECT_EQ(same.out, run.out);
        EXPECT_EQ(same.error, "");
        // An extra argument is a usage error, and the message repeats the spelling used: "-V x"
        // gives "camdata: -V takes no arguments; try 'camdata --help'".
        const InspectorRun extra = RunInspector({spelling, "x"});
        EXPECT_EQ(extra.status, 2);
        EXPECT_EQ(extra.error, std::string("camdata: ") + spelling +
                                   " takes no arguments; try 'camdata --help'\n");
    }
}

// A name that neither family knows points to the catalogue's list alone.
TEST(InspectorRefusal, ANameNoTableHoldsIsNotSentToTheProperties)
{
    // The same command stands among the misspellings, but a FailureCase can only demand words;
    // this test is there to forbid some.
    const InspectorRun run = RunInspector({"show", "Nope"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.error.find("'camdata models' lists"), std::string::npos) << run.error;
    // A name that the property tables do hold, such as "Model R6, Model P6, Model Q6", gets a
    // pointer to them; for "Nope" that would lead nowhere.
    EXPECT_EQ(run.error.find("property tables"), std::string::npos) << run.error;
}

}  // namespace
}  // namespace camdata::test
