// Replays the file-header fuzzer's committed corpus without the fuzzer, so
// that every input it ever found stays a test. The target traps on a
// broken invariant, which fails this program.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

TEST(FileHeaderFuzzerCorpus, ReplaysEveryInput)
{
    std::size_t replayed = 0;
    for (const auto &entry : std::filesystem::directory_iterator(CAMDATA_FILE_HEADER_FUZZ_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
        ++replayed;
    }
    EXPECT_GE(replayed, 7u);
}

}  // namespace
