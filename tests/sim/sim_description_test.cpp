// The text description of a simulated camera: what a good one gives, and
// the one-line message for each kind of bad line.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "camdata/sim.h"
#include "sim_samples.h"

namespace camdata::test {
namespace {

using camdata::sim::CameraDescription;
using camdata::sim::Operation;
using camdata::sim::ParseCameraDescription;

// Each value is compared with a literal written here, not with anything read back from the sample,
// so a change to kSample_model_k40 needs the matching change here.
TEST(SimDescription, ModelK40Sample)
{
    CameraDescription d;
    std::string error;
    ASSERT_TRUE(ParseCameraDescription(kSample_model_k40, &d, &error)) << error;
    EXPECT_EQ(d.identityName, "Model K40");
    EXPECT_EQ(d.versionWord, 0x0600u);
    EXPECT_EQ(d.tableSize, 60u);
    EXPECT_EQ(d.modelId, 0x12u);
    // The check is fatal because imageSizes[2] is read next; with fewer than three entries that
    // would index past the end of the vector.
    ASSERT_EQ(d.imageSizes.size(), 3u);
    EXPECT_EQ(d.imageSizes[2].text, "Medium 1:J");
    EXPECT_EQ(d.imageSizes[2].width, 800u);
    EXPECT_EQ(d.imageSizes[2].height, 600u);
    EXPECT_EQ(d.thumbnailWords[0], 119u);
    EXPECT_EQ(d.thumbnailWords[2], 159u);
    EXPECT_TRUE(d.hasCapabilityCount);
    // The stated count of 52 stands beside just two listed entries, so the count is kept apart
    // from the length of the list. An entry also carries its own index: the second in the list is
    // capability 40, not 1.
    EXPECT_EQ(d.capabilityCount, 52u);
    ASSERT_EQ(d.capabilities.size(), 2u);
    EXPECT_EQ(d.capabilities[1].index, 40u);
    EXPECT_EQ(d.capabilities[1].entry, 0xA0000000u);
    EXPECT_EQ(d.qualities.size(), 5u);
    EXPECT_TRUE(d.failures.empty());
}

TEST(SimDescription, SamplesParse)
{
    // Each sample gets a fresh description and error text, so nothing carries over, and the
    // non-fatal check lets the second sample run when the first fails.
    for (const char *sample : {kSample_model_k10, kSample_hostile}) {
        CameraDescription d;
        std::string error;
        EXPECT_TRUE(ParseCameraDescription(sample, &d, &error)) << error;
    }
}

TEST(SimDescription, TextsFailuresAndDefaults)
{
    CameraDescription d;
    std::string error;
    // Two layers of escapes apply: the compiler turns \\x00 into the four characters \x00, and the
    // parser turns those into one NUL byte. The blank line, both comments and the CRLF at the end
    // must be accepted as well.
    ASSERT_TRUE(ParseCameraDescription("identity \"A \\\"B\\\" \\\\ \\x01\\x00z\"  # note\n"
                                       "\n   # a comment line\n"
                                       "fail GetIdentity 2 0x2002\n"
                                       "fail Transact * throw\r\n",
                                       &d, &error))
        << error;
    // The length 11 is given because the text holds a NUL: built from the pointer alone, the
    // string would end after nine characters and lose the NUL and the z.
    EXPECT_EQ(d.identityName, std::string("A \"B\" \\ \x01\0z", 11));
    ASSERT_EQ(d.failures.size(), 2u);
    EXPECT_EQ(d.failures[0].operation, Operation::GetIdentity);
    EXPECT_EQ(d.failures[0].call, 2u);
    EXPECT_EQ(d.failures[0].result, 0x2002u);
    EXPECT_FALSE(d.failures[0].throws);
    // The * of the description is stored as call 0. That value is free for it because calls count
    // from 1 and a written 0 is refused, as BadLines checks.
    EXPECT_EQ(d.failures[1].call, 0u);
    EXPECT_TRUE(d.failures[1].throws);
    // No line of this text sets the table size, so 44 is the default. The has flags tell a value
    // that was left out from one that was given.
    EXPECT_EQ(d.tableSize, 44u);
    EXPECT_FALSE(d.hasModelName);
    EXPECT_FALSE(d.hasImageSizeCount);
}

TEST(SimDescription, BadLines)
{
    // Messages are compared whole, so rewording one in the parser breaks its case here. Some cases
    // fix which complaint wins: the twenty nines followed by zz are both too large and malformed,
    // and the answer must be "not a number". Control characters of the input come back as \x0A or
    // \x01, which keeps the message on one line.
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"version 1\nvolume 3", "line 2: unknown key \"volume\""},
        {"version 0x", "line 1: version: \"0x\" is not a number"},
        {"version 12a", "line 1: version: \"12a\" is not a number"},
        {"version -1", "line 1: version: \"-1\" is not a number"},
        {"version 0x100000000", "line 1: version: 0x100000000 is above 4294967295"},
        {"version 1 2", "line 1: expected version NUMBER"},
        {"version 99999999999999999999zz", "line 1: version: \"99999999999999999999zz\" is not a number"},
        {"\"A\\x0aB\" 1", "line 1: unknown key \"A\\x0AB\""},
        {"fail Transact\x01 1 5",
         "line 1: fail: unknown operation \"Transact\\x01\" (GetIdentity, GetDeviceData, Transact "
         "or GetTableSize)"},
        {"version 1\nversion 2", "line 2: version given twice"},
        {"identity Model", "line 1: identity: expected a text in double quotes, got \"Model\""},
        {"identity \"Model", "line 1: text without its closing quote"},
        {"identity \"a\\qb\"", "line 1: bad escape in text (use \\\\, \\\" or \\xHH)"},
        {"identity \"a\"b", "line 1: a blank must follow a closing quote"},
        {"model-name \"123456789012345678901234567890123\"",
         "line 1: model-name: text of 33 bytes is longer than its 32-byte field"},
        {"image-size \"Large:J\" 1600", "line 1: expected image-size TEXT WIDTH HEIGHT"},
        {"image-size \"123456789012345678901\" 1 1",
         "line 1: image-size: text of 21 bytes is longer than its 20-byte field"},
        {"capability 65535 0", "line 1: capability index: 65535 is above 65534"},
        {"capability 1 0\ncapability 1 5", "line 2: capability 1 given twice"},
        {"capability-count 65536", "line 1: capability-count: 65536 is above 65535"},
        {"quality 256 1 0 5", "line 1: quality code: 256 is above 255"},
        {"fail Transmit 1 5",
         "line 1: fail: unknown operation \"Transmit\" (GetIdentity, GetDeviceData, Transact or "
         "GetTableSize)"},
        {"fail Transact 0 5", "line 1: fail: calls count from 1 (or * for every call)"},
        {"fail Transact 1 0", "line 1: fail: the result must be nonzero (or throw)"},
    };
    for (const auto &c : cases) {
        // Names the failing text in the output, since all cases share the same checks.
        SCOPED_TRACE(c.text);
        CameraDescription d;
        // A marker set before the call: if the parser worked directly in the caller's description,
        // the lines before the bad one, or a reset at the start, could replace it.
        d.modelId = 77;
        std::string error;
        EXPECT_FALSE(ParseCameraDescription(c.text, &d, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(d.modelId, 77u);  // a refused description changes nothing
    }
    std::string error;
    CameraDescription d;
    // The explicit length of 20 carries the text past its NUL: 10 bytes for the first line with
    // its newline, then 3 + 1 + 6. Without it the string would stop after "ver".
    EXPECT_FALSE(ParseCameraDescription(std::string("version 1\nver\0sion 2", 20), &d, &error));
    EXPECT_EQ(error, "line 2: a NUL byte in the line (write \\x00 inside a text)");

    std::string seventeen;
    // One line more than the 16 that fit. All 17 are identical, so this also shows that a repeated
    // image size is accepted, whereas a repeated capability index is refused.
    for (int i = 0; i < 17; ++i) {
        seventeen += "image-size \"A:J\" 1 1\n";
    }
    EXPECT_FALSE(ParseCameraDescription(seventeen, &d, &error));
    EXPECT_EQ(error, "line 17: image-size: the block holds at most 16 entries");
}

TEST(SimDescription, UnreadableFileSaysWhy)
{
    CameraDescription d;
    std::string error;
    EXPECT_FALSE(camdata::sim::LoadCameraDescription("no-such-folder/none.camera", &d, &error));
    // The reason is taken from strerror because its wording differs between C libraries.
    EXPECT_EQ(error, std::string("no-such-folder/none.camera: cannot be read: ") +
                         std::strerror(ENOENT));
    // A folder opens on some systems but cannot be read: the same form, with
    // the system's reason (EISDIR here, EACCES elsewhere).
    EXPECT_FALSE(camdata::sim::LoadCameraDescription(".", &d, &error));
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test; the size check after it makes sure that a reason follows the prefix.
    EXPECT_EQ(error.rfind(".: cannot be read: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string(".: cannot be read: ").size()) << error;
}

// A file of the limit is read; one byte more is refused, and so is a device
// that never ends, before it is read further.
class DescriptionFile {
public:
    // Makes a file of exactly the given size that is still a valid description, as it holds
    // nothing but comment lines. The size must be at least 1, because back() needs a character. A
    // failure is kept in ok_, which the test must check before using the file.
    DescriptionFile(const std::string &name, std::size_t bytes) : path_(name)
    {
        // Binary mode keeps Windows from writing each newline as two bytes, which would make the
        // file larger than asked.
        std::FILE *file = std::fopen(path_.c_str(), "wb");
        const std::string line = "# a comment line of the kind a description may have\n";
        std::string contents;
        while (contents.size() < bytes) {
            contents += line;
        }
        // The loop stops at or above the size, so this cuts the excess. For 1048576 bytes, 20165
        // lines of 52 bytes make 1048580; 4 bytes go, and the last line keeps 48, its final one
        // then replaced by a newline.
        contents.resize(bytes, '\n');
        contents.back() = '\n';
        ok_ = file != nullptr && std::fwrite(contents.data(), 1, bytes, file) == bytes;
        // The close is checked too, since buffered bytes may fail to reach the disk only then. ok_
        // stands last so that the file is closed even after a short write.
        ok_ = file != nullptr && std::fclose(file) == 0 && ok_;
    }
    ~DescriptionFile() { std::remove(path_.c_str()); }
    // A copy would delete the file while the other object still counts on it.
    DescriptionFile(const DescriptionFile &) = delete;
    DescriptionFile &operator=(const DescriptionFile &) = delete;
    const std::string &path() const { return path_; }
    bool ok() const { return ok_; }

private:
    std::string path_;
    bool ok_ = false;
};

TEST(SimDescription, RefusesAFileLargerThanTheLimit)
{
    const std::size_t limit = camdata::sim::kMaxDescriptionBytes;
    EXPECT_EQ(limit, 1048576u);
    CameraDescription d;
    std::string error;
    {
        // The inner block ends this object's life, and so removes the first file, before the
        // larger one is written.
        const DescriptionFile at_limit("sim_description_at_limit.camera", limit);
        ASSERT_TRUE(at_limit.ok());
        EXPECT_TRUE(camdata::sim::LoadCameraDescription(at_limit.path(), &d, &error)) << error;
    }
    // Set after the load that succeeds, so that only a refused load could change it.
    d.identityName = "unchanged";
    const DescriptionFile above("sim_description_above_limit.camera", limit + 1);
    ASSERT_TRUE(above.ok());
    EXPECT_FALSE(camdata::sim::LoadCameraDescription(above.path(), &d, &error));
    EXPECT_EQ(error, above.path() +
                         ": larger than 1048576 bytes, the most a camera description may have");
    EXPECT_EQ(d.identityName, "unchanged");
#ifndef _WIN32
    // This device yields nothing but NUL bytes, yet the message is about size: the limit is
    // applied before the contents are parsed.
    EXPECT_FALSE(camdata::sim::LoadCameraDescription("/dev/zero", &d, &error));
    EXPECT_EQ(error,
              "/dev/zero: larger than 1048576 bytes, the most a camera description may have");
#endif
}

}  // namespace
}  // namespace camdata::test
