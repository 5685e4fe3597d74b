// The twenty items of a record read for a subcommand (`show`, `connect`),
// with the subcommand's outcome when they cannot be.
#ifndef CAMDATA_TOOLS_COMMANDS_REPORT_ITEMS_H
#define CAMDATA_TOOLS_COMMANDS_REPORT_ITEMS_H

#include <vector>

#include "camdata/camdata.h"
#include "tools/answers/model_items.h"
#include "tools/commands/command.h"

namespace camdata::tool {

// Reads the twenty items of `record` for `command`. When the library
// refuses an item that is not live, or answers bytes that do not fit an
// item's layout, stores the failed outcome in *failure and returns false.
bool ReadReportItems(const Command &command, CamData *record, std::vector<DecodedItem> *items,
                     Outcome *failure);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_COMMANDS_REPORT_ITEMS_H
