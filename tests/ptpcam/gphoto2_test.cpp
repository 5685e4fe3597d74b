// A real PTP/IP client against `camdata serve`: Debian's gphoto2 reads the
// property summary of an emulated model, and every property it lists must
// match what the library answers for that model and context, code by code:
// the same DataType, GetSet, current value and supported values. The
// expected side is decoded here from ZvGetDevicePropDesc itself, not by the
// server's code.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "child_process.h"

namespace {

using namespace camdata::ptpcam::testing;

// ---- The library's side --------------------------------------------------------

struct Property {
    // True when the host may set the property: GetSet is 1 in the dataset, and gphoto2 writes
    // "readwrite".
    bool read_write = false;
    // The PTP DataType code: 0x0002, 0x0004 and 0x0006 are unsigned integers of 1, 2 and 4 bytes,
    // 0x4006 is an array of the 4 byte kind and 0xFFFF a string.
    unsigned type = 0;
    bool enumeration = false;
    std::vector<std::string> values;  // supported values, as gphoto2 writes them
    // Text, like the supported values, because both sides are brought to gphoto2's notation before
    // they are compared.
    std::string current;

    // The supported values are compared in order: the same values listed in another sequence count
    // as a difference.
    bool operator==(const Property &o) const
    {
        return read_write == o.read_write && type == o.type && enumeration == o.enumeration &&
               values == o.values && current == o.current;
    }
};

// GoogleTest uses this to show both sides when a comparison fails. The stream is set back to
// decimal after the type, so that later numbers do not come out in hex.
std::ostream &operator<<(std::ostream &os, const Property &p)
{
    os << (p.read_write ? "readwrite" : "read only") << " type 0x" << std::hex << p.type
       << std::dec << (p.enumeration ? " enum [" : " [");
    for (const auto &v : p.values) {
        os << v << ";";
    }
    return os << "] current " << p.current;
}

// A cursor over one dataset. Reading past the end gives zeros and clears ok_ for good, so a caller
// may decode a whole dataset and check once at the end. It keeps a reference, so the bytes must
// outlive it.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t> &b) : b_(b) {}
    std::uint64_t Le(std::size_t n)
    {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Least significant byte first: the bytes 0A D0 give 0x0A | 0xD0 << 8 = 0xD00A. Bytes
            // beyond the end count as 0 and are never accessed.
            v |= static_cast<std::uint64_t>(at_ + i < b_.size() ? b_[at_ + i] : 0) << (8 * i);
        }
        at_ += n;
        // The position moves on even past the end, so a short dataset also fails at_end().
        ok_ = ok_ && at_ <= b_.size();
        return v;
    }
    void Skip(std::size_t n)
    {
        at_ += n;
        ok_ = ok_ && at_ <= b_.size();
    }
    // One value of `type` in the library's form, written as gphoto2 writes it.
    std::string Value(unsigned type)
    {
        // A string takes a fixed 261 bytes here, whatever its length: the count byte, then 260
        // bytes that hold the text, its terminating zero and fill.
        if (type == 0xFFFF) {
            Skip(1);  // the count byte
            std::string text;
            for (std::size_t i = 0; i < 260; ++i) {
                const auto c = static_cast<char>(Le(1));
                if (c == '\0') {
                    // Skips the fill. For "AB" the zero is found at i = 2, after 3 bytes, and 257
                    // more are skipped, which makes 260.
                    Skip(259 - i);
                    return "'" + text + "'";
                }
                text.push_back(c);
            }
            // No zero in 260 bytes means the text is not terminated, so the dataset counts as
            // unreadable.
            ok_ = false;
            return {};
        }
        // Each type other than 0x0002 and 0x0004 is read as 4 bytes; arrays return before the
        // width is used.
        const std::size_t width = type == 0x0002 ? 1 : type == 0x0004 ? 2 : 4;
        // A 4 byte count and then that many 4 byte values, written like "a[4] 1,2,3,4". The test
        // of ok_ stops the loop soon after the data ends, however large the count claims to be.
        if (type == 0x4006) {
            const std::uint64_t count = Le(4);
            std::string text = "a[" + std::to_string(count) + "] ";
            for (std::uint64_t i = 0; i < count && ok_; ++i) {
                text += (i == 0 ? "" : ",") + std::to_string(Le(4));
            }
            return text;
        }
        return std::to_string(Le(width));
    }
    bool ok() const { return ok_; }
    // Exact equality, so bytes left over after decoding are noticed as well as missing ones.
    bool at_end() const { return at_ == b_.size(); }

