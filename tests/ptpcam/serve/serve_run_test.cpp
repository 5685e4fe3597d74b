// `camdata serve`: its options and its exit codes before it serves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "ptpcam/serve/serve_run.h"
#include "ptpcam/serve/serve_options.h"
#include "ptpcam/serve/serve_sizes.h"

namespace camdata::ptpcam::serve {
namespace {

// `camdata serve`'s arguments: "serve", then `words`.
struct Args : test::CommandLine {
    // The braced word lists of the tests below become `words`; "serve" goes in front of them, so a
    // test spells only what a user types after the subcommand.
    explicit Args(std::vector<std::string> words) : CommandLine("serve", std::move(words)) {}
};

// A value may stand as the next word or after '='. --model and --context use the first form here
// and --listen the second, while --once and --verbose take no value at all. The context is read as
// hexadecimal when it starts with 0x.
TEST(ServeOptions, ReadEveryOptionInBothForms)
{
    Args args({"--model", "Model K10", "--listen=0.0.0.0:1234", "--context", "0x7FFF", "--once",
               "--verbose"});
    ServeOptions o;
    std::string error;
    ASSERT_TRUE(ParseServeOptions(args.argc(), args.argv(), &o, &error)) << error;
    EXPECT_EQ(o.model, "Model K10");
    EXPECT_EQ(o.host, "0.0.0.0");
    EXPECT_EQ(o.port, 1234);
    EXPECT_TRUE(o.has_context);
    EXPECT_EQ(o.context, 0x7FFFu);
    EXPECT_TRUE(o.once);
    EXPECT_TRUE(o.verbose);

    // A second ServeOptions takes the defaults, so nothing stored by the first parse can pass for
    // one. The '=' form also has to keep the space inside the model's name.
    Args defaults({"--model=Model K10"});
    ServeOptions d;
    ASSERT_TRUE(ParseServeOptions(defaults.argc(), defaults.argv(), &d, &error)) << error;
    EXPECT_EQ(d.host, "127.0.0.1");  // loopback unless told otherwise
    EXPECT_EQ(d.port, 15740);
    // The flag, not a special number in `context`, says that no context was given.
    EXPECT_FALSE(d.has_context);
    EXPECT_FALSE(d.once);
}

TEST(ServeOptions, ReadTheCameraOptions)
{
    // --fault may be repeated, in either form, and each one adds a rule.
    Args args({"--model", "Model K10", "--images=7", "--storages", "2", "--fault", "busy:GetDevicePropDesc:2",
               "--fault=delay:100", "--fault", "event-drop-after:3", "--capture-ms", "0", "--json"});
    ServeOptions o;
    std::string error;
    ASSERT_TRUE(ParseServeOptions(args.argc(), args.argv(), &o, &error)) << error;
    EXPECT_EQ(o.images, 7u);
    EXPECT_EQ(o.storages, 2u);
    // Three --fault options make three rules; if a later one replaced an earlier one, the count
    // would be 1.
    EXPECT_EQ(o.faults.rules().size(), 3u);
    // 0 is the low end of the accepted range and must be stored as given. The defaults below show
    // that leaving the option out gives kDefaultCaptureMs instead.
    EXPECT_EQ(o.capture_ms, 0u);
    EXPECT_TRUE(o.json);
    EXPECT_TRUE(o.files.empty());

    // Parsing keeps the path as text, so this folder need not exist. RunServe is what refuses a
    // folder that cannot be read, with exit code 1, as ExitsWithTheUsageOrRefusalCode checks.
    Args folder({"--model", "Model K10", "--files", "/srv/pictures"});
    ServeOptions f;
    ASSERT_TRUE(ParseServeOptions(folder.argc(), folder.argv(), &f, &error)) << error;
    EXPECT_EQ(f.files, "/srv/pictures");

    Args defaults({"--model", "Model K10"});
    ServeOptions d;
    ASSERT_TRUE(ParseServeOptions(defaults.argc(), defaults.argv(), &d, &error)) << error;
    EXPECT_EQ(d.images, kDefaultImages);
    EXPECT_EQ(d.storages, 1u);
    EXPECT_EQ(d.capture_ms, kDefaultCaptureMs);
    EXPECT_TRUE(d.faults.empty());
    EXPECT_FALSE(d.json);
}

TEST(ServeOptions, ReadTheIdentityOptions)
{
    // A friendly name may hold a space. A serial number may not, as the refusals further down
    // show.
    Args args({"--model", "Model K10", "--serial", "CAM-7", "--name=bench camera",
               "--any-event-number"});
    ServeOptions o;
    std::string error;
    ASSERT_TRUE(ParseServeOptions(args.argc(), args.argv(), &o, &error)) << error;
    EXPECT_EQ(o.serial, "CAM-7");
    EXPECT_EQ(o.name, "bench camera");
    EXPECT_TRUE(o.any_event_number);

    Args defaults({"--model", "Model K10"});
    ServeOptions d;
    ASSERT_TRUE(ParseServeOptions(defaults.argc(), defaults.argv(), &d, &error)) << error;
    EXPECT_TRUE(d.serial.empty());  // drawn at random when the camera starts
    EXPECT_TRUE(d.name.empty());
    EXPECT_FALSE(d.any_event_number);
}

TEST(ServeOptions, ReadACardSizeInBytesOrWithABinarySuffix)
{
    // K, M and G multiply by powers of 1024, in capital or, for K here, small letters: "64K" is 64
    // << 10, or 65536 bytes. The table holds both ends of the range, 1 byte and "2048G", which is
    // 2048 << 30 = 2 << 40 bytes. "0010" would be 8 if its leading zeros made it octal.
    const struct {
        const char *text;
        // 64 bits wide because "2048G" is 2 to the power 41, far beyond what 32 bits hold.
        std::uint64_t bytes;
    } cases[] = {
        {"1", 1},
        {"1000000", 1000000},
        {"64K", 64ull << 10},
        {"64k", 64ull << 10},
        {"300M", 300ull << 20},
        {"2G", 2ull << 30},
        {"2048G", 2ull << 40},
        {"0010", 10},  // decimal, whatever its leading zeros
    };
    for (const auto &c : cases) {
        Args args({"--model", "Model K10", "--card-size", c.text});
        ServeOptions o;
        std::string error;
        ASSERT_TRUE(ParseServeOptions(args.argc(), args.argv(), &o, &error)) << c.text << error;
        // The flag has to be set along with the size, since `card_size` holds a usable number even
        // when the option is left out.
        EXPECT_TRUE(o.has_card_size) << c.text;
        EXPECT_EQ(o.card_size, c.bytes) << c.text;
    }
    Args defaults({"--model", "Model K10"});
    ServeOptions d;
    std::string error;
    ASSERT_TRUE(ParseServeOptions(defaults.argc(), defaults.argv(), &d, &error)) << error;
    // Without the option the size is the default and the flag stays false, so only the flag tells
    // a given size from the default one.
    EXPECT_FALSE(d.has_card_size);
    EXPECT_EQ(d.card_size, kDefaultCardBytes);
    EXPECT_EQ(d.upload_memory, kDefaultUploadBudget);
    // --upload-memory takes the same spelling of sizes: "64M" is 64 << 20, or 67108864 bytes.
    Args budget({"--model", "Model K10", "--upload-memory", "64M"});
    ServeOptions b;
    ASSERT_TRUE(ParseServeOptions(budget.argc(), budget.argv(), &b, &error)) << error;
    EXPECT_EQ(b.upload_memory, 64ull << 20);
}

TEST(ServeOptions, SayWhatIsWrongAsTheOtherSubcommandsDo)
{
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // Every refused card size gets the same sentence; only the quoted part differs, and it is the
    // text as typed. "0M" is therefore quoted as "0M" and not as the 0 bytes it works out to.
    const auto kCardSizeRefusal = [](const std::string &text) {
        return "--card-size wants a size from 1 byte to 2048G (a number of bytes, or with K, M "
               "or G), not '" + text + "'";
    };
    // Most numbers here stand just outside their range: 201 images where 200 is the most, 0 and 5
    // storages around 1 to 4, 60001 ms after 60000, and "2049G" after "2048G". The long row of
    // nines does not fit in 64 bits and must be refused, not wrapped round to some smaller size.
    // The --files rows pair it with values that are valid by themselves, so it is the combination
    // that is refused.
    const Case cases[] = {
        {{"--model", "X", "--bogus"}, "unknown option '--bogus'"},
        {{"--model", "X", "--bogus=1"}, "unknown option '--bogus=1'"},
        {{"--model", "X", "extra"}, "unexpected argument 'extra'"},
        {{"--model", "X", "--images", "201"}, "--images wants a number from 0 to 200, not '201'"},
        {{"--model", "X", "--storages", "0"}, "--storages wants a number from 1 to 4, not '0'"},
        {{"--model", "X", "--storages", "5"}, "--storages wants a number from 1 to 4, not '5'"},
        {{"--model", "X", "--files", "d", "--images", "2"},
         "--files serves a folder as it is: it takes no --images"},
        {{"--model", "X", "--files", "d", "--storages", "2"},
         "--files serves a folder as it is: it takes no --storages"},
        {{"--model", "X", "--json=yes"}, "option --json takes no value"},
        {{"--model", "X", "--serial", "A B"},
         "--serial: a serial number holds only letters, digits and '-', not 'A B'"},
        {{"--model", "X", "--serial="},
         "--serial: a serial number is 1 to 32 characters, not ''"},
        {{"--model", "X", "--name", ""}, "--name: a friendly name is 1 to 64 characters"},
        {{"--model", "X", "--any-event-number=1"},
         "option --any-event-number takes no value"},
        {{"--model", "X", "--capture-ms", "60001"},
         "--capture-ms wants a number from 0 to 60000, not '60001'"},
        {{"--model", "X", "--capture-ms", "-1"}, "--capture-ms wants a number from 0 to 60000, not '-1'"},
        {{"--model", "X", "--upload-memory", "0"},
         "--upload-memory wants a size from 1 byte to 2048G (a number of bytes, or with K, M or "
         "G), not '0'"},
        {{"--model", "X", "--card-size", "0"}, kCardSizeRefusal("0")},
        {{"--model", "X", "--card-size", "0M"}, kCardSizeRefusal("0M")},
        {{"--model", "X", "--card-size", "lots"}, kCardSizeRefusal("lots")},
        {{"--model", "X", "--card-size", "12T"}, kCardSizeRefusal("12T")},
        {{"--model", "X", "--card-size", "-5"}, kCardSizeRefusal("-5")},
        {{"--model", "X", "--card-size", "1.5G"}, kCardSizeRefusal("1.5G")},
        {{"--model", "X", "--card-size", "2049G"}, kCardSizeRefusal("2049G")},
        {{"--model", "X", "--card-size", "99999999999999999999999"},
         kCardSizeRefusal("99999999999999999999999")},
        {{"--model", "X", "--files", "d", "--card-size", "1M"},
         "--files serves a folder as it is: it takes no --card-size"},
    };
    for (const Case &c : cases) {
        Args args(c.words);
        ServeOptions o;
        std::string error;
        // EXPECT rather than ASSERT lets the remaining rows run after one has failed. Options and
        // error are new for each row, so no message carries over from the row before.
        EXPECT_FALSE(ParseServeOptions(args.argc(), args.argv(), &o, &error));
        EXPECT_EQ(error, c.error);
    }
    // A rule the fault parser refuses is a usage error that names it. The
    // start's rules are for every client: a text naming one is refused.
    struct Refused {
        const char *rule;
        const char *reason;  // a part of the error
    };
    // "@next" is taken as part of the operation's name, which is why that rule fails as an unknown
    // operation. 60001 is one past the longest event delay.
    const Refused refused[] = {
        {"explode:3", "explode"},
        {"client:3:busy:GetObject", "a rule's text names no client"},
        {"busy:GetObject@next", "is no operation the camera knows"},
        {"event-delay:60001", "expected event-delay:MS (0 to 60000)"},
    };
    for (const Refused &r : refused) {
        Args fault({"--model", "X", "--fault", r.rule});
        ServeOptions o;
        std::string error;
        EXPECT_FALSE(ParseServeOptions(fault.argc(), fault.argv(), &o, &error)) << r.rule;
        // rfind with position 0 matches only at the very start, so this checks that the message
        // opens with the option's name.
        EXPECT_EQ(error.rfind("--fault: ", 0), 0u) << error;
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
        // A refused rule must leave nothing behind in the options.
        EXPECT_TRUE(o.faults.empty()) << r.rule;
    }
}

// A repeated --model (with --usb) is a camera each, in order; a given
// serial number is the first's, numbered for the others.
TEST(ServeOptions, ReadARepeatedModelAsCamerasOfTheirOwn)
{
    // Several cameras need --usb; the first row of the table below is refused for the lack of it.
    Args args({"--usb", "--model", "Model K10", "--model", "Model K20", "--serial", "CAM-7"});
    ServeOptions o;
    std::string error;
    ASSERT_TRUE(ParseServeOptions(args.argc(), args.argv(), &o, &error)) << error;
    EXPECT_EQ(o.model, "Model K10");
    // `models` keeps each name in the order given, and `model` is the first of them.
    EXPECT_EQ(o.models, (std::vector<std::string>{"Model K10", "Model K20"}));
    // The index counts from 0 but the number added to the serial counts from 1: index 0 leaves
    // "CAM-7" alone, and index 1 gives "CAM-7-2".
    EXPECT_EQ(CameraSerial(o.serial, 0), "CAM-7");
    EXPECT_EQ(CameraSerial(o.serial, 1), "CAM-7-2");
    EXPECT_EQ(CameraSerial("", 1), "");  // each draws its own

    struct Case {
        std::vector<std::string> words;
        const char *error;
    };
    // 32 characters is the longest serial number accepted, so it would do for one camera. For a
    // second one "-2" makes it 34, and the whole command line is refused.
    const std::string longest(32, 'S');
    // Nine models are one more than a bus holds. The names are not looked up at this stage, so any
    // text that is not empty will do for them.
    const Case cases[] = {
        {{"--model", "A", "--model", "B"},
         "--model is given 2 times: several cameras are served on one emulated USB bus (--usb)"},
        {{"--usb", "--model", "A", "--model", "B", "--serial", longest},
         "--serial: the camera 2 would have 'SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS-2'"},
        {{"--usb", "--model", "1", "--model", "2", "--model", "3", "--model", "4", "--model", "5",
          "--model", "6", "--model", "7", "--model", "8", "--model", "9"},
         "--model: at most 8 cameras on one bus"},
    };
    for (const Case &c : cases) {
        Args bad(c.words);
        ServeOptions refused;
        EXPECT_FALSE(ParseServeOptions(bad.argc(), bad.argv(), &refused, &error));
        // These rows give only a part of the message, hence the search instead of a comparison.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ServeOptions, RefuseUsageErrors)
{
    // Only the refusal and some message are required here, not its wording. Several rows sit one
    // past a limit: port 65536 does not fit in 16 bits, and context 4294967296, 2 to the power 32,
    // does not fit in 32. "::1:80" has no brackets to tell the address from the port, "4x" has
    // text after its number, and the empty list lacks the required --model.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--once"},
        {"--model"},
        {"--model", ""},
        {"--model", "X", "--listen", "127.0.0.1"},
        {"--model", "X", "--listen", "127.0.0.1:65536"},
        {"--model", "X", "--listen", ":80"},
        {"--model", "X", "--listen", "::1:80"},
        {"--model", "X", "--listen", "h:-1"},
        {"--model", "X", "--context", "4294967296"},
        {"--model", "X", "--context", "-1"},
        {"--model", "X", "--context", "4x"},
        {"--model", "X", "--once=yes"},
        {"--model", "X", "--port", "1"},
        {"--model", "X", "extra"},
    };
    for (const auto &words : bad) {
        Args args(words);
        ServeOptions o;
        std::string error;
        // The failure text shows the last word of the row. The empty row has none, and calling
        // back() on an empty vector is undefined, so it prints "(none)".
        EXPECT_FALSE(ParseServeOptions(args.argc(), args.argv(), &o, &error))
            << (words.empty() ? "(none)" : words.back());
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServeOptions, SplitListenAddresses)
{
    struct Case {
        const char *listen;
        bool read;
        const char *host;
        std::uint16_t port;
    };
    // The brackets set an IPv6 address apart from its port and are not part of the host. Port 0 is
    // accepted and stored as 0. Empty brackets name no host, so that row is refused.
    const Case cases[] = {
        {"[::1]:15740", true,  "::1",       15740},
        {"localhost:0", true,  "localhost", 0},
        {"h:010",       true,  "h",         10},  // decimal, as --control reads it
        {"[]:1",        false, "",          0},
    };
    for (const Case &c : cases) {
        Args args({"--model", "X", "--listen", c.listen});
        ServeOptions o;
        std::string error;
        EXPECT_EQ(ParseServeOptions(args.argc(), args.argv(), &o, &error), c.read) << c.listen;
        // Host and port are compared only after a successful parse; a refused row is held to its
        // message, which quotes the whole argument.
        if (c.read) {
            EXPECT_EQ(o.host, c.host);
            EXPECT_EQ(o.port, c.port);
        } else {
            EXPECT_EQ(error, std::string("--listen wants HOST:PORT, not '") + c.listen + "'");
        }
    }
}

// What serve says at its start where its images are not made at the sizes
// that `camdata show` lists: nothing for a name the catalogue answers to.
TEST(ServeSizes, SayWhyTheyDifferFromTheCatalogues)
{
    // The empty string means there is nothing to say: the images are made at the sizes the
    // catalogue lists.
    EXPECT_EQ(SizesDifference("Model K10", ptpcam::ReadModelSizes("Model K10")), "");
    // A name of a comma list: its row answers only to the whole list.
    const std::string listed = SizesDifference("Model C40", ptpcam::ReadModelSizes("Model C40"));
    // Only the start of the message is compared, so text may follow it. The expected part carries
    // the catalogue's row number, 31, and has to change with it.
    EXPECT_EQ(listed.rfind("images made at 1600 x 1200, thumbnails at 160 x 120, the defaults: "
                           "unknown model name \"Model C40\": no catalogue row answers to it; "
                           "row 31, \"Model C40, Model C41\", answers only to \"Model C40, "
                           "Model C41\"",
                           0),
              0u)
        << listed;

    // A result built by hand: the name was found and one size is listed, but from_catalogue is not
    // set, as it is in the next case, and the only size is the default one. The message must blame
    // the record and not the name.
    ptpcam::ModelSizes unusable;
    unusable.sizes = {ptpcam::kDefaultImageSize};
    unusable.thumb_width = 160;
    unusable.thumb_height = 120;
    unusable.named = true;
    unusable.listed = 1;
    EXPECT_EQ(SizesDifference("Model X", unusable),
              "images made at 1600 x 1200, thumbnails at 160 x 120, the defaults: the catalogue "
              "record of \"Model X\" lists no image size with two sides");

    // Three sizes are listed and two are kept, so the message has to report 3 - 2 = 1 left out,
    // after the two sizes that are made.
    ptpcam::ModelSizes some_left_out;
    some_left_out.sizes = {{"Large", 800, 600}, {"Small", 640, 480}};
    some_left_out.from_catalogue = true;
    some_left_out.named = true;
    some_left_out.listed = 3;
    EXPECT_EQ(SizesDifference("Model X", some_left_out),
              "images made at 800 x 600, 640 x 480: 1 of the 3 sizes that 'camdata show' lists "
              "have a side of 0");
}

TEST(ServeOptions, SuggestTheOptionMeant)
{
    // A near miss gets a suggestion. "--bogus", tried in an earlier test, resembles no option
    // closely enough and gets none.
    Args args({"--modle", "Model K10"});
    ServeOptions o;
    std::string error;
    EXPECT_FALSE(ParseServeOptions(args.argc(), args.argv(), &o, &error));
    EXPECT_EQ(error, "unknown option '--modle' (did you mean '--model'?)");
}

// The hint names the program as it was run; an unknown model's refusal
// ends with what the program that runs the camera suggests.
TEST(RunServe, NamesTheProgramAndTheModelsMeant)
{
    const ModelSuggestion suggest = [](const std::string &model) {
        return "; did you mean \"" + model + "0\"?";
    };
    struct Case {
        const char *program;
        std::vector<std::string> words;
        ModelSuggestion suggestion;
        const char *error;
    };
    // The program's name appears only in the hint, while the "camdata serve:" in front stays the
    // same; an empty name falls back to "camdata". Usage errors end with the hint, a refused model
    // does not. Without a suggestion function the refusal simply ends after its reason.
    const Case cases[] = {
        {"scripts/run.sh", {"--modle", "Model K10"}, nullptr,
         "camdata serve: unknown option '--modle' (did you mean '--model'?); try 'scripts/run.sh "
         "serve --help'\n"},
        {"", {}, nullptr, "camdata serve: --model NAME is required; try 'camdata serve --help'\n"},
        {"camdata", {"--model", "Model K1", "--listen", "127.0.0.1:0"}, suggest,
         "camdata serve: model \"Model K1\" answers no property code; did you mean \"Model K10\"?\n"},
        {"camdata", {"--model", "Model K1", "--listen", "127.0.0.1:0"}, nullptr,
         "camdata serve: model \"Model K1\" answers no property code\n"},
    };
    for (const Case &c : cases) {
        Args args(c.words);
        ::testing::internal::CaptureStderr();
        // The exit code is left to the next test. Comparing the whole captured text, newline
        // included, also shows that nothing else was written to standard error.
        RunServe(c.program, args.argc(), args.argv(), c.suggestion);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error);
    }
}

TEST(RunServe, ExitsWithTheUsageOrRefusalCode)
{
    struct Case {
        std::vector<std::string> words;
        int exit_code;
    };
    // 2 stands for a command line that does not parse, 1 for one that parses but cannot be served,
    // such as an unreadable folder or an unknown model. Port 0 keeps those rows from depending on
    // a particular free port.
    const Case cases[] = {
        {{"--help"}, 0},
        {{}, 2},
        {{"--bogus"}, 2},
        {{"--model", "X", "--fault", "busy"}, 2},
        // A folder that cannot be read.
        {{"--model", "Model K10", "--files", "/nonexistent/folder", "--listen", "127.0.0.1:0"}, 1},
        {{"--model", "X", "--context", "nine"}, 2},
        // No table knows this name: refused before anything listens.
        {{"--model", "Model Nobody", "--listen", "127.0.0.1:0"}, 1},
    };
    for (const Case &c : cases) {
        Args args(c.words);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // This form of RunServe takes neither a program name nor a suggestion function; its hint
        // then names "camdata", as checked below.
        const int code = RunServe(args.argc(), args.argv());
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.exit_code);
        // The usage that was asked for goes to standard output. Errors go to standard error, in
        // exactly one line each.
        if (c.exit_code == 0) {
            EXPECT_NE(out.find("usage: camdata serve"), std::string::npos);
        } else {
            // One line on standard error.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        if (c.exit_code == 2) {
            EXPECT_NE(err.find("camdata serve --help"), std::string::npos) << err;
        }
    }
}

// A replay is the recorded camera as it was: a model's options are refused
// beside --replay, and --replay-strict needs it. It goes on USB, and takes
// the control channel, scenarios and faults, as a model's camera does.
TEST(ServeOptions, AReplayTakesNoneOfAModelsOptions)
{
    struct Case {
        std::vector<std::string> words;
        const char *error;  // null: accepted
    };
    // The recording is not opened while parsing, so "camera.jsonl" need not exist. Words after
    // "--" are a command to run, accepted beside --usb and refused without it. The usb-stall rule,
    // in contrast, is accepted here although --usb is not given.
    const std::vector<Case> cases = {
        {{"--replay", "camera.jsonl"}, nullptr},
        {{"--replay", "camera.jsonl", "--replay-strict", "--once", "--json"}, nullptr},
        {{"--replay", "camera.jsonl", "--usb", "--usb-id", "04a9:3218", "--", "true"}, nullptr},
        {{"--replay", "camera.jsonl", "--", "true"}, "a command after '--' is run under --usb only"},
        {{"--replay", "camera.jsonl", "--model", "Model K10"},
         "--replay serves the recorded camera as it was: it takes no --model"},
        {{"--replay", "camera.jsonl", "--images", "2"},
         "--replay serves the recorded camera as it was: it takes no --images"},
        {{"--replay", "camera.jsonl", "--control", "127.0.0.1:0"}, nullptr},
        {{"--replay", "camera.jsonl", "--scenario", "steps.jsonl"}, nullptr},
        {{"--replay", "camera.jsonl", "--fault", "busy:GetObject", "--fault", "usb-stall:GetObject"},
         nullptr},
        {{"--model", "Model K10", "--replay-strict"}, "--replay-strict needs --replay FILE"},
        {{"--replay", ""}, "--replay needs a recording"},
    };
    for (const Case &c : cases) {
        Args args(c.words);
        ServeOptions o;
        std::string error;
        // back() needs at least one word, which each row of this table has.
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(ParseServeOptions(args.argc(), args.argv(), &o, &error), c.error == nullptr);
        // An accepted command line must leave the message empty. The test for null comes first
        // because a string cannot be compared with a null pointer.
        EXPECT_EQ(error, c.error == nullptr ? "" : c.error);
    }
}

}  // namespace
}  // namespace camdata::ptpcam::serve
