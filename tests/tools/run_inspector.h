// Runs the built inspector as a person would, and hands back its exit
// status and both output streams.
#ifndef CAMDATA_TESTS_TOOLS_RUN_INSPECTOR_H
#define CAMDATA_TESTS_TOOLS_RUN_INSPECTOR_H

#include <string>
#include <vector>

namespace camdata::test {

struct InspectorRun {
    int status;  // the exit status; 128 + N when signal N ended the program
    std::string out;
    std::string error;
};

// `arguments` are passed as they are; the program sees itself run as
// `program` (its argv[0]), "camdata" unless told, as from a PATH search.
InspectorRun RunInspectorAs(const std::string &program, const std::vector<std::string> &arguments);
InspectorRun RunInspector(const std::vector<std::string> &arguments);

// The command line, for failure messages.
std::string CommandLine(const std::vector<std::string> &arguments);

}  // namespace camdata::test

#endif  // CAMDATA_TESTS_TOOLS_RUN_INSPECTOR_H