private:
    const std::vector<std::uint8_t> &b_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Every property the library answers for `model` (with `context`), fill
// included.
std::map<unsigned, Property> LibraryProperties(const std::string &model,
                                               std::optional<std::uint32_t> context)
{
    std::map<unsigned, Property> properties;
    // Null tells the library that there is no context, which is different from a context of 0.
    const std::uint32_t *ctx = context ? &*context : nullptr;
    // Every 16 bit code is tried, so no list of known codes has to be kept here. The counter is 32
    // bits wide because a 16 bit one would wrap at 0xFFFF and never end the loop.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        std::uint32_t size = 0;
        // The first call passes no buffer and only learns the size; the second fills a buffer of
        // that size. A code that the model does not answer fails here and is left out.
        if (ZvGetDevicePropDesc(model.c_str(), code, &size, nullptr, ctx) != RESULT_OK) {
            continue;
        }
        std::vector<std::uint8_t> dataset(size);
        if (ZvGetDevicePropDesc(model.c_str(), code, &size, dataset.data(), ctx) != RESULT_OK) {
            continue;
        }
        Reader r(dataset);
        Property p;
        // The fields have no markers, so they must be read in the dataset's order: code, type,
        // GetSet, default, current, form. Each one starts where the last ended.
        EXPECT_EQ(r.Le(2), code);
        p.type = static_cast<unsigned>(r.Le(2));
        p.read_write = r.Le(1) == 1;
        // Not compared, but it has to be read to get past it, since its length depends on the
        // type.
        r.Value(p.type);  // FactoryDefaultValue
        p.current = r.Value(p.type);
        const std::uint64_t form = r.Le(1);
        // Form 2 is an enumeration: a 2 byte count and then the values. A form with other data
        // after its flag would leave bytes unread and fail the check below.
        p.enumeration = form == 2;
        if (p.enumeration) {
            const std::uint64_t n = r.Le(2);
            for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
                p.values.push_back(r.Value(p.type));
            }
        }
        // Catches a dataset that is too short and one that is too long, either of which would mean
        // the values above were read from the wrong places.
        EXPECT_TRUE(r.ok() && r.at_end()) << std::hex << code;
        properties[code] = p;
    }
    return properties;
}

// ---- gphoto2's side ------------------------------------------------------------

