// Golden outputs: files under tests/tools/golden/ that hold what the
// inspector prints. With CAMDATA_UPDATE_GOLDEN=1 in the environment the
// tests write the files instead of comparing against them:
//
//   CAMDATA_UPDATE_GOLDEN=1 ctest --test-dir BUILD -R tools_inspector_cli_test
#ifndef CAMDATA_TESTS_TOOLS_GOLDEN_H
#define CAMDATA_TESTS_TOOLS_GOLDEN_H

#include <string>

namespace camdata::test {

bool UpdatingGoldens();

// The file's contents; false when it cannot be read.
bool ReadGolden(const std::string &name, std::string *text);

// Writes the file; false when it cannot be written.
bool WriteGolden(const std::string &name, const std::string &text);

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_TOOLS_GOLDEN_H
