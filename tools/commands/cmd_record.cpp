#include "tools/commands/cmd_record.h"

#include <string>

#include "ptpcam/record/record_option_table.h"
#include "ptpcam/record/record_run.h"

namespace camdata::tool {

bool RunRecordCommand(int argc, char **argv, int *status)
{
    if (argc >= 2 && std::string(argv[1]) == "record") {
        *status = ptpcam::record::RunRecord(argc - 1, argv + 1);
        return true;
    }
    if (argc == 3 && std::string(argv[1]) == "help" && std::string(argv[2]) == "record") {
        char help[] = "--help";
        char *record_help[] = {argv[2], help, nullptr};
        *status = ptpcam::record::RunRecord(2, record_help);
        return true;
    }
    return false;
}

StandaloneDescription DescribeRecord()
{
    StandaloneDescription description{"record", ptpcam::record::RecordUsage(), {}};
    for (const ptpcam::record::RecordOption &option : ptpcam::record::RecordOptionTable()) {
        description.options.push_back({option.name, option.value != nullptr});
    }
    return description;
}

}  // namespace camdata::tool