std::string Trim(const std::string &s)
{
    // Commas go together with white space because they are left at the edges when a list is cut
    // up: " 3, " becomes "3". Text made of nothing else gives an empty string.
    const auto first = s.find_first_not_of(" \t\n,");
    const auto last = s.find_last_not_of(" \t\n,");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The head of a summary entry: "Property 0xd00a:(readwrite) (type=0x2) REST",
// or "Battery Level(0x5001):(read only) (type=0x2) REST" for a code that
// gphoto2 knows by name. False when `line` is no such head.
bool ParseHead(const std::string &line, unsigned *code, bool *read_write, unsigned *type,
               std::string *rest)
{
    std::size_t access = std::string::npos;
    // Both markers are searched for and the earlier one wins, so similar text later in the value
    // cannot be taken for the head. read_write may be set even when the result is false; the other
    // outputs are written only on success.
    for (const char *marker : {":(read only) (type=0x", ":(readwrite) (type=0x"}) {
        const std::size_t at = line.find(marker);
        if (at != std::string::npos && at < access) {
            access = at;
            *read_write = std::string(marker).find("readwrite") != std::string::npos;
        }
    }
    if (access == std::string::npos) {
        return false;
    }
    // The code is the four digits before the marker. In "Property 0xd00a:(readwrite)" they touch
    // the colon; in "Battery Level(0x5001):(read only)" a closing bracket stands between and is
    // stepped over.
    std::size_t digits_end = access;
    if (digits_end > 0 && line[digits_end - 1] == ')') {
        --digits_end;
    }
    // The length test comes first, as it keeps digits_end - 6 from wrapping below zero.
    if (digits_end < 6 || line.compare(digits_end - 6, 2, "0x") != 0) {
        return false;
    }
    const std::string digits = line.substr(digits_end - 4, 4);
    // 7 is the length of "type=0x", so for "(type=0x2) REST" the type is the text "2" and the rest
    // starts after ") ".
    const std::size_t type_at = line.find("type=0x", access) + 7;
    const std::size_t type_end = line.find(") ", type_at);
    // Only lowercase hex digits pass. The check has to come before std::stoul, which would throw
    // on text that does not start with a number.
    if (digits.find_first_not_of("0123456789abcdef") != std::string::npos ||
        type_end == std::string::npos) {
        return false;
    }
    *code = static_cast<unsigned>(std::stoul(digits, nullptr, 16));
    *type = static_cast<unsigned>(std::stoul(line.substr(type_at, type_end - type_at), nullptr, 16));
    *rest = line.substr(type_end + 2);
    return true;
}

// The "Device Property Summary" of `gphoto2 --summary`, code by code.
std::map<unsigned, Property> SummaryProperties(const std::string &summary)
{
    std::map<unsigned, Property> properties;
    const auto start = summary.find("Device Property Summary:");
    if (start == std::string::npos) {
        // ADD_FAILURE marks the test as failed but does not return, so the empty map is handed
        // back explicitly.
        ADD_FAILURE() << "no property summary in:\n" << summary;
        return properties;
    }
    // One entry per head line; array lists go on over lines that start with a tab.
    std::vector<std::string> entries;
    std::istringstream lines(summary.substr(start));
    std::string line;
    // Drops the title line, which is no entry.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        unsigned code = 0;
        unsigned type = 0;
        bool read_write = false;
        std::string rest;
        if (ParseHead(line, &code, &read_write, &type, &rest)) {
            entries.push_back(line);
        } else if (!entries.empty() && !line.empty() && line[0] == '\t') {
            // Joined with a line break, which Trim later removes from the edges of the values. A
            // line that is neither a head nor a continuation is ignored.
            entries.back() += "\n" + line;
        }
    }
    for (const std::string &entry : entries) {
        Property p;
        unsigned code = 0;
        std::string rest;
        // The result need not be checked: an entry begins with a line that has already parsed as a
        // head. This time rest also holds the continuation lines.
        ParseHead(entry, &code, &p.read_write, &p.type, &rest);
        if (rest.rfind("Enumeration [", 0) == 0) {
            p.enumeration = true;
            // Searched from the end, because array values have brackets of their own, as in "a[4]
            // 1,2,3,4".
            const auto close = rest.rfind("] value: ");
            if (close == std::string::npos) {
                ADD_FAILURE() << "unreadable summary entry: " << entry;
                continue;
            }
            // 13 is the length of "Enumeration [", and the 9 below that of "] value: ".
            const std::string list = rest.substr(13, close - 13);
            p.current = Trim(rest.substr(close + 9));
            if (p.type == 0x4006) {
                // The elements of an array are separated by commas too, so the list is cut where
                // each "a[" begins. For the last one next is npos, and the over-long count makes
                // substr take all that remains.
                std::size_t at = list.find("a[");
                while (at != std::string::npos) {
                    const std::size_t next = list.find("a[", at + 2);
                    p.values.push_back(Trim(list.substr(at, next - at)));
                    at = next;
                }
            } else {
                std::istringstream items(list);
                std::string item;
                while (std::getline(items, item, ',')) {
                    p.values.push_back(Trim(item));
                }
            }
        } else {
            // Without an enumeration the rest of the entry is the value itself; a string keeps its
            // quotes, as Reader::Value writes them.
            p.current = Trim(rest);
        }
        properties[code] = p;
    }
    return properties;
}

// ---- The runs ------------------------------------------------------------------

struct ServeRun {
    std::string summary;
    // Both exit codes stay -1 if the server did not start, so an early return cannot pass for a
    // clean run.
    int server_exit = -1;
    int gphoto2_exit = -1;
    std::string server_log;
};

