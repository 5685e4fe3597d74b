// Exhausted memory while a catalogue row is copied: each allocation of the
// copy is made to fail in turn. Every failure refuses the call, leaves the
// out slot as it was and frees the partial copy; the loop ends with the
// first call that needs no more allocations than were allowed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "base/allocation_seam.h"
#include "camdata/camdata.h"
#include "base/record.h"
#include "data/model_catalogue.h"

namespace camdata {
namespace {

class AllocationFailure : public ::testing::Test {
protected:
    void TearDown() override { seam::FailAllocationNumber(0); }

    // Runs `make` with allocation 1, 2, ... failing, until it succeeds.
    void FailEachAllocationOf(const std::function<std::uint32_t(CamData **)> &make)
    {
        const long before = seam::Outstanding();
        CamData held{};
        constexpr std::size_t kEnough = 64;
        std::size_t failing = 1;
        for (; failing <= kEnough; ++failing) {
            seam::FailAllocationNumber(failing);
            CamData *slot = &held;
            const std::uint32_t result = make(&slot);
            const std::size_t asked = seam::AllocationsAsked();
            seam::FailAllocationNumber(0);
            if (result == RESULT_OK) {
                EXPECT_LT(asked, failing) << "succeeded although allocation " << failing << " failed";
                EXPECT_NE(slot, &held);
                QsCamDataRelease(slot);
                break;
            }
            EXPECT_EQ(result, RESULT_INVALID_PARAMETER) << "allocation " << failing;
            EXPECT_EQ(slot, &held) << "allocation " << failing;
            EXPECT_EQ(seam::Outstanding(), before) << "leak after allocation " << failing << " failed";
        }
        EXPECT_GT(failing, 1u) << "the copy allocates nothing";
        EXPECT_LE(failing, kEnough) << "never succeeded";
        EXPECT_EQ(seam::Outstanding(), before) << "leak after release";
    }
};

TEST_F(AllocationFailure, CopyById)
{
    for (const CamData *const *row = kModelCatalogue; *row != nullptr; ++row) {
        SCOPED_TRACE((*row)->modelName);
        const std::uint32_t id = (*row)->modelId;
        FailEachAllocationOf([id](CamData **out) { return QsCamDataResetByID(id, out); });
    }
}

TEST_F(AllocationFailure, CopyByName)
{
    for (const char *name : {"Model K10", "Model P61", "Model C40, Model C41", "Model K50", "Model W10"}) {
        SCOPED_TRACE(name);
        FailEachAllocationOf([name](CamData **out) { return QsCamDataResetByModelName(name, out); });
    }
}

// A lookup that finds no row allocates nothing.
TEST_F(AllocationFailure, RefusedLookupsAllocateNothing)
{
    seam::FailAllocationNumber(0);
    CamData *slot = nullptr;
    EXPECT_EQ(QsCamDataResetByID(0, &slot), RESULT_INVALID_PARAMETER);
    EXPECT_EQ(QsCamDataResetByModelName("Model K40", &slot), RESULT_INVALID_PARAMETER);
    EXPECT_EQ(seam::AllocationsAsked(), 0u);
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
}  // namespace camdata
