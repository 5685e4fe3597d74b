// The Zv functions allocate nothing: with every operator new of the program
// counted, a sweep over all names, codes and contexts asks for no memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "camdata/camdata.h"

namespace {

TEST(ZvAllocation, NoCallAllocates)
{
    // Names and buffers are made before counting starts.
    const std::vector<std::string> names = {"Model K10", "Model P61", "Model R5", "Model K19",
                                            "Model K30", "Model X1", "Model C61", "ShootingModeM",
                                            "", std::string(300, 'M'), "Model K40"};
    // Shared by all calls below, so it must hold the largest answer: at least the 528 bytes of a
    // 0xD032 description, and the count with its 44 name slots.
    std::vector<std::uint8_t> buffer(16 * 1024);
    const std::uint32_t contexts[] = {0, 1, 2, 4, 5, 0x7FFE, 0x7FFF};
    // The 26 described codes, some beside them, and one with high bits set.
    const std::uint32_t codes[] = {0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x5A01,
                                   0x5A02, 0xD00A, 0xD00B, 0xD00C, 0xD00D, 0xD010, 0xD011,
                                   0xD012, 0xD013, 0xD01C, 0xD01D, 0xD01E, 0xD01F, 0xD020,
                                   0xD02C, 0xD02D, 0xD032, 0xD040, 0xD041, 0xD046, 0xD047,
                                   0xD048, 0xD049, 0x1D049, 0xFFFF};

    // Read only after the containers above exist. Up to the second reading the loops must not
    // allocate themselves: they take names by reference, since copying the 300-character one would
    // be counted, and they contain no test assertions.
    const std::size_t before = camdata::allocations::AllocationCount();
    for (const std::string &name : names) {
        for (std::uint32_t code : codes) {
            std::uint32_t size = 0;
            // Results are ignored on purpose. Many of these pairs of name and code are refused,
            // and a refusal must get by without memory just as an answer does.
            ZvGetDevicePropDesc(name.c_str(), code, &size, nullptr, nullptr);
            ZvGetDevicePropDesc(name.c_str(), code, &size, buffer.data(), nullptr);
            // Taken by reference because the call wants a pointer to the context; a null pointer,
            // as above, means that none is passed.
            for (const std::uint32_t &context : contexts) {
                ZvGetDevicePropDesc(name.c_str(), code, &size, nullptr, &context);
                ZvGetDevicePropDesc(name.c_str(), code, &size, buffer.data(), &context);
            }
            ZvGetDevicePropValue(name.c_str(), code, &size, nullptr, 0);
            ZvGetDevicePropValue(name.c_str(), code, &size, buffer.data(), 0);
        }
    }
    // Too small, exact and roomy: with a buffer, 0 is refused while 44 and 50 are filled.
    for (std::uint32_t held : {0u, 44u, 50u}) {
        std::uint32_t count = held;
        ZvEnumCamModelName(&count, nullptr);
        // The size query has just stored 44 in count, so the held value must be put back, or the
        // refusal for 0 would never be reached.
        count = held;
        ZvEnumCamModelName(&count, buffer.data());
    }
    EXPECT_EQ(camdata::allocations::AllocationCount() - before, 0u);
}

// The counterpart of the test above: if the counter were not linked in or did not count, a
// difference of zero would prove nothing.
TEST(ZvAllocation, TheCounterSeesAllocations)
{
    const std::size_t before = camdata::allocations::AllocationCount();
    // 100 characters are too many for the space inside a std::string, so the text needs memory of
    // its own besides the object.
    auto *probe = new std::string(100, 'x');
    const std::size_t after = camdata::allocations::AllocationCount();
    delete probe;
    EXPECT_GT(after - before, 0u);
}

}  // namespace
