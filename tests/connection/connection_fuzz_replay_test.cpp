// Replays a fuzz target over its committed corpus without the fuzzer:
// every input runs to its end (the target traps on a fault) and leaves
// nothing allocated.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "base/allocation_seam.h"
#include "fuzz_corpus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

TEST(FuzzCorpus, EveryInputRunsCleanly)
{
    ASSERT_GT(sizeof kCorpus / sizeof kCorpus[0], 0u);
    for (const CorpusInput &input : kCorpus) {
        SCOPED_TRACE(input.name);
        const long before = camdata::seam::Outstanding();
        EXPECT_EQ(LLVMFuzzerTestOneInput(input.bytes.data(), input.bytes.size()), 0);
        EXPECT_EQ(camdata::seam::Outstanding(), before);
    }
}

}  // namespace
