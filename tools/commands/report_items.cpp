/*
 * Turns the two ways in which reading a record's items can fail into a subcommand's outcome.
 */
#include "tools/commands/report_items.h"

#include <cstdint>
#include <string>

namespace camdata::tool {

bool ReadReportItems(const Command &command, CamData *record, std::vector<DecodedItem> *items,
                     Outcome *failure)
{
    std::uint32_t item_failed = 0;
    std::string problem;
    const std::uint32_t result = ReadModelItems(record, items, &item_failed, &problem);
    if (result != RESULT_OK) {
        *failure = Refused(command, result, "item " + std::to_string(item_failed) + " was refused");
        return false;
    }
    // The result is RESULT_OK here, yet a filled problem still means that the items could not be
    // read.
    if (!problem.empty()) {
        *failure = Unreadable(command, problem);
        return false;
    }
    return true;
}

}  // namespace camdata::tool