ServeRun ServeAndSummarise(const std::string &model, std::optional<std::uint32_t> context)
{
    ServeRun run;
    // With --once the server is expected to end by itself after one client, which is what makes
    // its exit code testable below.
    std::vector<std::string> options = {"--model", model, "--once"};
    if (context) {
        options.push_back("--context");
        options.push_back(std::to_string(*context));
    }
    Child server;
    std::string port;
    if (!StartServer(options, &server, &port, &run.server_log)) {
        ADD_FAILURE() << "the server did not say where it listens: " << run.server_log;
        return run;
    }

    // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters
    // in place.
    char home[] = "/tmp/camdata-gphoto2-XXXXXX";
    const bool have_home = ::mkdtemp(home) != nullptr;
    std::vector<std::string> env = Environment();
    // An empty HOME keeps the user's gphoto2 settings out of the run. If none could be made, /tmp
    // serves instead, and have_home sees to it that only a directory made here is removed.
    env.push_back(std::string("HOME=") + (have_home ? home : "/tmp"));
    Child client = Spawn({CAMDATA_GPHOTO2, "--camera", "PTP/IP Camera", "--port",
                          "ptpip:127.0.0.1:" + port + ":" + port, "--summary"},
                         env, false);
    // No text ends this read early: it collects the output up to its end or the 60 second limit.
    // It precedes Reap so that a full pipe cannot keep gphoto2 from exiting.
    run.summary = ReadUntil(client.out, Clock::now() + std::chrono::seconds(60),
                            [](const std::string &) { return false; });
    run.gphoto2_exit = Reap(client.pid, std::chrono::seconds(10));
    ::close(client.out);

    // The client is reaped first, since the server has a reason to end only once its client is
    // done.
    run.server_exit = Reap(server.pid, std::chrono::seconds(10));
    // Appends what the server wrote after StartServer took its first lines, so a failure shows the
    // whole log.
    run.server_log += ReadUntil(server.out, Clock::now() + std::chrono::milliseconds(200),
                                [](const std::string &) { return false; });
    ::close(server.out);
    if (have_home) {
        const std::string remove = std::string("rm -rf '") + home + "'";
        EXPECT_EQ(std::system(remove.c_str()), 0);
    }
    return run;
}

struct Case {
    const char *model;
    // Empty means that no context is passed, neither to the library nor to the server.
    std::optional<std::uint32_t> context;
    std::set<unsigned> must_list;    // codes the case is chosen for
    // Codes that must be absent, mostly because they depend on the context or on the model.
    std::set<unsigned> must_not_list;
};

// Serves both failure messages and, with its punctuation replaced, the test names. The context is
// part of it, so cases for the same model stay distinct.
std::string Name(const Case &c)
{
    return std::string(c.model) + (c.context ? " --context " + std::to_string(*c.context) : "");
}

// GoogleTest finds this by argument lookup and prints a failing case by its name instead of as raw
// bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << Name(c);
}

class Gphoto2Summary : public ::testing::TestWithParam<Case> {};

TEST_P(Gphoto2Summary, ListsEveryPropertyAsTheLibraryAnswersIt)
{
    const Case &c = GetParam();
    const std::map<unsigned, Property> expected = LibraryProperties(c.model, c.context);
    // With nothing expected, the comparison loop below would run zero times and prove nothing.
    ASSERT_FALSE(expected.empty()) << "the library answers nothing for " << Name(c);

    const ServeRun run = ServeAndSummarise(c.model, c.context);
    EXPECT_EQ(run.gphoto2_exit, 0) << run.summary;
    EXPECT_EQ(run.server_exit, 0) << run.server_log;
    const std::map<unsigned, Property> listed = SummaryProperties(run.summary);
    EXPECT_FALSE(listed.empty()) << run.summary;

    // Compares in one direction, from the library to gphoto2; the loop over listed below catches
    // properties that the summary has in excess.
    for (const auto &[code, property] : expected) {
        auto it = listed.find(code);
        if (it == listed.end()) {
            ADD_FAILURE() << std::hex << "0x" << code << " missing from the summary";
            continue;
        }
        EXPECT_EQ(it->second, property) << std::hex << "0x" << code;
    }
    // Besides the library's, exactly the standard properties the camera
    // adds where the model answers no such code.
    const std::set<unsigned> standard = {0x5001, 0x5003, 0x5005, 0x5007, 0x500D,
                                         0x500E, 0x500F, 0x5011, 0x5013, 0x5018};
    for (const auto &[code, property] : listed) {
        EXPECT_TRUE(expected.count(code) == 1 || standard.count(code) == 1)
            << std::hex << "0x" << code << " listed: " << property;
    }
    // All ten must be listed whoever supplies them. Where the model answers one of these codes
    // itself, the loop above has already compared it with the library's answer.
    for (unsigned code : standard) {
        EXPECT_EQ(listed.count(code), 1u) << std::hex << "0x" << code << " not added";
    }
    // Guards the choice of cases: if a model stopped answering the code it was picked for, both
    // sides could still agree and the case would no longer test it.
    for (unsigned code : c.must_list) {
        EXPECT_EQ(listed.count(code), 1u) << std::hex << "0x" << code;
    }
    for (unsigned code : c.must_not_list) {
        EXPECT_EQ(listed.count(code), 0u) << std::hex << "0x" << code;
    }
}

