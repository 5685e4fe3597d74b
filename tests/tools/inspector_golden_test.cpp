// What the inspector prints for a few commands, byte for byte. The files
// follow the built-in data: after a change to the data, regenerate them with
//   CAMDATA_UPDATE_GOLDEN=1 ctest --test-dir BUILD -R tools_inspector_cli_test
// and read the diff.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tools/golden.h"
#include "tools/run_inspector.h"

#ifndef CAMDATA_SAMPLES_DIR
#error "the build defines CAMDATA_SAMPLES_DIR as the folder of the sample cameras"
#endif

namespace camdata::test {
namespace {

struct GoldenCase {
    const char *file;
    std::vector<std::string> arguments;
};

class InspectorGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(InspectorGolden, PrintsTheGoldenOutput)
{
    const GoldenCase &golden = GetParam();
    const InspectorRun run = RunInspector(golden.arguments);
    ASSERT_EQ(run.status, 0) << CommandLine(golden.arguments) << "\n" << run.error;
    EXPECT_EQ(run.error, "");

    if (UpdatingGoldens()) {
        ASSERT_TRUE(WriteGolden(golden.file, run.out)) << golden.file;
        return;
    }
    std::string expected;
    ASSERT_TRUE(ReadGolden(golden.file, &expected))
        << "no golden file " << golden.file << "; write it with CAMDATA_UPDATE_GOLDEN=1";
    EXPECT_EQ(run.out, expected) << CommandLine(golden.arguments) << " differs from "
                                 << golden.file;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, InspectorGolden,
    ::testing::Values(GoldenCase{"models.txt", {"models"}},
                      GoldenCase{"models.json", {"models", "--json"}},
                      GoldenCase{"show_model_k10.txt", {"show", "Model K10"}},
                      GoldenCase{"show_model_k10.json", {"show", "Model K10", "--json"}},
                      GoldenCase{"prop_model_k10_d00a_context_4.txt",
                                 {"prop", "Model K10", "0xD00A", "--context", "4"}},
                      GoldenCase{"props_model_k10.txt", {"props", "Model K10"}},
                      GoldenCase{"connect_model_k40.txt",
                                 {"connect", CAMDATA_SAMPLES_DIR "/model_k40.camera"}},
                      GoldenCase{"connect_model_k40.json",
                                 {"connect", CAMDATA_SAMPLES_DIR "/model_k40.camera", "--json"}}),
    [](const ::testing::TestParamInfo<GoldenCase> &param_info) {
        std::string name = param_info.param.file;
        for (char &c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

// A camera that names a catalogue model gets the catalogue's record: the
// items read exactly as `show` prints them, and the camera is asked for its
// identity alone.
TEST(InspectorConnect, ACatalogueModelPrintsWhatShowPrints)
{
    const InspectorRun show = RunInspector({"show", "Model K10"});
    const InspectorRun connect =
        RunInspector({"connect", CAMDATA_SAMPLES_DIR "/model_k10.camera"});
    ASSERT_EQ(show.status, 0) << show.error;
    ASSERT_EQ(connect.status, 0) << connect.error;
    EXPECT_EQ(connect.out,
              show.out + "\ncamera calls\n  #  call\n  1  GetIdentity(handle 1) -> 0\n");
}

}  // namespace
}  // namespace camdata::test
