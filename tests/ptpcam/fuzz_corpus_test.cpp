// Replays a fuzz target's committed corpus without the fuzzer, so that
// every input it ever found stays a test: built with the target itself,
// its corpus folder as CAMDATA_FUZZ_CORPUS and the number of inputs that
// folder holds at least as CAMDATA_FUZZ_CORPUS_LEAST. The target traps on
// a broken invariant, which fails this program.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

TEST(FuzzerCorpus, ReplaysEveryInput)
{
    std::size_t replayed = 0;
    for (const auto &entry : std::filesystem::directory_iterator(CAMDATA_FUZZ_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
        ++replayed;
    }
    EXPECT_GE(replayed, std::size_t{CAMDATA_FUZZ_CORPUS_LEAST});
}

}  // namespace
