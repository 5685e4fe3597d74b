// The twenty data items of a record as `camdata show` and `camdata connect`
// print them: for people, one aligned table with the image sizes and the
// quality entries below it; for scripts, the "items" array of a JSON
// document.
#ifndef CAMDATA_TOOLS_ANSWERS_ITEM_REPORT_H
#define CAMDATA_TOOLS_ANSWERS_ITEM_REPORT_H

#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "tools/text/json_writer.h"
#include "tools/answers/model_items.h"

namespace camdata::tool {

// The model's name and id, the item table, then the image sizes and the
// quality entries when there are any.
std::string ItemReportText(const std::vector<DecodedItem> &items);

// The member "items": one object per item, in order.
void WriteItemsJson(JsonWriter &json, const std::vector<DecodedItem> &items);

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_ANSWERS_ITEM_REPORT_H