// The models: Model K10 has a property of every dataset shape; the context
// codes 0xD00A, 0xD01C, 0xD01E and 0xD040 with and without a context;
// Model P61 in the group of 0x0003, 0x0004, 0xD01D and 0xD01E; Model R5 with
// its paired image types; Model K19, the special model of 0xD01C; Model T10
// without the string code; Model X1, known only to 0x0002.
const Case kCases[] = {
    {"Model K10", std::nullopt, {0xD00D, 0xD046, 0x0001, 0xD00A, 0xD012, 0xD02D, 0xD02C, 0xD032,
                                 0xD048},
     {0xD040, 0xD01E}},
    {"Model K10", 4u, {0xD00A, 0xD01C, 0xD040}, {}},
    {"Model K10", 1u, {0xD040}, {}},
    {"Model P61", std::nullopt, {0x0003, 0x0004, 0xD01D}, {0xD01E}},
    {"Model P61", 0x7FFFu, {0xD01E}, {}},
    {"Model P61", 0x7FFEu, {0xD01E}, {}},
    {"Model R5", std::nullopt, {0xD02C}, {}},
    {"Model K19", 4u, {0xD01C}, {}},
    {"Model T10", std::nullopt, {0xD049}, {0xD032}},
    {"Model X1", std::nullopt, {0x0002}, {0xD032}},
};

// Test names may hold only letters, digits and underscores, so "Model K10 --context 4" becomes
// Model_K10___context_4. They must also be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Models, Gphoto2Summary, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &param) {
                             std::string name = Name(param.param);
                             for (char &ch : name) {
                                 // The cast matters because std::isalnum is undefined for negative
                                 // values, which a plain char can have.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// The cases between them hold every dataset shape that the library writes.
TEST(Gphoto2Cases, CoverEveryDatasetShape)
{
    std::set<std::pair<unsigned, bool>> shapes;  // DataType, enumeration
    std::set<unsigned> fixed_array_sizes;
    for (const Case &c : kCases) {
        // Asks the library alone, with no server or gphoto2, so a gap in the cases shows up apart
        // from any fault in the connection.
        for (const auto &[code, p] : LibraryProperties(c.model, c.context)) {
            shapes.insert({p.type, p.enumeration});
            if (p.type == 0x4006 && !p.enumeration) {
                // The current value reads like "a[16] 0,0,...". Past the first two characters
                // std::stoul takes the digits and stops at the bracket, which gives 16.
                fixed_array_sizes.insert(static_cast<unsigned>(std::stoul(p.current.substr(2))));
            }
        }
    }
    const std::set<std::pair<unsigned, bool>> all = {
        {0x0002, false}, {0x0004, false}, {0x0006, false}, {0x0002, true},
        {0x0004, true},  {0x4006, false}, {0x4006, true},  {0xFFFF, false}};
    // Compared as whole sets: it fails when the cases lose a shape, and also when the library
    // writes a new one that the list above lacks.
    EXPECT_EQ(shapes, all);
    // The parentheses keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(fixed_array_sizes, (std::set<unsigned>{4, 16}));
}

}  // namespace
