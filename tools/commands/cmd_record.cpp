#include "tools/commands/cmd_record.h"

#include <string>

#include "ptpcam/record/record_run.h"

namespace camdata::tool {

bool RunRecordCommand(int argc, char **argv, int *status)
{
    if (argc >= 2 && std::string(argv[1]) == "record") {
        *status = ptpcam::record::RunRecord(argc - 1, argv + 1);
        return true;
    }
    return false;
}

}  // namespace camdata::tool
